/*
 * Checks the catalogue from references::all() against the yearly schema and against its own rules,
 * and checks deleteBlockers against rows inserted into a fresh year file. The first test reads
 * each referenced table's columns in lower case and requires the code column, plus the name
 * columns its NameCopy mode implies. The second requires exactly one source entry per code kind,
 * and that entry must not block a delete, must copy no name and must follow a new code. The third
 * compares the blocking columns found for several kinds and codes with an exact expected list.
 */
#include "store/references.h"

#include "temp_files.h"

#include <QSet>

#include <gtest/gtest.h>

#include <map>

using namespace lumo;
using lumo::test::TempFiles;

namespace {

// Lower-cases every name so the schema's columns can be matched against the catalogue's names
// whatever their case; names differing only in case collapse into one entry.
QSet<QString> lowered(const QStringList &names) {
    QSet<QString> out;
    for (const QString &n : names)
        out.insert(n.toLower());
    return out;
}

// A misspelt table or column would make a delete guard find nothing and a rename rewrite
// nothing, without any error: every name the catalogue holds must be in the yearly schema.
TEST(References, NameOnlyTablesAndColumnsOfTheYearlySchema) {
    TempFiles files;
    auto db = Database::open(files.make(FileKind::Year));
    ASSERT_TRUE(db);
    for (const CodeReference &r : references::all()) {
        const QSet<QString> columns = lowered(db->columns(QLatin1String(r.table)));
        // No columns means the table is not in the schema, and the checks below would fail without
        // saying why.
        ASSERT_FALSE(columns.isEmpty()) << r.table;
        EXPECT_TRUE(columns.contains(QLatin1String(r.codeColumn))) << r.where().toStdString();
        // Parts copies a person's name into three columns, so the entry has no single name column
        // to check.
        if (r.copy == NameCopy::Parts) {
            for (const char *part : {"lastname", "firstname", "middlename"})
                EXPECT_TRUE(columns.contains(QLatin1String(part))) << r.where().toStdString();
        } else if (r.copy != NameCopy::None) {
            ASSERT_NE(r.nameColumn, nullptr) << r.where().toStdString();
            EXPECT_TRUE(columns.contains(QLatin1String(r.nameColumn)))
                << r.where().toStdString() << " " << r.nameColumn;
            // Every entry that copies a name into one column must also carry a pass of one or
            // more.
            EXPECT_GE(r.pass, 1) << r.where().toStdString();
        }
    }
}

TEST(References, EveryKindHasOneSourceThatNeitherBlocksNorCopiesANameAndFollowsANewCode) {
    std::map<CodeKind, int> sources;
    for (const CodeReference &r : references::all()) {
        if (!r.isSource)
            continue;
        // A kind without any source never gets a map entry and reads as zero below, so both a
        // missing and a doubled source fail the count.
        ++sources[r.kind];
        EXPECT_FALSE(r.blocksDelete) << r.where().toStdString();
        EXPECT_EQ(r.copy, NameCopy::None) << r.where().toStdString();
        EXPECT_TRUE(r.followsNewCode) << r.where().toStdString();
    }
    // The kinds listed here must each have exactly one source; a kind left off this list is not
    // counted.
    for (CodeKind k : {CodeKind::MemberId, CodeKind::ItemCode, CodeKind::AreaCode,
                       CodeKind::DescriptionCode, CodeKind::TypeCode, CodeKind::DRNo,
                       CodeKind::TRANo, CodeKind::STRNo, CodeKind::RepNo, CodeKind::ORNo})
        EXPECT_EQ(sources[k], 1) << int(k);
}

TEST(References, DeleteBlockersNameEveryBlockingRowAndOnlyThose) {
    TempFiles files;
    auto db = Database::open(files.make(FileKind::Year));
    ASSERT_TRUE(db);
    // The rows set only the columns the checks read; code 000123 appears both as a paycode and as
    // a fromcode, so one code is searched under two kinds.
    ASSERT_TRUE(db->exec("INSERT INTO ofr (paycode, areacode) VALUES ('000123', '000777')"));
    ASSERT_TRUE(db->exec("INSERT INTO str (fromcode) VALUES ('000123')"));
    ASSERT_TRUE(db->exec("INSERT INTO setuptra (tralow, trahigh, areacode) VALUES (1, 9, "
                         "'000777')"));
    ASSERT_TRUE(db->exec("INSERT INTO items (itemcode, typecode) VALUES ('00000001', '07')"));

    const struct {
        CodeKind kind;
        const char *code;
        QStringList expected;
    } cases[] = {
        // The transfer names an outlet 000123, not the member.
        {CodeKind::MemberId, "000123", {"ofr.paycode"}},
        {CodeKind::MemberId, "000124", {}},
        // A receipt keeps its outlet's name but not the outlet; a range does.
        {CodeKind::AreaCode, "000777", {"setuptra.areacode"}},
        {CodeKind::AreaCode, "000123", {"str.fromcode"}},
        {CodeKind::TypeCode, "07", {"items.typecode"}},
        // An item's own prices go with it.
        {CodeKind::ItemCode, "00000001", {}},
    };
    // Each case must succeed and match its list exactly and in order, so an extra or missing
    // blocker fails as much as a wrong one.
    for (const auto &c : cases) {
        auto found = references::deleteBlockers(*db, c.kind, QLatin1String(c.code));
        ASSERT_TRUE(found) << found.error().toStdString();
        EXPECT_EQ(*found, c.expected) << int(c.kind) << " " << c.code;
    }
}

} // namespace
