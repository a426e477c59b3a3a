#pragma once

#include "shell/years.h"
#include "store/database.h"
#include "temp_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace lumo::test {

// A program folder holding the year templates and an empty data folder beside it, in the
// test's own temporary folder.
struct YearFiles {
    explicit YearFiles(const TempFiles &files)
        : programDir(files.path(QStringLiteral("program")))
        , dataDir(files.path(QStringLiteral("data"))) {
        QDir().mkpath(programDir);
        QDir().mkpath(dataDir);
        for (FileKind kind : {FileKind::Year, FileKind::Companion})
            if (Status s =
                    createDatabaseFile(kind, QDir(programDir).filePath(programFileName(kind)));
                !s)
                throw std::runtime_error(s.error().toStdString());
    }

    // A year that already has its files, optionally with one member.
    QString makeYear(int year) const {
        if (Status s = createYear(programDir, dataDir, year); !s)
            throw std::runtime_error(s.error().toStdString());
        return yearDatabasePath(dataDir, year);
    }

    static void addMember(const QString &database, const QString &idno, const QString &last,
                          const QString &first, const QString &middle) {
        auto db = Database::open(database);
        if (!db)
            throw std::runtime_error(db.error().toStdString());
        if (Status s = db->exec(QStringLiteral("INSERT INTO members (idno, lastname, firstname, "
                                               "middlename) VALUES (?, ?, ?, ?)"),
                                {idno, last, first, middle});
            !s)
            throw std::runtime_error(s.error().toStdString());
    }

    QString programDir;
    QString dataDir;
};

} // namespace lumo::test
