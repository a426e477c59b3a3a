/*
 * Exercises the member functions that work directly on a MemberYear connection. These save a
 * member's twelve fields, carry a renamed display name into the document rows that copy it, and
 * refuse to delete an I.D. that any document names. They also propose the lowest free I.D. and
 * list members by status tag. The MemberRename fixture seeds one row per kCopies entry in array
 * order, and expectCopies finds each row again by its insertion position, so the array and the
 * seeding must stay in step. Every failure is checked to leave the whole database dump as it was,
 * including when another connection holds a lock.
 */
#include "members/member_register.h"

#include "member_year.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace lumo;
using lumo::test::MemberYear;

namespace {

// The member every rename and delete acts on.
const QString kMember = QStringLiteral("000123");
// A bystander: every row naming this I.D. must keep its text.
const QString kOther = QStringLiteral("000999");

// The twelve screen fields of a member, all saved.
MemberFields fields(const QString &idno, const QString &last, const QString &first,
                    const QString &middle, const QString &datereg = "March 5, 2010",
                    const QString &credits = "1,234.50") {
    // The values follow the column order of members, as the update test reads them back by
    // position. Long-form dates such as March 5, 2010 are stored as 2010-03-05, and credits such
    // as 1,234.50 as 1234.5. Index 8 is the status description.
    return {idno,
            last,
            first,
            middle,
            QStringLiteral("12 RIZAL ST."),
            QStringLiteral("0917"),
            QStringLiteral("FEMALE"),
            QStringLiteral("2"),
            QStringLiteral("CERTIFIED BEAUTY CONSULTANT"),
            datereg,
            QStringLiteral("YES"),
            credits};
}

// One copy of a member's name in a document row: the row names `code` in `codeColumn` and holds
// `before` in `nameColumn`; after the rename it holds `after`.
struct NameCopyCase {
    const char *table;
    const char *codeColumn;
    const char *nameColumn;
    // The I.D. the row names in codeColumn; rows naming kOther show that a rename touches only the
    // renamed member's rows.
    QString code;
    QString before;
    QString after;
};

// The display name expected from last D'ANGELO, first ROSA, middle LIM: the name reads LAST, FIRST
// followed by the middle initial, and the apostrophe is kept at this level.
const QString kNewName = QStringLiteral("D'ANGELO, ROSA L.");

// Rows of one table must stay next to each other, because expectCopies restarts its position count
// whenever the table name changes; a table appearing again after another would be read at the
// wrong row. The receiver names ending in a mark character or an asterisk, and the outlet name on
// a transfer, keep their text.
const NameCopyCase kCopies[] = {
    {"dr", "reccode", "recdesc", kMember, "SANTOS, MARIA", kNewName},
    {"dr", "reccode", "recdesc", kOther, "CRUZ, ANA", "CRUZ, ANA"},
    {"tra", "namecode", "namedesc", kMember, "SANTOS, MARIA", kNewName},
    {"tra", "namecode", "namedesc", kOther, "CRUZ, ANA", "CRUZ, ANA"},
    {"tra", "reccode", "recdesc", kMember, "SANTOS, MARIA", kNewName},
    {"tra", "reccode", "recdesc", kMember, QString::fromUtf8("SANTOS, MARIA\u00BA"),
     QString::fromUtf8("SANTOS, MARIA\u00BA")},
    {"tra", "reccode", "recdesc", kMember, "SANTOS, MARIA*", "SANTOS, MARIA*"},
    {"tra", "reccode", "recdesc", kOther, "CRUZ, ANA", "CRUZ, ANA"},
    // The upline's name printed on a T.R.A.
    {"tra", "upcode", "updesc", kMember, "SANTOS, MARIA", kNewName},
    {"tra", "upcode", "updesc", kOther, "CRUZ, ANA", "CRUZ, ANA"},
    {"rep", "fromcode", "fromdesc", kMember, "SANTOS, MARIA", kNewName},
    {"rep", "reccode", "recdesc", kMember, "SANTOS, MARIA", kNewName},
    {"str", "reccode", "recdesc", kMember, "SANTOS, MARIA", kNewName},
    // A transfer's sender is an outlet, whose name is not the member's.
    {"str", "fromcode", "fromdesc", kMember, "OUTLET", "OUTLET"},
    {"ofr", "paycode", "paydesc", kMember, "SANTOS, MARIA", kNewName},
    {"ofr", "reccode", "recdesc", kMember, "SANTOS, MARIA", kNewName},
    {"ofr", "paycode", "paydesc", kOther, "CRUZ, ANA", "CRUZ, ANA"},
    {"dummy", "fdcode", "fdname", kMember, "SANTOS, MARIA", kNewName},
    {"rebates", "fdcode", "fdname", kMember, "SANTOS, MARIA", kNewName},
    {"rebates", "fdcode", "fdname", kOther, "CRUZ, ANA", "CRUZ, ANA"},
};

class MemberRename : public testing::Test {
protected:
    // Both members are added first, then one row per kCopies entry, then two uplines rows whose
    // name parts are stored separately.
    void SetUp() override {
        year.member(kMember, "SANTOS", "MARIA");
        year.member(kOther, "CRUZ", "ANA");
        for (const NameCopyCase &c : kCopies)
            year.row(c.table, {c.codeColumn, c.nameColumn}, {c.code, c.before});
        // Uplines copy the upline's names, not the display name.
        year.row("uplines", {"idno", "idno2", "lastname", "firstname", "middlename"},
                 {QStringLiteral("000555"), kMember, "SANTOS", "MARIA", ""});
        // Here kMember is the downline and kOther the upline, so this row holds the other member's
        // names and must still read CRUZ after the rename.
        year.row("uplines", {"idno", "idno2", "lastname", "firstname", "middlename"},
                 {kMember, kOther, "CRUZ", "ANA", ""});
    }

    // renamed picks whether each row must now hold its after text or its before text.
    void expectCopies(bool renamed) {
        int row = 0;
        QString table;
        for (const NameCopyCase &c : kCopies) {
            // Rows of one table were added in order; find each by its position.
            row = table == QLatin1String(c.table) ? row + 1 : 1;
            table = QLatin1String(c.table);
            const QString stored = year.text(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid "
                                                            "LIMIT 1 OFFSET %3")
                                                 .arg(QLatin1String(c.nameColumn), table)
                                                 .arg(row - 1));
            EXPECT_EQ(stored, renamed ? c.after : c.before)
                << c.table << "." << c.nameColumn << " naming " << c.code.toStdString() << " by "
                << c.codeColumn;
        }
    }

    // Built before SetUp runs, so each test gets its own fresh database.
    MemberYear year;
};

TEST_F(MemberRename, UpdateCarriesTheDisplayNameIntoEveryDocumentButMarkedReceivers) {
    const QString before = year.dump();
    // The rename runs with a middle name, so every copy should get the LIM initial.
    ASSERT_TRUE(updateMember(year.db, fields(kMember, "D'ANGELO", "ROSA", "LIM")));

    expectCopies(true);
    // An uplines row that names kMember as upline takes the three name parts, not the display
    // name.
    EXPECT_EQ(year.text("SELECT lastname || '|' || firstname || '|' || middlename FROM uplines "
                        "WHERE idno2 = ?",
                        {kMember}),
              "D'ANGELO|ROSA|LIM");
    EXPECT_EQ(year.text("SELECT lastname FROM uplines WHERE idno2 = ?", {kOther}), "CRUZ");
    // The member's own row took every field by position.
    auto row = year.db.firstRow("SELECT * FROM members WHERE idno = ?", {kMember});
    ASSERT_TRUE(row);
    const QStringList expected = {"000123",
                                  "D'ANGELO",
                                  "ROSA",
                                  "LIM",
                                  "12 RIZAL ST.",
                                  "0917",
                                  "FEMALE",
                                  "2",
                                  "CERTIFIED BEAUTY CONSULTANT",
                                  "2010-03-05",
                                  "YES"};
    // The first eleven columns are compared as text. Credits, column 11, is compared as a number.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(row->value(i).toString(), expected[i]) << row->fieldName(i).toStdString();
    EXPECT_DOUBLE_EQ(row->value(11).toDouble(), 1234.5);
    // The dump must differ, so an update that wrote nothing could not pass the checks above.
    EXPECT_NE(year.dump(), before);
}

TEST_F(MemberRename, WithoutAMiddleNameTheNameHasNoInitial) {
    // With an empty middle name the display name ends after the first name, with no initial and no
    // trailing space.
    ASSERT_TRUE(updateMember(year.db, fields(kMember, "SANTOS", "MARIA", "")));
    EXPECT_EQ(year.text("SELECT recdesc FROM dr WHERE reccode = ?", {kMember}), "SANTOS, MARIA");
}

TEST_F(MemberRename, UpdateIDsAloneCopiesTheStoredName) {
    // The names are changed in the row directly, so UpdateIDs must read them back from the stored
    // row and spread the same display name.
    ASSERT_TRUE(year.db.exec("UPDATE members SET lastname = ?, firstname = ?, middlename = ? "
                             "WHERE idno = ?",
                             {"D'ANGELO", "ROSA", "LIM", kMember}));
    // The copies expected are the same ones updateMember writes.
    ASSERT_TRUE(UpdateIDs(year.db, kMember));
    expectCopies(true);
}

TEST_F(MemberRename, AMemberDeletedElsewhereIsNotWrittenAnywhere) {
    // The member row is gone before the update: it must fail, name the I.D. and write no copy.
    ASSERT_TRUE(year.db.exec("DELETE FROM members WHERE idno = ?", {kMember}));
    const QString before = year.dump();
    const Status s = updateMember(year.db, fields(kMember, "D'ANGELO", "ROSA", "LIM"));
    EXPECT_FALSE(s);
    EXPECT_TRUE(s.error().contains(kMember)) << s.error().toStdString();
    EXPECT_EQ(year.dump(), before);
}

TEST_F(MemberRename, AFieldItsColumnRefusesWritesNothing) {
    const QString before = year.dump();
    const struct {
        const char *datereg;
        const char *credits;
    } cases[] = {{"February 30, 2010", "0.00"}, {"March 5, 2010", "LOTS"}};
    // An impossible date and non-numeric credits are each refused by their column, and the whole
    // update leaves the dump unchanged.
    for (const auto &c : cases) {
        EXPECT_FALSE(updateMember(
            year.db, fields(kMember, "D'ANGELO", "ROSA", "LIM", c.datereg, c.credits)));
        EXPECT_EQ(year.dump(), before) << c.datereg << " " << c.credits;
    }
}

// Another workstation holds the file while the rename runs; the short busy timeout of this
// connection makes the wait end quickly.
TEST_F(MemberRename, ALockedFileLeavesEveryTableAsItWasAndSaysSo) {
    const QString before = year.dump();
    const struct {
        const char *name;
        const char *hold; // statements the other connection runs and keeps open
    } cases[] = {
        // A writer: the rename cannot start.
        {"writer", "BEGIN IMMEDIATE"},
        // A reader in the middle of a read: the rename runs but cannot commit.
        {"reader", "BEGIN; SELECT count(*) FROM members"},
    };
    // Each case opens a second connection that keeps its lock until the ROLLBACK below.
    for (const auto &c : cases) {
        auto other = Database::open(year.path);
        ASSERT_TRUE(other);
        // Splitting on ';' runs BEGIN and the SELECT as two statements, which leaves the read
        // transaction open with its lock held.
        for (const QString &sql : QString::fromLatin1(c.hold).split(';'))
            ASSERT_TRUE(other->exec(sql.trimmed())) << c.name;
        // A wait of 50 ms keeps the failing update short.
        ASSERT_TRUE(year.db.exec("PRAGMA busy_timeout = 50"));

        const Status s = updateMember(year.db, fields(kMember, "D'ANGELO", "ROSA", "LIM"));
        EXPECT_FALSE(s) << c.name;
        // Both kinds of lock must surface with the word locked in the error.
        EXPECT_TRUE(s.error().contains("locked")) << c.name << ": " << s.error().toStdString();

        // The other connection lets go before the dump is compared.
        ASSERT_TRUE(other->exec("ROLLBACK"));
        EXPECT_EQ(year.dump(), before) << c.name;
        // The connection is usable again once the other lets go.
        ASSERT_TRUE(year.db.exec("PRAGMA busy_timeout = 10000"));
    }
    // Once no other connection holds the file, the same update succeeds and reaches every copy.
    ASSERT_TRUE(updateMember(year.db, fields(kMember, "D'ANGELO", "ROSA", "LIM")));
    expectCopies(true);
}

TEST(AddMember, WritesEachFieldIntoItsColumnAndRefusesATakenId) {
    MemberYear year;
    MemberFields f = fields(kMember, "D'ANGELO", "ROSA", "");
    f[8] = std::nullopt; // a field that is not saved keeps its column empty
    // The first add of a free I.D. succeeds even with a field left unsaved.
    ASSERT_TRUE(addMember(year.db, f));
    auto row = year.db.firstRow("SELECT * FROM members WHERE idno = ?", {kMember});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value("lastname").toString(), "D'ANGELO");
    // The long-form date is stored in ISO form, as updateMember stores it.
    EXPECT_EQ(row->value("datereg").toString(), "2010-03-05");
    EXPECT_DOUBLE_EQ(row->value("credits").toDouble(), 1234.5);
    EXPECT_TRUE(row->value("statdesc").isNull());

    const QString before = year.dump();
    // Adding again under the same I.D. fails, names the I.D. and leaves the first row untouched.
    const Status again = addMember(year.db, fields(kMember, "OTHER", "NAME", ""));
    EXPECT_FALSE(again);
    EXPECT_TRUE(again.error().contains(kMember));
    EXPECT_EQ(year.dump(), before);
}

// One row naming the member in one column of one document table.
struct UseCase {
    // Also used as the name of the test instance.
    const char *name;
    const char *table;
    const char *column;
    // Whether a row in this column keeps the member from being deleted.
    bool inUse;
};

class MemberInUse : public testing::TestWithParam<UseCase> {};

TEST_P(MemberInUse, DeleteIsRefusedOnlyForTheDocumentsThatNameAMember) {
    const UseCase &c = GetParam();
    MemberYear year;
    year.member(kMember, "SANTOS", "MARIA");
    year.member(kOther, "CRUZ", "ANA");
    // An empty table name means the member has no document row at all.
    if (*c.table)
        year.row(c.table, {c.column}, {kMember});

    // The check succeeds in both cases; its value is true when the I.D. is free, the inverse of
    // inUse.
    auto free = CheckCanDeleteID(year.db, kMember);
    ASSERT_TRUE(free) << free.error().toStdString();
    EXPECT_EQ(*free, !c.inUse);

    // deleteMember makes the same check itself and reports InUse without deleting.
    auto outcome = deleteMember(year.db, kMember);
    ASSERT_TRUE(outcome) << outcome.error().toStdString();
    EXPECT_EQ(*outcome, c.inUse ? DeleteMemberOutcome::InUse : DeleteMemberOutcome::Deleted);
    EXPECT_EQ(year.text("SELECT count(*) FROM members WHERE idno = ?", {kMember}),
              c.inUse ? "1" : "0");
    // The other member survives every case.
    EXPECT_EQ(year.text("SELECT count(*) FROM members WHERE idno = ?", {kOther}), "1");
}

// Every row that names the member as a person keeps the I.D. from being freed: a new member
// given the I.D. later would inherit the receipts, the outlet, the rebates and the downlines.
INSTANTIATE_TEST_SUITE_P(
    Documents, MemberInUse,
    testing::Values(UseCase{"NoDocument", "", "", false},
                    UseCase{"ReceivedADR", "dr", "reccode", true},
                    UseCase{"ReplacementFrom", "rep", "fromcode", true},
                    UseCase{"ReceivedAReplacement", "rep", "reccode", true},
                    UseCase{"ReceivedATransfer", "str", "reccode", true},
                    UseCase{"DealerOfATRA", "tra", "namecode", true},
                    UseCase{"ReceivedATRA", "tra", "reccode", true},
                    UseCase{"UplineOnATRA", "tra", "upcode", true},
                    UseCase{"PaidAReceipt", "ofr", "paycode", true},
                    UseCase{"ReceivedAReceipt", "ofr", "reccode", true},
                    UseCase{"SecretaryOfAnArea", "dummy", "fdcode", true},
                    UseCase{"EarnedARebate", "rebates", "fdcode", true},
                    UseCase{"SomeonesUpline", "uplines", "idno2", true},
                    UseCase{"HasAnUpline", "uplines", "idno", true},
                    // A transfer's sender is an outlet: an outlet code equal to the I.D. is no use.
                    UseCase{"OutletCodeOfATransferSender", "str", "fromcode", false},
                    UseCase{"OutletCodeOfAReceipt", "ofr", "areacode", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DeleteMember, ReportsAMissingMember) {
    MemberYear year;
    year.member(kMember, "SANTOS", "MARIA");
    // The first delete removes the row.
    auto outcome = deleteMember(year.db, kMember);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, DeleteMemberOutcome::Deleted);

    // Deleting a missing member is still a successful call whose outcome is NotFound, not an
    // error.
    auto again = deleteMember(year.db, kMember);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, DeleteMemberOutcome::NotFound);
}

TEST(GetMemberID, ProposesTheLowestFreeId) {
    const struct {
        QStringList ids;
        QString expected;
    } cases[] = {
        {{}, "000001"},
        {{"000001", "000002", "000003", "000004", "000006"}, "000005"},
        {{"000006", "000004", "000003", "000002", "000001"}, "000005"},
        {{"000002", "000003"}, "000001"},
        {{"000001", "000001", "000002"}, "000003"},
        // Only exact six-digit I.D.s take a number.
        {{"000001", "00002A", "ABCDEF", "2"}, "000002"},
        {{"000001", "999999"}, "000002"},
    };
    // Each case builds its own year. Duplicates fill their number once, 2 and 00002A leave number
    // 2 free, and a high I.D. such as 999999 does not hide the first gap.
    for (const auto &c : cases) {
        MemberYear year;
        for (const QString &id : c.ids)
            year.member(id, "X", "Y");
        auto id = GetMemberID(year.db);
        ASSERT_TRUE(id) << id.error().toStdString();
        EXPECT_EQ(*id, c.expected) << c.ids.join(',').toStdString();
    }
}

TEST(GetMemberID, EveryIdTakenGivesNothing) {
    MemberYear year;
    for (const char *id : {"000001", "000002", "000003"})
        year.member(id, "X", "Y");
    // The second argument caps the numbers tried. With 000001 to 000003 taken and a cap of 3
    // nothing is free, and the call still succeeds with no I.D.; a cap of 4 gives 000004.
    auto full = members::lowestFreeId(year.db, 3);
    ASSERT_TRUE(full);
    EXPECT_EQ(*full, QString());
    auto roomy = members::lowestFreeId(year.db, 4);
    ASSERT_TRUE(roomy);
    EXPECT_EQ(*roomy, "000004");
}

TEST(MemberList, ListsTaggedIdsInTheChosenOrderAndCountsEveryMember) {
    MemberYear year;
    year.member("000002", "B", "B", "", "2");
    year.member("000010", "C", "C", "", "1");
    year.member("000001", "A", "A", "", "1");
    year.member("000005", "D", "D", "", "9"); // no such status: counted, not listed
    // 000010 now has status 5, whose tag is DT, so it no longer counts as a franchise dealer.
    ASSERT_TRUE(year.db.exec("UPDATE members SET statcode = '5' WHERE idno = '000010'"));

    // The filter is a zero-based index into the status codes: 0 is code 1, 1 is code 2, 4 is code
    // 5, and -1 means all. Entries are I.D. and tag, ordered by I.D. and reversed when descending.
    // With -1 the count of 4 includes the status 9 member that the list leaves out.
    const struct {
        int filter;
        bool descending;
        QStringList entries;
        int count;
    } cases[] = {
        {-1, false, {"000001-FD", "000002-CB", "000010-DT"}, 4},
        {-1, true, {"000010-DT", "000002-CB", "000001-FD"}, 4},
        {0, false, {"000001-FD"}, 1},
        {1, true, {"000002-CB"}, 1},
        {4, false, {"000010-DT"}, 1},
        {2, false, {}, 0},
    };
    for (const auto &c : cases) {
        auto list = memberList(year.db, c.filter, c.descending);
        ASSERT_TRUE(list) << list.error().toStdString();
        EXPECT_EQ(list->entries, c.entries) << c.filter << " " << c.descending;
        EXPECT_EQ(list->count, c.count) << c.filter << " " << c.descending;
    }
}

} // namespace
