/*
 * Runs the command-line program against a year file seeded with one area, type, item and T.R.A.
 * for 500.00 at 25 / 1.10 / 20. A users file holds an encoder at level 3 and a viewer at level 2.
 * The first rebate run adds a rebate and the second edits it. Each refusal must print the screen's
 * message, exit with 1, and leave the stored discount amount unchanged. The report command refuses
 * the all-areas option before building anything. A file of another kind is refused with the same
 * reason checkFileKind gives.
 */
#include "cli_run.h"
#include "temp_files.h"
#include "users_fixture.h"

#include "rebates/rebates.h"
#include "store/database.h"
#include "store/field_checks.h"
#include "store/schema.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace lumo;

namespace {

// March 2010 at Bacolod: SANTOS (F.D.) bought 500.00 at 25 / 1.10 / 20, a line value of 306.82.
class RebateCli : public testing::Test {
protected:
    void SetUp() override {
        year = files.make(FileKind::Year);
        // Two users: ENCODER at level 3 may compute rebates, VIEWER at level 2 may not.
        users = test::copyUsersFile(
            files, QStringLiteral("rebates"), QStringLiteral("KVX"),
            {{"ENCODER", "ENCODER", "PW", "", 3}, {"VIEWER", "VIEWER", "PW", "", 2}},
            QStringLiteral("WIN98NEW.DLL"));
        auto db = Database::open(year);
        ASSERT_TRUE(db.ok());
        for (const char *sql : {
                 "INSERT INTO area VALUES ('000001', 'BACOLOD CITY', 'NEGROS OCCIDENTAL')",
                 "INSERT INTO typez VALUES ('02', 'COSMETICS')",
                 "INSERT INTO items VALUES ('00001234', 'LIPSTICK', '01', 'LIPS', '02', "
                 "'COSMETICS')",
                 "INSERT INTO tra (TRANo, Dates, outcode, outdesc, NameCode, namedesc, statcode, "
                 "tratype, discount, discount2, discount3) VALUES ('000101', '2010-03-02', "
                 "'000001', 'BACOLOD CITY, NEGROS OCCIDENTAL', '000001', 'SANTOS, MARIA', '1', "
                 "'OTC', 25, 1.1, 20)",
                 "INSERT INTO tradetails (ItemCode, QTY, NetAmount, TRANo) VALUES ('00001234', 4, "
                 "500, '000101')",
             })
            ASSERT_TRUE(db->exec(QString::fromLatin1(sql)).ok()) << sql;
    }

    // Everything but the user and the three formula numbers is fixed to the seeded month, area and
    // dealer. The type defaults to the seeded cosmetics type.
    test::CliRun rebate(const char *user, const QStringList &formula, const char *type = "02") {
        return test::runCli(QStringList{"--db", year, "--users", users, "--today", "03/31/2010",
                                        "rebate", "--status", "1", "--month", "3", "--area", "1",
                                        "--type", type, "--dealer", "1", "--formula"} +
                            formula + QStringList{"--user", user});
    }

    test::TempFiles files;
    QString year;
    QString users;
};

TEST_F(RebateCli, AddsThenEditsFromTheBuiltTablesAndRefusesAsTheScreensDo) {
    auto added = rebate("ENCODER", {"25", "1.10", "20"});
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    const QJsonObject a = QJsonDocument::fromJson(added.out.toUtf8()).object();
    EXPECT_EQ(a.value("mode").toString(), "add");
    EXPECT_DOUBLE_EQ(a.value("gross").toDouble(), 306.82);
    // 25% of 306.82 gives 76.70, and 230.11 / 1.10 × 20% gives 41.84. 230.11 − 41.84 gives 188.27.
    EXPECT_DOUBLE_EQ(a.value("discount").toDouble(), 76.70);
    EXPECT_DOUBLE_EQ(a.value("net").toDouble(), 230.11);
    EXPECT_DOUBLE_EQ(a.value("rebate").toDouble(), 41.84);
    EXPECT_DOUBLE_EQ(a.value("net_total").toDouble(), 188.27);
    EXPECT_DOUBLE_EQ(a.value("credited").toDouble(), 118.54);

    // A second run for the same dealer and month edits the stored rebate; 10% of 306.82 stores a
    // discount amount of 30.68.
    auto edited = rebate("ENCODER", {"10", "1", "0"});
    ASSERT_EQ(edited.exitCode, 0) << edited.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(edited.out.toUtf8()).object().value("mode").toString(),
              "edit");

    // The refusals, each with the screen's message; the stored rebate stays as it was.
    auto db = *Database::open(year);
    const struct {
        const char *name;
        const char *user;
        QStringList formula;
        const char *setup;
        QString message;
        int exitCode;
    } refusals[] = {
        {"level 2 may not compute rebates",
         "VIEWER",
         {"5", "1", "0"},
         "",
         "Only users with level access of 3 or 4 are allowed to use this option. Your level of "
         "access VIEWER is only 2. Thank you.",
         1},
        {"divisor below 0.01",
         "ENCODER",
         {"5", "0.009", "0"},
         "",
         numberFieldMessage(0.01, 100),
         1},
        {"first percent above 100",
         "ENCODER",
         {"100.5", "1", "0"},
         "",
         numberFieldMessage(0, 100),
         1},
        {"posted rebate",
         "ENCODER",
         {"5", "1", "0"},
         "UPDATE rebates SET posted = 1",
         rebates::postedRebateMessage(),
         1},
    };
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.name);
        // An empty setup runs nothing; only the posted case changes the table, so it stays last.
        if (*r.setup) {
            ASSERT_TRUE(db.exec(QString::fromLatin1(r.setup)).ok());
        }
        auto run = rebate(r.user, r.formula);
        EXPECT_EQ(run.exitCode, r.exitCode);
        EXPECT_EQ(run.err.trimmed().toStdString(), r.message.toStdString());
        // 30.68 is the edited amount, so no refused run changed the stored rebate.
        EXPECT_EQ(*db.scalar("SELECT discamount FROM rebates"), 30.68);
    }

    // Option 0 refuses every area before building anything.
    auto all = test::runCli({"--db", year, "--users", users, "--today", "03/31/2010", "report",
                             "26", "--month", "3", "--area", "XXXXXX", "--text"});
    EXPECT_EQ(all.exitCode, 1);
    EXPECT_EQ(all.err.trimmed(),
              "All areas option has been disabled since Version 3.5 of this system.");
    EXPECT_EQ(*db.scalar("SELECT count(*) FROM inventory"), 0);
}

TEST_F(RebateCli, AYearFileOfAnotherKindIsRefusedWithItsReason) {
    const QString companion = files.make(FileKind::Companion);
    // The expected text is taken from the same check the program runs, so the test does not depend
    // on its wording.
    const QString reason = checkFileKind(companion, FileKind::Year).error();
    ASSERT_FALSE(reason.isEmpty());
    auto run = test::runCli({"--db",   companion,  "--users", users,      "--today", "03/31/2010",
                             "rebate", "--status", "1",       "--month",  "3",       "--area",
                             "1",      "--type",   "02",      "--dealer", "1",       "--formula",
                             "25",     "1.10",     "20",      "--user",   "ENCODER"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.trimmed().toStdString(), reason.toStdString());
    // The refused run must leave the real year file without any rebate.
    EXPECT_EQ(*Database::open(year)->scalar("SELECT count(*) FROM rebates"), 0);
}

} // namespace
