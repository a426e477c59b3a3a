/*
 * Shows a rendered report in a modal dialog, one page at a time, with a toolbar for paging, zoom,
 * printing and saving as PDF. The dialog owns the document, and a ReportPageView child draws the
 * current page from a reference to it inside a scroll area. Page changes go through showPage,
 * which clamps the index and calls refresh to update the label and arrow buttons. Zoom is either a
 * fixed factor or a fit mode kept in m_fit; fit modes are recomputed by fit() on every resize and
 * show. Key presses reach pageKey both directly and through an event filter on the zoom box and
 * scroll area.
 */
#include "reports/ui/report_preview.h"

#include "reports/engine/report_output.h"
#include "reports/ui/report_page_view.h"
#include "store/ui/dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QRegularExpression>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace lumo {

namespace {
// The two fit modes are stored as negative item data in the zoom box, so zoomChosen tells them
// from fixed factors, which are all above zero, by sign alone.
constexpr double kFitWidth = -1;
constexpr double kFitPage = -2;
} // namespace

const QString ReportPreview::kTitle =
    QStringLiteral("Online LUMO Credit/Sales and Inventory System") + QStringLiteral(" vWin.8") +
    QStringLiteral(" Previewer     Alt-F4 to exit window...");

// m_doc must be set before the page view is created, because the view keeps a reference to this
// member and not to the argument.
ReportPreview::ReportPreview(ReportDocument doc, bool printingAllowed, QWidget *parent)
    : QDialog(parent)
    , m_doc(std::move(doc)) {
    setWindowTitle(kTitle);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // The window's frame stands in the top-left corner of the screen.
    move(0, 0);
    resize(800, 600);

    // Auto-default is switched off so that Enter in the dialog does not click one of these
    // buttons, such as Print.
    auto button = [this](const QString &text, const QString &name, const QString &tip) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setAutoDefault(false);
        return b;
    };
    m_first = button(QStringLiteral("|<"), QStringLiteral("firstPage"),
                     QStringLiteral("First page (Ctrl+Home)"));
    m_previous = button(QStringLiteral("<"), QStringLiteral("previousPage"),
                        QStringLiteral("Previous page (Page Up)"));
    m_next = button(QStringLiteral(">"), QStringLiteral("nextPage"),
                    QStringLiteral("Next page (Page Down)"));
    m_last = button(QStringLiteral(">|"), QStringLiteral("lastPage"),
                    QStringLiteral("Last page (Ctrl+End)"));
    m_print = button(QStringLiteral("&Print..."), QStringLiteral("printButton"),
                     QStringLiteral("Print the report"));
    m_save = button(QStringLiteral("Save as PDF"), QStringLiteral("savePdfButton"),
                    QStringLiteral("Write the report into a PDF file"));
    auto *close = button(QStringLiteral("&Close"), QStringLiteral("closeButton"),
                         QStringLiteral("Close the preview (Esc)"));
    // Narrow arrows and a page count of steady width keep the bar within the window's 800
    // pixels whatever the number of pages.
    for (QPushButton *arrow : {m_first, m_previous, m_next, m_last})
        arrow->setFixedWidth(arrow->fontMetrics().horizontalAdvance(QStringLiteral(">|")) + 24);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setAlignment(Qt::AlignCenter);
    // The label is sized for a four-digit page count, so the toolbar does not shift as the text
    // changes from page to page.
    m_pageLabel->setMinimumWidth(
        m_pageLabel->fontMetrics().horizontalAdvance(QStringLiteral("Page 9999 of 9999")) + 8);
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    // Each entry's data is what zoomChosen reads: -1 or -2 for a fit mode, or the factor itself,
    // such as 0.75 for "75%".
    m_zoomBox->addItem(QStringLiteral("Page Width"), kFitWidth);
    m_zoomBox->addItem(QStringLiteral("Whole Page"), kFitPage);
    for (int percent : {50, 75, 100, 125, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);

    // The button is hidden rather than disabled, so a report whose printing is off shows no print
    // action at all.
    m_print->setVisible(printingAllowed);

    auto *bar = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{m_first, m_previous, m_pageLabel, m_next,
                                                       m_last, m_zoomBox, m_print, m_save})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(close);

    m_view = new ReportPageView(m_doc, this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pageScroll"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_view);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(m_previous, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    // On an empty document this passes -1, which showPage clamps to 0.
    connect(m_last, &QPushButton::clicked, this, [this] { showPage(int(m_doc.pages.size()) - 1); });
    connect(m_print, &QPushButton::clicked, this, &ReportPreview::printRequested);
    connect(m_save, &QPushButton::clicked, this, &ReportPreview::savePdf);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // This is connected only after the items are added, so the index change caused by the first
    // addItem does not reach zoomChosen; the constructor makes that call itself below.
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, &ReportPreview::zoomChosen);

    // The paging keys work wherever the focus is; the zoom box would take them for itself.
    m_zoomBox->installEventFilter(this);
    m_scroll->installEventFilter(this);

    // This sets up page-width fitting now, but the scroll area has not been laid out yet, so
    // showEvent fits again once the size is known.
    zoomChosen(0);
    showPage(0);
    m_scroll->setFocus(Qt::OtherFocusReason);
}

// The page view holds the zoom that is actually in use; the dialog keeps only the fit mode.
double ReportPreview::zoom() const {
    return m_view->zoom();
}

void ReportPreview::setZoom(double factor) {
    m_view->setZoom(factor);
}

// A positive choice is a fixed factor and turns fitting off. Otherwise the fit mode is stored, so
// later resizes keep applying it, and it is applied at once.
void ReportPreview::zoomChosen(int index) {
    const double choice = m_zoomBox->itemData(index).toDouble();
    if (choice > 0) {
        m_fit = 0;
        setZoom(choice);
        return;
    }
    m_fit = choice;
    fit();
}

// Fixed zoom (m_fit 0) leaves the factor alone. Otherwise the factor is found by dividing the room
// in pixels by the page size in pixels.
void ReportPreview::fit() {
    if (m_fit == 0)
        return;
    // Page sizes are in millimetres, and the widget's logical DPI turns them into pixels. At 96
    // DPI this is about 3.78 pixels per millimetre.
    const double mmToPixels = m_view->logicalDpiX() / 25.4;
    // A 4-pixel margin is kept so the page does not quite touch the edges and trigger scroll bars
    // on its own.
    const QSize room = m_scroll->contentsRect().size() - QSize(4, 4);
    const double byHeight = room.height() / (m_doc.pageSize.height() * mmToPixels);
    double byWidth = room.width() / (m_doc.pageSize.width() * mmToPixels);
    if (m_fit == kFitWidth) {
        // A page as wide as the room is taller than it: leave room for the vertical bar.
        if (byWidth > byHeight)
            byWidth = (room.width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent)) /
                      (m_doc.pageSize.width() * mmToPixels);
        setZoom(byWidth);
        return;
    }
    // Whole page takes the smaller factor, so both dimensions fit. With room 776×536 and an A4
    // page at 96 DPI, the factors are about 0.98 by width and 0.48 by height, so 0.48 is used.
    setZoom(std::min(byWidth, byHeight));
}

// Keyboard zoom always ends fitting. The zoom box is then brought into line with the new factor.
// For example, 100% times 1.25 gives "125%", which is found among the choices, while a second step
// gives "156%", which is not.
void ReportPreview::zoomBy(double factor) {
    m_fit = 0;
    setZoom(zoom() * factor);
    // The box shows the zoom now in use, in an entry of its own when it is none of the choices.
    const QString text = QStringLiteral("%1%").arg(qRound(zoom() * 100));
    int index = m_zoomBox->findText(text);
    if (index < 0) {
        // The one extra entry is tagged "custom" under a second data role, so repeated zoom steps
        // reuse it instead of adding a new entry each time. Its factor is stored as ordinary data,
        // so choosing it later acts as a fixed zoom.
        const int custom = m_zoomBox->findData(QStringLiteral("custom"), Qt::UserRole + 1);
        index = custom >= 0 ? custom : m_zoomBox->count();
        if (custom < 0)
            m_zoomBox->addItem(text);
        m_zoomBox->setItemText(index, text);
        m_zoomBox->setItemData(index, zoom());
        m_zoomBox->setItemData(index, QStringLiteral("custom"), Qt::UserRole + 1);
    }
    // Signals are blocked so that changing the index does not run zoomChosen, which would reapply
    // the entry's rounded factor.
    const QSignalBlocker quiet(m_zoomBox);
    m_zoomBox->setCurrentIndex(index);
}

// Only a fit mode reacts to resizing; fit() returns at once for a fixed zoom.
void ReportPreview::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    fit();
}

void ReportPreview::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // The scroll area has its real size only now.
    fit();
}

// The index is clamped to the document, so the arrow and key handlers can pass one past either
// end. An empty document settles on page 0.
void ReportPreview::showPage(int page) {
    const int count = int(m_doc.pages.size());
    m_page = std::clamp(page, 0, std::max(count - 1, 0));
    m_view->setPage(m_page);
    // Each new page starts at its top, not at the scroll position of the page before.
    m_scroll->verticalScrollBar()->setValue(0);
    refresh();
}

// Whitespace runs are first collapsed to single spaces, then each run of characters that file
// names cannot hold becomes one dash, and the ends are trimmed. For example, "A / B" becomes "A -
// B", and a title of only such characters becomes "Report". The ISO date and ".pdf" are then
// appended, and the name is placed in the folder.
QString ReportPreview::pdfFileProposal(const QString &title, const QDate &date,
                                       const QString &folder) {
    static const QRegularExpression forbidden(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]+"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString name = QString(title).replace(blanks, QStringLiteral(" "));
    name = name.replace(forbidden, QStringLiteral("-")).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Report");
    return QDir(folder).filePath(name + QLatin1Char(' ') + date.toString(Qt::ISODate) +
                                 QStringLiteral(".pdf"));
}

// The arrows are enabled only when there is somewhere to go. On a one-page report all four are
// disabled.
void ReportPreview::refresh() {
    const int count = int(m_doc.pages.size());
    m_pageLabel->setText(QStringLiteral("Page %1 of %2").arg(m_page + 1).arg(count));
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < count);
    m_last->setEnabled(m_page + 1 < count);
}

// An empty path means the save dialog was cancelled.
void ReportPreview::savePdf() {
    QString path = dialogs().saveFile(QStringLiteral("Save as PDF"),
                                      QStringLiteral("PDF files (*.pdf)|*.pdf"), m_pdfProposal);
    if (path.isEmpty())
        return;
    // The extension check ignores case, so "sales" becomes "sales.pdf" while "SALES.PDF" is kept
    // as it is.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    if (Status s = writeReportPdf(m_doc, path); !s)
        dialogs().warning(s.error());
}

// Home and End count only with Ctrl. Without it they return false, so the scroll area or zoom box
// can still use them. Plus and minus zoom by a factor of 1.25 each way, so one step in and one
// step out return to the same factor.
bool ReportPreview::pageKey(QKeyEvent *event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(m_page + 1);
        return true;
    case Qt::Key_PageUp:
        showPage(m_page - 1);
        return true;
    case Qt::Key_Home:
        if (!ctrl)
            return false;
        showPage(0);
        return true;
    case Qt::Key_End:
        if (!ctrl)
            return false;
        showPage(int(m_doc.pages.size()) - 1);
        return true;
    case Qt::Key_Plus:
        zoomBy(1.25);
        return true;
    case Qt::Key_Minus:
        zoomBy(1 / 1.25);
        return true;
    default:
        return false;
    }
}

// Keys that pageKey does not handle go to QDialog, which closes the window on Esc.
void ReportPreview::keyPressEvent(QKeyEvent *event) {
    if (!pageKey(event))
        QDialog::keyPressEvent(event);
}

// Handled keys are swallowed here, before the watched widget sees them. This keeps the scroll area
// from scrolling on Page Down instead of turning the page.
bool ReportPreview::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress && pageKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace lumo
