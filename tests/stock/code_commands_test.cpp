/*
 * Runs the command-line tool against a copied year through runCli and checks the exit code,
 * standard output and standard error of the double-number and change-item-code commands, and of
 * malformed arguments. CliYear seeds document numbers, two items and one trade line, and codes()
 * reads the item codes back to confirm what a command changed.
 */
#include "cli_run.h"
#include "year_copy.h"

#include "store/database.h"

#include <gtest/gtest.h>

// Readable failures for texts.
static void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}

using namespace lumo;
using lumo::test::CliRun;
using lumo::test::runCli;
using lumo::test::TempFiles;

namespace {

struct CliYear {
    TempFiles files;
    QString path = test::copyOfEmptyYear(files);

    CliYear() {
        auto db = *Database::open(path);
        for (const char *sql : {
                 "INSERT INTO dr (DRNo) VALUES ('000123'), ('00123A'), ('000456'), ('00456Z')",
                 "INSERT INTO ofr (ORNo) VALUES ('00001234')",
                 "INSERT INTO items (itemcode, itemname) VALUES ('00000001', 'ROSE LIPSTICK'), "
                 "('00000002', 'POWDER')",
                 "INSERT INTO tradetails (ItemCode) VALUES ('00000001')",
             })
            EXPECT_TRUE(db.exec(QString::fromLatin1(sql))) << sql;
    }
    // Every run is pointed at this year's file with --db ahead of the command's own words.
    CliRun run(const QStringList &args) const { return runCli(QStringList{"--db", path} + args); }
    // Item codes in insertion order, then the trade line codes, joined by '/'.
    QString codes() const {
        auto db = *Database::open(path);
        return db
            .scalar("SELECT (SELECT group_concat(itemcode) FROM (SELECT itemcode FROM items ORDER "
                    "BY rowid)) || '/' || "
                    "(SELECT group_concat(ItemCode) FROM tradetails)")
            ->toString();
    }
};

TEST(CodeCommands, DoubleNumberPrintsTheProposalAndWarnsOnStandardError) {
    CliYear year;
    const struct {
        QStringList args;
        const char *printed;
        bool warned;
    } cases[] = {
        {{"double-number", "dr", "123"}, "00123B", false},
        {{"double-number", "TRA", "000123"}, "00123A", false},
        {{"double-number", "or", "1234"}, "0001234A", false},
        {{"double-number", "dr", "456"}, "", true},
    };
    // Short numbers are padded: dr 123 looks at 000123, where 00123A exists, so it prints 00123B;
    // tra has no rows, so it prints 00123A; or 1234 becomes 00001234, giving 0001234A. For dr 456,
    // 00456Z is taken, so an empty line is printed and the warning goes to standard error, yet the
    // exit code is 0.
    for (const auto &c : cases) {
        const CliRun r = year.run(c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args.join(' ').toStdString() << r.err.toStdString();
        EXPECT_EQ(r.out, QString::fromLatin1(c.printed) + "\n") << c.args.join(' ').toStdString();
        EXPECT_EQ(r.err.contains("Doc. No. 000456 already exhausted all automatic"), c.warned)
            << r.err.toStdString();
    }
}

TEST(CodeCommands, ChangeItemCodeRenamesOrRefusesATakenCode) {
    CliYear year;
    // Both codes are padded to eight digits, so 2 means 00000002, which is taken: the exit code is
    // nonzero and nothing is renamed.
    const CliRun taken = year.run({"change-item-code", "1", "2"});
    EXPECT_NE(taken.exitCode, 0);
    EXPECT_TRUE(taken.err.contains("New Item Code: 00000002, already being used by the system."))
        << taken.err.toStdString();
    EXPECT_EQ(year.codes(), "00000001,00000002/00000001");

    // Success prints its message on standard output and carries 00000009 into the trade line as
    // well.
    const CliRun changed = year.run({"change-item-code", "1", "9"});
    EXPECT_EQ(changed.exitCode, 0) << changed.err.toStdString();
    EXPECT_EQ(changed.out, "Old Item Code: 00000001, successfully changed to 00000009.\n");
    EXPECT_EQ(year.codes(), "00000009,00000002/00000009");
}

TEST(CodeCommands, RefusesWrongWords) {
    CliYear year;
    const struct {
        QStringList args;
        const char *usage;
    } cases[] = {
        {{"double-number", "xr", "1"}, "double-number dr|tra|str|or|rep NUMBER"},
        {{"double-number", "dr"}, "double-number dr|tra|str|or|rep NUMBER"},
        {{"change-item-code", "1"}, "change-item-code OLD NEW"},
        {{"sync", "prices"}, "sync areas|items|descriptions|types"},
    };
    // Each wrong form fails with the usage line of its own command on standard error.
    for (const auto &c : cases) {
        const CliRun r = year.run(c.args);
        EXPECT_NE(r.exitCode, 0) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.usage))) << r.err.toStdString();
    }
}

} // namespace
