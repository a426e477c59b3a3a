#pragma once

#include "reports/engine/report_document.h"
#include "store/result.h"

#include <QString>

class QPrinter;
class QWidget;

namespace lumo {

class ReportEngine;

// Runs reports for the windows: to the preview window or straight to the printer.
class ReportRunner {
public:
    explicit ReportRunner(ReportEngine &engine, QWidget *parent = nullptr);

    // destination 0 = preview window, 1 = printer. Returns when the preview is closed or the
    // pages are sent; any failure shows "Can't find <template>. OK?" and returns.
    void RunReport(int number, int destination, const QString &textA, const QString &textB);

    // Printing goes into this PDF file instead of the system printer (print to file).
    void setPrinterOutputFile(const QString &path) { m_printerOutputFile = path; }

    ReportEngine &engine() { return m_engine; }

private:
    Status print(const ReportDocument &doc, bool askPrinter);
    void preview(const ReportDocument &doc, bool printingAllowed);

    ReportEngine &m_engine;
    QWidget *m_parent = nullptr;
    QString m_printerOutputFile;
};

// The pages onto a printer, at the report's paper.
Status printReport(const ReportDocument &doc, QPrinter &printer);

} // namespace lumo
