/*
 * Shared test helpers for member tests. A QString printer gives readable gtest failures.
 * freshMemberYear builds a yearly database from the schema once per test program and copies it for
 * each caller. MemberYear bundles the temporary files, the copy's path and an open database. It
 * adds helpers to insert rows, read one value as text, and dump every table a member's change can
 * touch. Its fields are built in declaration order: files, then a path inside them, then the
 * database on that path.
 */
#pragma once

#include "store/database.h"
#include "store/schema.h"

#include "temp_files.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// Readable failures for texts.
inline void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}

namespace lumo::test {

// A yearly database made from the schema once per test program and copied for each test.
inline QString freshMemberYear(const TempFiles &files) {
    // Static, so the template is made only on the first call and every later call just copies it.
    static TempFiles templateFiles;
    static const QString made = templateFiles.make(FileKind::Year);
    const QString path = files.path(QStringLiteral("KESO.mdb"));
    QFile::copy(made, path);
    // Owner write permission is added so tests can change the copy even if the template's
    // permissions came along with it.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    return path;
}

struct MemberYear {
    TempFiles files;
    QString path = freshMemberYear(files);
    // One connection per MemberYear, used by every helper below.
    Database db = *Database::open(path);

    void member(const QString &idno, const QString &last, const QString &first,
                const QString &middle = {}, const QString &statcode = QStringLiteral("1")) {
        // Status code 2 gets the beauty consultant description and any other code the dealer one;
        // credits always start at 0.
        const QString desc = statcode == QLatin1String("2")
                                 ? QStringLiteral("CERTIFIED BEAUTY CONSULTANT")
                                 : QStringLiteral("FRANCHISE DEALER");
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO members (idno, lastname, firstname, "
                                           "middlename, statcode, statdesc, credits) VALUES "
                                           "(?,?,?,?,?,?,0)"),
                            {idno, last, first, middle, statcode, desc}));
    }

    // One row of a table with the given columns set.
    void row(const QString &table, const QStringList &columns, const QVariantList &values) {
        // One placeholder per column; the values are bound in the same order, while table and
        // column names go into the text as given.
        const QStringList marks(columns.size(), QStringLiteral("?"));
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table, columns.join(','), marks.join(',')),
                            values))
            << table.toStdString();
    }

    QString text(const QString &sql, const QVariantList &params = {}) {
        auto v = db.scalar(sql, params);
        // A failed query returns its error in angle brackets, so a comparison shows the error
        // instead of an empty value.
        return v ? v->toString() : QStringLiteral("<%1>").arg(v.error());
    }

    // Every row of every table a member's change can touch, as text, to compare before and after.
    QString dump() {
        QString out;
        for (const char *table :
             {"members", "uplines", "dr", "tra", "rep", "str", "ofr", "dummy", "rebates"}) {
            // Ordering by rowid keeps rows in insertion order, so two dumps of unchanged tables
            // match.
            auto q = db.query(
                QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
            out += QLatin1String(table) + QLatin1Char('\n');
            // A failed query leaves only the table's name line in the output.
            while (q && q->next()) {
                QStringList cells;
                for (int i = 0; i < q->record().count(); ++i)
                    cells << q->value(i).toString();
                out += cells.join('|') + QLatin1Char('\n');
            }
        }
        return out;
    }
};

} // namespace lumo::test
