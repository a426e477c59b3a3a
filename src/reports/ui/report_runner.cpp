/*
 * Takes a report number and its texts through ReportEngine to a rendered document, then sends it
 * to the printer or to a modal preview window. The engine's printing switch is read and cleared
 * once per run, and it decides whether the printer destination and the preview's print button are
 * offered. Both paths print through print(), which can redirect output into a PDF file, and
 * through printReport, which limits a page range chosen in the print dialog before painting.
 */
#include "reports/ui/report_runner.h"

#include "reports/engine/page_painter.h"
#include "reports/report_engine.h"
#include "store/clock.h"
#include "reports/ui/report_preview.h"
#include "store/ui/dialogs.h"

#include <QApplication>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace lumo {

ReportRunner::ReportRunner(ReportEngine &engine, QWidget *parent)
    : m_engine(engine)
    , m_parent(parent) {}

// This blocks until the preview closes or the pages are sent, because the preview runs as a modal
// dialog.
void ReportRunner::RunReport(int number, int destination, const QString &textA,
                             const QString &textB) {
    const ReportJob job = m_engine.prepare(number, textA, textB);
    // The switch holds for this one run.
    const bool printingAllowed = !m_engine.PrintingDisabled();
    // Clearing the switch here means a later run is printable again unless the switch is set anew
    // before it.
    m_engine.setPrintingDisabled(false);

    const auto doc = m_engine.render(job);
    if (!doc) {
        dialogs().information(ReportEngine::cannotRunMessage(job));
        return;
    }
    // A report whose printing is disabled goes to the screen whatever the destination.
    if (destination == int(ReportDestination::Printer) && printingAllowed) {
        // Direct printing skips the print dialog and uses the default printer, or the output file
        // when one is set.
        if (!print(*doc, false))
            dialogs().information(ReportEngine::cannotRunMessage(job));
        return;
    }
    preview(*doc, printingAllowed);
}

void ReportRunner::preview(const ReportDocument &doc, bool printingAllowed) {
    // Without a window manager nobody hands the activation back when the preview closes.
    const QPointer<QWidget> before = QApplication::activeWindow();
    ReportPreview window(doc, printingAllowed, m_parent);
    // The proposed file is named from the report title and the engine clock's date, in the user's
    // documents folder.
    window.setPdfProposal(ReportPreview::pdfFileProposal(
        doc.title, m_engine.clock().today(),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    QObject::connect(&window, &ReportPreview::printRequested, &window, [this, &window] {
        if (Status s = print(window.document(), true); !s)
            dialogs().warning(s.error());
    });
    window.exec();
    // Activation is handed back only if the earlier window still exists, is visible and has not
    // regained it already.
    if (before && before->isVisible() && QApplication::activeWindow() != before)
        before->activateWindow();
}

Status ReportRunner::print(const ReportDocument &doc, bool askPrinter) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(doc.title);
    // An output file takes precedence over asking, so even the preview's Print button writes the
    // PDF without a dialog.
    if (!m_printerOutputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_printerOutputFile);
    } else if (askPrinter) {
        QPrintDialog dialog(&printer, m_parent);
        // The dialog's page range is limited to the document's pages, from 1 to the page count.
        dialog.setMinMax(1, int(doc.pages.size()));
        // A cancelled dialog returns before anything is painted.
        if (dialog.exec() != QDialog::Accepted)
            return {};
    }
    return printReport(doc, printer);
}

Status printReport(const ReportDocument &doc, QPrinter &printer) {
    if (!printer.isValid())
        return Status::failure(QStringLiteral("No printer is available."));
    // Full-page mode lets the report's own layout cover the whole sheet, margins included.
    printer.setFullPage(true);
    if (printer.printRange() != QPrinter::PageRange)
        return paintReport(printer, doc);
    ReportDocument chosen = doc;
    // A chosen range is cut from the document before painting. For example, from 2 to 4 keeps
    // mid(1, 3), which is pages 2, 3 and 4. A reversed range gives a count of zero and no pages.
    const int from = std::max(printer.fromPage(), 1);
    chosen.pages = doc.pages.mid(from - 1, std::max(printer.toPage() - from + 1, 0));
    return paintReport(printer, chosen);
}

} // namespace lumo
