/*
 * Exercises ItemCodeChanger directly on a copied year file. It covers a rename across the six
 * tables the changer lists, refusals for badly formed or taken codes, and failures caused by a
 * lock from a second connection or by a table that rejects the update. ItemYear seeds the data and
 * reads back every item code of each table, so each test can compare the whole state before and
 * after a call. Every failing path is checked to leave that state exactly as it was.
 */
#include "stock/code_changer.h"

#include "year_copy.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lumo;
using lumo::test::TempFiles;

namespace {

const QString kOld = QStringLiteral("00000001");
const QString kOther = QStringLiteral("00000002");
const QString kNew = QStringLiteral("00000009");

// A year where item 00000001 has prices and a line on every kind of document, and item 00000002
// has a line of its own.
struct ItemYear {
    // Member order matters: files must exist before path copies into it, and path before db opens
    // it.
    TempFiles files;
    QString path = test::copyOfEmptyYear(files);
    Database db = *Database::open(path);

    ItemYear() {
        // The doubled quote stores D'ORO POWDER, and the apostrophe must come through intact in
        // the owner message.
        exec("INSERT INTO items (itemcode, itemname) VALUES ('00000001', 'ROSE LIPSTICK'), "
             "('00000002', 'D''ORO POWDER')");
        exec("INSERT INTO itemprices (itemcode, pricecode, price) VALUES ('00000001', '001', 10), "
             "('00000001', '002', 12), ('00000002', '001', 5)");
        // Item 00000001 is the first and third row of each detail table with 00000002 between
        // them, so the rename must change the rows on both sides of a row it leaves alone.
        for (const char *t : {"drdetails", "repdetails", "tradetails", "strdetails"}) {
            exec(QStringLiteral("INSERT INTO %1 (ItemCode, QTY) VALUES ('00000001', 1), "
                                "('00000002', 2), ('00000001', 3)")
                     .arg(QLatin1String(t)));
        }
    }

    // ASSERT_TRUE works only in a void function; a failed statement returns from this helper, and
    // the failure is recorded against the running test.
    void exec(const QString &sql) { ASSERT_TRUE(db.exec(sql)) << sql.toStdString(); }

    // Every item code of the six tables, in stored order.
    QString codes() {
        QString all;
        // Iterates the changer's own table list; its order, drdetails, repdetails, tradetails,
        // strdetails, items, itemprices, is the order in the expected strings.
        for (const QString &t : ItemCodeChanger::tables()) {
            auto v = db.scalar(
                QStringLiteral("SELECT group_concat(itemcode, ',') FROM (SELECT itemcode FROM %1 "
                               "ORDER BY rowid)")
                    .arg(t));
            all += t + QLatin1Char(':') + v->toString() + QLatin1Char(' ');
        }
        return all;
    }
};

TEST(ItemCodeChanger, CarriesTheNewCodeIntoAllSixTablesAndNothingElse) {
    ItemYear year;
    std::vector<int> steps;
    // Every progress value is recorded so that the exact sequence can be checked.
    auto report =
        ItemCodeChanger(year.db).change(kOld, kNew, [&](int percent) { steps.push_back(percent); });

    EXPECT_EQ(report.outcome, ItemCodeChanger::Outcome::Changed) << report.message.toStdString();
    EXPECT_EQ(report.message, "Old Item Code: 00000001, successfully changed to 00000009.");
    EXPECT_EQ(year.codes(), "drdetails:00000009,00000002,00000009 "
                            "repdetails:00000009,00000002,00000009 "
                            "tradetails:00000009,00000002,00000009 "
                            "strdetails:00000009,00000002,00000009 "
                            "items:00000009,00000002 "
                            "itemprices:00000009,00000009,00000002 ");
    // Starts at 0, climbs by 8 eleven times to 88, then ends at 100.
    EXPECT_EQ(steps, (std::vector<int>{0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 100}));
    // The rest of the row goes with it.
    EXPECT_EQ(year.db.scalar("SELECT itemname FROM items WHERE itemcode = ?", {kNew})->toString(),
              "ROSE LIPSTICK");
}

TEST(ItemCodeChanger, RefusesACodeThatTheItemEditorRefuses) {
    ItemYear year;
    const QString before = year.codes();
    const struct {
        const char *code;
        const char *message;
    } cases[] = {
        {"00000000", "Item Code should not be empty or 000000. Re-check entries."},
        {"", "Item Code should not be empty or 000000. Re-check entries."},
        {"0000012A", "Item Code should be a number of up to 8 digits. Re-check entries."},
        {"123456789", "Item Code should be a number of up to 8 digits. Re-check entries."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // A fresh changer for each case; even the empty code and the nine-digit code are refused
        // with a message, and the tables stay as they were.
        const auto report = ItemCodeChanger(year.db).change(kOld, QString::fromLatin1(c.code));
        EXPECT_EQ(report.outcome, ItemCodeChanger::Outcome::Refused);
        EXPECT_EQ(report.message.toStdString(), c.message);
    }
    EXPECT_EQ(year.codes(), before);
}

TEST(ItemCodeChanger, RefusesACodeThatAnotherItemHolds) {
    ItemYear year;
    const QString before = year.codes();
    // owner() returns a result wrapping an optional name: the outer check is the query itself, the
    // inner one whether any item holds the code.
    auto owner = ItemCodeChanger(year.db).owner(kOther);
    ASSERT_TRUE(owner);
    ASSERT_TRUE(owner->has_value());
    EXPECT_EQ(**owner, "D'ORO POWDER");

    auto report = ItemCodeChanger(year.db).change(kOld, kOther);
    EXPECT_EQ(report.outcome, ItemCodeChanger::Outcome::NewCodeInUse);
    EXPECT_EQ(report.message, "New Item Code: 00000002, already being used by the system.\n"
                              "Owner: D'ORO POWDER.\nPlease try another code, thank you.");
    EXPECT_EQ(year.codes(), before);

    // Changing a code into itself is the same refusal, and a missing item is not renamed.
    EXPECT_EQ(ItemCodeChanger(year.db).change(kOld, kOld).outcome,
              ItemCodeChanger::Outcome::NewCodeInUse);
    EXPECT_EQ(ItemCodeChanger(year.db).change(QStringLiteral("00000077"), kNew).outcome,
              ItemCodeChanger::Outcome::Failed);
    EXPECT_EQ(year.codes(), before);
}

// Another workstation holds the file, or one table cannot take the change: every table keeps the
// old code and the user is told, never a success.
TEST(ItemCodeChanger, ALockedOrFailingTableLeavesEveryTableAsItWas) {
    // hold runs in a second connection and stays open during the change; inside runs in the year's
    // own connection before the snapshot, so the trigger is part of the expected state.
    const struct {
        const char *name;
        const char *hold;   // statements another connection runs and keeps open
        const char *inside; // statements run in the year itself first
        const char *said;   // part of the engine's message
    } cases[] = {
        {"writer", "BEGIN IMMEDIATE", nullptr, "locked"},
        {"reader", "BEGIN; SELECT count(*) FROM items", nullptr, "locked"},
        {"last table refuses", nullptr,
         "CREATE TRIGGER refuse BEFORE UPDATE ON itemprices BEGIN SELECT RAISE(ABORT, 'prices "
         "are frozen'); END",
         "prices are frozen"},
    };
    for (const auto &c : cases) {
        ItemYear year;
        if (c.inside)
            year.exec(QString::fromLatin1(c.inside));
        const QString before = year.codes();
        // A second connection to the same file acts as the other workstation.
        auto other = Database::open(year.path);
        ASSERT_TRUE(other);
        if (c.hold) {
            // The hold text is split on ';' and each part is trimmed, so "BEGIN; SELECT count(*)
            // FROM items" becomes two statements that leave a read transaction open.
            for (const QString &sql : QString::fromLatin1(c.hold).split(';'))
                ASSERT_TRUE(other->exec(sql.trimmed())) << c.name;
        }
        // SQLite's busy_timeout is in milliseconds, so 50 keeps the change from waiting long on a
        // held lock before it gives up.
        year.exec(QStringLiteral("PRAGMA busy_timeout = 50"));

        auto report = ItemCodeChanger(year.db).change(kOld, kNew);
        EXPECT_EQ(report.outcome, ItemCodeChanger::Outcome::Failed) << c.name;
        EXPECT_TRUE(report.message.startsWith("Item Code 00000001 could not be changed to "
                                              "00000009.\n"))
            << report.message.toStdString();
        EXPECT_TRUE(report.message.contains(QLatin1String(c.said)))
            << c.name << ": " << report.message.toStdString();

        if (c.hold) {
            // Releases the other connection before the snapshot comparison and the retry.
            ASSERT_TRUE(other->exec("ROLLBACK"));
        }
        // In the trigger case this shows that no table, including those listed before itemprices,
        // kept a new code.
        EXPECT_EQ(year.codes(), before) << c.name;
        // Once the other lets go the same change goes through.
        if (c.hold) {
            // A long timeout lets the retry wait out any lock that lingers, so the same change now
            // succeeds.
            year.exec(QStringLiteral("PRAGMA busy_timeout = 10000"));
            EXPECT_EQ(ItemCodeChanger(year.db).change(kOld, kNew).outcome,
                      ItemCodeChanger::Outcome::Changed)
                << c.name;
        }
    }
}

} // namespace
