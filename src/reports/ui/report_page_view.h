#pragma once

#include "reports/engine/report_document.h"

#include <QWidget>

namespace lumo {

// Draws one page of a report on screen at a zoom factor (1.0 = actual size).
class ReportPageView : public QWidget {
    Q_OBJECT
public:
    explicit ReportPageView(const ReportDocument &doc, QWidget *parent = nullptr);

    void setPage(int page);
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    double dotsPerMm() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateSize();

    const ReportDocument &m_doc;
    int m_page = 0;
    double m_zoom = 1.0;
};

} // namespace lumo
