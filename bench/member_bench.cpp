/*
 * Registers the rename of one member's last name, carried into the documents that copy it, beside
 * a floor of plain updates. renameYear copies the year aside, picks the code most referenced
 * across the listed document columns and loads that member's row as display text. Both figures
 * switch the last name between its stored form and the same name with " JR" on each iteration.
 * After timing, each puts back the stored name if it ended on the suffixed form.
 */
#include "member_bench.h"
#include "raw_sql.h"

#include "members/member_register.h"
#include "store/data_source.h"
#include "store/database.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

namespace lumo::bench {

namespace {

// The year copied aside, since the rename writes, with the member whose name the most document
// rows copy: the heaviest rename of the year.
struct RenameYear {
    QTemporaryDir dir;
    QString path;
    QString idno;
    MemberFields fields; // the member's fields as the screen shows them
};

std::shared_ptr<RenameYear> renameYear(const QString &source) {
    auto year = std::make_shared<RenameYear>();
    year->path = QDir(year->dir.path()).filePath(QStringLiteral("KESO.mdb"));
    if (!QFile::copy(source, year->path))
        return {};
    // The rename writes, and the copy may keep a read-only mode from its source, so owner write is
    // added.
    QFile::setPermissions(year->path, QFile::permissions(year->path) | QFileDevice::WriteOwner);
    auto db = Database::open(year->path);
    if (!db)
        return {};
    // UNION ALL keeps duplicates, so count(*) is the number of document rows that refer to each
    // code across all five columns.
    year->idno =
        db->scalar(QStringLiteral("SELECT code FROM (SELECT reccode AS code FROM tra UNION ALL "
                                  "SELECT namecode FROM tra UNION ALL SELECT paycode FROM ofr "
                                  "UNION ALL SELECT reccode FROM ofr UNION ALL SELECT reccode "
                                  "FROM dr) GROUP BY code ORDER BY count(*) DESC LIMIT 1"))
            ->toString();
    auto row = db->firstRow(QStringLiteral("SELECT * FROM members WHERE idno = ?"), {year->idno});
    if (!row || row->isEmpty())
        return {};
    // Each column value is turned into display text by its declared type. types.value(i) gives an
    // empty type when there are fewer types than columns.
    const QStringList types = db->columnTypes(QStringLiteral("members"));
    for (int i = 0; i < row->count(); ++i)
        year->fields << std::optional<QString>(
            DataSource::displayText(types.value(i), row->value(i)));
    return year;
}

// The member's last name, or the same with a suffix: a real change each time, undone every
// second time.
QString lastName(const RenameYear &year, bool renamed) {
    // Index 1 of the row is used as the last name; the floor uses indexes 2 and 3 as the first and
    // middle names.
    return year.fields[1].value_or(QString()) + (renamed ? QStringLiteral(" JR") : QString());
}

} // namespace

void registerMemberBenchmarks(const Dataset &data) {
    const std::string scale = data.scale.toStdString();
    auto name = [&](const char *figure) { return scale + "/" + figure; };
    const auto year = renameYear(data.database);
    if (!year)
        return;

    benchmark::RegisterBenchmark(name("member rename").c_str(),
                                 [year](benchmark::State &state) {
                                     auto db = Database::open(year->path);
                                     bool renamed = false;
                                     for (auto _ : state) {
                                         // Flipped before the update, so the first iteration
                                         // writes the suffixed name and the second writes the
                                         // stored one.
                                         renamed = !renamed;
                                         MemberFields fields = year->fields;
                                         fields[1] = lastName(*year, renamed);
                                         if (Status s = updateMember(*db, fields); !s) {
                                             state.SkipWithError(s.error().toStdString().c_str());
                                             break;
                                         }
                                     }
                                     // An odd number of iterations leaves " JR" in place, so the
                                     // stored fields are written back, untimed, to restore the
                                     // copy.
                                     if (renamed)
                                         updateMember(*db, year->fields);
                                 })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark(
        name("member rename/floor").c_str(),
        [year](benchmark::State &state) {
            RawDb db(year->path);
            sqlite3 *raw = db.get();
            const QByteArray id = year->idno.toUtf8();
            const QByteArray first = year->fields[2].value_or(QString()).toUtf8();
            const QByteArray middle = year->fields[3].value_or(QString()).toUtf8();
            bool renamed = false;
            for (auto _ : state) {
                renamed = !renamed;
                const QByteArray last = lastName(*year, renamed).toUtf8();
                // Builds the display form the documents hold. For "SMITH", "JOHN", "PAUL" it is
                // "SMITH, JOHN P."; with no middle name it is just "SMITH, JOHN".
                QByteArray display = last + ", " + first;
                if (!middle.isEmpty())
                    display += " " + middle.left(1) + ".";
                runRaw(raw, "BEGIN IMMEDIATE", {});
                runRaw(raw, "UPDATE members SET lastname = ? WHERE idno = ?", {last, id});
                // Each document column that copies the name gets the display form. The tra recdesc
                // update skips rows whose recdesc ends in '*' or in the other listed marker.
                for (const char *sql : {
                         "UPDATE dr SET recdesc = ? WHERE reccode = ?",
                         "UPDATE tra SET namedesc = ? WHERE namecode = ?",
                         "UPDATE tra SET recdesc = ? WHERE substr(recdesc, -1) <> '\xC2\xBA' AND "
                         "substr(recdesc, -1) <> '*' AND reccode = ?",
                         "UPDATE rep SET fromdesc = ? WHERE fromcode = ?",
                         "UPDATE rep SET recdesc = ? WHERE reccode = ?",
                         "UPDATE str SET recdesc = ? WHERE reccode = ?",
                         "UPDATE ofr SET paydesc = ? WHERE paycode = ?",
                         "UPDATE ofr SET recdesc = ? WHERE reccode = ?",
                         "UPDATE dummy SET fdname = ? WHERE fdcode = ?",
                         "UPDATE rebates SET fdname = ? WHERE fdcode = ?",
                     })
                    runRaw(raw, sql, {display, id});
                runRaw(raw,
                       "UPDATE uplines SET lastname = ?, firstname = ?, middlename = ? WHERE "
                       "idno2 = ?",
                       {last, first, middle, id});
                runRaw(raw, "COMMIT", {});
            }
            // Only the members row is put back here; the documents keep the display form until
            // UpdateIDs runs below.
            if (renamed) {
                const QByteArray last = lastName(*year, false).toUtf8();
                runRaw(raw, "UPDATE members SET lastname = ? WHERE idno = ?", {last, id});
            }
            // The documents take the stored name back.
            if (auto db = Database::open(year->path))
                UpdateIDs(*db, year->idno);
        })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace lumo::bench
