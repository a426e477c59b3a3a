#pragma once

#include "store/database.h"

#include <QDateTime>
#include <QJsonObject>
#include "shell/users.h"
#include "store/result.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

namespace lumo {
struct BuildProgress;
}

namespace lumo::cli {

// What a command receives: the options given before or after it and its own words.
struct Invocation {
    QMap<QString, QString> options; // "--db" -> "FILE"; a flag maps to ""
    QStringList args;               // the words after the command name

    bool has(const QString &option) const { return options.contains(option); }
    QString option(const QString &name) const { return options.value(name); }
    // The yearly database: --db FILE, or --data DIR --year YYYY. Empty with `error` set if neither.
    QString yearDatabase(QString *error) const;
    // The moment of this run: --today DATE and --time "hh:mm:ss AM" over the system clock.
    // Empty with `error` set when either is not a date or time.
    std::optional<QDateTime> now(QString *error) const;
    // The yearly database opened; a failure names the file or says how to give one.
    Result<Database> openYear() const;
};

struct Command {
    QString name;
    // Shown by help, e.g. "create-users FILE [--password TEXT]", and also the command's grammar:
    // the options it names (an option followed by a placeholder takes a value) and its words
    // (in [...] optional, "..." any number) are all it accepts besides the global options.
    // Anything else is refused with this line and exit code 2.
    QString usage;
    QString summary;
    std::function<int(const Invocation &)> run;
    // Whether it draws (fonts, pages): only then does the program start Qt's GUI application.
    bool draws = false;
};

// Each command file registers its commands with a static Registrar.
void registerCommand(Command command);
struct Registrar {
    explicit Registrar(Command command) { registerCommand(std::move(command)); }
};

int run(const QStringList &arguments);
// Whether the command these arguments name draws; false for an unknown or missing command.
bool draws(const QStringList &arguments);

// Output helpers: one value per line on standard output; reasons on standard error.
void out(const QString &line);
int fail(const QString &reason);
// The row of the user named by --user in the users file: --users FILE, or the one the settings
// point to. Failed with the reason when the file cannot be read or has no such user.
Result<UserRow> namedUserRow(const Invocation &inv);

// Wrong usage: the usage line on standard error, exit 2.
int usage(const QString &line);
// A structured answer: one JSON object on one line.
void outJson(const QJsonObject &object);
// An amount as JSON carries it: rounded to the centavo.
double jsonMoney(double amount);

// The folder of the program (its executables, templates and scratch files).
QString programDir();

// The flag Ctrl+C sets, its handler installed: the cancel flag of a long run.
const std::atomic_bool *interruptFlag();
// A work-table build's progress on standard error when it is a terminal; Ctrl+C stops it.
lumo::BuildProgress terminalBuildProgress();

} // namespace lumo::cli
