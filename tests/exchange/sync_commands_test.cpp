/*
 * Runs the command-line sync command on a year holding one item type, one rebate, one area and one
 * TRA. It checks that each command rewrites only the copies of the table it names and prints the
 * success text on standard output.
 */
#include "cli_run.h"

#include "../stock/year_copy.h"

#include "store/database.h"

#include <gtest/gtest.h>

using namespace lumo;
using lumo::test::CliRun;
using lumo::test::TempFiles;

namespace {

TEST(SyncCommand, RewritesTheCopiesOfTheChosenTable) {
    TempFiles files;
    const QString path = test::copyOfEmptyYear(files);
    {
        auto db = *Database::open(path);
        for (const char *sql : {
                 "INSERT INTO typez (typecode, typedesc) VALUES ('01', 'LIP''S COLOR')",
                 "INSERT INTO items (itemcode, typecode, itemtype) VALUES ('00000001', '01', 'X')",
                 "INSERT INTO rebates (typecode, TypeName) VALUES ('01', 'X')",
                 "INSERT INTO area (codes, Description, description2) VALUES ('000001', 'LIPA', "
                 "'BATANGAS')",
                 "INSERT INTO tra (TRANo, outcode, outdesc) VALUES ('000001', '000001', 'X')",
             })
            ASSERT_TRUE(db.exec(QString::fromLatin1(sql))) << sql;
    }
    const CliRun types = test::runCli({"--db", path, "sync", "types"});
    EXPECT_EQ(types.exitCode, 0) << types.err.toStdString();
    EXPECT_EQ(types.out, "Item Types successfully synchronized. Be sure\n"
                         "to synchronize everytime there's an update made.\n");

    auto db = *Database::open(path);
    auto text = [&](const char *sql) { return db.scalar(QString::fromLatin1(sql))->toString(); };
    EXPECT_EQ(text("SELECT itemtype FROM items"), "LIP'S COLOR");
    EXPECT_EQ(text("SELECT TypeName FROM rebates"), "LIP'S COLOR");
    EXPECT_EQ(text("SELECT outdesc FROM tra"), "X"); // another table's copies wait for their turn

    // The table name is also accepted in capitals, and the area copy then gets the town and
    // province joined by a comma.
    const CliRun areas = test::runCli({"--db", path, "sync", "AREAS"});
    EXPECT_EQ(areas.exitCode, 0) << areas.err.toStdString();
    EXPECT_EQ(text("SELECT outdesc FROM tra"), "LIPA, BATANGAS");
}

} // namespace
