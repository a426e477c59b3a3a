#include "reports/engine/report_layout.h"

#include "reports/engine/report_rows.h"
#include "reports/engine/report_template.h"
#include "reports/engine/value_format.h"
#include "store/formats.h"

#include <QHash>
#include <QSet>
#include <QVector>

#include <functional>
#include <optional>

namespace lumo {

namespace {

using Kind = TemplateItem::Kind;

bool sameName(const QString &a, const char *b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Where a name used in a template gets its value.
struct Ref {
    enum class Source {
        Page,
        Pages,
        PrintDate,
        PrintTime,
        RecordCount,
        Title,
        Formula,
        Column,
        Lookup
    };
    Source source = Source::Column;
    QString key; // formula key or lookup name
    int column = -1;
};

// Running sums and counts, one per distinct (kind, field, scope, distinct).
struct Accumulator {
    Kind kind = Kind::Sum;
    int column = -1; // -1: count rows
    int level = -1;  // -1: the whole report, else the group's level
    bool distinct = false;
    double value = 0;
    QSet<QString> seen;
};

struct Instance {
    enum class Role { ReportHeader, GroupHeader, Detail, GroupFooter, ReportFooter };
    Role role = Role::Detail;
    const TemplateBand *band = nullptr;
    int level = -1;
    int row = -1;
    int groupEnd = -1; // a group header: the instance of its footer
    QVector<double> totals;
};

struct PlacedBand {
    int instance = -1;
    double y = 0;
};

struct PageFlow {
    QList<PlacedBand> bands;
};

class Layout {
public:
    Layout(const ReportTemplate &tpl, const ReportData &data, const QDateTime &printedAt)
        : m_tpl(tpl)
        , m_data(data)
        , m_printedAt(printedAt) {}

    Result<ReportDocument> run() {
        if (Status s = resolveAll(); !s)
            return s;
        buildInstances();
        paginate();
        return materialise();
    }

private:
    // ---- names --------------------------------------------------------------------------

    std::optional<Ref> resolve(const QString &rawName) const {
        const QString name = rawName.trimmed();
        Ref ref;
        if (sameName(name, "PageNumber"))
            ref.source = Ref::Source::Page;
        else if (sameName(name, "TotalPages"))
            ref.source = Ref::Source::Pages;
        else if (sameName(name, "PrintDate"))
            ref.source = Ref::Source::PrintDate;
        else if (sameName(name, "PrintTime"))
            ref.source = Ref::Source::PrintTime;
        else if (sameName(name, "RecordCount"))
            ref.source = Ref::Source::RecordCount;
        else if (sameName(name, "ReportTitle"))
            ref.source = Ref::Source::Title;
        else if (m_data.formulas.contains(name.toLower())) {
            ref.source = Ref::Source::Formula;
            ref.key = name.toLower();
        } else if (int c = m_data.main.column(name); c >= 0) {
            ref.source = Ref::Source::Column;
            ref.column = c;
        } else {
            const int dot = name.indexOf(QLatin1Char('.'));
            if (dot < 0)
                return std::nullopt;
            const QString lookup = name.left(dot).toLower();
            if (!m_data.lookups.contains(lookup))
                return std::nullopt;
            ref.source = Ref::Source::Lookup;
            ref.key = lookup;
            ref.column = m_data.lookups.value(lookup).column(name.mid(dot + 1));
            if (ref.column < 0)
                return std::nullopt;
        }
        return ref;
    }

    static Status unknown(const QString &name) {
        return Status::failure(
            QStringLiteral("The report template names %1, which is neither a formula nor a "
                           "field of its queries.")
                .arg(name));
    }

    // Every {name|format} of a pattern, in order; literal braces are written twice.
    static void
    tokens(const QString &pattern, const std::function<void(const QString &literal)> &onText,
           const std::function<void(const QString &name, const QString &format)> &onName) {
        QString literal;
        for (int i = 0; i < pattern.size(); ++i) {
            const QChar c = pattern.at(i);
            if ((c == QLatin1Char('{') || c == QLatin1Char('}')) && i + 1 < pattern.size() &&
                pattern.at(i + 1) == c) {
                literal += c;
                ++i;
                continue;
            }
            const int close = c == QLatin1Char('{') ? pattern.indexOf(QLatin1Char('}'), i) : -1;
            if (close < 0) {
                literal += c;
                continue;
            }
            onText(literal);
            literal.clear();
            const QString inside = pattern.mid(i + 1, close - i - 1);
            const int bar = inside.indexOf(QLatin1Char('|'));
            onName(bar < 0 ? inside : inside.left(bar), bar < 0 ? QString() : inside.mid(bar + 1));
            i = close;
        }
        onText(literal);
    }

    Status resolveBand(const TemplateBand &band) {
        for (const TemplateItem &item : band.items) {
            QString missing;
            if (item.kind == Kind::Text) {
                tokens(
                    item.text, [](const QString &) {},
                    [&](const QString &name, const QString &) {
                        if (missing.isEmpty() && !resolve(name))
                            missing = QLatin1Char('{') + name + QLatin1Char('}');
                    });
            } else if (!item.field.isEmpty() && !resolve(item.field)) {
                missing = item.field;
            } else if ((item.kind == Kind::Sum || item.kind == Kind::Count) &&
                       !item.field.isEmpty() && m_data.main.column(item.field) < 0) {
                missing = item.field;
            }
            if (!missing.isEmpty())
                return unknown(missing);
            if (item.kind == Kind::Sum || item.kind == Kind::Count)
                accumulatorFor(item);
        }
        return {};
    }

    Status resolveAll() {
        for (const TemplateGroup &g : m_tpl.groups) {
            const int c = m_data.main.column(g.field);
            if (c < 0)
                return unknown(g.field);
            m_groupColumns << c;
        }
        const QList<const TemplateBand *> bands = allBands();
        for (const TemplateBand *band : bands)
            if (Status s = resolveBand(*band); !s)
                return s;
        return {};
    }

    QList<const TemplateBand *> allBands() const {
        QList<const TemplateBand *> bands{&m_tpl.reportHeader, &m_tpl.pageHeader, &m_tpl.detail,
                                          &m_tpl.pageFooter, &m_tpl.reportFooter};
        for (const TemplateGroup &g : m_tpl.groups)
            bands << &g.header << &g.footer;
        return bands;
    }

    int scopeLevel(const QString &scope) const {
        for (int i = 0; i < m_tpl.groups.size(); ++i)
            if (m_tpl.groups[i].field.compare(scope, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    int accumulatorFor(const TemplateItem &item) {
        Accumulator a;
        a.kind = item.kind;
        a.column = item.field.isEmpty() ? -1 : m_data.main.column(item.field);
        a.level = scopeLevel(item.scope);
        a.distinct = item.distinct;
        for (int i = 0; i < m_accumulators.size(); ++i) {
            const Accumulator &b = m_accumulators[i];
            if (b.kind == a.kind && b.column == a.column && b.level == a.level &&
                b.distinct == a.distinct)
                return i;
        }
        m_accumulators << a;
        return int(m_accumulators.size()) - 1;
    }

    // ---- bands in reading order ---------------------------------------------------------

    QVector<double> snapshot() const {
        QVector<double> values;
        values.reserve(m_accumulators.size());
        for (const Accumulator &a : m_accumulators)
            values << a.value;
        return values;
    }

    void add(Instance::Role role, const TemplateBand &band, int level, int row) {
        Instance i;
        i.role = role;
        i.band = &band;
        i.level = level;
        i.row = row;
        i.totals = snapshot();
        m_instances << i;
    }

    static QString groupKey(const QVariant &v) { return v.toString().toUpper(); }

    void accumulate(const QVariantList &row) {
        for (Accumulator &a : m_accumulators) {
            const QVariant v = a.column >= 0 ? row.value(a.column) : QVariant(1);
            if (a.kind == Kind::Sum) {
                if (v.isNull())
                    continue;
                bool ok = false;
                const double d = v.typeId() == QMetaType::QString ? parseNumber(v.toString(), &ok)
                                                                  : v.toDouble(&ok);
                if (ok)
                    a.value += d;
            } else if (a.distinct) {
                if (!v.isNull() && !v.toString().isEmpty() && !a.seen.contains(groupKey(v))) {
                    a.seen.insert(groupKey(v));
                    a.value += 1;
                }
            } else if (!v.isNull() && !v.toString().isEmpty()) {
                a.value += 1;
            }
        }
    }

    void resetFrom(int level) {
        for (Accumulator &a : m_accumulators)
            if (a.level >= level) {
                a.value = 0;
                a.seen.clear();
            }
    }

    void buildInstances() {
        const auto &rows = m_data.main.rows;
        const int groups = int(m_tpl.groups.size());
        QVector<int> openHeaders(groups, -1);
        add(Instance::Role::ReportHeader, m_tpl.reportHeader, -1, rows.isEmpty() ? -1 : 0);

        auto closeFrom = [&](int level, int lastRow) {
            for (int g = groups - 1; g >= level; --g) {
                add(Instance::Role::GroupFooter, m_tpl.groups[g].footer, g, lastRow);
                Instance &header = m_instances[openHeaders[g]];
                header.groupEnd = int(m_instances.size()) - 1;
                // A summary in a group header shows the group's total, as in its footer.
                for (int a = 0; a < m_accumulators.size(); ++a)
                    if (m_accumulators[a].level >= g)
                        header.totals[a] = m_instances.last().totals[a];
            }
        };

        for (int r = 0; r < rows.size(); ++r) {
            int changed = groups;
            for (int g = 0; g < groups && r > 0; ++g)
                if (groupKey(rows[r].value(m_groupColumns[g])) !=
                    groupKey(rows[r - 1].value(m_groupColumns[g]))) {
                    changed = g;
                    break;
                }
            if (r == 0)
                changed = 0;
            else if (changed < groups)
                closeFrom(changed, r - 1);
            if (changed < groups)
                resetFrom(changed);
            for (int g = changed; g < groups; ++g) {
                add(Instance::Role::GroupHeader, m_tpl.groups[g].header, g, r);
                openHeaders[g] = int(m_instances.size()) - 1;
            }
            accumulate(rows[r]);
            add(Instance::Role::Detail, m_tpl.detail, -1, r);
        }
        if (!rows.isEmpty())
            closeFrom(0, int(rows.size()) - 1);
        add(Instance::Role::ReportFooter, m_tpl.reportFooter, -1,
            rows.isEmpty() ? -1 : int(rows.size()) - 1);
        m_instances.first().totals = m_instances.last().totals;
    }

    // ---- pages --------------------------------------------------------------------------

    double bodyTop(int page) const {
        return m_tpl.marginTop + (page == 0 ? m_tpl.reportHeader.height : 0) +
               m_tpl.pageHeader.height;
    }
    double bodyBottom() const {
        return m_tpl.pageSize.height() - m_tpl.marginBottom - m_tpl.pageFooter.height;
    }
    double height(int instance) const { return m_instances[instance].band->height; }

    // The header chain that must not be separated from the band that follows it.
    double headerChain(int i) const {
        double h = 0;
        int j = i;
        while (j < m_instances.size() && m_instances[j].role == Instance::Role::GroupHeader)
            h += height(j++);
        if (j < m_instances.size())
            h += height(j);
        return h;
    }

    double span(int from, int to) const {
        double h = 0;
        for (int j = from; j <= to && j < m_instances.size(); ++j)
            h += height(j);
        return h;
    }

    void paginate() {
        m_pages = {PageFlow{}};
        double y = bodyTop(0);
        bool empty = true;
        bool afterHeader = false;
        const double fullBody = bodyBottom() - bodyTop(1);
        for (int i = 1; i < m_instances.size(); ++i) {
            const Instance &inst = m_instances[i];
            const double h = height(i);
            bool newPage = false;
            if (!empty && inst.role == Instance::Role::GroupHeader) {
                const TemplateGroup &g = m_tpl.groups[inst.level];
                if (g.pageBreakBefore && !afterHeader)
                    newPage = true;
                if (g.keepTogether && inst.groupEnd > i) {
                    const double whole = span(i, inst.groupEnd);
                    if (whole <= fullBody && y + whole > bodyBottom())
                        newPage = true;
                }
                if (y + headerChain(i) > bodyBottom())
                    newPage = true;
            }
            if (!empty && y + h > bodyBottom())
                newPage = true;
            if (newPage) {
                m_pages << PageFlow{};
                y = bodyTop(int(m_pages.size()) - 1);
                empty = true;
            }
            m_pages.last().bands << PlacedBand{i, y};
            y += h;
            if (h > 0) {
                empty = false;
                afterHeader = inst.role == Instance::Role::GroupHeader;
            }
        }
    }

    // ---- items --------------------------------------------------------------------------

    struct Context {
        int row = -1;
        const QVector<double> *totals = nullptr;
        int page = 0;
    };

    QVariant value(const Ref &ref, const Context &ctx) const {
        switch (ref.source) {
        case Ref::Source::Page:
            return ctx.page + 1;
        case Ref::Source::Pages:
            return int(m_pages.size());
        case Ref::Source::PrintDate:
            return m_printedAt.date();
        case Ref::Source::PrintTime:
            return m_printedAt.time();
        case Ref::Source::RecordCount:
            return int(m_data.main.rows.size());
        case Ref::Source::Title:
            return m_tpl.title;
        case Ref::Source::Formula:
            return m_data.formulas.value(ref.key);
        case Ref::Source::Column:
            return ctx.row >= 0 ? m_data.main.rows[ctx.row].value(ref.column) : QVariant();
        case Ref::Source::Lookup: {
            const ReportRows &rows = m_data.lookups[ref.key];
            return rows.rows.isEmpty() ? QVariant() : rows.rows.first().value(ref.column);
        }
        }
        return {};
    }

    QString show(const QString &name, const QString &format, const Context &ctx) const {
        const Ref ref = *resolve(name);
        QString f = format;
        if (f.isEmpty() && ref.source == Ref::Source::PrintDate)
            f = QStringLiteral("mmmm d, yyyy");
        if (f.isEmpty() && ref.source == Ref::Source::PrintTime)
            f = QStringLiteral("hh:mm:ss AM/PM");
        return formatValue(value(ref, ctx), f);
    }

    QString expand(const QString &pattern, const Context &ctx) const {
        QString out;
        tokens(
            pattern, [&](const QString &literal) { out += literal; },
            [&](const QString &name, const QString &format) { out += show(name, format, ctx); });
        return out;
    }

    PageItem baseItem(const TemplateItem &item, double x, double y) const {
        PageItem p;
        p.rect = QRectF(x + item.x, y + item.y, item.w, item.h);
        p.align = item.align;
        p.fontFamily = item.fontFamily.isEmpty() ? m_tpl.fontFamily : item.fontFamily;
        p.fontSize = item.fontSize > 0 ? item.fontSize : m_tpl.fontSize;
        p.bold = item.bold;
        p.italic = item.italic;
        p.lineWidth = item.lineWidth;
        return p;
    }

    void drawBand(ReportPage &page, const TemplateBand &band, double y, const Context &ctx) {
        const double x = m_tpl.marginLeft;
        for (const TemplateItem &item : band.items) {
            PageItem p = baseItem(item, x, y);
            switch (item.kind) {
            case Kind::Text:
                p.text = expand(item.text, ctx);
                break;
            case Kind::Field:
                p.text = show(item.field, item.format, ctx);
                break;
            case Kind::Sum:
            case Kind::Count: {
                const int a = m_accumulatorIndex.value(&item, -1);
                p.text = formatValue(ctx.totals && a >= 0 ? ctx.totals->value(a) : 0.0,
                                     item.format.isEmpty() && item.kind == Kind::Count
                                         ? QStringLiteral("#,##0")
                                         : item.format);
                break;
            }
            case Kind::Line:
                p.kind = PageItem::Kind::Line;
                break;
            case Kind::Box:
                p.kind = PageItem::Kind::Box;
                break;
            case Kind::Barcode: {
                const QString stored = show(item.field, QString(), ctx);
                if (stored.trimmed().isEmpty())
                    continue;
                auto bars = code39Bars(stored);
                if (bars) {
                    p.kind = PageItem::Kind::Barcode;
                    p.bars = *bars;
                    p.humanReadable = item.humanReadable;
                    p.text = barcodeData(stored);
                } else {
                    // An unprintable code still shows, so that the list is complete.
                    p.text = stored;
                }
                break;
            }
            }
            page.items << p;
        }
    }

    Result<ReportDocument> materialise() {
        // Items are matched to their accumulators once, by address.
        for (const TemplateBand *band : allBands())
            for (const TemplateItem &item : band->items)
                if (item.kind == Kind::Sum || item.kind == Kind::Count)
                    m_accumulatorIndex.insert(&item, accumulatorFor(item));

        ReportDocument doc;
        doc.title = m_tpl.title;
        doc.pageSize = m_tpl.pageSize;
        doc.landscape = m_tpl.landscape;
        const QVector<double> zeros(m_accumulators.size(), 0.0);
        const QVector<double> *carried = &zeros;
        int lastRow = m_instances.first().row;
        for (int p = 0; p < m_pages.size(); ++p) {
            ReportPage page;
            const PageFlow &flow = m_pages[p];
            if (p == 0)
                drawBand(page, m_tpl.reportHeader, m_tpl.marginTop,
                         {m_instances.first().row, &m_instances.first().totals, p});
            int firstRow = lastRow;
            for (const PlacedBand &b : flow.bands)
                if (m_instances[b.instance].row >= 0) {
                    firstRow = m_instances[b.instance].row;
                    break;
                }
            drawBand(page, m_tpl.pageHeader, bodyTop(p) - m_tpl.pageHeader.height,
                     {firstRow, carried, p});
            for (const PlacedBand &b : flow.bands) {
                const Instance &inst = m_instances[b.instance];
                drawBand(page, *inst.band, b.y, {inst.row, &inst.totals, p});
                if (inst.row >= 0)
                    lastRow = inst.row;
                carried = &inst.totals;
            }
            drawBand(page, m_tpl.pageFooter, bodyBottom(), {lastRow, carried, p});
            doc.pages << page;
        }
        return doc;
    }

    const ReportTemplate &m_tpl;
    const ReportData &m_data;
    QDateTime m_printedAt;
    QVector<int> m_groupColumns;
    QList<Accumulator> m_accumulators;
    QHash<const TemplateItem *, int> m_accumulatorIndex;
    QList<Instance> m_instances;
    QList<PageFlow> m_pages;
};

} // namespace

Result<ReportDocument> layoutReport(const ReportTemplate &tpl, const ReportData &data,
                                    const QDateTime &printedAt) {
    return Layout(tpl, data, printedAt).run();
}

} // namespace lumo
