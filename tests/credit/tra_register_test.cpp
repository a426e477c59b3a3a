/*
 * Tests the T.R.A. register functions against a CreditYear database: the checks that refuse a
 * save, saving and updating headers, due dates, cash numbering, number proposals, deletion,
 * listing, totals and the day counter. Each test builds its own TraYear, which loads the library,
 * sets up schedules and stores T.R.A. 000500 as posted in February. Tests then call checkTra,
 * saveTra, updateTra, deleteTra and the other helpers directly. They read either the returned
 * Outcome or value, or the tra rows through the fixture's value and exec.
 */
#include "credit/tra_register.h"

#include "credit_year.h"

#include <gtest/gtest.h>

using namespace lumo;
using lumo::test::CreditYear;

namespace {

// Parses an ISO date string; a string that does not parse gives an invalid QDate.
QDate d(const char *iso) {
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// The T.R.A. library, schedules, and February posted.
struct TraYear : CreditYear {
    // Passed as the receiver to every save and update; header() copies its code and name into
    // reccode and recdesc, so the personnel check passes by default.
    TraReceiver encoder{QStringLiteral("000002"), QStringLiteral("CRUZ, JUAN")};

    TraYear() {
        // The cases below rely on this library holding outlet 000001, members 000007, 000008 and
        // 000009 (GARCIA, ROSA), and personnel 000002.
        traLibrary();
        // Schedules start on Monday 2010-01-04, so 2010-03-10 falls in the week 2010-03-08 to
        // 03-14 that the due-date tests use.
        EXPECT_TRUE(setupSchedules(db, d("2010-01-04"), ScheduleSettings{6, 35, 60, 60}));
        // This posted February row is why a February date is refused and why the count of tra rows
        // starts at 1 in every test.
        exec("INSERT INTO tra (TRANo, Dates, NameCode, tratype, posted, dateposted) "
             "VALUES ('000500', '2010-02-03', '000007', 'OTC', 1, '2010-02-28')");
    }

    // A header as the screen holds it once every field is filled for member 000007.
    TraHeader header(const QString &number = QStringLiteral("000101")) {
        // Every field is valid, so each check case can break exactly the fields it means to test.
        TraHeader h;
        h.trano = number;
        h.date = d("2010-03-10");
        h.outcode = "000001";
        h.outdesc = "NAGA CITY, CAMARINES SUR";
        h.namecode = "000007";
        h.namedesc = "SANTOS, MARIA L.";
        h.nameadd = "PUROK 1, SAN ROQUE";
        h.reccode = encoder.nameCode;
        h.recdesc = encoder.name;
        h.statcode = "1";
        h.tratype = kTraOtc;
        h.upcode = "000002";
        h.updesc = "CRUZ, JUAN";
        h.times = "01:05:00 PM";
        return h;
    }
};

// One refusal case: a name for the test and its printout, a change applied to a valid header, and
// the message and field the refusal must carry.
struct CheckCase {
    const char *name;
    std::function<void(TraHeader &)> change;
    const char *message;
    int field;
};

// Lets gtest print a case by its name instead of dumping the bytes of the std::function.
void PrintTo(const CheckCase &c, std::ostream *os) {
    *os << c.name;
}

class SaveChecksTest : public testing::TestWithParam<CheckCase> {};

TEST_P(SaveChecksTest, TheFirstFailedCheckRefusesWithItsMessageAndField) {
    const CheckCase &c = GetParam();
    TraYear year;
    TraHeader h = year.header();
    c.change(h);
    // The same refusal must come both from checkTra alone and from saveTra, whose result is turned
    // into an Outcome so that one loop reads both.
    for (const Outcome &o : {checkTra(year.db, h), Outcome(saveTra(year.db, h, year.encoder))}) {
        ASSERT_TRUE(o.isRefused()) << o.message().toStdString();
        EXPECT_EQ(o.message().toStdString(), c.message);
        EXPECT_EQ(o.field(), c.field);
    }
    // The single row is the fixture's 000500, so neither call wrote a row.
    EXPECT_EQ(year.value("SELECT count(*) FROM tra").toInt(), 1) << "nothing saved";
}

const char *const kPosted = "Month of February already posted. Only the developer can edit, "
                            "update, add or delete values that are already posted for protection "
                            "of data corruption.";

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveChecksTest,
    testing::Values(
        CheckCase{"posted_month_comes_first",
                  [](TraHeader &h) {
                      // Three checks fail here, so the expected posted-month message shows that
                      // check runs before the number and outlet checks.
                      h.date = d("2010-02-10");
                      h.trano.clear();
                      h.outcode = "000099";
                  },
                  kPosted, TraDateField},
        CheckCase{"empty_number",
                  [](TraHeader &h) {
                      h.trano.clear();
                      // The outlet is also unknown, so the number check must run before the outlet
                      // check.
                      h.outcode = "000099";
                  },
                  "T.R.A. No. field should not be empty or 000000. Re-check entries.", TraNoField},
        CheckCase{"zero_number", [](TraHeader &h) { h.trano = "000000"; },
                  "T.R.A. No. field should not be empty or 000000. Re-check entries.", TraNoField},
        CheckCase{"unknown_outlet",
                  [](TraHeader &h) {
                      h.outcode = "000099";
                      // The member is also unknown, so the outlet check comes first.
                      h.namecode = "000404";
                  },
                  "Outlet Code not found in library database. Re-check entries.", TraOutletField},
        CheckCase{"unknown_member",
                  [](TraHeader &h) {
                      h.namecode = "000404";
                      // The personnel code is also unknown, so the member check comes first.
                      h.reccode = "000404";
                  },
                  "Trustee Name not found in library database. Re-check entries.", TraMemberField},
        CheckCase{"unknown_personnel", [](TraHeader &h) { h.reccode = "000404"; },
                  "Personnel Code not found in library database. Re-check entries.",
                  TraPersonnelField},
        CheckCase{"no_upline",
                  [](TraHeader &h) {
                      // Member 000009 is the one the message names; with no upline code the
                      // refusal points at the member field.
                      h.namecode = "000009";
                      h.upcode.clear();
                  },
                  "Upline Code for GARCIA, ROSA not found in library database. Please input at "
                  "least one upline in the Library Database.",
                  TraMemberField}),
    [](const testing::TestParamInfo<CheckCase> &info) { return std::string(info.param.name); });

TEST(SaveTraTest, StoresTheHeaderTheTimeAndTheDueDateOfTheSecondSchedule) {
    TraYear year;
    // saveTra returns the header as stored, with the filled-in due date.
    auto saved = saveTra(year.db, year.header(), year.encoder);
    ASSERT_TRUE(saved) << saved.message().toStdString();
    const TraHeader &h = saved.value().header;
    EXPECT_EQ(h.tratype, kTraOtc);
    EXPECT_EQ(h.times, "01:05:00 PM");
    EXPECT_EQ(h.recdesc, "CRUZ, JUAN");
    EXPECT_EQ(h.outdesc, "NAGA CITY, CAMARINES SUR");
    // 2010-03-08 to 03-14 falls due 60 days after its last day.
    EXPECT_EQ(h.duedate, d("2010-05-13"));
    // True because 2010-03-10 lies inside a schedule window.
    EXPECT_TRUE(saved.value().dueWindowFound);
}

TEST(SaveTraTest, ADateOutsideEverySchedulePutsItsOwnDateAsDueDate) {
    TraYear year;
    TraHeader h = year.header();
    // This date lies past every schedule set up in the fixture.
    h.date = d("2011-05-02");
    auto saved = saveTra(year.db, h, year.encoder);
    ASSERT_TRUE(saved) << saved.message().toStdString();
    EXPECT_FALSE(saved.value().dueWindowFound);
    EXPECT_EQ(saved.value().header.duedate, d("2011-05-02"));
}

TEST(SaveTraTest, OtherStatusesAreTypeXXXWithoutUpline) {
    TraYear year;
    TraHeader h = year.header();
    // Member 000008 turns a cash T.R.A. into type kTraOther; the upline is cleared and no cash
    // number is added to the address.
    h.namecode = "000008";
    h.tratype = kTraCash;
    auto saved = saveTra(year.db, h, year.encoder);
    ASSERT_TRUE(saved) << saved.message().toStdString();
    EXPECT_EQ(saved.value().header.tratype, kTraOther);
    EXPECT_TRUE(saved.value().header.upcode.isEmpty());
    EXPECT_TRUE(saved.value().header.updesc.isEmpty());
    EXPECT_EQ(saved.value().header.nameadd, "PUROK 1, SAN ROQUE") << "no cash number";
    // Schedule 1 for status 3: due 35 days after 2010-03-14.
    EXPECT_EQ(saved.value().header.duedate, d("2010-04-18"));
}

// The seeded row's suffix 00000041 is the highest cash number, so the next cash T.R.A. gets
// 00000042.
TEST(SaveTraTest, TheCashNumberIsAppendedOnceAndCutOnAChangeOfType) {
    TraYear year;
    year.exec("INSERT INTO tra (TRANo, Dates, tratype, nameadd) "
              "VALUES ('000050', '2010-03-01', 'CSH', 'X - 00000041')");
    TraHeader h = year.header();
    h.tratype = kTraCash;
    auto saved = saveTra(year.db, h, year.encoder);
    ASSERT_TRUE(saved) << saved.message().toStdString();
    EXPECT_EQ(saved.value().header.nameadd, "PUROK 1, SAN ROQUE - 00000042");

    // Updating a cash T.R.A. keeps its suffix rather than adding a second one.
    auto again = updateTra(year.db, saved.value().header, year.encoder);
    ASSERT_TRUE(again) << again.message().toStdString();
    EXPECT_EQ(again.value().header.nameadd, "PUROK 1, SAN ROQUE - 00000042");

    TraHeader otc = again.value().header;
    otc.tratype = kTraOtc;
    // Changing the type away from cash cuts the suffix, which frees 00000042.
    auto changed = updateTra(year.db, otc, year.encoder);
    ASSERT_TRUE(changed) << changed.message().toStdString();
    EXPECT_EQ(changed.value().header.nameadd, "PUROK 1, SAN ROQUE");

    // A second cash T.R.A. never gets the number the first one holds.
    TraHeader second = year.header("000102");
    second.tratype = kTraCash;
    // 00000042 is free again after the cut, so 000102 takes it.
    auto next = saveTra(year.db, second, year.encoder);
    ASSERT_TRUE(next);
    EXPECT_EQ(next.value().header.nameadd, "PUROK 1, SAN ROQUE - 00000042");
    TraHeader third = year.header("000103");
    third.tratype = kTraCash;
    // With 00000042 now held by 000102, numbering goes on to 00000043.
    auto last = saveTra(year.db, third, year.encoder);
    ASSERT_TRUE(last);
    EXPECT_EQ(last.value().header.nameadd, "PUROK 1, SAN ROQUE - 00000043");
}

TEST(SaveTraTest, UpdateRemovesThePreviewedMarkAndRefusesPostedTras) {
    TraYear year;
    ASSERT_TRUE(saveTra(year.db, year.header(), year.encoder));
    // Adding kPreviewedMark to recdesc makes the stored T.R.A. look previewed.
    year.exec(QStringLiteral("UPDATE tra SET recdesc = ? WHERE TRANo = '000101'"),
              {QStringLiteral("CRUZ, JUAN") + kPreviewedMark});
    auto updated = updateTra(year.db, year.header(), year.encoder);
    ASSERT_TRUE(updated) << updated.message().toStdString();
    EXPECT_EQ(year.value("SELECT recdesc FROM tra WHERE TRANo = '000101'").toString(),
              "CRUZ, JUAN");

    TraHeader posted = year.header("000500");
    // The test expects a posted refusal even with a March date, so the stored row's February
    // posting decides it.
    posted.date = d("2010-03-03");
    const Outcome refused = updateTra(year.db, posted, year.encoder);
    EXPECT_TRUE(refused.isRefused());
    EXPECT_EQ(refused.message().toStdString(), kPosted);
}

TEST(SaveTraTest, ATakenNumberIsInUseAndGetsTheDoubleNumberProposal) {
    TraYear year;
    ASSERT_TRUE(saveTra(year.db, year.header("012345"), year.encoder));
    // "12345" counts as taken by "012345", so the save reports in use rather than saving a second
    // row.
    const Outcome taken = saveTra(year.db, year.header("12345"), year.encoder);
    EXPECT_TRUE(taken.isInUse()) << taken.message().toStdString();
    // The proposal drops the leading zero and adds a letter: A first, then B once 12345A is
    // stored.
    auto proposal = proposeTraNumber(year.db, "012345");
    ASSERT_TRUE(proposal);
    EXPECT_EQ(*proposal, "12345A");
    auto lettered = saveTra(year.db, year.header(*proposal), year.encoder);
    ASSERT_TRUE(lettered) << lettered.message().toStdString();
    EXPECT_EQ(*proposeTraNumber(year.db, "012345"), "12345B");
}

TEST(DeleteTraTest, OnlyAStoredUnpostedTraWithoutLines) {
    TraYear year;
    ASSERT_TRUE(saveTra(year.db, year.header(), year.encoder));
    // A detail line on 000101 keeps it from being deleted until the lines are gone.
    year.line("000101", "00000001", 100);
    EXPECT_TRUE(deleteTra(year.db, "000101").isInUse());
    year.exec("DELETE FROM tradetails");
    EXPECT_TRUE(deleteTra(year.db, "000101"));
    EXPECT_EQ(year.value("SELECT count(*) FROM tra WHERE TRANo = '000101'").toInt(), 0);
    // Deleting a number that is no longer stored gives this message.
    EXPECT_EQ(deleteTra(year.db, "000101").message().toStdString(),
              "There's no more data left to delete or remove, thank you.");
    EXPECT_EQ(deleteTra(year.db, "000500").message().toStdString(), kPosted);
}

TEST(TraListTest, ListsNumbersWithTypeAndPostedMarkInTheSetOrder) {
    TraYear year;
    ASSERT_TRUE(saveTra(year.db, year.header("000101"), year.encoder));
    TraHeader cash = year.header("000102");
    cash.tratype = kTraCash;
    ASSERT_TRUE(saveTra(year.db, cash, year.encoder));
    // Each entry reads number-type, with -P added when the T.R.A. is posted; with no type filter
    // and false, the numbers come out ascending.
    EXPECT_EQ(*traList(year.db, {}, false),
              (QStringList{"000101-OTC", "000102-CSH", "000500-OTC-P"}));
    // Filtering on O.T.C. with true puts 000500 ahead of 000101.
    EXPECT_EQ(*traList(year.db, kTraOtc, true), (QStringList{"000500-OTC-P", "000101-OTC"}));
    EXPECT_TRUE(traList(year.db, kTraIou, true)->isEmpty());
    // The count is written with a thousands separator.
    EXPECT_EQ(traCountLabel(1234), "1,234 T.&R.A. Nos.");
}

TEST(TraTotalsTest, DefaultsLeaveTheGrossAndRatesReduceIt) {
    TraYear year;
    year.line("000101", "00000001", 1000);
    year.line("000101", "00000002", 250.5);
    // Gross is 1,000 + 250.5 = 1,250.5; with the third argument 10, the rated call's a is 1,250.5
    // less 10 %, or 1,125.45.
    auto plain = PutTotalsTRA(year.db, "000101", 0, 1, 0);
    ASSERT_TRUE(plain);
    EXPECT_DOUBLE_EQ(plain->gross, 1250.5);
    EXPECT_DOUBLE_EQ(plain->lessDiscount, 1250.5);
    EXPECT_DOUBLE_EQ(plain->qty, 2);
    EXPECT_EQ(plain->entries, 2);
    auto rated = PutTotalsTRA(year.db, "000101", 10, 2, 50);
    // a = 1,125.45; less a / 2 × 50 %.
    EXPECT_NEAR(rated->lessDiscount, 1125.45 - 1125.45 / 2 * 0.5, 1e-9);
}

TEST(TraDayCounterTest, LabelsFutureTodayPastAndNoDate) {
    const QDate today = d("2010-03-10");
    // A future date counts the days up to it: March 10 to 15 is 5 days.
    EXPECT_EQ(traDayCounter(d("2010-03-15"), today).label, "Days To Effect");
    EXPECT_EQ(traDayCounter(d("2010-03-15"), today).text, "5 day(s)");
    EXPECT_EQ(traDayCounter(today, today).label, "Days Lapsed To Date");
    EXPECT_EQ(traDayCounter(today, today).text, "0 day(s)");
    // Past dates count the days elapsed: 2007-03-10 to 2010-03-10 is 366 + 365 + 365 = 1,096 days,
    // because the 2008 leap day falls in between.
    EXPECT_EQ(traDayCounter(d("2007-03-10"), today).text, "1,096 day(s)");
    // An invalid date gives its own label and the text None.
    EXPECT_EQ(traDayCounter(QDate(), today).label, "Days To Due");
    EXPECT_EQ(traDayCounter(QDate(), today).text, "None");
}

} // namespace
