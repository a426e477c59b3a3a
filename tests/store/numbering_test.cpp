/*
 * Tests the year-file look-ups in store/numbering.h: next free TRA, OR and cash numbers, member
 * names, item types, surcharge rates, OR due dates, and the cash receipt written to a scratch
 * file. Each case works on its own copy of one year schema that is made once, through YearFile.
 * The next number is the highest leading number plus one; once the top number of the width is
 * used, it is the lowest free number instead. An empty text means that no number is free, and
 * EXPLAIN QUERY PLAN confirms that the number statements read their number indexes.
 */
#include "store/numbering.h"

#include "store/formats.h"

#include "temp_files.h"

#include <QFile>
#include <QSqlQuery>

#include <gtest/gtest.h>

// Readable failures for texts.
static void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}

using namespace lumo;
using lumo::test::TempFiles;

namespace {

// The schema is built once and copied for each case.
QString freshYear(const TempFiles &files) {
    // Static locals: the template file is made once for the whole run and outlives every case.
    static TempFiles templateFiles;
    static const QString made = templateFiles.make(FileKind::Year);
    const QString path = files.path(QStringLiteral("KESO.mdb"));
    // QFile::copy keeps the source's permissions, so owner write access is added afterwards for
    // the case to write.
    QFile::copy(made, path);
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    return path;
}

// The order of the members matters: files must exist before path, and path before db, because each
// initializer uses the one above it.
struct YearFile {
    TempFiles files;
    QString path = freshYear(files);
    Database db = *Database::open(path);

    // tratype defaults to OTC, so a row counts as a cash sale only when given CSH.
    void addTra(const QString &trano, const QString &tratype = QStringLiteral("OTC"),
                const QString &nameadd = {}) {
        ASSERT_TRUE(
            db.exec(QStringLiteral("INSERT INTO tra (TRANo, tratype, nameadd) VALUES (?,?,?)"),
                    {trano, tratype, nameadd}));
    }
    void addOr(const QString &orno) {
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO ofr (ORNo) VALUES (?)"), {orno}));
    }
};

struct NumberCase {
    const char *name;
    QStringList numbers;
    QString expected;
};

void PrintTo(const NumberCase &c, std::ostream *os) {
    *os << c.name;
}

class NextTRANoTest : public testing::TestWithParam<NumberCase> {};

// Each case inserts its numbers as TRA numbers and checks the six-digit text that NextTRANo gives.
TEST_P(NextTRANoTest, AnswersFromTheHighestNumberOrTheLowestGap) {
    YearFile year;
    for (const QString &n : GetParam().numbers)
        year.addTra(n);
    auto next = NextTRANo(year.db);
    ASSERT_TRUE(next) << next.error().toStdString();
    EXPECT_EQ(*next, GetParam().expected);
}

// 000041 and 12345A read as 41 and 12345, giving 012346, and a table holding only 000000 gives
// 000001. Once 999999 is used, the lowest number not taken is given. A text ending in the digits,
// as X000001, takes that number, while one ending in a letter, as 00001A or 00002A, takes none.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextTRANoTest,
    testing::Values(
        NumberCase{"empty table", {}, "000001"},
        NumberCase{"highest ends in 41", {"000007", "000041", "000012"}, "000042"},
        NumberCase{"derived number counts by its leading digits", {"000041", "12345A"}, "012346"},
        NumberCase{"zero only", {"000000"}, "000001"},
        NumberCase{"top in use, 1 free", {"999999", "000002"}, "000001"},
        NumberCase{"top in use, first gap", {"999999", "000001", "000002", "000004"}, "000003"},
        NumberCase{"top in use, duplicates before the gap",
                   {"999999", "000001", "000001", "000002", "000005"},
                   "000003"},
        NumberCase{
            "top in use, derived number takes no number", {"999999", "000001", "00002A"}, "000002"},
        // "00001A" reads as 1 but is no number 1: the "is 1 taken" look-up must not count it.
        NumberCase{"top in use, derived number leaves number 1 free",
                   {"999999", "00001A", "000002"},
                   "000001"},
        NumberCase{"top in use, longer text ends in the number",
                   {"999999", "X000001", "000002"},
                   "000003"}),
    [](const auto &info) {
        // gtest test names allow only letters, digits and underscores, so every other character
        // becomes an underscore.
        std::string n = info.param.name;
        for (char &c : n)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });

// OR numbers are eight digits. 0001234A reads as 1234, giving 00001235, and with 99999999 used the
// lowest gap, 00000002, is given.
TEST(NextORNo, ReadsEightDigitsAndFindsTheGapOnceTheTopIsUsed) {
    struct Case {
        QStringList numbers;
        QString expected;
    };
    const Case cases[] = {
        {{}, "00000001"},
        {{"00000041", "00000009"}, "00000042"},
        {{"00000041", "0001234A"}, "00001235"},
        {{"0123456A"}, "00123457"},
        {{"99999999", "00000001", "00000003"}, "00000002"},
    };
    for (const Case &c : cases) {
        YearFile year;
        for (const QString &n : c.numbers)
            year.addOr(n);
        auto next = NextORNo(year.db);
        ASSERT_TRUE(next) << next.error().toStdString();
        EXPECT_EQ(*next, c.expected) << c.numbers.join(',').toStdString();
    }
}

// The cash number is read from the eight digits that end nameadd, on rows whose tratype is CSH in
// either case; OTC rows are ignored. A table with only OTC rows gives 00000001. A cash 99999999
// makes the search fall back to the lowest gap, and the OTC row's 00000002 leaves 2 free.
TEST(NextCashNo, CountsOnlyCashSales) {
    struct Row {
        const char *type;
        const char *nameadd;
    };
    struct Case {
        std::vector<Row> rows;
        QString expected;
    };
    const Case cases[] = {
        {{}, "00000001"},
        {{{"CSH", "12 RIZAL ST. - 00000012"}, {"OTC", "12 RIZAL ST. - 00000050"}}, "00000013"},
        {{{"csh", "12 RIZAL ST. - 00000007"}}, "00000008"},
        {{{"OTC", "X - 00000050"}}, "00000001"},
        {{{"CSH", "A - 99999999"}, {"CSH", "B - 00000001"}, {"OTC", "C - 00000002"}}, "00000002"},
    };
    for (const Case &c : cases) {
        YearFile year;
        int n = 0;
        // Each row gets its own TRA number, 000001, 000002 and so on.
        for (const Row &r : c.rows)
            year.addTra(padNumber(++n, 6), QString::fromLatin1(r.type),
                        QString::fromUtf8(r.nameadd));
        auto next = NextCashNo(year.db);
        ASSERT_TRUE(next) << next.error().toStdString();
        EXPECT_EQ(*next, c.expected);
    }
}

// numbering::next takes a top number. With 1 to 5 used and a top of 5 nothing is free, so it gives
// empty text; with a top of 7 it gives 6, padded to the kind's width.
TEST(NextNumber, IsEmptyWhenEveryNumberUpToTheTopIsTaken) {
    using numbering::Kind;
    YearFile year;
    for (int i = 1; i <= 5; ++i) {
        year.addTra(padNumber(i, 6));
        year.addOr(padNumber(i, 8));
        // Cash rows get TRA numbers C1 to C5, so they do not collide with the numbered TRA rows
        // added above.
        year.addTra(QStringLiteral("C%1").arg(i), QStringLiteral("CSH"),
                    QStringLiteral("A - ") + padNumber(i, 8));
    }
    for (Kind kind : {Kind::TRA, Kind::OR, Kind::Cash}) {
        auto full = numbering::next(year.db, kind, 5);
        ASSERT_TRUE(full);
        EXPECT_EQ(*full, QString()) << int(kind);
        auto roomy = numbering::next(year.db, kind, 7);
        ASSERT_TRUE(roomy);
        EXPECT_EQ(*roomy, padNumber(6, numbering::width(kind))) << int(kind);
    }
}

// The whole real range, made in SQL so that it stays fast.
TEST(NextTRANo, FullSixDigitRangeGivesEmptyAndOneHoleIsFound) {
    // All 999999 six-digit numbers in use make NextTRANo give empty text, and deleting 654321 must
    // make it find that single hole.
    YearFile year;
    // Only the number index matters here; the others would just slow the million inserts.
    for (const char *index : {"ix_tra_TRANo", "ix_tra_Dates", "ix_tra_outcode",
                              "ix_tra_NameCode_tratype", "ix_tra_duedate", "ix_tra_cashno_num"})
        ASSERT_TRUE(year.db.exec(QStringLiteral("DROP INDEX %1").arg(QLatin1String(index))));
    // A recursive query inserts every number from 000001 to 999999 in one statement.
    ASSERT_TRUE(year.db.exec(QStringLiteral(
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 999999) "
        "INSERT INTO tra (TRANo) SELECT printf('%06d', i) FROM c")));
    // How fast this is belongs to the benchmarks ("NextTRANo full range"), not here.
    auto full = NextTRANo(year.db);
    ASSERT_TRUE(full);
    EXPECT_EQ(*full, QString());

    ASSERT_TRUE(year.db.exec(QStringLiteral("DELETE FROM tra WHERE TRANo = '654321'")));
    auto hole = NextTRANo(year.db);
    ASSERT_TRUE(hole);
    EXPECT_EQ(*hole, QStringLiteral("654321"));
}

// Every SEARCH or SCAN step in each statement's plan must name that kind's number index, so no
// step reads the table or another index instead.
TEST(NextNumber, StatementsReadTheNumberIndexes) {
    using numbering::Kind;
    YearFile year;
    const struct {
        Kind kind;
        const char *index;
    } cases[] = {{Kind::TRA, "ix_tra_trano_num"},
                 {Kind::OR, "ix_ofr_orno_num"},
                 {Kind::Cash, "ix_tra_cashno_num"}};
    for (const auto &c : cases) {
        const QStringList statements = numbering::statements(c.kind);
        ASSERT_FALSE(statements.isEmpty());
        for (const QString &sql : statements) {
            QSqlQuery q(year.db.handle());
            ASSERT_TRUE(q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql));
            // Each placeholder is bound to 1, which is enough for SQLite to plan the statement.
            for (int i = 0; i < sql.count(QLatin1Char('?')); ++i)
                q.addBindValue(1);
            ASSERT_TRUE(q.exec());
            QStringList plan;
            while (q.next())
                plan << q.value(3).toString();
            const QString text = plan.join(QLatin1Char('\n'));
            for (const QString &step : plan) {
                if (step.startsWith(QLatin1String("SEARCH")) ||
                    step.startsWith(QLatin1String("SCAN"))) {
                    EXPECT_TRUE(step.contains(QLatin1String(c.index))) << sql.toStdString() << "\n"
                                                                       << text.toStdString();
                }
            }
        }
    }
}

// The path form opens the file itself; for a file that does not exist it gives an error instead of
// a number.
TEST(NextTRANo, OpensTheFileByPathAndFailsForAMissingOne) {
    YearFile year;
    year.addTra(QStringLiteral("000009"));
    auto next = NextTRANo(year.path);
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, QStringLiteral("000010"));
    EXPECT_FALSE(NextTRANo(year.files.path(QStringLiteral("missing.mdb"))));
}

// Names read as last name, comma, first name and middle initial with a dot. An empty or NULL
// middle name adds no initial, and an idno with no member, including an empty one, gives UNKNOWN.
TEST(GetMemberName, FormatsTheDisplayName) {
    YearFile year;
    const QString insert = QStringLiteral(
        "INSERT INTO members (idno, lastname, firstname, middlename) VALUES (?,?,?,?)");
    ASSERT_TRUE(year.db.exec(insert, {QStringLiteral("000001"), QStringLiteral("DELA CRUZ"),
                                      QStringLiteral("JUANA"), QStringLiteral("SANTOS")}));
    ASSERT_TRUE(year.db.exec(insert, {QStringLiteral("000002"), QStringLiteral("REYES"),
                                      QStringLiteral("MARIA"), QString()}));
    ASSERT_TRUE(year.db.exec(insert, {QStringLiteral("000003"), QStringLiteral("LIM"),
                                      QStringLiteral("ANA"), QVariant()}));
    const struct {
        const char *idno;
        const char *expected;
    } cases[] = {{"000001", "DELA CRUZ, JUANA S."},
                 {"000002", "REYES, MARIA"},
                 {"000003", "LIM, ANA"},
                 {"000004", "UNKNOWN"},
                 {"", "UNKNOWN"}};
    for (const auto &c : cases) {
        auto name = GetMemberName(year.db, QString::fromLatin1(c.idno));
        ASSERT_TRUE(name);
        EXPECT_EQ(*name, QString::fromLatin1(c.expected)) << c.idno;
    }
}

TEST(GetItemType, GivesTheTypeNameOrEmpty) {
    YearFile year;
    ASSERT_TRUE(year.db.exec(
        QStringLiteral("INSERT INTO items (itemcode, itemtype) VALUES ('00000123', 'COSMETICS')")));
    EXPECT_EQ(*GetItemType(year.db, QStringLiteral("00000123")), QStringLiteral("COSMETICS"));
    EXPECT_EQ(*GetItemType(year.db, QStringLiteral("00000124")), QString());
}

// Brackets hold both of their ends, so 999.99 and 1000 both match. Amounts between brackets, below
// the lowest or above the highest give 0. The overlapping 6000 to 7000 bracket never answers,
// because the earlier bracket already holds 6500.
TEST(GetSurchargePercent, TakesTheFirstBracketHoldingTheAmount) {
    YearFile year;
    const QString insert =
        QStringLiteral("INSERT INTO surcharge (minn, maxx, surpercent) VALUES (?,?,?)");
    ASSERT_TRUE(year.db.exec(insert, {1.0, 999.99, 0.05}));
    ASSERT_TRUE(year.db.exec(insert, {1000.0, 4999.99, 0.04}));
    ASSERT_TRUE(year.db.exec(insert, {6000.0, 99999999.0, 0.02}));
    ASSERT_TRUE(year.db.exec(insert, {6000.0, 7000.0, 0.5})); // overlaps: never reached
    const struct {
        double amount;
        double rate;
    } cases[] = {{1.0, 0.05},   {999.99, 0.05}, {999.995, 0.0}, {1000.0, 0.04}, {4999.99, 0.04},
                 {5500.0, 0.0}, {6500.0, 0.02}, {0.5, 0.0},     {-10.0, 0.0},   {1e9, 0.0}};
    for (const auto &c : cases) {
        auto rate = GetSurchargePercent(year.db, c.amount);
        ASSERT_TRUE(rate);
        EXPECT_DOUBLE_EQ(*rate, c.rate) << c.amount;
    }
}

TEST(GetSurchargePercent, IsZeroWithoutBrackets) {
    YearFile year;
    EXPECT_DOUBLE_EQ(*GetSurchargePercent(year.db, 100.0), 0.0);
}

// The date is typed as MM/DD/YYYY and stored as YYYY-MM-DD on that receipt only. An impossible
// date such as 02/30/2010 fails and writes nothing.
TEST(SetORDueDate, WritesTheDateOfThatReceiptOnly) {
    YearFile year;
    year.addOr(QStringLiteral("00000001"));
    year.addOr(QStringLiteral("00000002"));
    ASSERT_TRUE(SetORDueDate(year.db, QStringLiteral("00000002"), QStringLiteral("03/15/2010")));
    EXPECT_EQ(
        year.db.scalar(QStringLiteral("SELECT duedate FROM ofr WHERE ORNo='00000002'"))->toString(),
        QStringLiteral("2010-03-15"));
    EXPECT_TRUE(
        year.db.scalar(QStringLiteral("SELECT duedate FROM ofr WHERE ORNo='00000001'"))->isNull());

    EXPECT_FALSE(SetORDueDate(year.db, QStringLiteral("00000001"), QStringLiteral("02/30/2010")));
    EXPECT_TRUE(
        year.db.scalar(QStringLiteral("SELECT duedate FROM ofr WHERE ORNo='00000001'"))->isNull());
}

// Sets up cash sale 000077, whose nameadd ends in receipt number 00000012. The scratch file's TRA1
// and TRA5 rows hold the old values that PutCashReceipt must replace.
struct CashReceiptFixture {
    YearFile year;
    QString scratch = year.files.make(FileKind::Scratch);

    CashReceiptFixture() {
        year.db.exec(QStringLiteral("INSERT INTO tra (TRANo, nameadd, tratype, nets) VALUES "
                                    "('000077', '12 RIZAL ST. - 00000012', 'CSH', 1234.5)"));
        auto s = *Database::open(scratch);
        s.exec(QStringLiteral("INSERT INTO TRA1 (FID, TRANo) VALUES (1, '000077')"));
        s.exec(QStringLiteral("INSERT INTO TRA5 (FID, ReceiptNo) VALUES (1, 'OLD')"));
    }
};

// TRA1's number is marked with -CSH, and TRA5 keeps one row filled from the sale. That row holds
// receipt 00000012-CSH, the net 1234.5 in the paid and amount fields, the cashier, CASH as the
// first form, and fixed labels, while three amount columns stay NULL.
TEST(PutCashReceipt, FillsTheReceiptBlockFromTheCashSale) {
    CashReceiptFixture f;
    ASSERT_TRUE(PutCashReceipt(f.year.path, f.scratch, QStringLiteral("000077"),
                               QStringLiteral("ROSA M. TAN")));

    auto s = *Database::open(f.scratch);
    EXPECT_EQ(s.scalar(QStringLiteral("SELECT TRANo FROM TRA1"))->toString(),
              QStringLiteral("000077-CSH"));
    EXPECT_EQ(s.scalar(QStringLiteral("SELECT count(*) FROM TRA5"))->toInt(), 1);
    const QSqlRecord r = *s.firstRow(QStringLiteral("SELECT * FROM TRA5"));
    const struct {
        const char *column;
        QVariant value;
    } expected[] = {
        {"FID", 1},
        {"ReceiptNo", QStringLiteral("00000012-CSH")},
        {"AmtPaid", 1234.5},
        {"Cashier", QStringLiteral("ROSA M. TAN")},
        {"form1", QStringLiteral("CASH")},
        {"amount1", 1234.5},
        {"cop1", QStringLiteral("A/R Balance:")},
        {"aop1", QStringLiteral("Past Due:")},
        {"form2", QString()},
        {"cop2", QStringLiteral("Less Payment:")},
        {"copamt2", 1234.5},
        {"aop2", QStringLiteral("On-Time:")},
        {"aopamt2", 1234.5},
        {"form3", QString()},
        {"cop3", QStringLiteral("Prompt Disc:")},
        {"aop3", QStringLiteral("Adv. Payment:")},
        {"form4", QString()},
        {"cop4", QStringLiteral("New A/R Bal:")},
        {"aop4", QStringLiteral("Misc. A/R:")},
    };
    // Compared as text so that numbers and strings share one table; an expected empty QString
    // matches a NULL or an empty value.
    for (const auto &e : expected)
        EXPECT_EQ(r.value(QLatin1String(e.column)).toString(), e.value.toString()) << e.column;
    for (const char *empty : {"aopamt1", "copamt3", "aopamt3"})
        EXPECT_TRUE(r.value(QLatin1String(empty)).isNull()) << empty;
}

// Renaming the Cashier column makes the receipt write fail. TRA1 must still hold 000077 and TRA5
// must still hold OLD, so neither table keeps a partial change.
TEST(PutCashReceipt, LeavesTheScratchFileAsItWasWhenTheReceiptCannotBeWritten) {
    CashReceiptFixture f;
    {
        // This handle's scope ends with the block, before PutCashReceipt opens the file.
        auto s = *Database::open(f.scratch);
        ASSERT_TRUE(s.exec(QStringLiteral("ALTER TABLE TRA5 RENAME COLUMN Cashier TO Teller")));
    }
    EXPECT_FALSE(PutCashReceipt(f.year.path, f.scratch, QStringLiteral("000077"),
                                QStringLiteral("ROSA M. TAN")));
    auto s = *Database::open(f.scratch);
    EXPECT_EQ(s.scalar(QStringLiteral("SELECT TRANo FROM TRA1"))->toString(),
              QStringLiteral("000077"));
    EXPECT_EQ(s.scalar(QStringLiteral("SELECT ReceiptNo FROM TRA5"))->toString(),
              QStringLiteral("OLD"));
}

} // namespace
