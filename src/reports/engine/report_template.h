#pragma once

#include "store/result.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumo {

// One element placed in a band, in millimetres from the band's top-left corner.
struct TemplateItem {
    enum class Kind { Text, Field, Sum, Count, Line, Box, Barcode };
    Kind kind = Kind::Text;
    double x = 0, y = 0, w = 0, h = 0; // Line: x,y to x+w,y+h
    QString text;                      // Text: the pattern with {name} and {name|format}
    QString field;                     // Field, Sum, Count (counted when not empty), Barcode
    QString format;                    // Field, Sum, Count
    QString scope;                     // Sum, Count: "report" or a group's field
    bool distinct = false;             // Count: distinct values of `field`
    int align = 0;                     // Qt::Alignment flags
    QString fontFamily;                // empty: the template's font
    double fontSize = 0;               // 0: the template's font size
    bool bold = false;
    bool italic = false;
    double lineWidth = 0.25;
    bool humanReadable = true; // Barcode: print the code under the bars
    // Text that does not fit its width: false shortens it with a visible mark, true wraps it
    // onto further lines and grows its band (page headers and footers always shorten).
    bool wrap = false;
};

struct TemplateBand {
    double height = 0;
    QList<TemplateItem> items;
    bool present() const { return height > 0 || !items.isEmpty(); }
};

struct TemplateGroup {
    QString field;
    TemplateBand header;
    TemplateBand footer;
    bool keepTogether = false;
    bool pageBreakBefore = false;
};

struct TemplateQuery {
    QString name;
    QString sql;
};

struct ReportTemplate {
    QString title;
    QSizeF pageSize{215.9, 279.4}; // as printed, orientation applied
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 9;
    QStringList formulas;         // names the template reads, as written
    QList<TemplateQuery> queries; // the first named "main" (or the only one) feeds the detail
    TemplateBand reportHeader;
    TemplateBand pageHeader;
    QList<TemplateGroup> groups; // outermost first
    TemplateBand detail;
    TemplateBand pageFooter;
    TemplateBand reportFooter;

    const TemplateQuery *mainQuery() const;
    double bodyWidth() const { return pageSize.width() - marginLeft - marginRight; }
};

// Reads a template file; the message of a failure names the file and the line.
Result<ReportTemplate> readReportTemplate(const QString &path);
Result<ReportTemplate> parseReportTemplate(const QByteArray &xml, const QString &sourceName);

} // namespace lumo
