#pragma once

#include "reports/work_table_lock.h"
#include "store/database.h"
#include "store/outcome.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>

#include <atomic>
#include <functional>

namespace lumo {

// The monthly work tables of the yearly database that the report templates read. Every pass
// empties its table first, then fills it with INSERT ... SELECT statements over batches of the
// source rows: the progress caption moves and the cancel flag is read between batches. A
// cancelled pass leaves what it wrote; the next pass starts with an empty
// table. A transaction commits once it has read a batch's worth of source rows (a small build
// is one transaction). A pass needs the work-table lock held (one builder at a time across
// workstations).

// The code of "ALL AREAS / OUTLETS".
inline constexpr const char *kAllAreas = "XXXXXX";
// The area code whose D.R.s carry the year's opening stock.
inline constexpr const char *kOpeningStockCode = "000099";

enum class WorkTableSet {
    Inventory, // inventory (month rows, then beginning rows) and inventory2
    Tracing,   // tracer (document rows, then beginning rows) and tracer2
    Otc,       // otc (month lines and payments, then the balance rows) and otc2
    Iou,       // iou (month rows, then the balance rows) and iou2
    Cash,      // cash (F.D.) or cash2 (C.B.C., or one dealer)
};

struct WorkTableRequest {
    WorkTableSet set = WorkTableSet::Inventory;
    int month = 1;  // 1..12
    QString area;   // an outlet code, or kAllAreas (O.T.C., I.O.U. and cash)
    int status = 1; // O.T.C. and cash: 1 F.D., 2 C.B.C.
    QString dealer; // O.T.C. and cash: one dealer's I.D., "" for every dealer of the status
    int year = 0;   // the current year of the application clock (the builders' Y)
};

struct WorkTableProgress {
    QString caption; // e.g. "Getting D.R. from 000001...     42.00%"
    double percent = 0;
};

struct WorkTableOptions {
    // At each stage's start and before each batch. A window updates its bar and lets its
    // pending events run here through letEventsThrough(): a small build may report while its
    // one transaction is open, and events then wait for the commit.
    std::function<void(const WorkTableProgress &)> progress;
    // Read before every batch; once set, the pass stops and keeps what it wrote.
    const std::atomic_bool *cancel = nullptr;
    // Source rows (documents or staging groups) per INSERT ... SELECT and transaction.
    int batchRows = 4096;
};

struct WorkTableRun {
    // Rows in each table the run filled, in the order the tables were first filled.
    QList<QPair<QString, qint64>> tables;
    bool cancelled = false;
    Outcome outcome; // Done, or Failed with the engine's message
    bool ok() const { return outcome.isDone() && !cancelled; }
};

// The single passes, each for month M (1..12), outlet or area code, and the year Y.
WorkTableRun PutInventoryRep(Database &db, WorkTableLock &lock, int month, const QString &area,
                             int year, const WorkTableOptions &options = {});
WorkTableRun PutInventoryRepBal(Database &db, WorkTableLock &lock, int month, const QString &area,
                                int year, const WorkTableOptions &options = {});
WorkTableRun PutInventoryTrace(Database &db, WorkTableLock &lock, int month, const QString &area,
                               int year, const WorkTableOptions &options = {});
WorkTableRun PutInventoryTraceBal(Database &db, WorkTableLock &lock, int month, const QString &area,
                                  int year, const WorkTableOptions &options = {});

// n - n * d / 100 as SQL: an I.O.U. or replacement line less its document's one discount.
QString lessDiscountSql(const char *net, const char *d);

// What the Reports area runs for a set: both passes in their order (inventory, tracing, O.T.C.,
// I.O.U.), or the one cash pass. Stops at the first pass that fails or is cancelled.
WorkTableRun buildWorkTables(Database &db, WorkTableLock &lock, const WorkTableRequest &request,
                             const WorkTableOptions &options = {});
// Several sets under the held lock in order (O.T.C., then cash), which stays held after.
WorkTableRun buildWorkTables(Database &db, WorkTableLock &lock,
                             const QList<WorkTableRequest> &requests,
                             const WorkTableOptions &options = {});
// The same, taking the lock for `user` first and giving it back in the build's last
// transaction; refused with the holder's message while another build holds the tables.
WorkTableRun buildWorkTables(Database &db, const QString &user, const WorkTableRequest &request,
                             const WorkTableOptions &options = {});
// Several sets under one hold of the lock, in order (O.T.C., then cash).
WorkTableRun buildWorkTables(Database &db, const QString &user,
                             const QList<WorkTableRequest> &requests,
                             const WorkTableOptions &options = {});

// A build's statements as they would run without batches, lock or progress: each pass's
// DELETE and one INSERT ... SELECT per stage over the whole source. The floor the benchmarks
// measure the builders against.
struct PlainStatement {
    QString sql;
    QVariantList params;
};
QList<PlainStatement> plainStatements(const WorkTableRequest &request);

} // namespace lumo
