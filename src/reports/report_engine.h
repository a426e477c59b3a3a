#pragma once

#include "reports/engine/report_document.h"
#include "store/result.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lumo {

class Clock;
class Settings;

// 0 = preview window, 1 = printer.
enum class ReportDestination { Screen = 0, Printer = 1 };

// The Reports Output setting ("PrintSetting": "1" screen, "2" printer) as a destination.
ReportDestination destinationFromSetting(int printSetting);

// One report run, resolved: the template, the file it reads, the formulas after the report's
// formula rule, and the two selection texts.
struct ReportJob {
    int number = 0;
    QString templatePath;
    QString dataFile;
    QString formula0;
    QString formula1;
    QString selection;      // textB
    QString groupSelection; // textA
};

// The report engine as the program holds it: two named formulas that callers set before a
// run, the one-run `PrintingDisabled` switch, the program folder (templates, scratch files)
// and the working year's database (and so its companion with the barcode lists).
class ReportEngine {
public:
    // Without settings the user's own store is read.
    ReportEngine(QString programDir, const Clock &clock, const Settings *settings = nullptr);

    void setWorkingDatabase(const QString &path) { m_workingDatabase = path; }
    // The scratch database the statement reports read instead of the program folder's own.
    void setScratchDatabase(const QString &path) { m_scratchDatabase = path; }
    const QString &workingDatabase() const { return m_workingDatabase; }
    const QString &programDir() const { return m_programDir; }
    const Clock &clock() const { return m_clock; }

    // Formula 0 or 1, "name='value'".
    void setFormula(int index, const QString &text);
    QString formula(int index) const;

    bool PrintingDisabled() const { return m_printingDisabled; }
    void setPrintingDisabled(bool disabled) { m_printingDisabled = disabled; }

    // Report 34's form; unset, the pre-printed T.R.A. option of the settings decides.
    void setPreprintedTra(std::optional<bool> on) { m_preprintedTra = on; }

    // Program folder + the report's file name.
    QString templatePath(int number) const;
    // Applies the report's formula rule to the engine's formulas and says what will run.
    ReportJob prepare(int number, const QString &textA, const QString &textB);
    // Reads the template, runs its queries over the data file and lays out the pages. The
    // failure's message is what to tell: cannotRunMessage() for a template that cannot be
    // found or read, the reason itself otherwise (a refused selection, a failed file).
    Result<ReportDocument> render(const ReportJob &job) const;
    // What a run reads or the program holds open: no output may be written over them.
    QStringList filesInUse(const ReportJob &job) const;
    // A further file the program holds open (the users file).
    void addFileInUse(const QString &path) { m_otherFilesInUse << path; }
    // "Can't find " + full template path + ". OK?"
    static QString cannotRunMessage(const ReportJob &job);

private:
    QString dataFilePath(int number) const;

    QString m_programDir;
    const Clock &m_clock;
    const Settings *m_settings = nullptr;
    QString m_workingDatabase;
    QString m_scratchDatabase;
    QString m_formulas[2];
    bool m_printingDisabled = false;
    std::optional<bool> m_preprintedTra;
    QStringList m_otherFilesInUse;
};

} // namespace lumo
