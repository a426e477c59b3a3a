// Renders any report headless: to a PDF file, or as the plain-text dump of its pages.

#include "cli/build_commands.h"

#include "reports/engine/report_output.h"
#include "reports/report_engine.h"
#include "reports/report_options.h"
#include "reports/work_table_reports.h"
#include "stock/stock_documents.h"
#include "store/clock.h"
#include "store/formats.h"

#include <QFile>

#include <cstdio>

namespace lumo::cli {

namespace {

int report(const Invocation &inv) {
    const QString usageLine = QStringLiteral(
        "--db FILE report NUMBER [--formula0 TEXT] [--formula1 TEXT] "
        "[--text-a TEXT] [--text-b TEXT] [--month M] [--number N] [--date MM/DD/YYYY] "
        "[--dir PROGRAM-DIR] (--pdf FILE | --text)");
    bool numeric = false;
    const int number = inv.args.value(0).toInt(&numeric);
    const bool toPdf = inv.has(QStringLiteral("--pdf"));
    const bool toText = inv.has(QStringLiteral("--text"));
    if (inv.args.size() != 1 || !numeric || toPdf == toText)
        return usage(usageLine);
    QString error;
    const QString year = inv.yearDatabase(&error);
    if (year.isEmpty())
        return fail(error);
    QString formula0 = inv.option(QStringLiteral("--formula0"));
    QString formula1 = inv.option(QStringLiteral("--formula1"));
    QString textB = inv.option(QStringLiteral("--text-b"));
    // A report over work tables: its builders run first, under the work-table lock, which is
    // held until the pages are drawn.
    std::optional<WorkTableLock> lock;
    if (inv.has(QStringLiteral("--area")) || inv.has(QStringLiteral("--dealer"))) {
        int month = 0;
        QString area;
        const QString status = inv.option(QStringLiteral("--status"));
        if (!monthAndArea(inv, &month, &area) || inv.has(QStringLiteral("--number")) ||
            (inv.has(QStringLiteral("--status")) && status != QLatin1String("1") &&
             status != QLatin1String("2")))
            return usage(QStringLiteral("report NUMBER --month 1..12 --area CODE [--status 1|2] "
                                        "[--dealer ID] (--pdf FILE | --text)"));
        const auto now = inv.now(&error);
        if (!now)
            return fail(error);
        const QString dealer = inv.has(QStringLiteral("--dealer"))
                                   ? padCode(CleanEntry(inv.option(QStringLiteral("--dealer"))), 6)
                                   : QString();
        const auto plan = workTableReport(number, month, area, dealer, now->date().year(),
                                          status == QLatin1String("2") ? 2 : 1);
        if (!plan.isDone())
            return fail(plan.message());
        auto db = Database::open(year);
        if (!db)
            return fail(db.error());
        const QString user = inv.has(QStringLiteral("--user"))
                                 ? inv.option(QStringLiteral("--user")).trimmed().toUpper()
                                 : QString::fromLocal8Bit(qgetenv("USER")).toUpper();
        auto taken = WorkTableLock::take(*db, user);
        if (!taken.isDone())
            return fail(taken.message());
        lock.emplace(std::move(taken.value()));
        const BuildRun run = buildForReport(*db, *lock, plan.value(), terminalBuildOptions());
        if (!run.ok())
            return finishBuild(run);
        formula0 = plan.value().formula0;
        formula1 = plan.value().formula1;
        textB = plan.value().selection;
    } else if (inv.has(QStringLiteral("--month")) && number == 27) {
        // The rebates of a month read the rebates themselves.
        bool okMonth = false;
        const int month = inv.option(QStringLiteral("--month")).toInt(&okMonth);
        const auto plan = workTableReport(27, okMonth ? month : 0, {}, {}, 0);
        if (!plan.isDone())
            return cli::usage(QStringLiteral("report 27 --month 1..12 (--pdf FILE | --text)"));
        formula0 = plan.value().formula0;
        textB = plan.value().selection;
    } else if (inv.has(QStringLiteral("--month"))) {
        bool okMonth = false;
        const int month = inv.option(QStringLiteral("--month")).toInt(&okMonth);
        const auto summary = reportoptions::monthSummaryReport(number, okMonth ? month : 0);
        if (!summary)
            return cli::usage(
                QStringLiteral("report 14|15|16|17|18 --month 1..12 (--pdf FILE | --text)"));
        formula0 = summary->formula0;
        textB = summary->selection;
    }
    // One stock document, selected as its area's PREVIEW selects it.
    if (inv.has(QStringLiteral("--number"))) {
        StockDoc doc;
        if (!StockDocuments::reportKind(number, &doc) || inv.has(QStringLiteral("--text-b")) ||
            inv.has(QStringLiteral("--month")))
            return usage(usageLine);
        textB = StockDocuments::reportSelection(
            doc, padCode(CleanEntry(inv.option(QStringLiteral("--number"))), 6));
        if (!inv.has(QStringLiteral("--formula0")))
            formula0 = StockDocuments::previewFormula();
    }

    Clock clock;
    // The run's moment (--today, --time), then the report's own --date.
    if (inv.has(QStringLiteral("--today")) || inv.has(QStringLiteral("--time"))) {
        const auto now = inv.now(&error);
        if (!now)
            return fail(error);
        clock.set(*now);
    }
    if (inv.has(QStringLiteral("--date"))) {
        const QDate date = parseDate(inv.option(QStringLiteral("--date")));
        if (!date.isValid())
            return fail(QStringLiteral("The date %1 is not a date.")
                            .arg(inv.option(QStringLiteral("--date"))));
        clock.set(QDateTime(date, clock.time()));
    }
    ReportEngine engine(inv.has(QStringLiteral("--dir")) ? inv.option(QStringLiteral("--dir"))
                                                         : programDir(),
                        clock);
    engine.setWorkingDatabase(year);
    if (inv.has(QStringLiteral("--users")))
        engine.addFileInUse(inv.option(QStringLiteral("--users")));
    engine.setFormula(0, formula0);
    engine.setFormula(1, formula1);
    const ReportJob job = engine.prepare(number, inv.option(QStringLiteral("--text-a")), textB);
    // Refuse an output over one of the files before anything is read or drawn.
    if (toPdf) {
        if (Status s = checkOutputPath(inv.option(QStringLiteral("--pdf")), engine.filesInUse(job));
            !s)
            return fail(s.error());
    }
    auto doc = engine.render(job);
    if (!doc)
        return fail(doc.error());
    if (toPdf) {
        if (Status s = writeReportPdf(*doc, inv.option(QStringLiteral("--pdf"))); !s)
            return fail(s.error());
        return 0;
    }
    QFile out;
    if (!out.open(fileno(stdout), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return fail(
            QStringLiteral("The standard output could not be opened: %1").arg(out.errorString()));
    if (Status s = writeReportText(*doc, out); !s)
        return fail(s.error());
    return 0;
}

const Registrar reportCommand{
    {QStringLiteral("report"),
     QStringLiteral(
         "report NUMBER [--formula0 TEXT] [--formula1 TEXT] [--text-a TEXT] [--text-b TEXT] "
         "[--month M] [--area CODE] [--status S] [--dealer ID] [--number N] [--date MM/DD/YYYY] "
         "[--dir PROGRAM-DIR] (--pdf FILE | --text)"),
     QStringLiteral("renders a report over the year's files to PDF or text"), report, true}};

} // namespace

} // namespace lumo::cli
