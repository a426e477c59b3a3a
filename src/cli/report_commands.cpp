// Renders any report headless: to a PDF file, or as the plain-text dump of its pages.

#include "cli/commands.h"
#include "cli/statement_report.h"

#include "reports/engine/report_output.h"
#include "reports/monthly_reports.h"
#include "reports/report_engine.h"
#include "reports/report_options.h"
#include "reports/work_table_runs.h"
#include "stock/stock_documents.h"
#include "store/clock.h"
#include "store/formats.h"

#include <QFile>

#include <cstdio>

namespace lumo::cli {

namespace {

// The monthly reports run as GENERATE runs them: the work tables built first.
bool isMonthlyReport(int number) {
    // For example, 19 to 21, 24 to 30 and 32 are monthly; 22, 23 and 31 are not.
    return (number >= 19 && number <= 21) || (number >= 24 && number <= 30) || number == 32;
}

int report(const Invocation &inv) {
    const QString usageLine = QStringLiteral(
        "--db FILE report NUMBER [--formula0 TEXT] [--formula1 TEXT] "
        "[--text-a TEXT] [--text-b TEXT] [--month M] [--number N] [--date MM/DD/YYYY] "
        "[--dir PROGRAM-DIR] [--tra N | --or N] (--pdf FILE | --text)");
    bool numeric = false;
    const int number = inv.args.value(0).toInt(&numeric);
    const bool toPdf = inv.has(QStringLiteral("--pdf"));
    const bool toText = inv.has(QStringLiteral("--text"));
    // Exactly one of --pdf and --text must be given, with one numeric report number.
    if (inv.args.size() != 1 || !numeric || toPdf == toText)
        return usage(usageLine);
    QString error;
    const QString year = inv.yearDatabase(&error);
    // Here an unusable year file is reported with its error, not the usage line.
    if (year.isEmpty())
        return fail(error);
    // The run's moment (--today, --time).
    Clock clock;
    if (inv.has(QStringLiteral("--today")) || inv.has(QStringLiteral("--time"))) {
        const auto now = inv.now(&error);
        if (!now)
            return fail(error);
        clock.set(*now);
    }
    QString formula0 = inv.option(QStringLiteral("--formula0"));
    QString formula1 = inv.option(QStringLiteral("--formula1"));
    QString textB = inv.option(QStringLiteral("--text-b"));
    std::optional<monthly::Build> build;
    // A monthly report is planned only when --month is given. Without it, the report runs with the
    // formulas and texts typed.
    if (isMonthlyReport(number) && inv.has(QStringLiteral("--month"))) {
        const QString monthlyUsage = QStringLiteral(
            "report 19..21|24..30|32 --month 1..12 [--area CODE|XXXXXX] [--status 1|2] "
            "[--dealer ID] (--pdf FILE | --text)");
        bool okMonth = false;
        const int month = inv.option(QStringLiteral("--month")).toInt(&okMonth);
        const QString status = inv.option(QStringLiteral("--status"));
        if (!okMonth || (inv.has(QStringLiteral("--status")) && status != QLatin1String("1") &&
                         status != QLatin1String("2")))
            return cli::usage(monthlyUsage);
        QString area = CleanEntry(inv.option(QStringLiteral("--area")));
        // Every monthly report but 27 needs an area.
        if (area.isEmpty() && number != 27)
            return cli::usage(monthlyUsage);
        // The all-areas code and an empty area are kept as they are; any other area is padded to
        // six characters.
        if (area != QLatin1String(kAllAreas) && !area.isEmpty())
            area = padCode(area, 6);
        QString dealer = CleanEntry(inv.option(QStringLiteral("--dealer")));
        if (!dealer.isEmpty())
            dealer = padCode(dealer, 6);
        // A dealer code is option 3's individual C.B.C. report.
        const auto audience = number == 29 || number == 30 ? monthly::Audience::DummyFD
                              : status == QLatin1String("2") || !dealer.isEmpty()
                                  ? monthly::Audience::CBC
                                  : monthly::Audience::FD;
        // A dealer code is accepted only with report 24.
        if (!dealer.isEmpty() && number != 24)
            return cli::usage(monthlyUsage);
        if (const QString refusal = monthly::refusalFor(number, area); !refusal.isEmpty())
            return fail(refusal);
        // The plan takes the year from the clock before --date is applied below. An empty plan
        // means the combination is not offered and gets the monthly usage line.
        const auto plan =
            monthly::planFor(number, month, area, audience, dealer, clock.today().year());
        if (!plan)
            return cli::usage(monthlyUsage);
        // The plan replaces any --formula0, --formula1 and --text-b that were typed.
        formula0 = plan->formula0;
        formula1 = plan->formula1;
        textB = plan->selection;
        build = plan->build;
    } else if (inv.has(QStringLiteral("--month"))) {
        bool okMonth = false;
        const int month = inv.option(QStringLiteral("--month")).toInt(&okMonth);
        // A month that is not a number is passed as 0.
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
        // --number is refused for a report that is not a stock document, and when --text-b or
        // --month is also given, because both would set the selection.
        if (!StockDocuments::reportKind(number, &doc) || inv.has(QStringLiteral("--text-b")) ||
            inv.has(QStringLiteral("--month")))
            return usage(usageLine);
        textB = StockDocuments::reportSelection(
            doc, padCode(CleanEntry(inv.option(QStringLiteral("--number"))), 6));
        // An explicit --formula0 wins over the preview formula.
        if (!inv.has(QStringLiteral("--formula0")))
            formula0 = StockDocuments::previewFormula();
    }

    // The report's own --date, after the monthly plan took the run's year.
    if (inv.has(QStringLiteral("--date"))) {
        const QDate date = parseDate(inv.option(QStringLiteral("--date")));
        if (!date.isValid())
            return fail(QStringLiteral("The date %1 is not a date.")
                            .arg(inv.option(QStringLiteral("--date"))));
        // Only the date changes; the clock's time of day is kept.
        clock.set(QDateTime(date, clock.time()));
    }
    ReportEngine engine(inv.has(QStringLiteral("--dir")) ? inv.option(QStringLiteral("--dir"))
                                                         : programDir(),
                        clock);
    engine.setWorkingDatabase(year);
    // A T.R.A.'s or an O.R.'s statement, built first into this run's own scratch file.
    std::unique_ptr<ScratchFile> statement;
    if (inv.has(QStringLiteral("--tra")) || inv.has(QStringLiteral("--or"))) {
        // A non-zero code from the statement build is returned as it is. The statement object
        // lives in this function, so its scratch file exists until rendering is done.
        if (const int code = buildStatementForReport(inv, number, statement); code != 0)
            return code;
        engine.setScratchDatabase(statement->path());
    }
    if (inv.has(QStringLiteral("--users")))
        engine.addFileInUse(inv.option(QStringLiteral("--users")));
    engine.setFormula(0, formula0);
    engine.setFormula(1, formula1);
    // The job is prepared first, so that the output check below knows which files the report
    // reads.
    const ReportJob job = engine.prepare(number, inv.option(QStringLiteral("--text-a")), textB);
    // Refuse an output over one of the files before anything is read or drawn.
    if (toPdf) {
        if (Status s = checkOutputPath(inv.option(QStringLiteral("--pdf")), engine.filesInUse(job));
            !s)
            return fail(s.error());
    }
    // Held until the pages are written: no other build empties the tables meanwhile.
    std::optional<WorkTableLock> lock;
    // The work tables are built only after the output path passed its check, and before rendering.
    // The lock stays held through rendering and writing.
    if (build) {
        auto db = Database::open(year);
        if (!db)
            return fail(db.error());
        const BuildRun run =
            buildWorkTables(*db, *build, builderName(inv.option(QStringLiteral("--user"))),
                            terminalBuildProgress(), &lock);
        if (run.cancelled)
            return fail(QStringLiteral("Generation cancelled; no report was made."));
        if (!run.outcome.isDone())
            return fail(run.outcome.message());
    }
    auto doc = engine.render(job);
    if (!doc)
        return fail(doc.error());
    if (toPdf) {
        if (Status s = writeReportPdf(*doc, inv.option(QStringLiteral("--pdf"))); !s)
            return fail(s.error());
        return 0;
    }
    // Standard output is opened by its descriptor. DontCloseHandle leaves the descriptor open when
    // the QFile closes.
    QFile out;
    if (!out.open(fileno(stdout), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return fail(
            QStringLiteral("The standard output could not be opened: %1").arg(out.errorString()));
    // Without --pdf, the text dump of the pages goes to standard output.
    if (Status s = writeReportText(*doc, out); !s)
        return fail(s.error());
    return 0;
}

const Registrar reportCommand{
    {QStringLiteral("report"),
     QStringLiteral(
         "report NUMBER [--formula0 TEXT] [--formula1 TEXT] [--text-a TEXT] [--text-b TEXT] "
         "[--month M] [--area CODE] [--status S] [--dealer ID] [--number N] [--date MM/DD/YYYY] "
         "[--dir PROGRAM-DIR] [--tra N] [--or N] (--pdf FILE | --text)"),
     QStringLiteral("renders a report over the year's files to PDF or text"), report, true}};

} // namespace

} // namespace lumo::cli
