/*
 * Checks the SQL helper functions registered on a Database connection by evaluating each
 * expression in a bare SELECT on a scratch file, and checks on a year file that text comparisons
 * ignore case. Double results are compared with a tolerance and every other result as text, and a
 * NULL argument and an impossible date are checked apart from the table.
 */
#include "store/database.h"

#include "temp_files.h"

#include <gtest/gtest.h>

using namespace lumo;

// The helper functions keep the business statements readable; each must mean what the
// statements expect of it, on stored values.
TEST(SqlFunctions, BehaveAsTheStatementsExpect)
{
    test::TempFiles files;
    auto db = Database::open(files.make(FileKind::Scratch));
    ASSERT_TRUE(db) << db.error().toStdString();
    // The last case compares datevalue's result with an ISO text date and expects true (1), so
    // converted dates match the form stored in tables.
    const struct {
        const char *expr;
        QVariant expected;
    } cases[] = {
        {"val('000041')", 41.0},
        {"val('12345A')", 12345.0},
        {"val('')", 0.0},
        {"rightstr('A000123', 6)", "000123"},
        {"rightstr('12', 6)", "12"},
        {"leftstr('ABCDEF', 2)", "AB"},
        {"mid('ABCDEF', 2, 3)", "BCD"},
        {"mid('ABCDEF', 4)", "DEF"},
        {"len('ABC')", 3},
        {"ucase('abc')", "ABC"},
        {"cdbl('1,234.50')", 1234.5},
        {"month('2010-03-05')", 3},
        {"year('2010-03-05')", 2010},
        {"day('2010-03-05')", 5},
        {"datevalue('03/05/2010')", "2010-03-05"},
        {"datevalue('03/05/2010') = '2010-03-05'", 1},
    };
    for (const auto &c : cases) {
        auto v = db->scalar(QStringLiteral("SELECT ") + QString::fromLatin1(c.expr));
        ASSERT_TRUE(v) << c.expr << ": " << v.error().toStdString();
        // Results of val and cdbl are compared as doubles so 41 and 41.0 agree; every other result
        // is compared through its text form, which makes the integer 3 equal to "3".
        if (c.expected.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(v->toDouble(), c.expected.toDouble()) << c.expr;
        else
            EXPECT_EQ(v->toString(), c.expected.toString()) << c.expr;
    }
    // A NULL argument gives NULL rather than a number or an error.
    EXPECT_TRUE(db->scalar("SELECT month(NULL)")->isNull());
    EXPECT_FALSE(db->scalar("SELECT datevalue('02/30/2010')")) << "no date must fail, not store junk";
}

TEST(SqlFunctions, TextComparisonsIgnoreCase)
{
    test::TempFiles files;
    auto db = Database::open(files.make(FileKind::Year));
    ASSERT_TRUE(db);
    // The row is stored as Cruz; both = and LIKE must find it with a pattern in another case.
    ASSERT_TRUE(db->exec("INSERT INTO members (idno, lastname) VALUES (?, ?)", {"000001", "Cruz"}));
    EXPECT_EQ(db->scalar("SELECT count(*) FROM members WHERE lastname = ?", {"CRUZ"})->toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM members WHERE lastname LIKE ?", {"cr%"})->toInt(), 1);
}
