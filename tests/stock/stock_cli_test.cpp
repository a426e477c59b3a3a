/*
 * End-to-end tests of the stock command line tool, each run through runCli against a year copy
 * with a fixed "today" of 03/20/2010. Results come back as JSON on stdout, or as a first line of
 * plain text for saved document numbers. Refusals exit with 1 and give the same messages the
 * panels and areas show, as the last line of stderr. The two bad invocations here exit with 2.
 * CliYear points the tool's configuration folder into the temporary files, so only settings the
 * test itself writes are read.
 */
#include "cli_run.h"
#include "stock_year.h"
#include "users_fixture.h"

#include "store/settings.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace lumo;
using lumo::test::CliRun;
using lumo::test::runCli;
using lumo::test::StockYear;

namespace {

// A year, a users file with an encoder whose name code is the staff member, and a settings
// folder of the test's own (so that the user's real settings never count).
struct CliYear : StockYear {
    // One encoder at level 3 whose name code is the staff member, so saved documents get that
    // person as receiver.
    QString users = test::copyUsersFile(
        files, QStringLiteral("stock-encoder"), QStringLiteral("KVX"),
        {{"encoder", "ENCODER", "pw", kStaff, 3}}, QStringLiteral("WIN98NEW.DLL"));
    // The tool's settings are looked up under XDG_CONFIG_HOME, so redirecting it keeps the real
    // user configuration out; the child process inherits this environment.
    CliYear() { qputenv("XDG_CONFIG_HOME", files.path(QStringLiteral("config")).toUtf8()); }

    CliRun run(QStringList args) {
        // Database, users file and date come first, and the command and its own options follow.
        return runCli(QStringList{"--db", path, "--users", users, "--today", "03/20/2010"} + args);
    }
    // The message, after whatever the environment made Qt say first.
    static QString said(const CliRun &r) { return r.err.trimmed().split(QLatin1Char('\n')).last(); }
    static QJsonObject json(const CliRun &r) {
        // Output that is not a JSON object yields an empty object, so the value checks fail
        // instead of crashing.
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }
};

TEST(StockCli, AnEncoderSavesADRAddsLinesAndReadsTheStockAndTotals) {
    CliYear year;
    const CliRun saved =
        year.run({"save-doc", "dr", "--number", "7", "--si", "SI-1", "--date", "03/15/2010", "--to",
                  "1", "--from", "2", "--discount", "10", "--user", "encoder"});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    // The first output line is the stored number, with "7" padded to 000007.
    EXPECT_EQ(saved.lines().value(0), "000007");

    // Scanned code $00000123 with price code 1, quantity 3 and a 10 percent line discount: 150 × 3
    // = 450 gross and 405 net.
    const CliRun line =
        year.run({"add-line", "dr", "7", "$00000123", "1", "3", "--discount", "10"});
    ASSERT_EQ(line.exitCode, 0) << line.err.toStdString();
    const QJsonObject l = CliYear::json(line);
    EXPECT_EQ(l.value("item").toString(), "00000123");
    EXPECT_DOUBLE_EQ(l.value("price").toDouble(), 150);
    EXPECT_DOUBLE_EQ(l.value("qty").toDouble(), 3);
    EXPECT_DOUBLE_EQ(l.value("gross").toDouble(), 450);
    EXPECT_DOUBLE_EQ(l.value("discount").toDouble(), 10);
    EXPECT_DOUBLE_EQ(l.value("net").toDouble(), 405);
    // Price code 000 takes a typed price, and 12.333 becomes a gross of 12.33, rounded to two
    // places.
    const CliRun over = year.run({"add-line", "dr", "7", "123", "000", "1", "--price", "12.333"});
    ASSERT_EQ(over.exitCode, 0) << over.err.toStdString();
    EXPECT_DOUBLE_EQ(CliYear::json(over).value("gross").toDouble(), 12.33);

    // Item 123 at outlet 1 reports outlet 000001 and counts the 3 + 1 pieces on this D.R. as both
    // delivered and available.
    const CliRun stock = year.run({"stock", "123", "1"});
    ASSERT_EQ(stock.exitCode, 0) << stock.err.toStdString();
    const QJsonObject s = CliYear::json(stock);
    EXPECT_EQ(s.value("outlet").toString(), "000001");
    EXPECT_DOUBLE_EQ(s.value("delivered").toDouble(), 4);
    EXPECT_DOUBLE_EQ(s.value("available").toDouble(), 4);
    for (const char *key : {"item", "replaced", "transferred", "sold"})
        EXPECT_TRUE(s.contains(key)) << key;

    const CliRun totals = year.run({"totals", "dr", "7"});
    ASSERT_EQ(totals.exitCode, 0) << totals.err.toStdString();
    const QJsonObject t = CliYear::json(totals);
    // The gross is 450 + 12.33 = 417.33. The header's 10 percent leaves 375.597, shown as 375.6.
    EXPECT_DOUBLE_EQ(t.value("gross").toDouble(), 417.33);
    EXPECT_DOUBLE_EQ(t.value("qty").toDouble(), 4);
    EXPECT_EQ(t.value("entries").toInt(), 2);
    EXPECT_DOUBLE_EQ(t.value("less_discount").toDouble(), 375.6);

    // A line at a time, then all; the empty D.R. may then go.
    EXPECT_EQ(year.run({"remove-lines", "dr", "7", "123"}).exitCode, 0);
    EXPECT_EQ(CliYear::json(year.run({"totals", "dr", "7"})).value("entries").toInt(), 1);
    const CliRun keep = year.run({"delete-doc", "dr", "7"});
    // A D.R. with lines is refused with exit code 1. Removing all lines without an item code lets
    // the delete succeed.
    EXPECT_EQ(keep.exitCode, 1);
    EXPECT_TRUE(keep.err.contains("has item lines")) << keep.err.toStdString();
    EXPECT_EQ(year.run({"remove-lines", "dr", "7"}).exitCode, 0);
    EXPECT_EQ(year.run({"delete-doc", "dr", "7"}).exitCode, 0);
}

TEST(StockCli, RefusalsGiveThePanelsAndAreasMessagesAndExitOne) {
    CliYear year;
    // An S.T.R. to outlet 2 from outlet 1, where nothing was delivered, so every add-line on it
    // meets the stock check.
    ASSERT_EQ(year.run({"save-doc", "str", "--number", "1", "--date", "03/15/2010", "--to", "2",
                        "--from", "1", "--user", "encoder"})
                  .exitCode,
              0);
    const CliRun stock = year.run({"add-line", "str", "1", "123", "001", "1"});
    EXPECT_EQ(stock.exitCode, 1);
    EXPECT_EQ(CliYear::said(stock), "Sorry, only 0 left for this item. Add Delivery Receipt "
                                    "items to increase inventory for this item.");
    const CliRun price = year.run({"add-line", "str", "1", "123", "009", "1"});
    EXPECT_EQ(price.exitCode, 1);
    EXPECT_EQ(CliYear::said(price),
              "Price Code 009 not found in library database. Re-check entries.");
    // The replacement's S.I. is passed as an empty argument and is refused on its own message.
    const CliRun sino = year.run({"save-doc", "rep", "--number", "1", "--si", "", "--date",
                                  "2010-03-15", "--to", "1", "--from", "200", "--user", "encoder"});
    EXPECT_EQ(sino.exitCode, 1);
    EXPECT_EQ(CliYear::said(sino), "S.I. No. field should not be empty. Re-check entries.");

    // Both of these exit with 2, not with the refusal code 1.
    EXPECT_EQ(year.run({"add-line", "tra", "1", "123", "001", "1"}).exitCode, 2);
    EXPECT_EQ(year.run({"save-doc", "dr", "--number", "1"}).exitCode, 2);
}

// Without --users the run's user comes from the users file the settings name, as sign-in finds it:
// the setting names the file itself, or (its default) the folder holding it.
TEST(StockCli, TheUserIsFoundThroughTheSettingsUsersFile) {
    CliYear year;
    // No --users is given here, so the encoder has to be found through the settings' users path.
    const QStringList save = {"--db",   year.path,    "--today", "03/20/2010", "save-doc",
                              "rep",    "--number",   "5",       "--si",       "S",
                              "--date", "03/15/2010", "--to",    "1",          "--from",
                              "200",    "--user",     "encoder"};
    // Each pass tries one accepted form of the setting: the users file itself, then the folder
    // holding it.
    for (const QString &passPath : {year.users, QFileInfo(year.users).absolutePath()}) {
        SCOPED_TRACE(passPath.toStdString());
        // Written where the command reads its settings (CliYear's own configuration folder).
        Settings(year.files.path(QStringLiteral("config/VIZARED/VIZARED.ini")))
            .setPassPath(passPath);
        const CliRun saved = runCli(save);
        EXPECT_EQ(saved.exitCode, 0) << saved.err.toStdString();
        // Clearing the replacements lets the second pass save number 5 as 000005 again rather than
        // as a derived number.
        year.db.exec(QStringLiteral("DELETE FROM rep"));
    }
}

TEST(StockCli, ANumberInUseIsStoredUnderItsDerivedNumber) {
    CliYear year;
    const QStringList save = {"save-doc", "rep",    "--number",   "123",    "--si",
                              "S",        "--date", "03/15/2010", "--to",   "1",
                              "--from",   "200",    "--user",     "encoder"};
    EXPECT_EQ(year.run(save).lines().value(0), "000123");
    // The same number saved again is not refused: it is stored under the derived number 00123A, so
    // both rows exist.
    const CliRun second = year.run(save);
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_EQ(second.lines().value(0), "00123A");
    EXPECT_EQ(year.db.scalar(QStringLiteral("SELECT count(*) FROM rep"))->toInt(), 2);
}

TEST(StockCli, BalancesOfADealer) {
    CliYear year;
    year.tra("000001", "2010-03-01", StockYear::kOutletA);
    // Discounts on the T.R.A. and the outlet description that the balances report lists under
    // outlets.
    year.exec("UPDATE tra SET discount = 25, discount2 = 1.10, discount3 = 20, outdesc = 'TOWN "
              "A'");
    year.line("tradetails", "TRANo", "000001", StockYear::kLipstick, 1, 500);
    year.exec("INSERT INTO rebates (fdcode, discamount) VALUES ('000200', 6.82)");
    const CliRun run = year.run({"balances", "200"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject b = CliYear::json(run);
    EXPECT_EQ(b.value("member").toString(), "000200");
    // The expected figures satisfy purchases less rebates equals the balance: 306.82 − 6.82 = 300.
    EXPECT_DOUBLE_EQ(b.value("otc_purchases").toDouble(), 306.82);
    EXPECT_DOUBLE_EQ(b.value("rebates").toDouble(), 6.82);
    EXPECT_DOUBLE_EQ(b.value("otc_balance").toDouble(), 300);
    EXPECT_EQ(b.value("outlets").toString(), "TOWN A");
    // Only the presence of these keys is checked, not their values.
    for (const char *key :
         {"surcharges", "otc_paid", "cash_sales", "iou", "iou_replaced", "iou_balance"})
        EXPECT_TRUE(b.contains(key)) << key;
}

} // namespace
