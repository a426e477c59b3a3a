/*
 * Tests DescriptionSync directly on a copy of an empty year. For each kind of code table, it
 * rewrites the names that documents copied from that table, using the table's current names. The
 * tests check the area name format and that names holding quotes are written as they are. They
 * also check the progress reports of both passes, a cancel between batches, and a run that finds
 * the file locked by another connection.
 */
#include "exchange/description_sync.h"

#include "../stock/year_copy.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace lumo;
using lumo::test::TempFiles;

namespace {

struct SyncYear {
    TempFiles files;
    QString path = test::copyOfEmptyYear(files);
    Database db = *Database::open(path);

    void exec(const QString &sql, const QVariantList &params = {}) {
        // The ASSERT returns only from this helper, but the failure is still recorded along with
        // the statement's text.
        ASSERT_TRUE(db.exec(sql, params)) << sql.toStdString();
    }
    QString value(const QString &sql, const QVariantList &params = {}) {
        auto v = db.scalar(sql, params);
        // A failed query gives "<failed>", which matches no expected name, so the comparison fails
        // instead of dereferencing an empty result.
        return v ? v->toString() : QStringLiteral("<failed>");
    }
};

// Where a document keeps a copy of an area's name, and the code beside it.
struct Copy {
    const char *table;
    const char *name;
    const char *code;
};
// Ten name and code column pairs across eight tables; dr and str each have two.
const Copy kAreaCopies[] = {
    {"dr", "todesc", "tocode"},          {"dr", "fromdesc", "fromcode"},
    {"dummy", "areadesc", "areacode"},   {"ofr", "areadesc", "areacode"},
    {"rebates", "areadesc", "areacode"}, {"setuptra", "areadesc", "areacode"},
    {"rep", "todesc", "tocode"},         {"str", "todesc", "tocode"},
    {"str", "fromdesc", "fromcode"},     {"tra", "outdesc", "outcode"},
};

TEST(DescriptionSync, AreaNamesCarryTheProvinceOnlyWhenThereIsOne) {
    SyncYear year;
    // The province is joined only when it is non-empty, so blank and NULL both give the town
    // alone. Area 000004 has no copies, yet it still counts as a row.
    year.exec("INSERT INTO area (codes, Description, description2) VALUES "
              "('000001', 'SAN JOSE', 'BATANGAS'), ('000002', 'LIPA', ''), "
              "('000003', 'TANAUAN', NULL), ('000004', 'ROSARIO', 'BATANGAS')");
    const struct {
        const char *code;
        const char *expected;
    } areas[] = {{"000001", "SAN JOSE, BATANGAS"},
                 {"000002", "LIPA"},
                 {"000003", "TANAUAN"},
                 {"000005", "OLD NAME"}}; // no such area: its copies stay
    for (const Copy &c : kAreaCopies)
        for (const auto &a : areas)
            year.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, 'OLD NAME')")
                          .arg(c.table, c.code, c.name),
                      {a.code});

    std::vector<std::pair<int, int>> progress;
    SyncOptions options;
    options.progress = [&](int pass, int percent) { progress.emplace_back(pass, percent); };
    const SyncOutcome outcome = DescriptionSync(year.db).run(SyncTab::Areas, options);
    ASSERT_FALSE(outcome.failed) << outcome.error.toStdString();
    EXPECT_FALSE(outcome.cancelled);
    // One row per stored area, four in all.
    EXPECT_EQ(outcome.rows, 4);

    for (const Copy &c : kAreaCopies)
        for (const auto &a : areas)
            EXPECT_EQ(
                year.value(
                    QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(c.name, c.table, c.code),
                    {a.code}),
                a.expected)
                << c.table << "." << c.name << " " << a.code;
    // Two walks over the four areas, the bar starting again for the second.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{
                            {1, 0}, {1, 25}, {1, 50}, {1, 75}, {2, 0}, {2, 25}, {2, 50}, {2, 75}}));
}

TEST(DescriptionSync, NamesHoldingQuotesAreWrittenLikeAnyOther) {
    const struct {
        SyncTab tab;
        const char *codeTable; // the code table's insert: code, name
        std::vector<Copy> copies;
    } cases[] = {
        {SyncTab::Items,
         "INSERT INTO items (itemcode, itemname) VALUES (?, ?)",
         {{"drdetails", "itemdesc", "itemcode"},
          {"repdetails", "itemdesc", "itemcode"},
          {"tradetails", "itemdesc", "itemcode"},
          {"strdetails", "itemdesc", "itemcode"}}},
        {SyncTab::Descriptions,
         "INSERT INTO descz (desccode, descdesc) VALUES (?, ?)",
         {{"items", "itemdesc", "desccode"}}},
        {SyncTab::Types,
         "INSERT INTO typez (typecode, typedesc) VALUES (?, ?)",
         {{"items", "itemtype", "typecode"}, {"rebates", "typename", "typecode"}}},
    };
    // The first name holds both an apostrophe and double quotes.
    const QString names[] = {QStringLiteral("D'ORO \"GOLD\" POWDER"), QStringLiteral("PLAIN")};
    for (const auto &c : cases) {
        SyncYear year;
        year.exec(QString::fromLatin1(c.codeTable), {QStringLiteral("01"), names[0]});
        year.exec(QString::fromLatin1(c.codeTable), {QStringLiteral("02"), names[1]});
        for (const Copy &copy : c.copies)
            for (const char *code : {"01", "02", "03"})
                year.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, 'OLD')")
                              .arg(copy.table, copy.code, copy.name),
                          {QString::fromLatin1(code)});

        const SyncOutcome outcome = DescriptionSync(year.db).run(c.tab);
        ASSERT_FALSE(outcome.failed) << outcome.error.toStdString();

        for (const Copy &copy : c.copies) {
            const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                    .arg(copy.name, copy.table, copy.code);
            EXPECT_EQ(year.value(sql, {"01"}), names[0]) << copy.table << "." << copy.name;
            EXPECT_EQ(year.value(sql, {"02"}), names[1]) << copy.table << "." << copy.name;
            EXPECT_EQ(year.value(sql, {"03"}), "OLD") << copy.table << "." << copy.name;
        }
    }
}

// Ten items, three rows a batch; the user cancels while the fifth row is about to start.
TEST(DescriptionSync, ACancelKeepsTheRowsDoneAndReleasesTheFile) {
    SyncYear year;
    for (int i = 0; i < 10; ++i) {
        const QString code = QStringLiteral("0000000%1").arg(i);
        year.exec("INSERT INTO items (itemcode, itemname) VALUES (?, ?)",
                  {code, QStringLiteral("ITEM %1").arg(QChar('A' + i))});
        year.exec("INSERT INTO tradetails (ItemCode, ItemDesc) VALUES (?, 'OLD')", {code});
    }
    std::atomic_bool cancel = false;
    int calls = 0;
    SyncOptions options;
    options.batchRows = 3;
    options.cancel = &cancel;
    // The fifth call sets the flag. With four rows done and a check before the fifth row starts,
    // rowsDone is 4 and no further progress call comes.
    options.progress = [&](int, int) {
        if (++calls == 5)
            cancel = true;
    };
    const SyncOutcome outcome = DescriptionSync(year.db).run(SyncTab::Items, options);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(outcome.rowsDone, 4);
    EXPECT_EQ(calls, 5);

    EXPECT_EQ(year.value("SELECT group_concat(ItemDesc, ',') FROM (SELECT ItemDesc FROM "
                         "tradetails ORDER BY ItemCode)"),
              "ITEM A,ITEM B,ITEM C,ITEM D,OLD,OLD,OLD,OLD,OLD,OLD");
    // Nothing stays open: another workstation may write at once.
    auto other = Database::open(year.path);
    // With no busy timeout, the update fails at once if the run left any transaction or lock open.
    ASSERT_TRUE(other->exec("PRAGMA busy_timeout = 0"));
    EXPECT_TRUE(other->exec("UPDATE items SET itemname = itemname"));
}

TEST(DescriptionSync, ALockedFileIsAFailureAndChangesNothing) {
    SyncYear year;
    year.exec("INSERT INTO typez (typecode, typedesc) VALUES ('01', 'LIPSTICKS')");
    year.exec("INSERT INTO items (itemcode, typecode, itemtype) VALUES ('00000001', '01', 'OLD')");
    auto other = Database::open(year.path);
    // BEGIN IMMEDIATE takes the write lock on the other connection. The 50 ms busy timeout then
    // makes the run give up quickly with a locked error instead of waiting.
    ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));
    year.exec("PRAGMA busy_timeout = 50");

    const SyncOutcome outcome = DescriptionSync(year.db).run(SyncTab::Types);
    EXPECT_TRUE(outcome.failed);
    EXPECT_TRUE(outcome.error.contains("locked")) << outcome.error.toStdString();
    EXPECT_EQ(outcome.rowsDone, 0);
    ASSERT_TRUE(other->exec("ROLLBACK"));
    // Once the other connection rolls back, the item still reads OLD, so the run wrote nothing.
    EXPECT_EQ(year.value("SELECT itemtype FROM items"), "OLD");
    // The failure message embeds the outcome's error text.
    EXPECT_TRUE(DescriptionSync::failedMessage(SyncTab::Types, outcome).contains(outcome.error));
}

} // namespace
