/*
 * Parses an XML report template into a ReportTemplate: page setup, font, formulas, queries, bands
 * with their items, and one chain of nested groups. A private Reader walks the document with
 * QXmlStreamReader. read() dispatches each top-level element, readBand and readItem fill the
 * bands, and readGroup recurses into its single nested group. The first error is kept together
 * with its line, and the read loops stop once it is set. After parsing, the template must have a
 * main query, and every sum or count scope must be "report" or a group field. readReportTemplate
 * loads a file and hands its bytes to parseReportTemplate.
 */
#include "reports/engine/report_template.h"

#include <QFile>
#include <QXmlStreamReader>

namespace lumo {

namespace {

// Holds the parsing state for one document and is used once through read(), since the stream
// reader is consumed as it goes.
class Reader {
public:
    Reader(const QByteArray &xml, QString source)
        : m_xml(xml)
        , m_source(std::move(source)) {}

    // The root element must be <report>. The checks run in order: element errors, stream errors, a
    // missing main query, then group scopes. The line reported is the one saved with the first
    // element error, or the reader's current line for errors stored without one, such as stream
    // and scope errors.
    Result<ReportTemplate> read() {
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("report"))
            return fail(QStringLiteral("the document is not a <report>"));
        m_tpl.title = attr(QStringLiteral("title"));
        while (m_error.isEmpty() && m_xml.readNextStartElement())
            readTopLevel();
        if (m_error.isEmpty() && m_xml.hasError())
            m_error = m_xml.errorString();
        if (m_error.isEmpty() && !m_tpl.mainQuery())
            m_error = QStringLiteral("it has no query named \"main\"");
        if (m_error.isEmpty())
            checkGroupScopes();
        if (!m_error.isEmpty())
            return Result<ReportTemplate>::failure(
                QStringLiteral("The report template %1 is not valid (line %2): %3")
                    .arg(m_source)
                    .arg(m_errorLine ? m_errorLine : m_xml.lineNumber())
                    .arg(m_error));
        return m_tpl;
    }

private:
    // Used only for the root check, before any other error exists; it builds the full message at
    // once from the current line.
    Result<ReportTemplate> fail(const QString &message) {
        m_error = message;
        return Result<ReportTemplate>::failure(
            QStringLiteral("The report template %1 is not valid (line %2): %3")
                .arg(m_source)
                .arg(m_xml.lineNumber())
                .arg(message));
    }

    // Keeps only the first error and its line, so later calls cannot move the report away from the
    // earliest problem.
    void error(const QString &message) {
        if (m_error.isEmpty()) {
            m_error = message;
            m_errorLine = m_xml.lineNumber();
        }
    }

    // A missing attribute reads as an empty string, and values are trimmed.
    QString attr(const QString &name) const {
        return m_xml.attributes().value(name).toString().trimmed();
    }

    bool hasAttr(const QString &name) const { return m_xml.attributes().hasAttribute(name); }

    // A malformed value records an error but still returns the fallback, so the current element
    // finishes reading before the enclosing loop sees m_error and stops.
    double number(const QString &name, double fallback) {
        if (!hasAttr(name))
            return fallback;
        bool ok = false;
        const double v = attr(name).toDouble(&ok);
        if (!ok) {
            error(QStringLiteral("the attribute %1=\"%2\" is not a number").arg(name, attr(name)));
            return fallback;
        }
        return v;
    }

    // Accepts true/yes/1 and false/no/0 in any case, so "YES" is true. Anything else records an
    // error and yields the fallback.
    bool flag(const QString &name, bool fallback) {
        if (!hasAttr(name))
            return fallback;
        const QString v = attr(name).toLower();
        if (v == QLatin1String("true") || v == QLatin1String("yes") || v == QLatin1String("1"))
            return true;
        if (v == QLatin1String("false") || v == QLatin1String("no") || v == QLatin1String("0"))
            return false;
        error(QStringLiteral("the attribute %1=\"%2\" is not true or false").arg(name, attr(name)));
        return fallback;
    }

    void readTopLevel() {
        const QString el = m_xml.name().toString();
        if (el == QLatin1String("page")) {
            readPage();
        } else if (el == QLatin1String("font")) {
            if (hasAttr(QStringLiteral("family")))
                m_tpl.fontFamily = attr(QStringLiteral("family"));
            // Without a size attribute the current size is kept, so a later <font> overrides only
            // what it names.
            m_tpl.fontSize = number(QStringLiteral("size"), m_tpl.fontSize);
            m_xml.skipCurrentElement();
        } else if (el == QLatin1String("formula")) {
            const QString name = attr(QStringLiteral("name"));
            if (name.isEmpty())
                error(QStringLiteral("a <formula> has no name"));
            m_tpl.formulas << name;
            m_xml.skipCurrentElement();
        } else if (el == QLatin1String("query")) {
            TemplateQuery q;
            q.name = attr(QStringLiteral("name"));
            // ErrorOnUnexpectedElement turns any child element inside <query> into a stream error,
            // which read() reports after its loop.
            q.sql = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).trimmed();
            if (q.name.isEmpty())
                error(QStringLiteral("a <query> has no name"));
            m_tpl.queries << q;
        } else if (el == QLatin1String("report-header")) {
            m_tpl.reportHeader = readBand();
        } else if (el == QLatin1String("page-header")) {
            m_tpl.pageHeader = readBand();
        } else if (el == QLatin1String("group")) {
            // readGroup appends nested groups itself, so a non-empty list here means a second
            // top-level <group>.
            if (!m_tpl.groups.isEmpty())
                error(QStringLiteral("only one outermost <group>; nest the others inside it"));
            readGroup();
        } else if (el == QLatin1String("detail")) {
            m_tpl.detail = readBand();
        } else if (el == QLatin1String("page-footer")) {
            m_tpl.pageFooter = readBand();
        } else if (el == QLatin1String("report-footer")) {
            m_tpl.reportFooter = readBand();
        } else {
            error(QStringLiteral("unknown element <%1>").arg(el));
        }
    }

    void readPage() {
        const QString size = attr(QStringLiteral("size")).toLower();
        // Starts from the current size, so "custom" or an unknown size keeps the previous page
        // size unless width or height is given.
        QSizeF portrait = m_tpl.pageSize;
        // Sizes are millimetres in portrait, and an absent size means letter.
        if (size == QLatin1String("letter") || size.isEmpty())
            portrait = {215.9, 279.4};
        else if (size == QLatin1String("a4"))
            portrait = {210.0, 297.0};
        else if (size == QLatin1String("legal"))
            portrait = {215.9, 355.6};
        else if (size != QLatin1String("custom"))
            error(QStringLiteral("unknown page size \"%1\"").arg(size));
        // Width and height override the named size and are taken as portrait before orientation
        // applies; for example, a4 landscape gives 297 x 210.
        portrait.setWidth(number(QStringLiteral("width"), portrait.width()));
        portrait.setHeight(number(QStringLiteral("height"), portrait.height()));
        const QString orientation = attr(QStringLiteral("orientation")).toLower();
        if (!orientation.isEmpty() && orientation != QLatin1String("portrait") &&
            orientation != QLatin1String("landscape"))
            error(QStringLiteral("unknown orientation \"%1\"").arg(orientation));
        // Any value other than "landscape", including an empty or rejected one, lays out in
        // portrait.
        m_tpl.landscape = orientation == QLatin1String("landscape");
        m_tpl.pageSize = m_tpl.landscape ? portrait.transposed() : portrait;
        // Each margin keeps its previous value when its attribute is absent.
        m_tpl.marginLeft = number(QStringLiteral("left"), m_tpl.marginLeft);
        m_tpl.marginTop = number(QStringLiteral("top"), m_tpl.marginTop);
        m_tpl.marginRight = number(QStringLiteral("right"), m_tpl.marginRight);
        m_tpl.marginBottom = number(QStringLiteral("bottom"), m_tpl.marginBottom);
        m_xml.skipCurrentElement();
    }

    // The group is appended before its children are read, so nested groups land after it in the
    // list. Header and footer are written through the saved index because the list grows during
    // recursion. A nested <group> is accepted only while this group is still the last entry, which
    // allows one child per group.
    void readGroup() {
        TemplateGroup g;
        g.field = attr(QStringLiteral("field"));
        if (g.field.isEmpty())
            error(QStringLiteral("a <group> has no field"));
        g.keepTogether = flag(QStringLiteral("keep-together"), false);
        g.pageBreakBefore = flag(QStringLiteral("page-break-before"), false);
        const int index = m_tpl.groups.size();
        m_tpl.groups << g;
        // Nested groups follow their parent in the list, innermost last.
        while (m_error.isEmpty() && m_xml.readNextStartElement()) {
            const QString el = m_xml.name().toString();
            if (el == QLatin1String("header"))
                m_tpl.groups[index].header = readBand();
            else if (el == QLatin1String("footer"))
                m_tpl.groups[index].footer = readBand();
            else if (el == QLatin1String("group") && m_tpl.groups.size() == index + 1)
                readGroup();
            else if (el == QLatin1String("group"))
                error(QStringLiteral("a <group> may hold one nested <group> only"));
            else
                error(QStringLiteral("unknown element <%1> in a group").arg(el));
        }
    }

    // Band height defaults to 0 and is passed to each item, so an item's height can default to the
    // space left below it.
    TemplateBand readBand() {
        TemplateBand band;
        band.height = number(QStringLiteral("height"), 0);
        while (m_error.isEmpty() && m_xml.readNextStartElement())
            band.items << readItem(band.height);
        return band;
    }

    TemplateItem readItem(double bandHeight) {
        TemplateItem item;
        const QString el = m_xml.name().toString();
        static const QList<std::pair<QString, TemplateItem::Kind>> kinds = {
            {QStringLiteral("text"), TemplateItem::Kind::Text},
            {QStringLiteral("field"), TemplateItem::Kind::Field},
            {QStringLiteral("sum"), TemplateItem::Kind::Sum},
            {QStringLiteral("count"), TemplateItem::Kind::Count},
            {QStringLiteral("line"), TemplateItem::Kind::Line},
            {QStringLiteral("box"), TemplateItem::Kind::Box},
            {QStringLiteral("barcode"), TemplateItem::Kind::Barcode},
        };
        bool known = false;
        // Names are unique, so at most one entry matches even though the loop does not break.
        for (const auto &[name, kind] : kinds)
            if (name == el) {
                item.kind = kind;
                known = true;
            }
        // An unknown item is skipped whole and returned with default values; the recorded error
        // then ends the band loop.
        if (!known) {
            error(QStringLiteral("unknown item <%1>").arg(el));
            m_xml.skipCurrentElement();
            return item;
        }

        item.x = number(QStringLiteral("x"), 0);
        item.y = number(QStringLiteral("y"), 0);
        // A line stores its end point as a signed offset, and the width check does not apply to
        // it. For example, x=10 y=5 x2=40 y2=5 gives w=30, h=0.
        if (item.kind == TemplateItem::Kind::Line) {
            const double x2 = number(QStringLiteral("x2"), item.x);
            const double y2 = number(QStringLiteral("y2"), item.y);
            item.w = x2 - item.x;
            item.h = y2 - item.y;
        } else {
            item.w = number(QStringLiteral("w"), 0);
            // Height defaults to the band space below the item; for example, band height 12 with
            // y=4 gives h=8.
            item.h = number(QStringLiteral("h"), bandHeight - item.y);
            if (item.w <= 0)
                error(QStringLiteral("the item <%1> needs a width w").arg(el));
        }
        item.field = attr(QStringLiteral("field"));
        // Unlike the other attributes, format is read untrimmed, so leading or trailing spaces
        // remain part of it.
        item.format = m_xml.attributes().value(QStringLiteral("format")).toString();
        item.scope = attr(QStringLiteral("scope"));
        item.distinct = flag(QStringLiteral("distinct"), false);
        item.fontFamily = attr(QStringLiteral("font"));
        item.fontSize = number(QStringLiteral("size"), 0);
        item.bold = flag(QStringLiteral("bold"), false);
        item.italic = flag(QStringLiteral("italic"), false);
        item.lineWidth = number(QStringLiteral("width-pt"), item.lineWidth);
        item.humanReadable = flag(QStringLiteral("human-readable"), true);
        // An absent fit or "shorten" leaves wrap at its default.
        const QString fit = attr(QStringLiteral("fit")).toLower();
        if (fit == QLatin1String("wrap"))
            item.wrap = true;
        else if (!fit.isEmpty() && fit != QLatin1String("shorten"))
            error(QStringLiteral("unknown fit \"%1\" (wrap or shorten)").arg(fit));

        const QString align = attr(QStringLiteral("align")).toLower();
        if (align.isEmpty() || align == QLatin1String("left"))
            item.align = Qt::AlignLeft;
        else if (align == QLatin1String("right"))
            item.align = Qt::AlignRight;
        else if (align == QLatin1String("center"))
            item.align = Qt::AlignHCenter;
        else
            error(QStringLiteral("unknown alignment \"%1\"").arg(align));
        // Vertical centring is always added, whatever horizontal alignment was chosen and even
        // after an alignment error.
        item.align |= Qt::AlignVCenter;

        switch (item.kind) {
        case TemplateItem::Kind::Field:
        case TemplateItem::Kind::Sum:
        case TemplateItem::Kind::Barcode:
            if (item.field.isEmpty())
                error(QStringLiteral("the item <%1> needs a field").arg(el));
            break;
        case TemplateItem::Kind::Count:
            if (item.distinct && item.field.isEmpty())
                error(QStringLiteral("a distinct <count> needs a field"));
            break;
        default:
            break;
        }
        // A sum or count without a scope totals over the whole report.
        if ((item.kind == TemplateItem::Kind::Sum || item.kind == TemplateItem::Kind::Count) &&
            item.scope.isEmpty())
            item.scope = QStringLiteral("report");

        // Only text items keep their element content; other items have their content and children
        // skipped.
        if (item.kind == TemplateItem::Kind::Text)
            item.text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        else
            m_xml.skipCurrentElement();
        return item;
    }

    // Runs after parsing, so a scope may name a group declared later in the document. Matching is
    // case-insensitive. Only the first unknown scope is stored, without a saved line, so read()
    // reports the reader's final line.
    void checkGroupScopes() {
        auto check = [this](const TemplateBand &band) {
            for (const TemplateItem &item : band.items) {
                if (item.kind != TemplateItem::Kind::Sum && item.kind != TemplateItem::Kind::Count)
                    continue;
                if (item.scope.compare(QLatin1String("report"), Qt::CaseInsensitive) == 0)
                    continue;
                bool found = false;
                for (const TemplateGroup &g : m_tpl.groups)
                    found = found || g.field.compare(item.scope, Qt::CaseInsensitive) == 0;
                if (!found && m_error.isEmpty()) {
                    m_error = QStringLiteral("the scope \"%1\" is neither \"report\" nor a group")
                                  .arg(item.scope);
                }
            }
        };
        check(m_tpl.reportHeader);
        check(m_tpl.pageHeader);
        check(m_tpl.detail);
        check(m_tpl.pageFooter);
        check(m_tpl.reportFooter);
        for (const TemplateGroup &g : m_tpl.groups) {
            check(g.header);
            check(g.footer);
        }
    }

    QXmlStreamReader m_xml;
    QString m_source;
    ReportTemplate m_tpl;
    QString m_error;
    qint64 m_errorLine = 0;
};

} // namespace

// "main" is matched case-insensitively, and a template with exactly one query uses that query
// whatever its name. The pointer points into queries and stays valid only while that list is
// unchanged.
const TemplateQuery *ReportTemplate::mainQuery() const {
    for (const TemplateQuery &q : queries)
        if (q.name.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0)
            return &q;
    return queries.size() == 1 ? &queries.first() : nullptr;
}

Result<ReportTemplate> parseReportTemplate(const QByteArray &xml, const QString &sourceName) {
    return Reader(xml, sourceName).read();
}

// A file that cannot be opened gets its own message; otherwise the content is parsed with the path
// as the name shown in errors.
Result<ReportTemplate> readReportTemplate(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<ReportTemplate>::failure(
            QStringLiteral("The report template %1 could not be read.").arg(path));
    return parseReportTemplate(file.readAll(), path);
}

} // namespace lumo
