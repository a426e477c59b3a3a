// Commands that create the program's database files.

#include "cli/commands.h"

#include "shell/users.h"
#include "shell/years.h"
#include "store/schema.h"
#include "store/settings.h"

#include <QDir>
#include <QFileInfo>

namespace lumo::cli {

namespace {

// The command takes exactly one word, the path of the new users file. Wrong usage here goes
// through fail, so the exit code is fail's rather than 2.
int createUsers(const Invocation &inv) {
    if (inv.args.size() != 1)
        return fail(QStringLiteral("Usage: lumo-cli create-users FILE"));
    // A given --password wins, even an empty one; without it, the settings' reset password is
    // used.
    const QString password = inv.has(QStringLiteral("--password"))
                                 ? inv.option(QStringLiteral("--password"))
                                 : Settings().resetPassword();
    if (Status s = UsersFile::create(inv.args[0], password); !s)
        return fail(s.error());
    return 0;
}

int createYearCommand(const Invocation &inv) {
    // Both options are required; a missing one is reported with fail rather than usage.
    if (!inv.has(QStringLiteral("--data")) || !inv.has(QStringLiteral("--year")))
        return fail(QStringLiteral("Usage: lumo-cli create-year --data DIR --year YYYY"));
    bool ok = false;
    const int year = inv.option(QStringLiteral("--year")).toInt(&ok);
    // Only a value that does not parse as a number, such as "20x4", is refused here.
    if (!ok)
        return fail(QStringLiteral("The year %1 is not a number.").arg(inv.option("--year")));
    if (Status s = createYear(programDir(), inv.option(QStringLiteral("--data")), year); !s)
        return fail(s.error());
    // On success, the path of the new year database, built from the same folder and year, is
    // printed.
    out(yearDatabasePath(inv.option(QStringLiteral("--data")), year));
    return 0;
}

int createProgramFilesCommand(const Invocation &inv) {
    const QString dir =
        inv.has(QStringLiteral("--dir")) ? inv.option(QStringLiteral("--dir")) : programDir();
    // The --replace flag is passed on only as a bool.
    if (Status s = createProgramFiles(dir, inv.has(QStringLiteral("--replace"))); !s)
        return fail(s.error());
    // The users file holds people's passwords: it is made once and never replaced.
    const QString users = QDir(dir).filePath(programFileName(FileKind::Users));
    // This check runs only after createProgramFiles has succeeded, so a failure there creates no
    // users file.
    if (!QFileInfo::exists(users)) {
        if (Status s = UsersFile::create(users, Settings().resetPassword()); !s)
            return fail(s.error());
    }
    return 0;
}

const Registrar users{
    {QStringLiteral("create-users"), QStringLiteral("create-users FILE [--password TEXT]"),
     QStringLiteral("a starter users file (built-in account and super-user)"), createUsers}};
const Registrar year{{QStringLiteral("create-year"),
                      QStringLiteral("create-year --data DIR --year YYYY"),
                      QStringLiteral("a year folder with KESO.mdb and TEMP.mdb from the templates"),
                      createYearCommand}};
const Registrar programFiles{
    {QStringLiteral("create-program-files"),
     QStringLiteral("create-program-files [--dir DIR] [--replace]"),
     QStringLiteral("the templates, scratch files and users file of the program folder"),
     createProgramFilesCommand}};

} // namespace

} // namespace lumo::cli
