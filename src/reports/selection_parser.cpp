/*
 * Reads a record selection into a parameterised SQL WHERE condition with a small hand-written
 * parser that walks the text by position. parse() reads conditions joined only by "and". Each
 * condition is an optional month, year or day call around a {TABLE.FIELD} reference, then a
 * comparison and a literal, and each literal becomes a bound "?" value in order. Table and field
 * names are checked against the catalogue and written quoted in their stored form. The first error
 * and its position are kept and reported by refuse().
 */
#include "reports/selection_parser.h"

#include "reports/data_catalogue.h"
#include "store/database.h"
#include "store/formats.h"

#include <QRegularExpression>

namespace lumo {

namespace {

class Parser {
public:
    Parser(const QString &text, const DataCatalogue &catalogue, const QDate &today)
        : m_text(text)
        , m_catalogue(catalogue)
        , m_today(today) {}

    // An all-blank text gives the condition "1" with no values. Otherwise, "{DR.DRNo}='000123' and
    // month({DR.Dates})=3" gives two parts, each ending in " ?", joined by " AND ", with the
    // values '000123' then 3.
    Result<SqlCondition> parse() {
        SqlCondition out;
        skipSpace();
        if (atEnd()) {
            out.sql = QStringLiteral("1");
            return out;
        }
        QStringList parts;
        while (true) {
            QString part;
            if (!condition(&part, &out.params))
                return refuse();
            parts << part;
            skipSpace();
            if (atEnd())
                break;
            // keyword() needs a word boundary, so "andx" or "or" is refused here.
            if (!keyword(QStringLiteral("and"))) {
                fail(QStringLiteral("only \"and\" may join conditions"));
                return refuse();
            }
        }
        out.sql = parts.join(QStringLiteral(" AND "));
        return out;
    }

private:
    // The quoted excerpt is at most 30 characters, taken from where the first error was recorded.
    Result<SqlCondition> refuse() const {
        return Result<SqlCondition>::failure(
            QStringLiteral("The record selection %1 is refused: %2 (at \"%3\").")
                .arg(m_text, m_error, m_text.mid(m_errorPos).left(30)));
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }
    void skipSpace() {
        while (!atEnd() && peek().isSpace())
            ++m_pos;
    }
    // Only the first failure is kept, so a later fail() on the way back out cannot replace the
    // cause.
    bool fail(const QString &message) {
        if (m_error.isEmpty()) {
            m_error = message;
            m_errorPos = m_pos;
        }
        return false;
    }

    // A whole word, case ignored; the position moves only when it matches.
    bool keyword(const QString &word) {
        skipSpace();
        // mid() past the end gives a shorter text, so a word cut off by the end of the text does
        // not match.
        if (m_text.mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        const int end = m_pos + word.size();
        // The boundary check stops "year" from matching the start of "yearly".
        if (end < m_text.size() && (m_text.at(end).isLetterOrNumber() || m_text.at(end) == '_'))
            return false;
        m_pos = end;
        return true;
    }

    // A function word counts only when a '(' follows it; otherwise the position is restored and
    // field() sees the word, which it refuses because it is not a '{'.
    bool condition(QString *sql, QVariantList *params) {
        skipSpace();
        QString function;
        for (const char *name : {"month", "year", "day"}) {
            const QString word = QString::fromLatin1(name);
            const int start = m_pos;
            if (keyword(word)) {
                skipSpace();
                if (peek() == QLatin1Char('(')) {
                    function = word;
                    ++m_pos;
                    break;
                }
                m_pos = start;
            }
        }
        QString column;
        if (!field(&column))
            return false;
        if (!function.isEmpty()) {
            skipSpace();
            if (peek() != QLatin1Char(')'))
                return fail(QStringLiteral("a \")\" is missing"));
            ++m_pos;
            column = function + QLatin1Char('(') + column + QLatin1Char(')');
        }
        QString op;
        if (!comparison(&op))
            return false;
        QVariant value;
        if (!literal(&value))
            return false;
        *sql = column + QLatin1Char(' ') + op + QStringLiteral(" ?");
        params->append(value);
        return true;
    }

    bool field(QString *column) {
        skipSpace();
        if (peek() != QLatin1Char('{'))
            return fail(QStringLiteral("a field such as {TABLE.FIELD} is expected"));
        // The first '}' after the '{' ends the field.
        const int close = m_text.indexOf(QLatin1Char('}'), m_pos);
        if (close < 0)
            return fail(QStringLiteral("a \"}\" is missing"));
        const QString inside = m_text.mid(m_pos + 1, close - m_pos - 1);
        static const QRegularExpression name(
            QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\.([A-Za-z_][A-Za-z0-9_]*)\\s*$"));
        const auto m = name.match(inside);
        if (!m.hasMatch())
            return fail(QStringLiteral("a field is written {TABLE.FIELD}"));
        // Both names are resolved through the catalogue. An unknown table gives an empty table
        // name and so an empty column, and both cases are refused with the names as typed.
        const QString table = m_catalogue.table(m.captured(1));
        const QString stored =
            table.isEmpty() ? QString() : m_catalogue.column(table, m.captured(2));
        if (stored.isEmpty())
            return fail(QStringLiteral("the data file has no field %1.%2")
                            .arg(m.captured(1), m.captured(2)));
        // The names written here are the file's own, checked above, never the typed text.
        *column = quoteIdentifier(table) + QLatin1Char('.') + quoteIdentifier(stored);
        m_pos = close + 1;
        return true;
    }

    bool comparison(QString *op) {
        skipSpace();
        // Two-character operators are tried before their one-character prefixes, so "<=" is not
        // read as "<" followed by "=".
        for (const char *candidate : {"<>", "<=", ">=", "=", "<", ">"}) {
            const QString c = QString::fromLatin1(candidate);
            if (m_text.mid(m_pos, c.size()) == c) {
                *op = c;
                m_pos += c.size();
                return true;
            }
        }
        return fail(QStringLiteral("a comparison (=, <>, <, >, <=, >=) is expected"));
    }

    bool literal(QVariant *value) {
        skipSpace();
        const QChar c = peek();
        // Either quote opens a text, and only the same quote closes it; a doubled quote inside
        // stands for one, so 'O''Neil' gives O'Neil.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString text;
            int i = m_pos + 1;
            while (true) {
                if (i >= m_text.size())
                    return fail(QStringLiteral("the text is not closed"));
                if (m_text.at(i) == c) {
                    if (i + 1 < m_text.size() && m_text.at(i + 1) == c) {
                        text += c;
                        i += 2;
                        continue;
                    }
                    break;
                }
                text += m_text.at(i++);
            }
            m_pos = i + 1;
            *value = text;
            return true;
        }
        // CurrentDate binds the run's date in the stored date form.
        if (keyword(QStringLiteral("CurrentDate"))) {
            *value = storedDate(m_today);
            return true;
        }
        // The lookahead refuses a number that runs into a letter, digit, underscore or further
        // dot, so "12abc" and "1.2.3" are not read as numbers.
        static const QRegularExpression number(
            QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)(?![A-Za-z0-9_.])"));
        const auto m = number.match(QStringView(m_text).mid(m_pos));
        if (m.hasMatch()) {
            const QString digits = m.captured(0);
            m_pos += digits.size();
            bool whole = false;
            // A text that toLongLong cannot read becomes a double: "4" binds the integer 4, "4.50"
            // binds 4.5, and an integer too large for qlonglong also becomes a double.
            const qlonglong integer = digits.toLongLong(&whole);
            *value = whole ? QVariant(integer) : QVariant(digits.toDouble());
            return true;
        }
        return fail(QStringLiteral("a quoted text, a number or CurrentDate is expected"));
    }

    // m_text is a reference, so a Parser must not outlive the text it was given; parseSelection()
    // uses one within a single call.
    const QString &m_text;
    const DataCatalogue &m_catalogue;
    QDate m_today;
    int m_pos = 0;
    QString m_error;
    int m_errorPos = 0;
};

} // namespace

Result<SqlCondition> parseSelection(const QString &text, const DataCatalogue &catalogue,
                                    const QDate &today) {
    return Parser(text, catalogue, today).parse();
}

} // namespace lumo
