/*
 * Registers, for each entry of kFigures, a timed buildWorkTables run and a floor that executes the
 * same build's plain statements in one transaction on a raw SQLite connection. buildYear copies
 * the year into a temporary directory once, because both write to it. It also picks the outlet
 * with the most T.R.A. rows for the figures that are not for all areas. The floor gets its
 * statements from plainStatements for the same request, and the program's SQL functions are
 * registered on the engine so those statements can run. workTableFigures returns the figure names
 * in table order.
 */
#include "worktables_bench.h"
#include "raw_sql.h"

#include "reports/work_tables.h"
#include "store/database.h"
#include "store/sql_functions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace lumo::bench {

namespace {

// The builders write: they run on a copy of the year.
struct BuildYear {
    QTemporaryDir dir;
    QString path;
    QString outlet; // the outlet with the most T.R.A. lines
};

std::shared_ptr<BuildYear> buildYear(const Dataset &data) {
    auto year = std::make_shared<BuildYear>();
    year->path = QDir(year->dir.path()).filePath(QStringLiteral("KESO.mdb"));
    if (!QFile::copy(data.database, year->path))
        return {};
    QFile::setPermissions(year->path, QFile::permissions(year->path) | QFileDevice::WriteOwner);
    auto db = Database::open(year->path);
    if (!db)
        return {};
    // Groups tra by outcode and takes the one with the most rows. A year with no T.R.A.s yields no
    // valid value, and then nothing is registered.
    auto outlet = db->scalar(QStringLiteral("SELECT outcode FROM tra GROUP BY outcode ORDER BY "
                                            "count(*) DESC LIMIT 1"));
    if (!outlet || !outlet->isValid())
        return {};
    year->outlet = outlet->toString();
    return year;
}

// Binds by position starting at 1. Int and LongLong bind as 64-bit integers and Double as a
// double. Anything else binds as UTF-8 text that SQLite copies, since `text` is destroyed at the
// end of its branch. Returns false on the first bind that fails.
bool bind(sqlite3_stmt *stmt, const QVariantList &params) {
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params[i];
        int rc;
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
        else if (v.typeId() == QMetaType::Double)
            rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
        else {
            const QByteArray text = v.toString().toUtf8();
            rc = sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()),
                                   SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

// The floor: the build's statements whole, in one transaction, on the engine directly.
bool runPlain(sqlite3 *db, const QList<PlainStatement> &statements) {
    if (!runRaw(db, "BEGIN IMMEDIATE", {}))
        return false;
    for (const PlainStatement &s : statements) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, s.sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            return false;
        // A statement counts as done only if one step returns SQLITE_DONE, so one that yields a
        // row is treated as a failure.
        const bool ok = bind(stmt, s.params) && sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_finalize(stmt);
        if (!ok)
            return false;
    }
    return runRaw(db, "COMMIT", {});
}

// One row of kFigures: the work-table set, the status placed in the request, and whether the area
// is all areas or the busiest outlet.
struct Figure {
    const char *name;
    WorkTableSet set;
    int status;
    bool allAreas;
};

// Ten figures. Most pairs differ only in area, and the C.B.C. figures use status 2 where the
// others use 1.
const Figure kFigures[] = {
    {"build inventory", WorkTableSet::Inventory, 1, false},
    {"build tracing", WorkTableSet::Tracing, 1, false},
    {"build otc F.D.", WorkTableSet::Otc, 1, false},
    {"build otc F.D. all areas", WorkTableSet::Otc, 1, true},
    {"build otc C.B.C. all areas", WorkTableSet::Otc, 2, true},
    {"build iou", WorkTableSet::Iou, 1, false},
    {"build iou all areas", WorkTableSet::Iou, 1, true},
    {"build cash F.D.", WorkTableSet::Cash, 1, false},
    {"build cash F.D. all areas", WorkTableSet::Cash, 1, true},
    {"build cash C.B.C. all areas", WorkTableSet::Cash, 2, true},
};

// December: the balance passes carry eleven months.
constexpr int kMonth = 12;

} // namespace

// The names in kFigures order, without the scale or "/floor".
std::vector<std::string> workTableFigures() {
    std::vector<std::string> names;
    for (const Figure &f : kFigures)
        names.emplace_back(f.name);
    return names;
}

void registerWorkTableBenchmarks(const Dataset &data) {
    const auto year = buildYear(data);
    if (!year)
        return;
    for (const Figure &f : kFigures) {
        WorkTableRequest request;
        request.set = f.set;
        request.month = kMonth;
        // kAllAreas selects every area; otherwise the area is the outlet found by buildYear.
        request.area = f.allAreas ? QString::fromLatin1(kAllAreas) : year->outlet;
        request.status = f.status;
        request.year = data.year;
        // The figure's name is scale/figure, and its floor adds "/floor" so the reporter can pair
        // the two.
        const std::string name = data.scale.toStdString() + "/" + f.name;
        benchmark::RegisterBenchmark(
            name.c_str(),
            [year, request](benchmark::State &state) {
                Database db = openOrFail(year->path, state);
                qint64 rows = 0;
                for (auto _ : state) {
                    // Every iteration rebuilds into the same copy. The rows counter is the sum
                    // over the tables the last iteration reported.
                    const WorkTableRun run = buildWorkTables(db, QStringLiteral("BENCH"), request);
                    if (!run.ok()) {
                        state.SkipWithError(run.outcome.message().toStdString().c_str());
                        break;
                    }
                    rows = 0;
                    for (const auto &entry : run.tables)
                        rows += entry.second;
                }
                state.counters["rows"] = double(rows);
            })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/floor").c_str(),
                                     [year, request](benchmark::State &state) {
                                         // The statements are generated once before the loop, so
                                         // only their execution is timed.
                                         const QList<PlainStatement> statements =
                                             plainStatements(request);
                                         RawDb db(year->path);
                                         // Registered on this raw connection so that statements
                                         // calling the program's SQL functions can be prepared.
                                         registerSqlFunctions(db.get());
                                         for (auto _ : state)
                                             if (!runPlain(db.get(), statements)) {
                                                 // sqlite3_errmsg gives the engine's message for the
                                                 // step that failed, which is used as the skip
                                                 // reason.
                                                 state.SkipWithError(sqlite3_errmsg(db.get()));
                                                 break;
                                             }
                                     })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace lumo::bench
