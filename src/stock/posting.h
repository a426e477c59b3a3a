#pragma once

#include "store/database.h"
#include "store/outcome.h"

#include <QString>

#include <atomic>
#include <functional>

namespace lumo {

struct CurrentUser;

// Where a posting or unposting run stands, as the panel's two captions and its bar show it.
struct PostingProgress {
    QString caption1;
    QString caption2;
    double percent = 0; // of the kind under way, 0..100
};

struct PostingOptions {
    // At each kind's start and every `progressRows` rows. A window lets its pending events run
    // here.
    std::function<void(const PostingProgress &)> progress;
    // Tested before every document; once set the run commits what it marked and stops.
    const std::atomic_bool *cancel = nullptr;
    // Documents (each with all its lines) or rebates marked per transaction. A killed run leaves
    // every batch wholly marked or wholly not; a document is never marked without its lines.
    int batchRows = 4096;
    // Progress within a batch; each batch also starts with one.
    int progressRows = 256;
};

// What one run changed: rows whose mark it set (or cleared).
struct PostingCounts {
    qint64 documents = 0; // D.R.s, T.R.A.s, S.T.R.s, replacements and O.R.s
    qint64 lines = 0;     // their item lines
    qint64 rebates = 0;
};

struct PostingRun {
    PostingCounts counts;
    bool cancelled = false;
    // Done, or Failed with the engine's message and how far the run got.
    Outcome outcome;
    // The last document reached, e.g. "T.R.A. No. 000123" ("" before the first).
    QString reached;
};

// Marks posted every D.R., T.R.A., S.T.R., replacement and O.R. dated in a month up to `month`
// of a year up to `year`, with their lines, then every rebate of the months up to `month`.
// Documents get the posting date of the first of `month` in `year`; rows posted before keep
// theirs. Rerunning after a cancel or a kill completes the month.
PostingRun PostMonth(Database &db, int month, int year, const PostingOptions &options = {});
// Clears the mark on every posted document, its lines and every posted rebate. Posting dates
// stay.
PostingRun UnPostAll(Database &db, const PostingOptions &options = {});

// Who may open the posting panel (unpost = false) or unpost the year: "" when allowed, else the
// message window's text.
QString postingRefusal(const CurrentUser &user, bool unpost);

QString postQuestion(int month);
QString postedMessage(int month);
QString unpostQuestion(int year);
QString unpostedMessage(int year);
// The message of a run that stopped on a failure: the engine's text and how far it got.
QString postingFailedMessage(const PostingRun &run, bool unpost);

} // namespace lumo
