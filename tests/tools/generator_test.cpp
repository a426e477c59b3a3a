/*
 * Checks the year generator by querying what it writes. A suite fixture generates one small 2010
 * year once and shares its database read-only. Each rule query counts rows breaking a rule and
 * must return zero, and each case query must return more than zero. The other tests generate into
 * folders of their own to check seeding, refusal of occupied year folders and users files,
 * competing and interrupted runs driven through the proceed callback, and stopping at an until
 * date.
 */
#include "tools/generator.h"

#include "shell/users.h"
#include "shell/years.h"
#include "store/database.h"
#include "store/passwords.h"
#include "store/schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace lumo;

namespace {

// The templates the generator copies, made once for the whole program.
QString programDir() {
    // Being static, the templates are made on the first call and reused. The EXPECT still reports
    // a failure in every test that calls this.
    static QTemporaryDir dir;
    static const bool made = createProgramFiles(dir.path(), false).ok();
    EXPECT_TRUE(made);
    return dir.path();
}

// Every test year is 2010 at small scale, with the users file in the data folder itself, so only
// folder and seed vary.
GenerateOptions smallYear(const QString &data, quint64 seed) {
    GenerateOptions o;
    o.scale = sample::Scale::Small;
    o.seed = seed;
    o.dataPath = data;
    o.year = 2010;
    o.usersFile = QDir(data).filePath(QStringLiteral("WIN98NEW.DLL"));
    o.programDir = programDir();
    return o;
}

QByteArray contents(const QString &path) {
    QFile f(path);
    // A file that cannot be opened reads as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One small year shared by the checks that only read it.
class GeneratedYear : public testing::Test {
protected:
    // Seed 11 builds the shared year once per suite. A failed generation leaves s_database empty,
    // and SetUp then fails every test of the suite.
    static void SetUpTestSuite() {
        s_dir = std::make_unique<QTemporaryDir>();
        auto summary = generateYear(smallYear(s_dir->path(), 11));
        ASSERT_TRUE(summary) << summary.error().toStdString();
        s_database = summary->yearDatabase;
    }
    // Dropping the folder after the suite deletes the shared year's files.
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override {
        ASSERT_FALSE(s_database.isEmpty());
        // Each test opens its own connection to the shared database.
        m_db = *Database::open(s_database);
    }

    // A failing query is reported and returns -1, which fails both a rule's zero check and a
    // case's positive check.
    qint64 count(const QString &sql) {
        auto v = m_db.scalar(sql);
        EXPECT_TRUE(v) << sql.toStdString() << ": " << v.error().toStdString();
        return v ? v->toLongLong() : -1;
    }

    static std::unique_ptr<QTemporaryDir> s_dir;
    static QString s_database;
    Database m_db;
};

std::unique_ptr<QTemporaryDir> GeneratedYear::s_dir;
QString GeneratedYear::s_database;

// A due date on a Sunday is paid on the Monday without surcharge.
const char *const kEffectiveDue =
    "(CASE WHEN strftime('%w', o.duedate) = '0' THEN date(o.duedate, '+1 day') ELSE o.duedate END)";

// One named query, with the name printed when its check fails.
struct Rule {
    const char *name;
    QString sql; // rules: a count of the rows that break it; cases: how often it occurs
};

TEST_F(GeneratedYear, KeepsTheRulesOfTheDocuments) {
    // Each rule counts violations. The stock rule takes every movement per outlet, item and day:
    // deliveries, replacements and incoming transfers count in, outgoing transfers and T.R.A.
    // lines count out. A running sum by date must never drop below zero. Item codes above
    // '99999990' are left out, and the cases below count those as forwarded balances. Schedule
    // windows are a week long, e.g. a date1 of 2010-01-04 gives a date2 of 2010-01-10 and a due
    // date of 2010-02-14 (35 days), or of 2010-03-11 in sched2 (60 days).
    const Rule rules[] = {
        {"stock never below zero at an outlet, day by day",
         "WITH moves(outlet, item, d, q) AS ("
         " SELECT h.ToCode, l.ItemCode, h.Dates, l.QTY FROM dr h JOIN drdetails l ON l.DRNo = "
         "h.DRNo"
         " UNION ALL SELECT h.ToCode, l.ItemCode, h.Dates, l.QTY FROM str h"
         "  JOIN strdetails l ON l.STRNo = h.STRNo"
         " UNION ALL SELECT h.FromCode, l.ItemCode, h.Dates, -l.QTY FROM str h"
         "  JOIN strdetails l ON l.STRNo = h.STRNo"
         " UNION ALL SELECT h.ToCode, l.ItemCode, h.Dates, l.QTY FROM rep h"
         "  JOIN repdetails l ON l.drno = h.drno"
         " UNION ALL SELECT h.outcode, l.ItemCode, h.Dates, -l.QTY FROM tra h"
         "  JOIN tradetails l ON l.TRANo = h.TRANo),"
         " daily AS (SELECT outlet, item, d, sum(q) AS q FROM moves WHERE item <= '99999990'"
         "  GROUP BY outlet, item, d)"
         " SELECT count(*) FROM (SELECT sum(q) OVER (PARTITION BY outlet, item ORDER BY d) AS b"
         "  FROM daily) WHERE b < 0"},
        {"document numbers unique",
         "SELECT (SELECT count(*) - count(DISTINCT TRANo) FROM tra) + (SELECT count(*) - "
         "count(DISTINCT DRNo) FROM dr) + (SELECT count(*) - count(DISTINCT STRNo) FROM str) + "
         "(SELECT count(*) - count(DISTINCT drno) FROM rep) + (SELECT count(*) - count(DISTINCT "
         "ORNo) FROM ofr)"},
        {"every line has its document",
         "SELECT (SELECT count(*) FROM tradetails l WHERE NOT EXISTS (SELECT 1 FROM tra h WHERE "
         "h.TRANo = l.TRANo)) + (SELECT count(*) FROM drdetails l WHERE NOT EXISTS (SELECT 1 FROM "
         "dr h WHERE h.DRNo = l.DRNo)) + (SELECT count(*) FROM strdetails l WHERE NOT EXISTS "
         "(SELECT 1 FROM str h WHERE h.STRNo = l.STRNo)) + (SELECT count(*) FROM repdetails l "
         "WHERE NOT EXISTS (SELECT 1 FROM rep h WHERE h.drno = l.drno))"},
        {"every document has lines",
         "SELECT (SELECT count(*) FROM tra h WHERE NOT EXISTS (SELECT 1 FROM tradetails l WHERE "
         "l.TRANo = h.TRANo)) + (SELECT count(*) FROM dr h WHERE NOT EXISTS (SELECT 1 FROM "
         "drdetails l WHERE l.DRNo = h.DRNo))"},
        {"opening stock comes in January to outlets",
         "SELECT count(*) FROM dr WHERE FromCode = '000099' AND (Dates NOT LIKE '2010-01-%' OR "
         "ToCode NOT IN (SELECT areacode FROM setuptra))"},
        {"schedule windows follow each other a week long",
         "SELECT count(*) FROM (SELECT date1, date2, duedate, lag(date2) OVER (ORDER BY date1) AS "
         "prev FROM sched) WHERE date2 <> date(date1, '+6 days') OR duedate <> date(date2, '+35 "
         "days') OR (prev IS NOT NULL AND date1 <> date(prev, '+1 day'))"},
        {"second schedule gives sixty days",
         "SELECT count(*) FROM (SELECT date1, date2, duedate, lag(date2) OVER (ORDER BY date1) AS "
         "prev FROM sched2) WHERE date2 <> date(date1, '+6 days') OR duedate <> date(date2, '+60 "
         "days') OR (prev IS NOT NULL AND date1 <> date(prev, '+1 day'))"},
        {"due dates come from the member's schedule",
         "SELECT count(*) FROM tra t WHERE t.duedate IS NOT (SELECT s.duedate FROM sched s WHERE "
         "t.statcode <> '1' AND t.Dates BETWEEN s.date1 AND s.date2 UNION ALL SELECT s.duedate "
         "FROM sched2 s WHERE t.statcode = '1' AND t.Dates BETWEEN s.date1 AND s.date2)"},
        {"cash sales end in their receipt number, nothing else does",
         "SELECT count(*) FROM tra WHERE (tratype = 'CSH') <> (nameadd GLOB '* - "
         "[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]')"},
        {"cash receipt numbers unique",
         "SELECT count(*) - count(DISTINCT substr(nameadd, -8)) FROM tra WHERE tratype = 'CSH'"},
        {"type follows the member's status",
         "SELECT count(*) FROM tra WHERE (tratype = 'XXX') <> (statcode NOT IN ('1', '2'))"},
        {"upline is the member's, or empty for XXX",
         "SELECT count(*) FROM tra t WHERE CASE WHEN t.tratype = 'XXX' THEN t.UpCode <> '' ELSE "
         "NOT EXISTS (SELECT 1 FROM uplines u WHERE u.idno = t.NameCode AND u.idno2 = t.UpCode) "
         "END"},
        {"names copied from the member and the area",
         "SELECT count(*) FROM tra t JOIN members m ON m.idno = t.NameCode JOIN area a ON a.codes "
         "= t.outcode WHERE t.namedesc <> (SELECT "
         "lastname || ', ' || firstname || CASE WHEN middlename <> '' THEN ' ' || "
         "substr(middlename, 1, 1) || '.' ELSE '' END FROM members WHERE idno = t.NameCode) OR "
         "t.statcode <> m.statcode OR t.outdesc <> (SELECT Description || CASE WHEN description2 "
         "<> '' THEN ', ' || description2 ELSE '' END FROM area WHERE codes = t.outcode)"},
        {"plain T.R.A. numbers lie in their outlet's range",
         "SELECT count(*) FROM tra t WHERE t.TRANo GLOB '[0-9][0-9][0-9][0-9][0-9][0-9]' AND NOT "
         "EXISTS (SELECT 1 FROM setuptra r WHERE r.areacode = t.outcode AND CAST(t.TRANo AS "
         "INTEGER) BETWEEN r.tralow AND r.trahigh)"},
        {"previewed T.R.A.s carry the mark and their net, the others neither",
         "SELECT count(*) FROM tra WHERE (nets IS NULL) = (recdesc LIKE '%º' OR recdesc LIKE "
         "'%º*')"},
        {"net is the grouped lines less the invoice discount",
         "SELECT count(*) FROM tra t WHERE t.nets IS NOT NULL AND abs(t.nets - (SELECT "
         "coalesce(sum(l.NetAmount), 0) FROM tradetails l JOIN items i ON i.itemcode = l.ItemCode "
         "WHERE l.TRANo = t.TRANo AND CAST(i.typecode AS INTEGER) BETWEEN 1 AND 99 AND "
         "CAST(i.typecode AS INTEGER) <> 80) + t.prompt) > 0.005"},
        {"consultants get no volume discount",
         "SELECT count(*) FROM tra WHERE statcode = '2' AND prompt <> 0"},
        {"prices are the library's on the document date",
         "SELECT count(*) FROM tradetails l JOIN tra t ON t.TRANo = l.TRANo WHERE l.PriceCode <> "
         "'000' AND NOT EXISTS (SELECT 1 FROM itemprices p WHERE p.itemcode = l.ItemCode AND "
         "p.pricecode = l.PriceCode AND p.price = l.Price AND t.Dates BETWEEN p.date1 AND "
         "p.date2)"},
        {"receipts pay a due date of the payer's O.T.C. T.R.A.s",
         "SELECT count(*) FROM ofr o WHERE NOT EXISTS (SELECT 1 FROM tra t WHERE t.NameCode = "
         "o.paycode AND t.tratype = 'OTC' AND t.duedate = o.duedate)"},
        {"no due date is paid beyond its credits",
         "SELECT count(*) FROM (SELECT o.paycode, o.duedate, sum(o.amount + o.promptz) AS paid, "
         "(SELECT sum(t.nets) FROM tra t WHERE t.NameCode = o.paycode AND t.duedate = o.duedate "
         "AND t.tratype = 'OTC') AS credits FROM ofr o GROUP BY o.paycode, o.duedate) WHERE paid > "
         "credits + 0.005"},
        {"surcharges only after the due date, at the bracket's rate",
         QStringLiteral("SELECT count(*) FROM ofr o WHERE (o.surcharge > 0) <> (o.Dates > ") +
             QLatin1String(kEffectiveDue) +
             QStringLiteral(") OR (o.surcharge > 0 AND abs(o.surcharge - round(o.amount * (SELECT "
                            "surpercent FROM surcharge WHERE minn <= o.amount AND maxx >= "
                            "o.amount), 2)) > 0.005)")},
        {"prompt discounts only on time",
         QStringLiteral("SELECT count(*) FROM ofr o WHERE o.promptz > 0 AND o.Dates > ") +
             QLatin1String(kEffectiveDue)},
        {"posting covers the first quarter, whole months, from their first day",
         "SELECT (SELECT count(*) FROM tra WHERE posted <> (Dates < '2010-04-01') OR (posted AND "
         "dateposted <> strftime('%Y-%m-01', Dates))) + (SELECT count(*) FROM tradetails l JOIN "
         "tra t ON t.TRANo = l.TRANo WHERE l.Posted <> t.posted) + (SELECT count(*) FROM dr WHERE "
         "posted <> (Dates < '2010-04-01')) + (SELECT count(*) FROM ofr WHERE posted <> (Dates < "
         "'2010-04-01') OR (NOT posted AND dateposted <> Dates)) + (SELECT count(*) FROM rebates "
         "WHERE posted <> (Monthz <= 3))"},
        {"a deposit row sets one amount; a day's deposits are its collections",
         "SELECT (SELECT count(*) FROM deposits WHERE (amamount IS NULL) = (pmamount IS NULL)) + "
         "(SELECT count(*) FROM (SELECT d.dates, sum(coalesce(amamount, 0) + coalesce(pmamount, "
         "0)) AS deposited, (SELECT sum(amount + surcharge) FROM ofr WHERE Dates = d.dates) AS "
         "collected FROM deposits d GROUP BY d.dates) WHERE abs(deposited - collected) > 0.005)"},
        {"rebates follow their formula",
         "SELECT count(*) FROM rebates WHERE abs(discamount - round(netamount * discount / 100 + "
         "(netamount - netamount * discount / 100) / discount2 * discount3 / 100, 2)) > 0.005"},
    };
    // Money rules allow half a cent of rounding. A receipt dated after its effective due date must
    // carry amount times the bracket rate, rounded to cents, e.g. 1,500.00 at 0.04 gives 60.00.
    // Rebates follow their formula, e.g. net 1,000 with discounts 10, 2 and 5 gives 100 + 900 / 2
    // * 5 / 100 = 122.50. A document is posted exactly when dated before 2010-04-01, and a T.R.A.
    // of 2010-02-17 posts on 2010-02-01.
    for (const Rule &rule : rules)
        EXPECT_EQ(count(rule.sql), 0) << rule.name;
}

// Each case returns a count or a boolean that must be above zero, so a seed that drops a situation
// the screens meet fails here. A due date counts as partly paid only when receipts fall more than
// one short of its O.T.C. nets: 900 against 1,000 counts, 999.50 does not.
TEST_F(GeneratedYear, HoldsEveryCaseTheScreensMeet) {
    const Rule cases[] = {
        {"members of every status", "SELECT count(DISTINCT statcode) = 5 FROM members WHERE "
                                    "statcode IN ('1','2','3','4','5')"},
        {"names without a middle name", "SELECT count(*) FROM members WHERE middlename = ''"},
        {"names with a middle name", "SELECT count(*) FROM members WHERE middlename <> ''"},
        {"every T.R.A. type",
         "SELECT count(DISTINCT tratype) = 4 FROM tra WHERE tratype IN ('OTC','CSH','IOU','XXX')"},
        {"derived T.R.A. numbers", "SELECT count(*) FROM tra WHERE TRANo GLOB '*[A-Z]'"},
        {"derived D.R. numbers", "SELECT count(*) FROM dr WHERE DRNo GLOB '*[A-Z]'"},
        {"derived O.R. numbers", "SELECT count(*) FROM ofr WHERE ORNo GLOB '*[A-Z]'"},
        {"late receipts with a surcharge", "SELECT count(*) FROM ofr WHERE surcharge > 0"},
        {"receipts granting a prompt discount", "SELECT count(*) FROM ofr WHERE promptz > 0"},
        {"partly paid due dates",
         "SELECT count(*) FROM (SELECT o.paycode, o.duedate, sum(o.amount) AS paid, (SELECT "
         "sum(t.nets) FROM tra t WHERE t.NameCode = o.paycode AND t.duedate = o.duedate AND "
         "t.tratype = 'OTC') AS credits FROM ofr o GROUP BY o.paycode, o.duedate) WHERE paid < "
         "credits - 1"},
        {"O.R. editor receipts", "SELECT count(*) FROM ofr WHERE charpay = 'P'"},
        {"posted and open months", "SELECT count(DISTINCT posted) = 2 FROM tra"},
        {"discount tiers for the five groups", "SELECT count(DISTINCT orders) = 5 FROM discount"},
        {"types in no group", "SELECT count(*) = 2 FROM typez WHERE typecode IN ('00', '80')"},
        {"surcharge brackets", "SELECT count(*) FROM surcharge"},
        {"balances forwarded from last year",
         "SELECT count(*) FROM tradetails WHERE ItemCode > '99999990'"},
        {"an outlet without a province", "SELECT count(*) FROM area WHERE description2 = ''"},
        {"T.R.A.s printed while past due", "SELECT count(*) FROM tra WHERE recdesc LIKE '%*'"},
        {"T.R.A.s not previewed yet", "SELECT count(*) FROM tra WHERE nets IS NULL"},
        {"opening stock", "SELECT count(*) FROM dr WHERE FromCode = '000099'"},
        {"transfers and replacements",
         "SELECT (SELECT count(*) FROM str) > 0 AND (SELECT count(*) FROM rep) > 0"},
        {"deposits and rebates",
         "SELECT (SELECT count(*) FROM deposits) > 0 AND (SELECT count(*) FROM rebates) > 0"},
    };
    for (const Rule &c : cases)
        EXPECT_GT(count(c.sql), 0) << c.name;
}

TEST_F(GeneratedYear, CompanionAndUsersFileAreFilled) {
    // The companion database is found from the year database's path.
    auto companion = Database::open(companionPath(s_database));
    ASSERT_TRUE(companion);
    EXPECT_GT(companion->scalar(QStringLiteral("SELECT count(*) FROM begbal"))->toInt(), 0);

    // The users file lies in the data folder, where smallYear placed it.
    auto users = Database::open(QDir(s_dir->path()).filePath(QStringLiteral("WIN98NEW.DLL")));
    ASSERT_TRUE(users);
    // All five levels from 1 to 5 occur among the users.
    EXPECT_EQ(users
                  ->scalar(QStringLiteral("SELECT count(DISTINCT Levels) FROM Logger WHERE Levels "
                                          "BETWEEN 1 AND 5"))
                  ->toInt(),
              5);
    // Each of these real names belongs to exactly one user.
    for (const char *realName : {"CUSTODIANS", "OVERSEER"})
        EXPECT_EQ(users
                      ->scalar(QStringLiteral("SELECT count(*) FROM Logger WHERE RealName = ?"),
                               {QString::fromLatin1(realName)})
                      ->toInt(),
                  1)
            << realName;
    // Staff sign in under their own member I.D.s.
    EXPECT_EQ(users
                  ->scalar(QStringLiteral(
                      "SELECT count(*) FROM Logger WHERE coalesce(NameCode, '') = ''"))
                  ->toInt(),
              1);

    // Each password is the user name.
    auto q = users->query(QStringLiteral("SELECT Username, Password FROM Logger"));
    ASSERT_TRUE(q);
    while (q->next()) {
        const QString name = q->value(0).toString(), hash = q->value(1).toString();
        // The lower-cased name must verify and the name with an added X must not, so a hash that
        // accepts anything fails.
        EXPECT_TRUE(verifyPassword(hash, name.toLower())) << name.toStdString();
        EXPECT_FALSE(verifyPassword(hash, name + QLatin1Char('X'))) << name.toStdString();
    }
}

// Two runs with seed 5 must give byte-identical copies of the three files, and seed 6 a different
// year database.
TEST(Generator, SameSeedGivesTheSameFilesAndAnotherSeedOthers) {
    QTemporaryDir a, b, c;
    ASSERT_TRUE(generateYear(smallYear(a.path(), 5)));
    ASSERT_TRUE(generateYear(smallYear(b.path(), 5)));
    ASSERT_TRUE(generateYear(smallYear(c.path(), 6)));
    for (const char *file : {"2010/KESO.mdb", "2010/TEMP.mdb", "WIN98NEW.DLL"}) {
        const QByteArray first = contents(QDir(a.path()).filePath(QLatin1String(file)));
        // An empty read means a missing file, which would let the equality pass with nothing
        // compared.
        ASSERT_FALSE(first.isEmpty()) << file;
        EXPECT_EQ(first, contents(QDir(b.path()).filePath(QLatin1String(file)))) << file;
    }
    EXPECT_NE(contents(QDir(a.path()).filePath(QStringLiteral("2010/KESO.mdb"))),
              contents(QDir(c.path()).filePath(QStringLiteral("2010/KESO.mdb"))));
}

// The year folder holds a KESO.mdb of plain text. Generation must fail naming the folder, keep the
// file's bytes, create no users file and add nothing beside the year folder.
TEST(Generator, RefusesAYearFolderThatHoldsDataAndLeavesItAlone) {
    QTemporaryDir data;
    const QString folder = yearFolder(data.path(), 2010);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString existing = QDir(folder).filePath(QStringLiteral("KESO.mdb"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    GenerateOptions o = smallYear(data.path(), 1);
    auto result = generateYear(o);
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().contains(folder)) << result.error().toStdString();
    EXPECT_EQ(contents(existing), QByteArray("kept"));
    EXPECT_FALSE(QFileInfo::exists(o.usersFile));
    // Hidden entries are listed too, so a leftover hidden working folder shows here.
    EXPECT_EQ(QDir(data.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("2010")});
}

// First the existing users file is what stops the run, which must keep that file's bytes and write
// no year data. With usersFile emptied, the same options succeed in the empty year folder.
TEST(Generator, FillsAnEmptyYearFolderButRefusesAnExistingUsersFile) {
    QTemporaryDir data;
    ASSERT_TRUE(QDir().mkpath(yearFolder(data.path(), 2010)));
    GenerateOptions o = smallYear(data.path(), 1);
    {
        QFile f(o.usersFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("users");
    }
    ASSERT_FALSE(generateYear(o));
    EXPECT_EQ(contents(o.usersFile), QByteArray("users"));
    EXPECT_FALSE(yearFolderHoldsData(data.path(), 2010));

    o.usersFile.clear();
    auto summary = generateYear(o);
    ASSERT_TRUE(summary) << summary.error().toStdString();
    EXPECT_TRUE(QFileInfo::exists(summary->yearDatabase));
}

// Leftover working entries in the data folder, hidden ones included.
QStringList leftovers(const QString &data) {
    return QDir(data).entryList({QStringLiteral(".lumo-generate-*"), QStringLiteral("*.part")},
                                QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

qint64 members(const QString &yearDatabase) {
    return Database::open(yearDatabase)->scalar("SELECT count(*) FROM members")->toLongLong();
}

// A second run starts and finishes while the first is still building: the first finds the
// year taken, says so and leaves the second run's year as it is.
TEST(Generator, OfTwoRunsOnOneYearOnlyTheFirstToTakeItWins) {
    QTemporaryDir data;
    GenerateOptions second = smallYear(data.path(), 8);
    second.usersFile.clear();
    second.until = QDate(2010, 2, 28);
    // Starting as a failure makes a second run that never happened fail the assertion below.
    Result<GenerateSummary> secondRun = Status::failure("not run");
    GenerateOptions first = smallYear(data.path(), 7);
    // The whole second generation runs inside this callback at BeforeTakingTheYear, so it takes
    // the year while the first run waits to.
    first.proceed = [&](GenerateStep step) {
        if (step == GenerateStep::BeforeTakingTheYear)
            secondRun = generateYear(second);
        return true;
    };
    auto firstRun = generateYear(first);
    // The second run must succeed and the first must fail: the year can belong to only one of
    // them.
    ASSERT_TRUE(secondRun) << secondRun.error().toStdString();
    ASSERT_FALSE(firstRun);
    EXPECT_TRUE(firstRun.error().contains("Another run took the year 2010"))
        << firstRun.error().toStdString();

    const QString database = yearDatabasePath(data.path(), 2010);
    auto db = *Database::open(database);
    // The second run stops at 2010-02-28, so no later T.R.A. date may appear.
    EXPECT_LE(db.scalar("SELECT max(Dates) FROM tra")->toString(), QString("2010-02-28"))
        << "the year holds the second run's data only";
    EXPECT_FALSE(QFileInfo::exists(first.usersFile)) << "the loser's users file never appears";
    // Neither run may leave working entries behind.
    EXPECT_EQ(leftovers(data.path()), QStringList());
}

// A run killed after its year took its place, before its users file did: the next run on the
// same folder and year finishes it, so the year and its users file are whole.
TEST(Generator, ARunKilledBetweenTheYearAndItsUsersFileIsFinishedByTheNext) {
    QTemporaryDir data;
    GenerateOptions killed = smallYear(data.path(), 4);
    // Returning false at BeforeUsersFile stops the run after its year is in place, and every other
    // step proceeds.
    killed.proceed = [](GenerateStep step) { return step != GenerateStep::BeforeUsersFile; };
    ASSERT_FALSE(generateYear(killed));
    ASSERT_TRUE(yearFolderHoldsData(data.path(), 2010));
    ASSERT_FALSE(QFileInfo::exists(killed.usersFile));

    GenerateOptions rerun = smallYear(data.path(), 4);
    auto result = generateYear(rerun);
    // The rerun still fails because the year exists, but the users file now exists and holds more
    // than two users.
    ASSERT_FALSE(result) << "the year is there";
    EXPECT_TRUE(result.error().contains("already holds data")) << result.error().toStdString();
    auto users = UsersFile::open(killed.usersFile);
    ASSERT_TRUE(users) << "the users file came with its year";
    EXPECT_GT(users->all()->size(), 2);
    EXPECT_EQ(leftovers(data.path()), QStringList());
}

// Killed before taking the year: nothing of it shows, and a rerun is not refused.
TEST(Generator, ARunKilledBeforeTakingTheYearLeavesNothingInTheWay) {
    QTemporaryDir data;
    GenerateOptions killed = smallYear(data.path(), 4);
    // Stopping at BeforeTakingTheYear must leave neither year data nor a users file, and a
    // same-seed rerun then succeeds in full.
    killed.proceed = [](GenerateStep step) { return step != GenerateStep::BeforeTakingTheYear; };
    ASSERT_FALSE(generateYear(killed));
    EXPECT_FALSE(yearFolderHoldsData(data.path(), 2010));
    EXPECT_FALSE(QFileInfo::exists(killed.usersFile));

    auto rerun = generateYear(smallYear(data.path(), 4));
    ASSERT_TRUE(rerun) << rerun.error().toStdString();
    EXPECT_TRUE(UsersFile::open(killed.usersFile));
    EXPECT_GT(members(rerun->yearDatabase), 0);
    EXPECT_EQ(leftovers(data.path()), QStringList());
}

TEST(Generator, StopsOnTheLastDayAndPostsOnlyFinishedMonths) {
    QTemporaryDir data;
    GenerateOptions o = smallYear(data.path(), 3);
    // Generation stops on 2010-03-15: no document is dated later, the latest posted T.R.A. falls
    // in January, and the latest rebate month is 2.
    o.until = QDate(2010, 3, 15);
    auto summary = generateYear(o);
    ASSERT_TRUE(summary) << summary.error().toStdString();
    auto db = *Database::open(summary->yearDatabase);
    for (const char *table : {"tra", "dr", "str", "rep", "ofr"}) {
        const QString last =
            db.scalar(QStringLiteral("SELECT max(Dates) FROM %1").arg(QLatin1String(table)))
                ->toString();
        EXPECT_LE(last, QStringLiteral("2010-03-15")) << table;
    }
    // left(7) keeps the year and month, e.g. "2010-01-29" becomes "2010-01".
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT max(Dates) FROM tra WHERE posted"))->toString().left(7),
        QStringLiteral("2010-01"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT max(Monthz) FROM rebates"))->toInt(), 2);
}

} // namespace
