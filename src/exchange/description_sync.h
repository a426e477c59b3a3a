#pragma once

#include "store/database.h"
#include "store/result.h"

#include <QString>

#include <atomic>
#include <functional>

namespace lumo {

// Rewrites the names that documents copy from a code table with the table's current names. The
// values of a setup page number: areas 0, item names 2, item descriptions 4, item types 5 (pages 1
// and 3 have nothing to synchronise).
enum class SyncTab { Areas = 0, Items = 2, Descriptions = 4, Types = 5 };

struct SyncOptions {
    // Before each row: the pass (1, or 2 for the second walk over the areas) and the rows done
    // of that pass as a percentage. A window lets its pending events run here through
    // letEventsThrough(), which holds them while a batch is open.
    std::function<void(int pass, int percent)> progress;
    // Tested after each progress call; once set, the walk stops before the next row.
    const std::atomic_bool *cancel = nullptr;
    // Rows written per transaction. A cancel or a failure keeps every batch committed before it:
    // each row's statements of a pass are always committed together, so a name is never half
    // carried within one pass.
    int batchRows = 200;
};

struct SyncOutcome {
    int rows = 0;     // rows of the code table
    int pass = 0;     // the pass reached (areas walk their rows twice)
    int rowsDone = 0; // rows of that pass whose statements are committed
    bool cancelled = false;
    bool failed = false;
    QString error; // the engine's message when failed
};

class DescriptionSync {
public:
    explicit DescriptionSync(Database &db)
        : m_db(db) {}

    // Walks the tab's code table in the order of its list and runs the tab's rewrites for every
    // row. A failure rolls back the batch under way and stops; batches before it stay.
    SyncOutcome run(SyncTab tab, const SyncOptions &options = {});

    // The name of a setup page's tab whose table can be synchronised; false for pages 1 and 3.
    static bool tabOfPage(int page, SyncTab *tab);
    static bool tabFromName(const QString &name, SyncTab *tab); // areas|items|descriptions|types
    static QString buttonCaption(int page); // "" for the pages without synchronisation
    static QString question();
    static QString doneMessage(SyncTab tab);
    static QString cancelledMessage(SyncTab tab, const SyncOutcome &outcome);
    static QString failedMessage(SyncTab tab, const SyncOutcome &outcome);

private:
    Database &m_db;
};

} // namespace lumo
