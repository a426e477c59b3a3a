/*
 * Adds scalar SQL functions to an SQLite connection so queries can call text, number and date
 * helpers by the names listed in registerSqlFunctions. Each function returns NULL when any
 * argument is NULL, reads its arguments through textArg or the engine's numeric readers, and
 * answers through the sqlite3_result_* calls; the number and date parsing itself comes from
 * formats.h.
 */
#include "store/sql_functions.h"

#include "store/formats.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <sqlite3.h>

namespace lumo {

namespace {

QString textArg(sqlite3_value *v) {
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    // The byte count is passed so the text is decoded to its exact length; a NULL text pointer
    // gives an empty string.
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context *ctx, const QString &s) {
    const QByteArray utf8 = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, needed because utf8 is destroyed when this
    // returns.
    sqlite3_result_text(ctx, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

bool anyNull(int argc, sqlite3_value **argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// The leading number of a text, 0 when there is none: "00041" -> 41, "12AB" -> 12.
void fnVal(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_double(ctx, leadingNumber(textArg(argv[0])));
}

void fnRight(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = textArg(argv[0]);
    // A negative count is clamped to 0 and gives an empty text; a count past the end gives the
    // whole text.
    resultText(ctx, s.right(qMax(0, sqlite3_value_int(argv[1]))));
}

void fnLeft(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = textArg(argv[0]);
    resultText(ctx, s.left(qMax(0, sqlite3_value_int(argv[1]))));
}

void fnMid(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = textArg(argv[0]);
    // The start is 1-based and clamped to at least 1; with no third argument the length -1 takes
    // the rest. Example: mid("ABCDE", 2, 3) gives "BCD", and mid("ABCDE", 0) gives "ABCDE".
    const int start = qMax(1, sqlite3_value_int(argv[1])) - 1;
    const int length = argc > 2 ? qMax(0, sqlite3_value_int(argv[2])) : -1;
    resultText(ctx, s.mid(start, length));
}

void fnLen(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    // Counts the UTF-16 code units of the decoded text, not its bytes.
    sqlite3_result_int(ctx, int(textArg(argv[0]).size()));
}

void fnUcase(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, textArg(argv[0]).toUpper());
}

void fnCdbl(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    bool ok = false;
    const double d = parseNumber(textArg(argv[0]), &ok);
    // Unlike val, a text that parseNumber rejects raises an SQL error instead of giving a number.
    if (!ok) {
        sqlite3_result_error(ctx, "Type mismatch in cdbl", -1);
        return;
    }
    sqlite3_result_double(ctx, d);
}

QDate dateArg(sqlite3_value *v) {
    return parseDate(textArg(v));
}

template <int Part> void fnDatePart(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QDate d = dateArg(argv[0]);
    // A text that is not a date gives NULL here, whereas datevalue raises an error for the same
    // input.
    if (!d.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, Part == 0 ? d.year() : Part == 1 ? d.month() : d.day());
}

// Month-first text (as typed and as the statements write dates) to the stored form.
void fnDateValue(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QDate d = dateArg(argv[0]);
    if (!d.isValid()) {
        sqlite3_result_error(ctx, "Type mismatch in datevalue", -1);
        return;
    }
    resultText(ctx, storedDate(d));
}

void fnLineValue(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_double(ctx,
                          lineValue(sqlite3_value_double(argv[0]), sqlite3_value_double(argv[1]),
                                    sqlite3_value_double(argv[2]), sqlite3_value_double(argv[3])));
}

struct Function {
    const char *name;
    int args;
    void (*fn)(sqlite3_context *, int, sqlite3_value **);
};

} // namespace

double lineValue(double net, double d1, double d2, double d3) {
    // A zero d2 returns 0 before the division by d2. Otherwise d1 percent comes off net, then d3
    // percent of v/d2: net 100, d1 10, d2 1, d3 50 gives v 90 and 90 - 45 = 45.
    if (d2 == 0)
        return 0;
    const double v = net - net * d1 / 100;
    return v - v / d2 * d3 / 100;
}

void registerSqlFunctions(sqlite3 *db) {
    static const Function functions[] = {
        {"val", 1, fnVal},
        {"rightstr", 2, fnRight},
        {"leftstr", 2, fnLeft},
        {"mid", 2, fnMid},
        {"mid", 3, fnMid},
        {"len", 1, fnLen},
        {"ucase", 1, fnUcase},
        {"cdbl", 1, fnCdbl},
        {"year", 1, fnDatePart<0>},
        {"month", 1, fnDatePart<1>},
        {"day", 1, fnDatePart<2>},
        {"datevalue", 1, fnDateValue},
        {"linevalue", 4, fnLineValue},
    };
    // mid is registered twice, once for two and once for three arguments; SQLITE_DETERMINISTIC
    // tells the engine each gives the same result for the same arguments.
    for (const Function &f : functions)
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   f.fn, nullptr, nullptr, nullptr);
}

} // namespace lumo
