/*
 * A test fixture that copies an empty year database into its own temporary files, opens it, and
 * seeds and inspects posting data directly through SQL. Members are built in declaration order:
 * the files first, then the copied path, then the database opened on that path. Tests call
 * documents() and rebate() to seed a year, run the posting code under test, and then compare
 * postedHeaders(), postedLines() and splitDocuments() against expected counts. copyPostingUsers()
 * separately writes a users file with four staff members for the posting rules.
 */
#pragma once

#include "stock/posting.h"
#include "stock/posting_guard.h"
#include "stock/posting_state.h"
#include "store/database.h"
#include "users_fixture.h"
#include "year_copy.h"

#include <QDate>

#include <gtest/gtest.h>

namespace lumo::test {

// A year with documents of every kind, for posting.
struct PostingYear {
    // Must stay declared before path and db: path copies into these files, and db opens that path.
    TempFiles files;
    QString path = copyOfEmptyYear(files);
    // The result of open is dereferenced without a check, so every helper below assumes the copy
    // opened.
    Database db = *Database::open(path);

    void exec(const QString &sql, const QVariantList &params = {}) {
        // A failed ASSERT here returns only from exec, not from the calling test; the SQL text is
        // attached so the failing statement shows in the report.
        ASSERT_TRUE(db.exec(sql, params)) << sql.toStdString();
    }
    qint64 count(const QString &sql, const QVariantList &params = {}) {
        auto v = db.scalar(sql, params);
        // A failed query gives -1, so it can never be mistaken for a count of zero.
        return v ? v->toLongLong() : -1;
    }
    QString value(const QString &sql, const QVariantList &params = {}) {
        auto v = db.scalar(sql, params);
        // The "<failed>" text marks a failed query, so it never reads as an empty or real value.
        return v ? v->toString() : QStringLiteral("<failed>");
    }

    // A D.R., T.R.A., S.T.R. and replacement with `lines` lines each, and an O.R., all numbered
    // `number` and dated `date`.
    void documents(const QString &number, const QDate &date, int lines = 2) {
        // Dates are stored as ISO text, e.g. 2010-03-15, as the other date columns in these tables
        // expect.
        const QString d = date.toString(Qt::ISODate);
        exec("INSERT INTO dr (DRNo, Dates) VALUES (?, ?)", {number, d});
        exec("INSERT INTO tra (TRANo, Dates) VALUES (?, ?)", {number, d});
        exec("INSERT INTO str (STRNo, Dates) VALUES (?, ?)", {number, d});
        exec("INSERT INTO rep (drno, Dates) VALUES (?, ?)", {number, d});
        exec("INSERT INTO ofr (ORNo, Dates) VALUES (?, ?)", {number, d});
        // The O.R. gets no lines. With the default of 2, each of the four line tables gets ITEM0
        // and ITEM1 under this number, which makes 8 line rows in all.
        for (int i = 0; i < lines; ++i) {
            const QString item = QStringLiteral("ITEM%1").arg(i);
            exec("INSERT INTO drdetails (ItemCode, DRNo) VALUES (?, ?)", {item, number});
            exec("INSERT INTO tradetails (ItemCode, TRANo) VALUES (?, ?)", {item, number});
            exec("INSERT INTO strdetails (ItemCode, STRNo) VALUES (?, ?)", {item, number});
            exec("INSERT INTO repdetails (ItemCode, drno) VALUES (?, ?)", {item, number});
        }
    }
    void rebate(const QString &fdcode, int month) {
        exec("INSERT INTO rebates (fdcode, Monthz) VALUES (?, ?)", {fdcode, month});
    }

    // Headers posted / all, over the five kinds.
    qint64 postedHeaders() {
        // The header tables name the mark posted and the line tables name it Posted. The O.R.
        // counts here but has no line table below.
        qint64 n = 0;
        for (const char *t : {"dr", "tra", "str", "rep", "ofr"})
            n += count(QStringLiteral("SELECT count(*) FROM %1 WHERE posted = 1").arg(t));
        return n;
    }
    qint64 postedLines() {
        qint64 n = 0;
        for (const char *t : {"drdetails", "tradetails", "strdetails", "repdetails"})
            n += count(QStringLiteral("SELECT count(*) FROM %1 WHERE Posted = 1").arg(t));
        return n;
    }
    // Lines whose mark differs from their document's: a half-posted document.
    qint64 splitDocuments() {
        // Each row holds the header table, the header's number column, the line table and that
        // table's key column. The replacement keys both tables on drno.
        const struct {
            const char *header, *number, *lines, *key;
        } kinds[] = {{"dr", "DRNo", "drdetails", "DRNo"},
                     {"tra", "TRANo", "tradetails", "TRANo"},
                     {"str", "STRNo", "strdetails", "STRNo"},
                     {"rep", "drno", "repdetails", "drno"}};
        qint64 n = 0;
        // coalesce makes an unset mark equal to 0. For example, a header with posted = 1 and two
        // lines whose Posted is NULL adds 2.
        for (const auto &k : kinds)
            n += count(QStringLiteral("SELECT count(*) FROM %1 h JOIN %2 l ON l.%3 = h.%4 "
                                      "WHERE coalesce(l.Posted, 0) <> coalesce(h.posted, 0)")
                           .arg(k.header, k.lines, k.key, k.number));
        return n;
    }
};

// Staff of every level that the posting rules tell apart; passwords "PW".
inline QString copyPostingUsers(const TempFiles &files) {
    // The four users have levels 3, 4, 4 and 5, and each is stored with the password "PW" and an
    // empty fourth field.
    return copyUsersFile(files, QStringLiteral("posting"), QStringLiteral("KVX"),
                         {
                             {"CLERK", "CLERK ONE", "PW", "", 3},
                             {"CHIEF", "CHIEF CLERK", "PW", "", 4},
                             {"BOSS", "OVERSEER", "PW", "", 4},
                             {"DEV", "DEVELOPER", "PW", "", 5},
                         },
                         QStringLiteral("WIN98NEW.DLL"));
}

} // namespace lumo::test
