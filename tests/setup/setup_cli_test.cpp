/*
 * Runs the command-line tool one step at a time against a fresh year database, checking each
 * step's exit code and message, then reads the tables back to see what the whole script left
 * behind. The steps depend on their order: later ones use the area, codes and items made by
 * earlier ones, so moving a step changes the outcomes the list expects.
 */
#include "cli_run.h"
#include "fresh_year.h"
#include "store/database.h"
#include "temp_files.h"

#include <gtest/gtest.h>

using namespace lumo;
using lumo::test::CliRun;
using lumo::test::freshYear;
using lumo::test::TempFiles;

namespace {

// A script as a supervisor would run it: each step's exit code and first line of output or
// error, against an empty year.
TEST(SetupCli, BuildsTheCodeTablesWithTheEditorsRules) {
    TempFiles files;
    const QString db = freshYear(files);
    struct Step {
        QStringList args;
        int exitCode;
        QString line; // first line of standard output, or a line of standard error on failure
    };
    // Codes are zero-filled in messages and storage: area 12 becomes 000012, item 123 becomes
    // 00000123 and type 1 becomes 01. The range 100 to 199 under area 12 makes T.R.A. 150 resolve
    // to 000012 while 200 resolves to nothing, and a second range starting at 150 is refused
    // because it overlaps. The item with type 2 is refused because only type 01 exists at that
    // point.
    const Step steps[] = {
        {{"add-area", "12", "tanauan", "batangas"}, 0, ""},
        {{"add-area", "12", "LIPA"}, 1, "Area Code 000012 already exists. Re-check entries."},
        {{"add-area", "0", "LIPA"},
         1,
         "Area Code should not be empty or 000000. Re-check entries."},
        {{"add-range", "100", "199", "12"}, 0, ""},
        {{"add-range", "150", "300", "12"},
         1,
         "From value already being used by the system. Re-check entries."},
        {{"add-range", "200", "300", "13"},
         1,
         "Area Code 000013 not found in database. Re-check entries."},
        {{"area-for-tra", "150"}, 0, "000012"},
        {{"area-for-tra", "200"}, 0, ""},
        {{"next-code", "type"}, 0, "01"},
        {{"add-code", "type", "1", "skin care"}, 0, ""},
        {{"add-code", "desc", "1", "creams"}, 0, ""},
        {{"next-code", "type"}, 0, "02"},
        {{"add-item", "123", "rose cream", "1", "2"},
         1,
         "Type Code not found in Library Database. Re-check entries."},
        {{"add-item", "123", "rose cream", "1", "1"}, 0, ""},
        {{"delete-code", "type", "01"},
         1,
         "You can not delete Type Code 01. It is being used by the system already."},
        {{"add-item", "124", "pink cream", "1", "1"}, 0, ""},
        {{"delete-item", "124"}, 0, ""},
        // an area that owns T.R.A. numbers stays; one that owns nothing goes
        {{"delete-area", "12"},
         1,
         "You can not delete Area Code 000012. It is being used by the system already."},
        {{"add-area", "13", "LIPA"}, 0, ""},
        {{"delete-area", "13"}, 0, ""},
        // nothing to delete is no success
        {{"delete-area", "13"}, 1, "Area Code 000013 not found."},
        {{"delete-area", "X"}, 1, "Area Code 00000X not found."},
        {{"delete-item", "1000002"}, 1, "Item Code 01000002 not found."},
        {{"delete-code", "desc", "97"}, 1, "Desc. Code 97 not found."},
        // what the editors' fields never take is refused with their rules
        {{"add-item", "123456789", "rose cream", "1", "1"},
         1,
         "Item Code should be a number of up to 8 digits. Re-check entries."},
        {{"add-item", "125", QString(51, 'n'), "1", "1"},
         1,
         "Item Name should be at most 50 characters on one line. Re-check entries."},
        {{"add-code", "desc", "123", "lotions"},
         1,
         "Desc. Code should be a number of up to 2 digits. Re-check entries."},
        {{"add-area", QString(100000, '1'), "LIPA"},
         1,
         "Area Code should be a number of up to 6 digits. Re-check entries."},
        {{"add-area", "14", "LIPA\nCITY"},
         1,
         "Barangay/Town/City should be at most 50 characters on one line. Re-check entries."},
        {{"change-item-code", "123", ""},
         1,
         "Item Code should not be empty or 000000. Re-check entries."},
        {{"change-item-code", "123", "12A"},
         1,
         "Item Code should be a number of up to 8 digits. Re-check entries."},
        {{"next-code", "colour"}, 1, "Usage: lumo-cli --db FILE next-code desc|type"},
    };
    // SCOPED_TRACE labels any failure with the step's arguments, since every step runs inside this
    // one test.
    for (const Step &s : steps) {
        SCOPED_TRACE(s.args.join(' ').toStdString());
        const CliRun run = test::runCli(QStringList{"--db", db} + s.args);
        EXPECT_EQ(run.exitCode, s.exitCode) << run.err.toStdString();
        // A success is judged on its first output line, where value(0) yields an empty string when
        // nothing was printed; a failure only needs its expected line to appear somewhere in
        // standard error.
        if (s.exitCode == 0)
            EXPECT_EQ(run.lines().value(0).toStdString(), s.line.toStdString());
        else // the platform may add notices of its own
            EXPECT_TRUE(run.err.split('\n').contains(s.line)) << run.err.toStdString();
    }

    // After the script, only area 000012 remains, because 000013 was added and then removed. Item
    // 124 was added and then deleted, leaving 00000123 alone. Names are stored in capitals, with
    // the description and type names copied onto the item.
    auto year = *Database::open(db);
    EXPECT_EQ(year.scalar("SELECT areadesc FROM setuptra")->toString(), "TANAUAN, BATANGAS");
    EXPECT_EQ(year.scalar("SELECT group_concat(itemname || '|' || itemdesc || '|' || itemtype) "
                          "FROM items")
                  ->toString(),
              "ROSE CREAM|CREAMS|SKIN CARE");
    EXPECT_EQ(year.scalar("SELECT group_concat(codes) FROM area")->toString(), "000012");
    EXPECT_EQ(year.scalar("SELECT group_concat(itemcode) FROM items")->toString(), "00000123");
}

} // namespace
