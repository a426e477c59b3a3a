/*
 * Turns a report number into a runnable job and renders it. prepare() applies the report's formula
 * rule to the two stored formulas, resolves the template path and the data file, and copies the
 * selection texts unless the report ignores them. render() then reads and parses the template,
 * parses both formulas, binds the data with the clock's date and lays out the pages. The formulas
 * are engine state, so a rule that clears or replaces them also changes what later runs see;
 * callers set them again before each prepare().
 */
#include "reports/report_engine.h"

#include "reports/engine/report_layout.h"
#include "reports/engine/report_template.h"
#include "reports/report_catalogue.h"
#include "reports/report_data.h"
#include "store/clock.h"
#include "store/schema.h"
#include "store/settings.h"

#include <QDir>
#include <QFile>

namespace lumo {

// Any value other than 2, including 1 and 0, gives the screen.
ReportDestination destinationFromSetting(int printSetting) {
    return printSetting == 2 ? ReportDestination::Printer : ReportDestination::Screen;
}

ReportEngine::ReportEngine(QString programDir, const Clock &clock, const Settings *settings)
    : m_programDir(QDir::cleanPath(programDir))
    , m_clock(clock)
    , m_settings(settings) {}

// Indices other than 0 and 1 are ignored, so the two-element formula array is never indexed out of
// range.
void ReportEngine::setFormula(int index, const QString &text) {
    if (index == 0 || index == 1)
        m_formulas[index] = text;
}

QString ReportEngine::formula(int index) const {
    return index == 0 || index == 1 ? m_formulas[index] : QString();
}

// A value set with setPreprintedTra() wins over the settings; with no Settings pointer, a
// default-constructed Settings is asked on every call.
QString ReportEngine::templatePath(int number) const {
    bool preprinted = false;
    if (m_preprintedTra)
        preprinted = *m_preprintedTra;
    else
        preprinted = m_settings ? m_settings->preTra() : Settings().preTra();
    return m_programDir + QLatin1Char('/') + reportFileName(number, preprinted);
}

// Scratch reports prefer the scratch database set on the engine over the program folder's own
// file. Barcodes reads the companion of the working database, or gets an empty path when none is
// set, which render() then refuses. Year falls through to the working database itself.
QString ReportEngine::dataFilePath(int number) const {
    const QDir program(m_programDir);
    switch (reportDataFile(number)) {
    case ReportDataFile::Scratch:
        if (!m_scratchDatabase.isEmpty())
            return m_scratchDatabase;
        return program.filePath(programFileName(FileKind::Scratch));
    case ReportDataFile::Scratch2:
        return program.filePath(programFileName(FileKind::Scratch2));
    case ReportDataFile::Barcodes:
        return m_workingDatabase.isEmpty() ? QString() : companionPath(m_workingDatabase);
    case ReportDataFile::Year:
        break;
    }
    return m_workingDatabase;
}

// The rule changes m_formulas themselves, not only the job. For example, after FirstFromTextA
// formula 0 holds textA and formula 1 stays empty for later runs until a caller sets it again.
ReportJob ReportEngine::prepare(int number, const QString &textA, const QString &textB) {
    switch (reportFormulaRule(number)) {
    case FormulaRule::KeepBoth:
        break;
    case FormulaRule::KeepFirst:
        m_formulas[1].clear();
        break;
    case FormulaRule::FirstFromTextA:
        m_formulas[0] = textA;
        m_formulas[1].clear();
        break;
    case FormulaRule::EmptyBoth:
        m_formulas[0].clear();
        m_formulas[1].clear();
        break;
    }
    ReportJob job;
    job.number = number;
    job.templatePath = templatePath(number);
    job.dataFile = dataFilePath(number);
    job.formula0 = m_formulas[0];
    job.formula1 = m_formulas[1];
    // The texts cross over: the selection takes textB and the group selection takes textA. Reports
    // that ignore selection leave both empty.
    if (!reportIgnoresSelection(number)) {
        job.selection = textB;
        job.groupSelection = textA;
    }
    return job;
}

Result<ReportDocument> ReportEngine::render(const ReportJob &job) const {
    // An empty path comes from a report that reads the working database or its companion while
    // none is set.
    if (job.dataFile.isEmpty())
        return Result<ReportDocument>::failure(
            QStringLiteral("No working database is open for report %1.").arg(job.number));
    // Only a template that is not there (or cannot be read) is "can't find"; any other
    // failure says what went wrong.
    QFile file(job.templatePath);
    // A path ending in '/' names a folder, so it gets the same "can't find" message as a template
    // that cannot be opened.
    if (job.templatePath.endsWith(QLatin1Char('/')) || !file.open(QIODevice::ReadOnly))
        return Result<ReportDocument>::failure(cannotRunMessage(job));
    auto tpl = parseReportTemplate(file.readAll(), job.templatePath);
    file.close();
    if (!tpl)
        return tpl.status();

    ReportParameters parameters;
    // The formulas are parsed in order, and the first malformed one fails the whole render. Empty
    // ones add nothing, so parameters.formulas ends with zero, one or two entries.
    for (const QString &text : {job.formula0, job.formula1}) {
        auto formula = parseFormula(text);
        if (!formula)
            return formula.status();
        if (*formula)
            parameters.formulas << **formula;
    }
    parameters.selection = job.selection;
    parameters.groupSelection = job.groupSelection;
    // The clock is read once, so the bound date and the layout's time come from the same instant.
    const QDateTime now = m_clock.now();
    parameters.today = now.date();

    auto data = bindReportData(*tpl, job.dataFile, parameters);
    if (!data)
        return data.status();
    auto doc = layoutReport(*tpl, *data, now);
    // Only a successful layout gets the list of files in use.
    if (doc)
        doc->filesInUse = filesInUse(job);
    return doc;
}

// Empty entries, such as an unset scratch or working database, are dropped; duplicates, such as a
// data file that is also the working database, are kept.
QStringList ReportEngine::filesInUse(const ReportJob &job) const {
    const QDir program(m_programDir);
    QStringList files{job.templatePath, job.dataFile, m_workingDatabase,
                      program.filePath(programFileName(FileKind::Scratch)),
                      program.filePath(programFileName(FileKind::Scratch2)), m_scratchDatabase};
    if (!m_workingDatabase.isEmpty())
        files << companionPath(m_workingDatabase);
    files += m_otherFilesInUse;
    files.removeAll(QString());
    return files;
}

QString ReportEngine::cannotRunMessage(const ReportJob &job) {
    return QStringLiteral("Can't find ") + QDir::toNativeSeparators(job.templatePath) +
           QStringLiteral(". OK?");
}

} // namespace lumo
