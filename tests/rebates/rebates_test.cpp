/*
 * Exercises the rebate functions that sit under the panel: the type, area and dealer list lines
 * and how names are cut from them, opening a rebate with its gross and numbers, accepting it,
 * refusals, and clearing rebates of dealers left without a T.R.A. Each test starts from a fresh
 * year file holding the rebate fixture. Accept is checked both to add and to rewrite the same row,
 * to stop when the work-table lock has passed to another workstation, and to change nothing when
 * it refuses.
 */
#include "rebates/rebates.h"
#include "reports/work_table_lock.h"

#include "rebate_fixture.h"
#include "temp_files.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace lumo;

namespace {

class Rebates : public ::testing::Test {
protected:
    void SetUp() override {
        auto opened = Database::open(files.make(FileKind::Year));
        ASSERT_TRUE(opened.ok());
        db = *opened;
        test::fillRebateFixture(db);
    }

    // Builds an accept form for SANTOS from the list lines as the panel shows them, with the code
    // after the last dash, as an F.D. rebate of month 3.
    rebates::RebateForm santos(FormulaNumbers numbers) const {
        return {QStringLiteral("COSMETICS-02"),
                QStringLiteral("BACOLOD CITY, NEGROS OCCIDENTAL-000001"),
                QStringLiteral("SANTOS, MARIA C.-000001"),
                RebateStatus::FD,
                3,
                numbers};
    }

    // Returns every column of a dealer's rebate row of one month; an empty list when there is
    // none.
    QVariantList storedRow(const QString &dealer, int month) {
        auto row = db.firstRow(QStringLiteral("SELECT * FROM rebates WHERE fdcode = ? AND "
                                              "monthz = ?"),
                               {dealer, month});
        EXPECT_TRUE(row.ok());
        QVariantList values;
        for (int i = 0; row.ok() && i < row->count(); ++i)
            values << row->value(i);
        return values;
    }

    test::TempFiles files;
    Database db;
};

TEST_F(Rebates, ListsCarryTheirCodesAndMarkDealersWithARebateOfTheMonth) {
    EXPECT_EQ(*rebates::typeLines(db),
              QStringList({QStringLiteral("COSMETICS-02"), QStringLiteral("FASHION-01")}));
    // "XXXXXX" lists all areas; a real code lists just that area.
    EXPECT_EQ(*rebates::areaLines(db, QStringLiteral("XXXXXX")),
              QStringList({QStringLiteral("BACOLOD CITY, NEGROS OCCIDENTAL-000001"),
                           QStringLiteral("SILAY-000002")}));
    EXPECT_EQ(*rebates::areaLines(db, QStringLiteral("000002")),
              QStringList({QStringLiteral("SILAY-000002")}));
    // The balance forwarded is no dealer line; the REBATES row of the month is.
    EXPECT_EQ(*rebates::dealerLines(db, QStringLiteral("01"), QStringLiteral("000001"), 3),
              QStringList({QStringLiteral("* DIAZ, ROSA-000003")}));
    // In month 4 DIAZ has no rebate, so the line carries no asterisk.
    EXPECT_EQ(*rebates::dealerLines(db, QStringLiteral("01"), QStringLiteral("000001"), 4),
              QStringList({QStringLiteral("DIAZ, ROSA-000003")}));
    // SANTOS has no row in the rebates table, so she is unmarked.
    EXPECT_EQ(*rebates::dealerLines(db, QStringLiteral("02"), QStringLiteral("000001"), 3),
              QStringList({QStringLiteral("SANTOS, MARIA C.-000001")}));

    // The names are what is left once the leading "* " and the trailing dash and code are removed.
    EXPECT_EQ(rebates::dealerNameOfLine(QStringLiteral("* DIAZ, ROSA-000003")),
              QStringLiteral("DIAZ, ROSA"));
    EXPECT_EQ(rebates::areaNameOfLine(QStringLiteral("SILAY-000002")), QStringLiteral("SILAY"));
    EXPECT_EQ(rebates::typeNameOfLine(QStringLiteral("COSMETICS-02")), QStringLiteral("COSMETICS"));
    EXPECT_EQ(rebates::dealersCaption(RebateStatus::CBC, 2),
              QStringLiteral("2 Certified &Beauty Consultant(s)"));
    EXPECT_EQ(rebates::panelTitle(RebateStatus::FD, 3),
              QStringLiteral("F.D. REBATES FOR THE MONTH OF MARCH"));
}

TEST_F(Rebates, OpeningTakesTheMonthsLinesOnlyAndTheStoredOrRememberedNumbers) {
    const FormulaNumbers remembered{25, 1.1, 20};
    auto add = rebates::openRebate(db, QStringLiteral("02"), QStringLiteral("000001"),
                                   QStringLiteral("000001"), 3, remembered);
    ASSERT_TRUE(add.ok());
    // Only lines of the month count toward the gross, so the " Balance Forwarded" row of 999 is
    // left out.
    EXPECT_DOUBLE_EQ(add->gross, 500); // not the 999.00 forwarded
    EXPECT_FALSE(add->edit);
    EXPECT_EQ(add->numbers, remembered);

    auto edit = rebates::openRebate(db, QStringLiteral("01"), QStringLiteral("000001"),
                                    QStringLiteral("000003"), 3, remembered);
    ASSERT_TRUE(edit.ok());
    // DIAZ's REBATES row of 55 is not part of her gross; her stored numbers 5, 1 and 0.5 replace
    // the remembered ones.
    EXPECT_DOUBLE_EQ(edit->gross, 1000); // not the 55.00 rebates row
    EXPECT_TRUE(edit->edit);
    EXPECT_FALSE(edit->posted);
    EXPECT_EQ(edit->numbers, (FormulaNumbers{5, 1, 0.5}));

    // A dealer with no lines of that type and area still opens, with a gross of 0.
    auto nobody = rebates::openRebate(db, QStringLiteral("01"), QStringLiteral("000002"),
                                      QStringLiteral("000009"), 3, remembered);
    ASSERT_TRUE(nobody.ok());
    EXPECT_DOUBLE_EQ(nobody->gross, 0);
}

TEST_F(Rebates, AcceptAddsTheRowThenRewritesItWithTheCurrentGross) {
    auto added = rebates::acceptRebate(db, santos({25, 1.1, 20}));
    ASSERT_TRUE(added.isDone()) << added.message().toStdString();
    EXPECT_TRUE(added.value().added);
    // 500 x 25% = 125 and 375 / 1.1 x 20% = 68.18, so 193.18 is credited.
    EXPECT_DOUBLE_EQ(added.value().credited, 193.18);
    // The row holds type, area and dealer codes and names, the status, the gross, the three
    // numbers, the credited amount, the month and the posted flag.
    EXPECT_EQ(
        storedRow(QStringLiteral("000001"), 3),
        (QVariantList{"02", "COSMETICS", "000001", "BACOLOD CITY, NEGROS OCCIDENTAL", "000001",
                      "SANTOS, MARIA C.", "1", 500.0, 25.0, 1.1, 20.0, 193.18, 3, 0}));

    // Another line reached the work table: the edit takes the gross as it is now.
    ASSERT_TRUE(
        db.exec(QStringLiteral("UPDATE otc SET discamount = 100 WHERE trano = '000105'")).ok());
    // 10% of 400 is 40 and a second percent of 0 adds no rebate, so 40 is credited.
    auto edited = rebates::acceptRebate(db, santos({10, 1, 0}));
    ASSERT_TRUE(edited.isDone());
    EXPECT_FALSE(edited.value().added);
    EXPECT_DOUBLE_EQ(edited.value().credited, 40);
    // The accept rewrites the dealer's row instead of adding a second one.
    EXPECT_EQ(*db.scalar(QStringLiteral("SELECT count(*) FROM rebates WHERE fdcode = '000001'")),
              1);
    EXPECT_EQ(storedRow(QStringLiteral("000001"), 3).mid(7, 5),
              (QVariantList{400.0, 10.0, 1.0, 0.0, 40.0}));
}

TEST_F(Rebates, AcceptIsRefusedWhenAnotherWorkstationBuiltTheTablesAgain) {
    auto lock = WorkTableLock::take(db, QStringLiteral("CLERK"));
    ASSERT_TRUE(lock.isDone());
    WorkTableLock &ours = lock.value();
    // The check runs inside accept against its database and tells whether this workstation still
    // holds the lock.
    const rebates::TablesCheck check = [&ours](Database &d) { return ours.checkHeldIn(d); };
    ASSERT_TRUE(rebates::acceptRebate(db, santos({25, 1.1, 20}), check).isDone());

    // The panel went silent past the stale time; another workstation took the tables.
    const QString old = QDateTime::currentDateTimeUtc()
                            .addSecs(-WorkTableLock::kStaleSeconds - 5)
                            .toString(Qt::ISODateWithMs);
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE worktablelock SET heartbeat = ?"), {old}).ok());
    auto theirs = WorkTableLock::take(db, QStringLiteral("CHIEF"));
    ASSERT_TRUE(theirs.isDone());

    // The lost lock refuses the accept with the lock's own message and leaves the first rebate as
    // it was.
    const auto refused = rebates::acceptRebate(db, santos({10, 1, 0}), check);
    EXPECT_TRUE(refused.isRefused());
    EXPECT_EQ(refused.message(), WorkTableLock::lostMessage());
    EXPECT_EQ(storedRow(QStringLiteral("000001"), 3).mid(7, 5),
              (QVariantList{500.0, 25.0, 1.1, 20.0, 193.18}));
}

TEST_F(Rebates, RefusalsLeaveTheRebatesAsTheyWere) {
    // field is the index of the number the refusal points at, or -1 when no single number is at
    // fault; rangeMessage tells which message is expected.
    struct Case {
        const char *name;
        const char *setup;
        FormulaNumbers numbers;
        int field;
        bool rangeMessage;
    };
    // The divisor must lie from 0.01 to 100 and each percent from 0 to 100; a posted rebate and a
    // new rebate in a month with a posted O.R. are refused as well.
    const Case cases[] = {
        {"divisor 0", "", {25, 0, 20}, 1, true},
        {"divisor below 0.01", "", {25, 0.009, 20}, 1, true},
        {"divisor above 100", "", {25, 100.5, 20}, 1, true},
        {"first percent above 100", "", {100.01, 1, 0}, 0, true},
        {"second percent below 0", "", {0, 1, -1}, 2, true},
        {"posted rebate",
         "INSERT INTO rebates (typecode, areacode, fdcode, statcode, discamount, monthz, posted) "
         "VALUES ('02', '000001', '000001', '1', 7, 3, 1)",
         {25, 1.1, 20},
         -1,
         false},
        {"new rebate in a closed month",
         "INSERT INTO ofr (orno, dates, posted, dateposted) VALUES ('1', '2010-03-31', 1, "
         "'2010-03-31')",
         {25, 1.1, 20},
         -1,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no SANTOS rebate and no O.R.s, so one case's setup cannot leak
        // into the next.
        ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM rebates WHERE fdcode = '000001'")).ok());
        ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM ofr")).ok());
        if (*c.setup) {
            ASSERT_TRUE(db.exec(QString::fromUtf8(c.setup)).ok());
        }
        // Whatever the case set up is the state every refusal must leave untouched.
        const QVariantList before = storedRow(QStringLiteral("000001"), 3);
        auto outcome = rebates::acceptRebate(db, santos(c.numbers));
        EXPECT_TRUE(outcome.isRefused());
        EXPECT_EQ(outcome.field(), c.field);
        if (c.rangeMessage)
            EXPECT_TRUE(outcome.message().startsWith(QStringLiteral("Only numeric values from ")));
        else
            EXPECT_EQ(outcome.message(), rebates::postedRebateMessage());
        EXPECT_EQ(storedRow(QStringLiteral("000001"), 3), before);
    }
    // The bounds themselves pass: a first percent of 0, a divisor of 0.01 and a second percent of
    // 100.
    EXPECT_TRUE(rebates::checkNumbers({0, 0.01, 100}).isDone());
    // All three numbers are 0, and the message is the one for the 0.01 to 100.00 range.
    EXPECT_EQ(rebates::checkNumbers({0, 0, 0}).message().toStdString(),
              "Only numeric values from 0.01 up to 100.00 are allowed here.\nPlease try again and "
              "be sure to enter a valid number, thank you.");
}

// An orphan is a never posted rebate of a dealer with no T.R.A. of the rebate's status.
TEST_F(Rebates, OrphansAreRebatesOfDealersWithoutAnyTraOfTheirStatusAndNeverPostedOnes) {
    // A posted orphan of another month, and a C.B.C. rebate of a dealer whose T.R.A.s are F.D.
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO rebates (fdcode, fdname, statcode, monthz, "
                                       "posted) VALUES ('000008', 'CRUZ, LEA', '1', 3, 1), "
                                       "('000001', 'SANTOS, MARIA C.', '2', 3, 0)"))
                    .ok());
    auto fd = rebates::monthRebates(db, RebateStatus::FD, 3);
    ASSERT_TRUE(fd.ok());
    QStringList orphans, kept;
    for (const auto &r : *fd)
        (r.orphan ? orphans : kept) << r.fdcode;
    // REYES has no T.R.A. and an unposted rebate; CRUZ has none either but her rebate is posted,
    // and DIAZ has an F.D. T.R.A.
    EXPECT_EQ(orphans, QStringList({QStringLiteral("000007")}));
    EXPECT_EQ(kept, QStringList({QStringLiteral("000003"), QStringLiteral("000008")}));

    auto cbc = rebates::monthRebates(db, RebateStatus::CBC, 3);
    ASSERT_EQ(cbc->size(), 1);
    // SANTOS's only T.R.A. has status 1, so her status 2 rebate is an orphan.
    EXPECT_TRUE(cbc->front().orphan); // SANTOS has F.D. T.R.A.s only

    // A T.R.A. entered meanwhile saves the rebate from the delete.
    const auto reyes = fd->at(1);
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO tra (trano, namecode, statcode) VALUES "
                                       "('000900', '000007', '1')"))
                    .ok());
    // The delete checks the T.R.A.s again when it runs, so the new T.R.A. keeps REYES's rebate.
    ASSERT_TRUE(rebates::deleteOrphan(db, reyes, RebateStatus::FD).ok());
    EXPECT_EQ(*db.scalar(QStringLiteral("SELECT count(*) FROM rebates WHERE fdcode = '000007'")),
              1);
    ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM tra WHERE trano = '000900'")).ok());
    // With that T.R.A. gone again, the same delete removes the rebate.
    ASSERT_TRUE(rebates::deleteOrphan(db, reyes, RebateStatus::FD).ok());
    EXPECT_EQ(*db.scalar(QStringLiteral("SELECT count(*) FROM rebates WHERE fdcode = '000007'")),
              0);

    EXPECT_EQ(rebates::orphanQuestion(QStringLiteral("REYES, ANA")).toStdString(),
              "T.R.A. Record of REYES, ANA has been deleted.\nDo you want to clear his/her "
              "recorded rebates too?");
    // The code is followed by the percent done, with two decimals.
    EXPECT_EQ(rebates::orphanProgress(QStringLiteral("000007"), 50).toStdString(),
              "Clearing I.D. Code 000007...     50.00%");
}

} // namespace
