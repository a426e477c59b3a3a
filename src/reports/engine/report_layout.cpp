/*
 * Lays a report template over its query rows and returns a ReportDocument of pages, each holding
 * items at fixed millimetre places. Layout::run works in a fixed order. It resolves every name and
 * compiles each band once, then lists the band instances in reading order with a snapshot of every
 * running total. Next it measures how far wrapped text makes each instance grow, splits the
 * instances into pages, and finally draws the bands of each page into items. Every step reads the
 * tables that the steps before it filled, mainly the instance list and one flat table of totals.
 */
#include "reports/engine/report_layout.h"

#include "reports/engine/report_rows.h"
#include "reports/engine/report_template.h"
#include "reports/engine/text_dump.h"
#include "reports/engine/text_fit.h"
#include "reports/engine/value_format.h"
#include "store/formats.h"

#include <QHash>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace lumo {

namespace {

using Kind = TemplateItem::Kind;

// Names in templates match case-insensitively, so "pagenumber" and "PageNumber" name the same
// value.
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
    // For Column, an index into the main rows; for Lookup, an index into that lookup's rows;
    // otherwise unused.
    int column = -1;
};

// Running sums and counts, one per distinct (kind, field, scope, distinct).
struct Accumulator {
    Kind kind = Kind::Sum;
    int column = -1; // -1: count rows
    int level = -1;  // -1: the whole report, else the group's level
    bool distinct = false;
    // The running sum or count; for a distinct count, how many upper-cased texts have entered
    // seen.
    double value = 0;
    QSet<QString> seen;
    QString last; // distinct: the text counted last (the rows of a group repeat it)
};

// One band as it appears in reading order: the report header, a group's header or footer, a row's
// detail, or the report footer. level is the group level for group bands and -1 otherwise; row is
// the row its fields read, -1 when the report has no rows.
struct Instance {
    enum class Role { ReportHeader, GroupHeader, Detail, GroupFooter, ReportFooter };
    Role role = Role::Detail;
    const TemplateBand *band = nullptr;
    int level = -1;
    int row = -1;
    int groupEnd = -1; // a group header: the instance of its footer
    qsizetype totals = 0; // where its running values start in the layout's table of them
    double grow = 0; // wrapped text makes the band this much taller
};

// A template item with its names resolved and its format read, once for every row.
struct CompiledItem {
    // Either a literal run or a resolved name with its format; isName says which of the two it is.
    struct Token {
        QString literal;
        bool isName = false;
        Ref ref;
        ValueFormat format;
    };
    const TemplateItem *item = nullptr;
    QVector<Token> tokens; // Text
    Ref ref;               // Field, Barcode
    ValueFormat format;    // Field, Sum, Count
    int accumulator = -1;  // Sum, Count
    TextFont font;
    bool wrap = false;
    // A text of several names: the values it was last made of, and what they made. The rows of
    // one group mostly repeat them.
    mutable QStringList lastValues;
    mutable QString lastText;
};

struct CompiledBand {
    QVector<CompiledItem> items;
    bool grows = false; // holds an item that wraps, in a band that may grow
};

struct PlacedBand {
    int instance = -1;
    // The band's top on its page, in millimetres from the page's top edge.
    double y = 0;
};

struct PageFlow {
    QList<PlacedBand> bands;
};

// Holds references to the template and the data, which must outlive it. run fills its tables and
// nothing clears them, so each Layout runs once.
class Layout {
public:
    Layout(const ReportTemplate &tpl, const ReportData &data, const QDateTime &printedAt)
        : m_tpl(tpl)
        , m_data(data)
        , m_printedAt(printedAt) {}

    // Each step needs the one before it: instances need the accumulators found while compiling,
    // growth needs the instances' totals, pagination needs growth, and drawing needs the pages for
    // TotalPages. The first unknown name stops everything before any layout happens.
    Result<ReportDocument> run() {
        if (Status s = resolveAll(); !s)
            return s;
        buildInstances();
        measureGrowth();
        paginate();
        return materialise();
    }

private:
    // ---- names --------------------------------------------------------------------------

    std::optional<Ref> resolve(const QString &rawName) const {
        // The order is fixed names, then formulas (keyed in lower case), then main columns, then
        // "lookup.column" split at the first dot. A formula or column spelled like a fixed name is
        // therefore never reached. For example, "Customer.City" reads column City of lookup
        // "customer".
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
        // Example: "Total: {Amount|#,##0} {{x}}" gives the text "Total: ", the name Amount with
        // format "#,##0", then the text " {x}". A "{" with no later "}" and a lone "}" stay
        // literal. onText may get an empty literal, because it is called before every name and
        // once at the end.
        for (int i = 0; i < pattern.size(); ++i) {
            const QChar c = pattern.at(i);
            if ((c == QLatin1Char('{') || c == QLatin1Char('}')) && i + 1 < pattern.size() &&
                pattern.at(i + 1) == c) {
                literal += c;
                ++i;
                continue;
            }
            // A name ends at the first "}" after its brace, so it cannot hold "}". Whatever
            // follows its first "|" is the format, later bars included.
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

    // Resolves every name of the band's items and reads their formats, once for all rows.
    Status compileBand(const TemplateBand &band, bool mayGrow) {
        CompiledBand compiled;
        for (const TemplateItem &item : band.items) {
            // Only the first unresolved name is kept, in braces for a text and bare for a field.
            // The whole layout then fails with it.
            QString missing;
            CompiledItem ci;
            ci.item = &item;
            ci.font.family = item.fontFamily.isEmpty() ? m_tpl.fontFamily : item.fontFamily;
            ci.font.pointSize = item.fontSize > 0 ? item.fontSize : m_tpl.fontSize;
            ci.font.bold = item.bold;
            ci.font.italic = item.italic;
            // Wrapping counts only in bands that may grow; in the other bands a long text is
            // shortened instead (see fitted).
            ci.wrap = item.wrap && mayGrow;
            if (item.kind == Kind::Text) {
                tokens(
                    item.text,
                    [&](const QString &literal) {
                        if (!literal.isEmpty())
                            ci.tokens << CompiledItem::Token{literal, false, {}, ValueFormat()};
                    },
                    [&](const QString &name, const QString &format) {
                        const auto ref = resolve(name);
                        if (!ref) {
                            if (missing.isEmpty())
                                missing = QLatin1Char('{') + name + QLatin1Char('}');
                            return;
                        }
                        ci.tokens << CompiledItem::Token{{}, true, *ref,
                                                         ValueFormat(formatFor(*ref, format))};
                    });
            } else if (!item.field.isEmpty()) {
                const auto ref = resolve(item.field);
                if (!ref)
                    missing = item.field;
                else
                    ci.ref = *ref;
            }
            // A sum or count must name a column of the main rows; a formula or lookup field that
            // resolve accepts is still refused here.
            if (missing.isEmpty() && (item.kind == Kind::Sum || item.kind == Kind::Count) &&
                !item.field.isEmpty() && m_data.main.column(item.field) < 0)
                missing = item.field;
            if (!missing.isEmpty())
                return unknown(missing);
            if (item.kind == Kind::Sum || item.kind == Kind::Count) {
                ci.accumulator = accumulatorFor(item);
                // A count with no format of its own gets the pattern "#,##0"; a sum with none
                // keeps the empty format.
                ci.format = ValueFormat(item.format.isEmpty() && item.kind == Kind::Count
                                            ? QStringLiteral("#,##0")
                                            : item.format);
            } else if (item.kind == Kind::Field) {
                ci.format = ValueFormat(formatFor(ci.ref, item.format));
            }
            compiled.grows = compiled.grows || ci.wrap;
            compiled.items << ci;
        }
        // The band's address is the key, so compiled() finds the entry through the same
        // TemplateBand pointer the instances hold.
        m_bandIndex.insert(&band, int(m_bands.size()));
        m_bands.push_back(std::move(compiled));
        return {};
    }

    static QString formatFor(const Ref &ref, const QString &format) {
        // Only print date and print time get a default when the format is empty; every other name
        // keeps the empty format.
        if (format.isEmpty() && ref.source == Ref::Source::PrintDate)
            return QStringLiteral("mmmm d, yyyy");
        if (format.isEmpty() && ref.source == Ref::Source::PrintTime)
            return QStringLiteral("hh:mm:ss AM/PM");
        return format;
    }

    Status resolveAll() {
        // Each group's field must be a main column. Its index is kept per level in m_groupColumns,
        // for reading group keys row by row.
        for (const TemplateGroup &g : m_tpl.groups) {
            const int c = m_data.main.column(g.field);
            if (c < 0)
                return unknown(g.field);
            m_groupColumns << c;
        }
        // Page headers and footers and the report header stand at fixed places: they never grow.
        const QList<const TemplateBand *> bands = allBands();
        m_bands.reserve(bands.size());
        for (const TemplateBand *band : bands)
            if (Status s = compileBand(*band, band != &m_tpl.pageHeader &&
                                                  band != &m_tpl.pageFooter &&
                                                  band != &m_tpl.reportHeader);
                !s)
                return s;
        return {};
    }

    const CompiledBand &compiled(const TemplateBand &band) const {
        return m_bands[m_bandIndex.value(&band)];
    }

    QList<const TemplateBand *> allBands() const {
        QList<const TemplateBand *> bands{&m_tpl.reportHeader, &m_tpl.pageHeader, &m_tpl.detail,
                                          &m_tpl.pageFooter, &m_tpl.reportFooter};
        for (const TemplateGroup &g : m_tpl.groups)
            bands << &g.header << &g.footer;
        return bands;
    }

    // A summary's scope names a group by its field, case-insensitively. Any other scope, the empty
    // one included, gives -1: the whole report.
    int scopeLevel(const QString &scope) const {
        for (int i = 0; i < m_tpl.groups.size(); ++i)
            if (m_tpl.groups[i].field.compare(scope, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    // Summaries that agree on kind, column, level and the distinct flag share one accumulator, so
    // the table of totals holds each only once. A summary with no field has column -1: a count
    // then counts rows, and a sum adds 1 for every row.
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

    // The running values as they stand, kept for the band instance being added: one table for
    // all instances rather than a list each.
    qsizetype snapshot() {
        // Appends one value per accumulator, in accumulator order, so an instance's value for
        // accumulator a sits at its offset plus a.
        const qsizetype at = qsizetype(m_totals.size());
        for (const Accumulator &a : m_accumulators)
            m_totals.push_back(a.value);
        return at;
    }

    // Called only after buildInstances, when m_totals no longer grows.
    const double *totalsOf(const Instance &i) const { return m_totals.data() + i.totals; }

    void add(Instance::Role role, const TemplateBand &band, int level, int row) {
        Instance i;
        i.role = role;
        i.band = &band;
        i.level = level;
        i.row = row;
        i.totals = snapshot();
        m_instances << i;
    }

    // Group keys compare as upper-cased text, so "north" and "North" fall in one group.
    static QString groupKey(const QVariant &v) { return v.toString().toUpper(); }

    void accumulate(const QVariantList &row) {
        static const QVariant one(1);
        for (Accumulator &a : m_accumulators) {
            // Accumulators without a column read 1 on every row.
            const QVariant &v = a.column >= 0 ? row.at(a.column) : one;
            if (a.kind == Kind::Sum) {
                if (v.isNull())
                    continue;
                bool ok = false;
                const double d = v.typeId() == QMetaType::QString ? parseNumber(v.toString(), &ok)
                                                                  : v.toDouble(&ok);
                if (ok)
                    a.value += d;
            } else if (a.distinct) {
                if (v.isNull())
                    continue;
                const QString text = v.toString();
                // last compares exactly while the set compares upper-cased, so "a" right after "A"
                // passes this test but adds nothing.
                if (text.isEmpty() || text == a.last)
                    continue;
                a.last = text;
                const qsizetype before = a.seen.size();
                a.seen.insert(text.toUpper());
                if (a.seen.size() != before)
                    a.value += 1;
            } else if (!v.isNull() && !v.toString().isEmpty()) {
                a.value += 1;
            }
        }
    }

    // Accumulators at level -1 never reset, because every caller passes a level of 0 or more.
    void resetFrom(int level) {
        for (Accumulator &a : m_accumulators)
            if (a.level >= level) {
                a.value = 0;
                a.seen.clear();
                a.last.clear();
            }
    }

    // Every row adds a detail, opening headers before it when a group key changes and closing
    // footers before that. Each instance snapshots the totals as they stand when it is added.
    void buildInstances() {
        const auto &rows = m_data.main.rows;
        const int groups = int(m_tpl.groups.size());
        QVector<int> openHeaders(groups, -1);
        // A detail band a row, and at most a header and a footer a group for each row.
        m_instances.reserve(rows.size() * (1 + 2 * qsizetype(groups)) + 2);
        // Each instance takes one snapshot of as many values as there are accumulators, so this
        // covers the whole table.
        m_totals.reserve(size_t(m_instances.capacity()) * size_t(m_accumulators.size()));
        // A distinct count over the whole report may see a new text on every row.
        for (Accumulator &a : m_accumulators)
            if (a.distinct && a.level < 0)
                a.seen.reserve(rows.size());
        // This snapshot still holds zeros; the copy_n at the end replaces it with the report
        // footer's, so summaries in the report header show the grand totals.
        add(Instance::Role::ReportHeader, m_tpl.reportHeader, -1, rows.isEmpty() ? -1 : 0);

        // Closes groups from the innermost down to level. Each footer's snapshot holds the totals
        // through lastRow, and its header is linked to that footer through groupEnd for
        // keepTogether.
        auto closeFrom = [&](int level, int lastRow) {
            for (int g = groups - 1; g >= level; --g) {
                add(Instance::Role::GroupFooter, m_tpl.groups[g].footer, g, lastRow);
                Instance &header = m_instances[openHeaders[g]];
                header.groupEnd = int(m_instances.size()) - 1;
                // A summary in a group header shows the group's total, as in its footer.
                for (int a = 0; a < m_accumulators.size(); ++a)
                    if (m_accumulators[a].level >= g)
                        m_totals[size_t(header.totals + a)] =
                            m_totals[size_t(m_instances.last().totals + a)];
            }
        };

        // Each row's group keys, read once: the next row is compared with them.
        QStringList keys(groups), previous(groups);
        // Example with groups Region then City and rows (N,A), (N,B), (S,A). The instances are
        // report header, headers 0 and 1, detail 0, footer 1, header 1, detail 1, footer 1, footer
        // 0, headers 0 and 1, detail 2, footers 1 and 0, then the report footer.
        for (int r = 0; r < rows.size(); ++r) {
            for (int g = 0; g < groups; ++g)
                keys[g] = groupKey(rows[r].at(m_groupColumns[g]));
            // changed is the outermost level whose key differs from the previous row; the value
            // groups means no key changed. The first row opens every group.
            int changed = groups;
            for (int g = 0; g < groups && r > 0; ++g)
                if (keys[g] != previous[g]) {
                    changed = g;
                    break;
                }
            // After the swap, previous holds this row's keys and keys holds the old list, which
            // the next row overwrites.
            keys.swap(previous);
            if (r == 0)
                changed = 0;
            else if (changed < groups)
                closeFrom(changed, r - 1);
            // The reset comes after closing, so footers keep their totals, and before the headers,
            // so the new groups start from zero.
            if (changed < groups)
                resetFrom(changed);
            for (int g = changed; g < groups; ++g) {
                add(Instance::Role::GroupHeader, m_tpl.groups[g].header, g, r);
                openHeaders[g] = int(m_instances.size()) - 1;
            }
            // The row is counted before its detail is added, so a detail's snapshot includes its
            // own row.
            accumulate(rows[r]);
            add(Instance::Role::Detail, m_tpl.detail, -1, r);
        }
        if (!rows.isEmpty())
            closeFrom(0, int(rows.size()) - 1);
        add(Instance::Role::ReportFooter, m_tpl.reportFooter, -1,
            rows.isEmpty() ? -1 : int(rows.size()) - 1);
        std::copy_n(m_totals.begin() + m_instances.last().totals, m_accumulators.size(),
                    m_totals.begin() + m_instances.first().totals);
    }

    // ---- pages --------------------------------------------------------------------------

    double bodyTop(int page) const {
        // The report header stands only on the first page, above the page header.
        return m_tpl.marginTop + (page == 0 ? m_tpl.reportHeader.height : 0) +
               m_tpl.pageHeader.height;
    }
    double bodyBottom() const {
        return m_tpl.pageSize.height() - m_tpl.marginBottom - m_tpl.pageFooter.height;
    }
    double height(int instance) const {
        return m_instances[instance].band->height + m_instances[instance].grow;
    }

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

    // Starts at instance 1, because materialise draws the report header at its fixed place outside
    // the flow. A band moves to a new page only when the current page already holds something, so
    // a band taller than the body still gets placed, alone on its page.
    void paginate() {
        m_pages = {PageFlow{}};
        double y = bodyTop(0);
        bool empty = true;
        bool afterHeader = false;
        // The body of any page after the first, which has no report header; a group kept together
        // must fit in this.
        const double fullBody = bodyBottom() - bodyTop(1);
        for (int i = 1; i < m_instances.size(); ++i) {
            const Instance &inst = m_instances[i];
            const double h = height(i);
            bool newPage = false;
            if (!empty && inst.role == Instance::Role::GroupHeader) {
                const TemplateGroup &g = m_tpl.groups[inst.level];
                // afterHeader stops nested groups from breaking twice: an inner header right after
                // its outer header stays on the page the outer one opened.
                if (g.pageBreakBefore && !afterHeader)
                    newPage = true;
                // Example: body bottom 280, full body 240, y 230 and a group of 60 mm gives 290,
                // so the group starts a page. A group taller than 240 mm is left to break where it
                // falls.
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
            // A zero-height band neither makes the page non-empty nor ends a run of headers.
            if (h > 0) {
                empty = false;
                afterHeader = inst.role == Instance::Role::GroupHeader;
            }
        }
    }

    // ---- items --------------------------------------------------------------------------

    struct Context {
        int row = -1;
        const double *totals = nullptr; // one value per accumulator
        int page = 0;
    };

    // During measureGrowth no pages exist yet, so TotalPages reads 0 and PageNumber reads 1 there.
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
            // Without a row, as in a report with no rows, a column reads as null.
            return ctx.row >= 0 ? m_data.main.rows[ctx.row].value(ref.column) : QVariant();
        case Ref::Source::Lookup: {
            const ReportRows &rows = m_data.lookups[ref.key];
            // A lookup field always reads the lookup's first row; an empty lookup gives null.
            return rows.rows.isEmpty() ? QVariant() : rows.rows.first().value(ref.column);
        }
        }
        return {};
    }

    // A column's value as stored, without a copy: most items show one.
    QString formatted(const ValueFormat &format, const Ref &ref, const Context &ctx) const {
        if (ref.source == Ref::Source::Column && ctx.row >= 0)
            return format.apply(m_data.main.rows[ctx.row].at(ref.column));
        return format.apply(value(ref, ctx));
    }

    QString textOf(const CompiledItem &ci, const Context &ctx) const {
        switch (ci.item->kind) {
        case Kind::Text: {
            // A text of one token is returned directly and never cached.
            if (ci.tokens.size() == 1)
                return ci.tokens[0].isName ? formatted(ci.tokens[0].format, ci.tokens[0].ref, ctx)
                                           : ci.tokens[0].literal;
            // m_tokenValues is reused to keep its room. After the swap below, it holds the
            // previous values until the next call clears it.
            QStringList &values = m_tokenValues;
            values.clear();
            for (const CompiledItem::Token &t : ci.tokens)
                if (t.isName)
                    values.append(formatted(t.format, t.ref, ctx));
            // When consecutive rows give the same values, the cached text is returned without
            // being rebuilt.
            if (!ci.lastValues.isEmpty() && values == ci.lastValues)
                return ci.lastText;
            QString out;
            qsizetype v = 0;
            for (const CompiledItem::Token &t : ci.tokens)
                out += t.isName ? values[v++] : t.literal;
            ci.lastValues.swap(values);
            ci.lastText = out;
            return out;
        }
        case Kind::Field:
            return formatted(ci.format, ci.ref, ctx);
        case Kind::Sum:
        case Kind::Count:
            // Without totals or an accumulator, the summary shows 0 in its format.
            return ci.format.apply(ctx.totals && ci.accumulator >= 0 ? ctx.totals[ci.accumulator]
                                                                     : 0.0);
        case Kind::Barcode:
            return ValueFormat().apply(value(ci.ref, ctx));
        case Kind::Line:
        case Kind::Box:
            break;
        }
        return {};
    }

    // The lines a text shows in its width: itself when it fits, else wrapped or shortened
    // with a mark. Wrapped lines also keep to the text output's columns, so that a long name
    // never pushes the next column aside there.
    // `lines` is emptied first; it keeps its room, as a band's items are fitted row after row.
    void fitted(const CompiledItem &ci, QString text, QStringList &lines) const {
        const TemplateItem &item = *ci.item;
        lines.clear();
        // A figure cut short would read as another figure: it shows whole.
        if (item.kind != Kind::Text && ci.format.isNumber()) {
            lines.append(std::move(text));
        } else if (!ci.wrap) {
            constexpr int anyLength = std::numeric_limits<int>::max();
            if (m_measure.fits(text, item.w, anyLength, ci.font))
                lines.append(std::move(text));
            else
                lines.append(m_measure.shorten(text, item.w, anyLength, ci.font));
        } else {
            // The columns come from the item's left and right edges on the page, with the left
            // margin included.
            const double left = m_tpl.marginLeft + item.x;
            const int columns = textColumns(left, left + item.w);
            if (m_measure.fits(text, item.w, columns, ci.font))
                lines.append(std::move(text));
            else
                lines = m_measure.wrap(text, item.w, columns, ci.font);
        }
    }

    // How much taller wrapped text makes one band: the most lines of any of its items.
    double growthOf(const CompiledBand &band, const Context &ctx) const {
        double grow = 0;
        for (const CompiledItem &ci : band.items) {
            if (!ci.wrap)
                continue;
            fitted(ci, textOf(ci, ctx), m_growLines);
            // Example: a 9-point text that takes three lines grows the band by 2 × lineHeight(9);
            // a text that fits on one line adds nothing.
            grow = std::max(grow, double(m_growLines.size() - 1) *
                                      TextMeasure::lineHeight(ci.font.pointSize));
        }
        return grow;
    }

    void measureGrowth() {
        for (Instance &inst : m_instances) {
            // Only bands holding a wrapping item are measured; every other instance keeps a growth
            // of 0.
            const CompiledBand &band = compiled(*inst.band);
            if (band.grows)
                inst.grow = growthOf(band, {inst.row, totalsOf(inst), 0});
        }
    }

    PageItem baseItem(const CompiledItem &ci, double x, double y) const {
        const TemplateItem &item = *ci.item;
        PageItem p;
        p.rect = QRectF(x + item.x, y + item.y, item.w, item.h);
        p.align = item.align;
        p.fontFamily = ci.font.family;
        p.fontSize = ci.font.pointSize;
        p.bold = item.bold;
        p.italic = item.italic;
        p.lineWidth = item.lineWidth;
        return p;
    }

    // Fits every text again from the row and totals in ctx, rather than reading the instance's
    // stored growth, so drawn lines follow the drawn values.
    void drawBand(ReportPage &page, const TemplateBand &band, double y, const Context &ctx) {
        const CompiledBand &cb = compiled(band);
        const double x = m_tpl.marginLeft;
        // Items below a text that wrapped move down with the band.
        std::vector<QStringList> &lines = m_lines;
        if (lines.size() < size_t(cb.items.size()))
            lines.resize(size_t(cb.items.size()));
        double grow = 0;
        double below = std::numeric_limits<double>::max();
        for (int i = 0; i < cb.items.size(); ++i) {
            const CompiledItem &ci = cb.items[i];
            const Kind kind = ci.item->kind;
            // Lines, boxes and barcodes are never fitted; their entries in lines are not read.
            if (kind == Kind::Line || kind == Kind::Box || kind == Kind::Barcode)
                continue;
            fitted(ci, textOf(ci, ctx), lines[i]);
            if (lines[i].size() > 1) {
                grow = std::max(grow, double(lines[i].size() - 1) *
                                          TextMeasure::lineHeight(ci.font.pointSize));
                below = std::min(below, ci.item->y + ci.item->h);
            }
        }
        for (int i = 0; i < cb.items.size(); ++i) {
            const CompiledItem &ci = cb.items[i];
            const TemplateItem &item = *ci.item;
            // Example: an item at y 2 and 4 mm high wraps to three lines of 4 mm, giving grow 8
            // and below 6. An item at y 6 is then drawn at 14, while one at y 3 stays where it is.
            // The 1e-6 lets an item that starts exactly at the edge move too.
            const double shift = grow > 0 && item.y >= below - 1e-6 ? grow : 0;
            PageItem p = baseItem(ci, x, y + shift);
            switch (item.kind) {
            case Kind::Text:
            case Kind::Field:
            case Kind::Sum:
            case Kind::Count: {
                QStringList &texts = lines[i];
                const double step = TextMeasure::lineHeight(ci.font.pointSize);
                for (int l = 0; l < texts.size(); ++l) {
                    // Every line but the last copies p and the last one takes it by move; each
                    // line sits one line height below the line before it.
                    PageItem line = l + 1 < texts.size() ? p : std::move(p);
                    line.rect.translate(0, l * step);
                    line.text = std::move(texts[l]);
                    page.items << std::move(line);
                }
                continue;
            }
            case Kind::Line:
                p.kind = PageItem::Kind::Line;
                break;
            case Kind::Box:
                p.kind = PageItem::Kind::Box;
                break;
            case Kind::Barcode: {
                const QString stored = textOf(ci, ctx);
                // A blank code draws nothing at all.
                if (stored.trimmed().isEmpty())
                    continue;
                auto bars = code39Bars(stored);
                // When code39Bars gives nothing, p keeps its default kind, Text.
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
            page.items << std::move(p);
        }
    }

    Result<ReportDocument> materialise() {
        ReportDocument doc;
        doc.title = m_tpl.title;
        doc.pageSize = m_tpl.pageSize;
        doc.landscape = m_tpl.landscape;
        const std::vector<double> zeros(size_t(m_accumulators.size()), 0.0);
        // The totals of the last band drawn so far, zeros before any. A page header shows what the
        // pages before it carried, and a page footer what its own page ends with.
        const double *carried = zeros.data();
        int lastRow = m_instances.first().row;
        for (int p = 0; p < m_pages.size(); ++p) {
            ReportPage page;
            const PageFlow &flow = m_pages[p];
            // An item a line: more only where text wraps.
            qsizetype items = compiled(m_tpl.pageHeader).items.size() +
                              compiled(m_tpl.pageFooter).items.size() +
                              (p == 0 ? compiled(m_tpl.reportHeader).items.size() : 0);
            for (const PlacedBand &b : flow.bands)
                items += compiled(*m_instances[b.instance].band).items.size();
            page.items.reserve(items);
            if (p == 0)
                drawBand(page, m_tpl.reportHeader, m_tpl.marginTop,
                         {m_instances.first().row, totalsOf(m_instances.first()), p});
            // The page header reads its fields from the first band on its page that has a row, or
            // else from the last row drawn before the page.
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
                drawBand(page, *inst.band, b.y, {inst.row, totalsOf(inst), p});
                if (inst.row >= 0)
                    lastRow = inst.row;
                carried = totalsOf(inst);
            }
            // The page footer sits right under the body, with the last row and the totals of its
            // page.
            drawBand(page, m_tpl.pageFooter, bodyBottom(), {lastRow, carried, p});
            doc.pages << std::move(page);
        }
        return doc;
    }

    const ReportTemplate &m_tpl;
    const ReportData &m_data;
    QDateTime m_printedAt;
    // The main column of each group's field, by group level.
    QVector<int> m_groupColumns;
    QList<Accumulator> m_accumulators;
    std::vector<CompiledBand> m_bands;
    QHash<const TemplateBand *, int> m_bandIndex;
    TextMeasure m_measure;
    QList<Instance> m_instances;
    // One run per instance of as many values as there are accumulators, starting at
    // Instance::totals.
    std::vector<double> m_totals;
    // The lines of each item of the band being drawn, and of one being measured.
    std::vector<QStringList> m_lines;
    mutable QStringList m_growLines;
    mutable QStringList m_tokenValues; // the names' values of the text being made
    // Filled by paginate; its size is what TotalPages shows.
    QList<PageFlow> m_pages;
};

} // namespace

// Returns the first unknown-name failure, or the laid-out document.
Result<ReportDocument> layoutReport(const ReportTemplate &tpl, const ReportData &data,
                                    const QDateTime &printedAt) {
    return Layout(tpl, data, printedAt).run();
}

} // namespace lumo
