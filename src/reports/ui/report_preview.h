#pragma once

#include "reports/engine/report_document.h"

#include <QDate>
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace lumo {

class ReportPageView;

// The preview window: one page at a time, zoom, page navigation, print and "Save as PDF".
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    static const QString kTitle;

    ReportPreview(ReportDocument doc, bool printingAllowed, QWidget *parent = nullptr);

    int currentPage() const { return m_page; }
    double zoom() const;
    const ReportDocument &document() const { return m_doc; }

    void showPage(int page);
    void setZoom(double factor);

    // The file "Save as PDF" proposes.
    void setPdfProposal(const QString &path) { m_pdfProposal = path; }
    QString pdfProposal() const { return m_pdfProposal; }
    // The report's name and the date, as a file in `folder`: "LIST OF AREAS - OUTLETS
    // 2011-01-05.pdf" (characters no file name may hold become dashes).
    static QString pdfFileProposal(const QString &title, const QDate &date, const QString &folder);

signals:
    void printRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The paging and zoom keys; false for any other key.
    bool pageKey(QKeyEvent *event);
    void savePdf();
    void zoomChosen(int index);
    // Fits the page into the room the scroll area has now, when a fit is chosen.
    void fit();
    void zoomBy(double factor);
    void refresh();

    ReportDocument m_doc;
    int m_page = 0;
    ReportPageView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_zoomBox = nullptr;
    double m_fit = 0; // the chosen fit (page width or whole page), 0 for a fixed zoom
    QPushButton *m_first = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_last = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_save = nullptr;
    QString m_pdfProposal;
};

} // namespace lumo
