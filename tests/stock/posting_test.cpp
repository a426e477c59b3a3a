/*
 * Exercises month-end posting of stock documents and rebates. PostMonth marks documents, their
 * lines and rebates dated up to a month as posted, in batches, and UnPostAll clears the marks.
 * SetPosting and LastPostedMonth report which months are closed, and postedMonthRefusal refuses
 * saves dated in them. The tests cover cancelling, a failing batch, another writer holding the
 * database, user levels and the command-line tool, including a process killed mid-run. PostingYear
 * builds each database: documents() saves one document of each kind under a number and date, and
 * splitDocuments, postedHeaders and postedLines count the marks afterwards.
 */
#include "posting_year.h"

#include "cli_run.h"
#include "shell/users.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

using namespace lumo;
using lumo::test::PostingYear;

namespace {

constexpr int kYear = 2010;

QDate day(int month, int d = 15) {
    return QDate(kYear, month, d);
}

PostingRun post(PostingYear &year, int month, const PostingOptions &options = {}) {
    return PostMonth(year.db, month, kYear, options);
}

TEST(Posting, MonthsCloseAsTheyArePosted) {
    // After December nothing is left to select, so selected is 0.
    const struct Case {
        const char *name;
        std::vector<int> posts;
        int last;
        int selected;
        int refusedMonth; // a save dated in it is refused (0: none)
        int savedMonth;   // a save dated in it goes through
    } cases[] = {
        {"nothing posted", {}, 0, 1, 0, 1},
        {"March", {3}, 3, 4, 2, 4},
        {"March then April", {3, 4}, 4, 5, 4, 5},
        {"December", {12}, 12, 0, 12, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PostingYear year;
        // The twelve months of documents are saved in one transaction, so the setup commits once.
        year.exec("BEGIN");
        // Each month's documents are numbered by the month, six digits zero-padded, e.g. 000003
        // for March.
        for (int m = 1; m <= 12; ++m)
            year.documents(QStringLiteral("%1").arg(m, 6, 10, QLatin1Char('0')), day(m));
        year.exec("COMMIT");
        for (int m : c.posts)
            EXPECT_TRUE(post(year, m).outcome.isDone());
        auto state = SetPosting(year.db);
        ASSERT_TRUE(state);
        EXPECT_EQ(state->lastPostedMonth, c.last);
        EXPECT_EQ(state->selectedMonth, c.selected);
        // Open months are every month after the last posted one: after March, 4 to 12; after
        // December, none.
        QList<int> open;
        for (int m = c.last + 1; m <= 12; ++m)
            open << m;
        EXPECT_EQ(state->openMonths, open);
        if (c.refusedMonth) {
            const Outcome refused = postedMonthRefusal(year.db, day(c.refusedMonth), -1);
            EXPECT_TRUE(refused.isRefused());
            EXPECT_EQ(refused.message(), postedMonthMessage(day(c.refusedMonth)));
        }
        if (c.savedMonth) {
            EXPECT_TRUE(postedMonthRefusal(year.db, day(c.savedMonth), -1).isDone());
        }
    }
    // The refusal message names the month in full.
    EXPECT_EQ(postedMonthMessage(day(2)),
              "Month of February already posted. Only the developer can edit, update, add or "
              "delete values that are already posted for protection of data corruption.");
}

TEST(Posting, PostsEveryKindUpToTheMonthAndKeepsEarlierPostingDates) {
    PostingYear year;
    // Dated March 31, it is posted by March with a posting date of March 1.
    year.documents("000001", day(3, 31));
    // The third argument gives this set more lines: it posts 12 lines against 8 for a default set.
    year.documents("000002", day(4, 1), 3);
    year.documents("000003", day(5, 1));    // later than April: stays
    year.documents("000004", QDate(kYear + 1, 1, 5)); // a later year: stays
    year.rebate("000100", 3);
    year.rebate("000101", 4);
    year.rebate("000102", 5);

    // March posts the five documents of 000001, their eight lines and the March rebate; the April
    // and May rebates stay.
    const PostingRun march = post(year, 3);
    EXPECT_TRUE(march.outcome.isDone());
    EXPECT_EQ(march.counts.documents, 5);
    EXPECT_EQ(march.counts.lines, 8);
    EXPECT_EQ(march.counts.rebates, 1);

    // A June document posted by another run: the May one between stays open.
    year.exec("UPDATE tra SET posted = 1, dateposted = '2010-06-01' WHERE TRANo = '000003'");
    // April still runs though a June T.R.A. is marked posted, and posts only 000002; the May
    // documents stay open.
    const PostingRun april = post(year, 4);
    EXPECT_TRUE(april.outcome.isDone());
    EXPECT_EQ(april.counts.documents, 5);
    EXPECT_EQ(april.counts.lines, 12);
    EXPECT_EQ(april.counts.rebates, 1);

    for (const char *t : {"dr", "str", "rep", "ofr"}) {
        SCOPED_TRACE(t);
        // Each kind keeps its number in a differently named column.
        const QString number = QString::fromLatin1(t) == "dr"    ? "DRNo"
                               : QString::fromLatin1(t) == "str" ? "STRNo"
                               : QString::fromLatin1(t) == "rep" ? "drno"
                                                                 : "ORNo";
        // Returns dateposted and posted joined by '/', with an empty date for a document never
        // posted.
        auto dated = [&](const char *no) {
            return year.value(QStringLiteral("SELECT coalesce(dateposted, '') || '/' || posted "
                                             "FROM %1 WHERE %2 = ?")
                                  .arg(t, number),
                              {no});
        };
        // The posting date is the first of the posted month, not the document date.
        EXPECT_EQ(dated("000001"), "2010-03-01/1");
        EXPECT_EQ(dated("000002"), "2010-04-01/1");
        EXPECT_EQ(dated("000003"), "/0");
        EXPECT_EQ(dated("000004"), "/0");
    }
    // The hand posting did not touch the lines, so no line of 000003 is posted.
    EXPECT_EQ(year.count("SELECT count(*) FROM tradetails WHERE TRANo = '000003' AND Posted = 1"),
              0);
    EXPECT_EQ(year.count("SELECT count(*) FROM rebates WHERE posted = 1"), 2);
    EXPECT_EQ(year.splitDocuments(), 2); // only the hand-posted June T.R.A.'s two lines
    // The last posted month follows the hand-posted June T.R.A., later than any month PostMonth
    // posted.
    EXPECT_EQ(*LastPostedMonth(year.db), 6);
}

TEST(Posting, CancelKeepsWholeDocumentsAndARerunCompletesTheMonth) {
    PostingYear year;
    // Twenty sets in March make 100 headers and 160 lines.
    for (int i = 1; i <= 20; ++i)
        year.documents(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), day(3));
    year.rebate("000100", 3);

    std::atomic_bool cancel = false;
    PostingOptions options;
    // With batches of three, cancelling while the batch holding T.R.A. 000007 is analysed drops
    // that batch and keeps the two before it.
    options.batchRows = 3;
    options.cancel = &cancel;
    std::vector<PostingProgress> seen;
    bool pressed = false;
    options.progress = [&](const PostingProgress &p) {
        seen.push_back(p);
        // The flag is set only once, on the first caption that reaches that T.R.A.
        if (!pressed && p.caption1.startsWith("Analyzing T.R.A. No. 000007"))
            pressed = cancel = true;
    };
    const PostingRun first = post(year, 3, options);
    // A cancelled run is still reported done; its committed batches stay posted.
    EXPECT_TRUE(first.cancelled);
    EXPECT_TRUE(first.outcome.isDone());
    // Every D.R. and the first two batches of T.R.A.s, nothing of the later kinds.
    EXPECT_EQ(first.counts.documents, 26);
    // 52 lines are two per D.R. and per T.R.A.: 20 × 2 + 6 × 2.
    EXPECT_EQ(first.counts.lines, 52);
    // reached names the last document of the last committed batch.
    EXPECT_EQ(first.reached, "T.R.A. No. 000006");
    EXPECT_EQ(year.count("SELECT count(*) FROM str WHERE posted = 1"), 0);
    EXPECT_EQ(year.count("SELECT count(*) FROM rebates WHERE posted = 1"), 0);
    EXPECT_EQ(year.splitDocuments(), 0);
    // March is closed for saves but offered again, so that POST can complete it.
    EXPECT_TRUE(postedMonthRefusal(year.db, day(3), -1).isRefused());
    auto state = SetPosting(year.db);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->openMonths.value(0), 3);
    EXPECT_EQ(state->selectedMonth, 3);

    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0].caption1, "Analyzing...");
    EXPECT_EQ(seen[0].caption2, "Analyzing...");
    // Captions pad the percentage with spaces; the first batch shows 0.00%.
    EXPECT_EQ(seen[1].caption1, "Analyzing D.R. No. 000001...     0.00%");
    EXPECT_EQ(seen[1].caption2, "Posting Item Code ITEM0...");
    // After three of the twenty D.R.s the run shows 15.00%, that is 3 / 20.
    EXPECT_EQ(seen[2].caption1, "Analyzing D.R. No. 000004...     15.00%");
    EXPECT_DOUBLE_EQ(seen[2].percent, 15.0);

    cancel = false;
    seen.clear();
    // Rerunning the month posts only what the cancelled run left: 74 documents, 108 lines and the
    // rebate.
    const PostingRun rerun = post(year, 3, options);
    EXPECT_FALSE(rerun.cancelled);
    EXPECT_EQ(rerun.counts.documents, 100 - 26);
    EXPECT_EQ(rerun.counts.lines, 160 - 52);
    EXPECT_EQ(rerun.counts.rebates, 1);
    EXPECT_EQ(year.postedHeaders(), 100);
    EXPECT_EQ(year.postedLines(), 160);
    // Once March is complete it is no longer offered, and April comes first.
    EXPECT_EQ(SetPosting(year.db)->openMonths.value(0), 4);
    // Some report clears caption2 while caption1 reads Analyzing..., and the last report clears
    // caption1.
    bool emptiedForOr = false;
    for (const PostingProgress &p : seen)
        emptiedForOr |= p.caption1 == "Analyzing..." && p.caption2.isEmpty();
    EXPECT_TRUE(emptiedForOr);
    EXPECT_TRUE(seen.back().caption1.isEmpty());
}

TEST(Posting, AFailureRollsBackOnlyItsBatchAndSaysHowFarItGot) {
    PostingYear year;
    for (int i = 1; i <= 10; ++i)
        year.documents(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), day(3));
    // The 8th T.R.A.'s lines cannot be written.
    year.exec("CREATE TRIGGER refuse BEFORE UPDATE ON tradetails WHEN old.TRANo = '000008' "
              "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    // The trigger above aborts any update of T.R.A. 000008's lines, failing the batch that holds
    // it.
    PostingOptions options;
    // Batches of four put T.R.A. 000008 in the second batch, 5 to 8, so only T.R.A.s 1 to 4
    // survive with the ten D.R.s.
    options.batchRows = 4;
    const PostingRun failed = post(year, 3, options);
    ASSERT_TRUE(failed.outcome.isFailed());
    EXPECT_EQ(failed.counts.documents, 10 + 4); // D.R.s, and T.R.A.s 1 to 4
    EXPECT_EQ(year.count("SELECT count(*) FROM tra WHERE posted = 1"), 4);
    EXPECT_EQ(year.splitDocuments(), 0);
    // The failure message gains a line counting what this run committed (14 documents, 28 lines)
    // and the last document reached.
    EXPECT_EQ(postingFailedMessage(failed, false),
              failed.outcome.message() +
                  "\nThis run posted 14 documents, 28 lines and 0 rebates, up to T.R.A. No. "
                  "000004.");
    // The SQLite error text is carried into the outcome's message.
    EXPECT_TRUE(failed.outcome.message().contains("disk I/O error"));

    year.exec("DROP TRIGGER refuse");
    // The rerun posts the remaining 36 of 50 documents.
    const PostingRun rerun = post(year, 3, options);
    EXPECT_TRUE(rerun.outcome.isDone());
    EXPECT_EQ(rerun.counts.documents, 50 - 14);
    EXPECT_EQ(year.postedHeaders(), 50);
}

TEST(Posting, WaitsWhileAnotherWorkstationWritesThenPosts) {
    PostingYear year;
    year.documents("000001", day(3));
    std::promise<void> locked;
    // A second connection opens the same file and takes the write lock with BEGIN IMMEDIATE,
    // holding it for 600 ms.
    std::thread other([&] {
        sqlite3 *raw = nullptr;
        sqlite3_open_v2(year.path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        // The promise makes posting start only after the lock is held.
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    });
    locked.get_future().wait();
    QElapsedTimer waited;
    waited.start();
    const PostingRun run = post(year, 3);
    other.join();
    EXPECT_TRUE(run.outcome.isDone()) << run.outcome.message().toStdString();
    // Posting must have waited on the lock instead of failing; 400 ms leaves slack below the 600
    // ms hold.
    EXPECT_GE(waited.elapsed(), 400);
    EXPECT_EQ(run.counts.documents, 5);
}

TEST(Posting, UnpostAllClearsEveryMarkAndKeepsPostingDates) {
    PostingYear year;
    year.documents("000001", day(2));
    year.documents("000002", day(7));
    year.rebate("000100", 2);
    // Posting July covers February too, so both sets and the February rebate are posted.
    ASSERT_TRUE(post(year, 7).outcome.isDone());
    ASSERT_EQ(*LastPostedMonth(year.db), 7);

    // Unposting reports what it cleared: 10 documents, 16 lines, 1 rebate.
    const PostingRun run = UnPostAll(year.db);
    EXPECT_TRUE(run.outcome.isDone());
    EXPECT_EQ(run.counts.documents, 10);
    EXPECT_EQ(run.counts.lines, 16);
    EXPECT_EQ(run.counts.rebates, 1);
    EXPECT_EQ(year.postedHeaders(), 0);
    EXPECT_EQ(year.postedLines(), 0);
    // The posting dates of the two D.R.s stay at July 1 though their marks are gone.
    EXPECT_EQ(year.count("SELECT count(*) FROM dr WHERE dateposted = '2010-07-01'"), 2);
    auto state = SetPosting(year.db);
    ASSERT_TRUE(state);
    // The last posted month reads 0 despite the kept dates, so it follows the posted marks.
    EXPECT_EQ(state->lastPostedMonth, 0);
    EXPECT_EQ(state->openMonths.size(), 12);
    EXPECT_TRUE(postedMonthRefusal(year.db, day(2), -1).isDone());
}

TEST(Posting, OnlyDevelopersAndTheLevelFourSuperUserMayPostOrUnpost) {
    const QString levelPost = "Only users with level access of 4 are allowed to use this option. "
                              "Your level of access Clerk is only 3. Thank you.";
    const QString levelUnpost =
        "Only users with level access of 4 (Supervisor) or 5 (Developer) are allowed to use this "
        "option. Your level of access Clerk is only 3. Thank you.";
    const QString supervisors = "Only SUPERVISORS are allowed to use this option. Thank you.";
    // Expected refusals for posting and unposting, empty when allowed: level 3 is refused whatever
    // superUser says, level 4 needs superUser, level 5 needs neither.
    const struct {
        int level;
        bool superUser;
        QString post, unpost;
    } cases[] = {
        {3, false, levelPost, levelUnpost},
        {3, true, levelPost, levelUnpost},
        {4, false, supervisors, supervisors},
        {4, true, "", ""},
        {5, false, "", ""},
    };
    for (const auto &c : cases) {
        // The trace shows level and flag as one number, e.g. 41 for a level 4 superuser.
        SCOPED_TRACE(c.level * 10 + c.superUser);
        CurrentUser user;
        user.userName = "clerk";
        user.displayName = "Clerk";
        user.level = c.level;
        user.superUser = c.superUser;
        // The second argument selects the unposting wording.
        EXPECT_EQ(postingRefusal(user, false), c.post);
        EXPECT_EQ(postingRefusal(user, true), c.unpost);
    }
}

// The message of a refusal: the last line of standard error (Qt may warn before it).
QString refusal(const test::CliRun &run) {
    return run.err.trimmed().split('\n').last();
}

QJsonObject json(const test::CliRun &run) {
    // Parses standard output as a JSON object, which is empty when the output is not one.
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

TEST(PostingCli, PostsAndUnpostsForAllowedUsersOnly) {
    PostingYear year;
    const QString users = test::copyPostingUsers(year.files);
    year.documents("000001", day(3));
    year.documents("000002", day(4));
    year.rebate("000100", 3);
    // --today fixes the tool's date to April 20, 2010.
    const QStringList base = {"--db", year.path, "--users", users, "--today", "04/20/2010"};

    // A refusal exits with 1, its message is the last line of standard error, and nothing is
    // posted.
    const test::CliRun refused = test::runCli(base + QStringList{"post", "3", "--user", "chief"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refusal(refused),
              "Only SUPERVISORS are allowed to use this option. Thank you.");
    EXPECT_EQ(year.postedHeaders(), 0);

    const test::CliRun posted = test::runCli(base + QStringList{"post", "3", "--user", "boss"});
    EXPECT_EQ(posted.exitCode, 0) << posted.err.toStdString();
    // Success prints the counts as a JSON object.
    EXPECT_EQ(json(posted), (QJsonObject{{"documents", 5}, {"lines", 8}, {"rebates", 1}}));
    // The posting date is the first of March.
    EXPECT_EQ(year.value("SELECT dateposted FROM tra WHERE TRANo = '000001'"), "2010-03-01");

    const test::CliRun state = test::runCli(base + QStringList{"posting"});
    EXPECT_EQ(state.exitCode, 0) << state.err.toStdString();
    EXPECT_EQ(json(state)["last_posted_month"].toInt(), 3);
    EXPECT_EQ(json(state)["open_months"].toArray(),
              (QJsonArray{4, 5, 6, 7, 8, 9, 10, 11, 12}));

    // Once March is posted, posting February is refused with the month in capitals.
    const test::CliRun again = test::runCli(base + QStringList{"post", "2", "--user", "dev"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(refusal(again), "FEBRUARY is already posted.");

    const test::CliRun clerk = test::runCli(base + QStringList{"unpost-all", "--user", "clerk"});
    EXPECT_EQ(clerk.exitCode, 1);
    EXPECT_TRUE(refusal(clerk).startsWith("Only users with level access of 4 (Supervisor) or 5"))
        << clerk.err.toStdString();

    const test::CliRun unposted = test::runCli(base + QStringList{"unpost-all", "--user", "dev"});
    EXPECT_EQ(unposted.exitCode, 0) << unposted.err.toStdString();
    EXPECT_EQ(json(unposted), (QJsonObject{{"documents", 5}, {"lines", 8}, {"rebates", 1}}));
    EXPECT_EQ(year.postedHeaders(), 0);

    // A month beyond 12, a missing --user and an extra argument are usage errors with exit code 2,
    // unlike refusals, which exit with 1.
    for (const QStringList &wrong : {QStringList{"post", "13", "--user", "dev"},
                                     QStringList{"post", "3"}, QStringList{"unpost-all", "x"}}) {
        const test::CliRun run = test::runCli(base + wrong);
        EXPECT_EQ(run.exitCode, 2) << wrong.join(' ').toStdString();
    }
}

// A run killed at any moment leaves whole documents: every posted header has every line
// posted, and a second run completes the month.
TEST(PostingCli, AKilledRunLeavesWholeBatchesAndARerunCompletesIt) {
    PostingYear year;
    const QString users = test::copyPostingUsers(year.files);
    year.exec("BEGIN");
    // The 6000 sets are dated in January, February and March in turn (1 + i % 3), all covered by
    // posting March: 30000 headers and 72000 lines.
    for (int i = 1; i <= 6000; ++i)
        year.documents(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), day(1 + i % 3), 3);
    year.exec("COMMIT");
    const QStringList args = {"--db", year.path, "--users", users, "--today", "03/31/2010",
                              "post", "3", "--user", "dev"};

    QProcess process;
    // The tool runs as a separate process so it can be killed mid-run.
    process.start(QCoreApplication::applicationDirPath() + "/lumo-cli", args);
    ASSERT_TRUE(process.waitForStarted());
    // Killed once its first batch is in.
    QElapsedTimer waited;
    waited.start();
    // Polls every 2 ms until a posted header is visible, the tool exits, or a minute passes.
    while (year.postedHeaders() == 0 && process.state() == QProcess::Running &&
           waited.elapsed() < 60000)
        QThread::msleep(2);
    process.kill();
    process.waitForFinished();

    // No posted header may be left with unposted lines after the kill.
    EXPECT_EQ(year.splitDocuments(), 0);
    const qint64 before = year.postedHeaders();
    EXPECT_GT(before, 0);
    const test::CliRun rerun = test::runCli(args);
    // If the run finished before the kill, March is closed and the rerun is refused; otherwise the
    // rerun posts exactly the remainder.
    if (before < 30000) {
        EXPECT_EQ(rerun.exitCode, 0) << rerun.err.toStdString();
        EXPECT_EQ(json(rerun)["documents"].toInteger(), 30000 - before);
    } else { // the run ended before the kill reached it
        EXPECT_EQ(refusal(rerun), "MARCH is already posted.");
    }
    EXPECT_EQ(year.postedHeaders(), 30000);
    EXPECT_EQ(year.postedLines(), 72000);
    EXPECT_EQ(year.splitDocuments(), 0);
}

} // namespace
