/*
 * Checks GetDoubleNo, which proposes the next lettered form of a document number, and
 * DeleteOKItem, which tells whether any document line uses an item code. Each test makes a fresh
 * copy of an empty year and fills only the rows it needs. The parameterised cases trace the letter
 * rule: the typed number loses its first character, and the proposal is the kept part plus the
 * letter after the highest one already stored. Once Z is taken, the proposal is empty and a
 * warning is returned.
 */
#include "stock/double_numbers.h"

#include "year_copy.h"

#include <gtest/gtest.h>

using namespace lumo;
using lumo::test::TempFiles;

namespace {

struct YearFile {
    TempFiles files;
    QString path = test::copyOfEmptyYear(files);
    Database db = *Database::open(path);

    // Each number is bound as a parameter, so values with quotes or wildcard characters are stored
    // exactly as given.
    void add(const char *table, const char *column, const QStringList &numbers) {
        for (const QString &n : numbers)
            ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                                    .arg(QLatin1String(table), QLatin1String(column)),
                                {n}));
    }
};

// stored is put into table.column before the call; proposal is the expected number, empty when
// none is made, and exhausted says whether the from-A-to-Z warning must appear.
struct DoubleCase {
    const char *name;
    DoubleKind kind;
    const char *table;
    const char *column;
    QStringList stored;
    const char *typed;
    const char *proposal;
    bool exhausted;
};

// Names the failing case in gtest output.
void PrintTo(const DoubleCase &c, std::ostream *os) {
    *os << c.name;
}

class GetDoubleNoTest : public testing::TestWithParam<DoubleCase> {};

TEST_P(GetDoubleNoTest, ProposesTheLetterAfterTheHighestOne) {
    const DoubleCase &c = GetParam();
    YearFile year;
    year.add(c.table, c.column, c.stored);

    // The overload that takes an open database; the result holds the proposed number and a warning
    // text.
    auto got = GetDoubleNo(year.db, c.kind, QString::fromLatin1(c.typed));
    ASSERT_TRUE(got) << got.error().toStdString();
    EXPECT_EQ(got->number.toStdString(), c.proposal);
    // The warning repeats the typed number, e.g. Doc. No. 000123 in the Z-taken case.
    if (c.exhausted)
        EXPECT_EQ(got->warning.toStdString(),
                  std::string("Doc. No. ") + c.typed +
                      " already exhausted all automatic\nsuffix entry, from A to Z. Please input "
                      "suffix manually.");
    else
        EXPECT_TRUE(got->warning.isEmpty()) << got->warning.toStdString();
}

// 000123 keeps 00123, so with only 000123 stored the proposal is 00123A; with A and C stored it is
// D, since only the highest letter counts; with Z stored nothing is proposed although other
// letters are free. Eight-character O.R. numbers keep seven, so 00001234 gives 0001234A. A stored
// 00123b counts as B. Rows of another length, such as X00123B or 00123, are ignored. With 00_123
// typed, 0X123B and 0%123C would match if _ or % were wildcards, and the expected 0_123A shows
// they are not.
INSTANTIATE_TEST_SUITE_P(Cases, GetDoubleNoTest,
                         testing::Values(DoubleCase{"first derived number",
                                                    DoubleKind::DR,
                                                    "dr",
                                                    "DRNo",
                                                    {"000123"},
                                                    "000123",
                                                    "00123A",
                                                    false},
                                         DoubleCase{"gaps are not filled",
                                                    DoubleKind::DR,
                                                    "dr",
                                                    "DRNo",
                                                    {"000123", "00123A", "00123C"},
                                                    "000123",
                                                    "00123D",
                                                    false},
                                         DoubleCase{"Z taken",
                                                    DoubleKind::DR,
                                                    "dr",
                                                    "DRNo",
                                                    {"000123", "00123Z", "00123B"},
                                                    "000123",
                                                    "",
                                                    true},
                                         DoubleCase{"only a digit follows the kept characters",
                                                    DoubleKind::DR,
                                                    "dr",
                                                    "DRNo",
                                                    {"123456", "234560"},
                                                    "123456",
                                                    "",
                                                    false},
                                         DoubleCase{"O.R. keeps seven characters",
                                                    DoubleKind::OR,
                                                    "ofr",
                                                    "ORNo",
                                                    {"00001234"},
                                                    "00001234",
                                                    "0001234A",
                                                    false},
                                         DoubleCase{"O.R. letters",
                                                    DoubleKind::OR,
                                                    "ofr",
                                                    "ORNo",
                                                    {"00001234", "0001234A", "0001234B"},
                                                    "00001234",
                                                    "0001234C",
                                                    false},
                                         DoubleCase{"a small letter counts as its capital",
                                                    DoubleKind::TRA,
                                                    "tra",
                                                    "TRANo",
                                                    {"000123", "00123b"},
                                                    "000123",
                                                    "00123C",
                                                    false},
                                         DoubleCase{"S.T.R. numbers",
                                                    DoubleKind::STR,
                                                    "str",
                                                    "STRNo",
                                                    {"000777", "00777A"},
                                                    "000777",
                                                    "00777B",
                                                    false},
                                         DoubleCase{"replacements read their own table",
                                                    DoubleKind::Rep,
                                                    "rep",
                                                    "drno",
                                                    {"000123", "00123E"},
                                                    "000123",
                                                    "00123F",
                                                    false},
                                         DoubleCase{"numbers of one more character only",
                                                    DoubleKind::DR,
                                                    "dr",
                                                    "DRNo",
                                                    {"000123", "X00123B", "00123"},
                                                    "000123",
                                                    "00123A",
                                                    false},
                                         DoubleCase{
                                             "wildcards in the typed number are plain characters",
                                             DoubleKind::DR,
                                             "dr",
                                             "DRNo",
                                             {"00_123", "0X123B", "0%123C"},
                                             "00_123",
                                             "0_123A",
                                             false}),
                         [](const auto &info) {
                             // gtest parameter names may hold only letters, digits and
                             // underscores, so every other character becomes '_': "O.R. letters"
                             // becomes O_R__letters. The cast keeps isalnum defined for bytes
                             // above 127.
                             std::string n = info.param.name;
                             for (char &ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// dr holds letters up to C, while tra and rep have no lettered rows, so only the D.R. call
// proposes D.
TEST(GetDoubleNo, LooksOnlyAtTheTableOfItsKind) {
    YearFile year;
    year.add("dr", "DRNo", {"000123", "00123C"});
    year.add("tra", "TRANo", {"000123"});
    auto tra = GetDoubleNo(year.db, DoubleKind::TRA, QStringLiteral("000123"));
    ASSERT_TRUE(tra);
    EXPECT_EQ(tra->number, "00123A");
    auto rep = GetDoubleNo(year.db, DoubleKind::Rep, QStringLiteral("000123"));
    ASSERT_TRUE(rep);
    EXPECT_EQ(rep->number, "00123A");
    auto dr = GetDoubleNo(year.db, DoubleKind::DR, QStringLiteral("000123"));
    ASSERT_TRUE(dr);
    EXPECT_EQ(dr->number, "00123D");
}

TEST(GetDoubleNo, AnUnreadableFileIsAFailureNotAProposal) {
    TempFiles files;
    // This overload takes a file path; a file that does not exist yields an error, not a number.
    auto got = GetDoubleNo(files.path(QStringLiteral("missing.mdb")), DoubleKind::DR,
                           QStringLiteral("000123"));
    EXPECT_FALSE(got);
}

TEST(DeleteOKItem, FalseWhenAnyKindOfDocumentLineUsesTheCode) {
    const struct {
        const char *lines;
        bool ok;
    } cases[] = {
        {"drdetails", false},  {"tradetails", false}, {"strdetails", false},
        {"repdetails", false}, {nullptr, true},
    };
    // A fresh year for each case, so a line added by one case cannot affect the next.
    for (const auto &c : cases) {
        YearFile year;
        ASSERT_TRUE(year.db.exec("INSERT INTO items (itemcode, itemname) VALUES "
                                 "('00000001', 'LIPSTICK'), ('00000002', 'POWDER')"));
        // Another item's lines never count.
        for (const char *t : {"drdetails", "tradetails", "strdetails", "repdetails"})
            ASSERT_TRUE(year.db.exec(
                QStringLiteral("INSERT INTO %1 (ItemCode) VALUES ('00000002')").arg(t)));
        if (c.lines) {
            ASSERT_TRUE(year.db.exec(
                QStringLiteral("INSERT INTO %1 (ItemCode) VALUES ('00000001')").arg(c.lines)));
        }
        // The call itself must succeed first; its value is true only when none of the four detail
        // tables has a line with the code.
        auto ok = DeleteOKItem(year.db, QStringLiteral("00000001"));
        ASSERT_TRUE(ok) << ok.error().toStdString();
        EXPECT_EQ(*ok, c.ok) << (c.lines ? c.lines : "no lines");
    }
}

} // namespace
