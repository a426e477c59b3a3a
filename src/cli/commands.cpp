/*
 * Parses the command line, checks it against the chosen command's usage line, and dispatches to
 * that command; the other functions are shared helpers that commands call. Commands add themselves
 * to a function-local registry through registerCommand. parse reads every word before the command
 * is known, so it takes a value after any option that kValueOptions or some command's grammar says
 * needs one. checkUsage then derives a Grammar from the command's usage string and refuses unknown
 * options and wrong word counts with exit 2. Invocation opens the yearly database and fixes the
 * clock, and terminalBuildProgress wires up Ctrl+C and the progress line.
 */
#include "cli/commands.h"

#include "reports/work_table_runs.h"
#include "shell/years.h"
#include "store/formats.h"
#include "store/money.h"
#include "store/schema.h"
#include "store/settings.h"
#include "store/statistics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <unistd.h>
#include <vector>

namespace lumo::cli {

namespace {

// Set only by the SIGINT handler and read through interruptFlag's pointer; it is atomic because
// the handler runs asynchronously to the command.
std::atomic_bool g_interrupted = false;

extern "C" void onInterrupt(int) {
    g_interrupted = true;
}

// A function-local static is built on first use, so commands registered during static
// initialisation from other files can append to it whatever order those files initialise in.
std::vector<Command> &registry() {
    static std::vector<Command> commands;
    return commands;
}

// Options every command accepts (they come before the command, but may follow it).
const QStringList kGlobalValueOptions = {
    QStringLiteral("--db"),    QStringLiteral("--data"),  QStringLiteral("--year"),
    QStringLiteral("--users"), QStringLiteral("--today"), QStringLiteral("--time"),
    QStringLiteral("--user"),
};

// Options that take a value wherever they are written, also where a usage line leaves them out.
const QStringList kValueOptions = {
    QStringLiteral("--db"),       QStringLiteral("--data"),    QStringLiteral("--year"),
    QStringLiteral("--users"),    QStringLiteral("--dir"),     QStringLiteral("--scale"),
    QStringLiteral("--seed"),     QStringLiteral("--pdf"),     QStringLiteral("--formula0"),
    QStringLiteral("--formula1"), QStringLiteral("--text-a"),  QStringLiteral("--text-b"),
    QStringLiteral("--password"), QStringLiteral("--date"),    QStringLiteral("--until"),
    QStringLiteral("--today"),    QStringLiteral("--time"),    QStringLiteral("--user"),
    QStringLiteral("--schedule"), QStringLiteral("--number"),  QStringLiteral("--outlet"),
    QStringLiteral("--member"),   QStringLiteral("--type"),    QStringLiteral("--upline"),
    QStringLiteral("--discount"), QStringLiteral("--divisor"), QStringLiteral("--discount3"),
    QStringLiteral("--month"),    QStringLiteral("--si"),      QStringLiteral("--to"),
    QStringLiteral("--from"),     QStringLiteral("--remarks"), QStringLiteral("--price"),
    QStringLiteral("--id"),       QStringLiteral("--last"),    QStringLiteral("--first"),
    QStringLiteral("--middle"),   QStringLiteral("--address"), QStringLiteral("--tel"),
    QStringLiteral("--sex"),      QStringLiteral("--status"),  QStringLiteral("--registered"),
    QStringLiteral("--active"),   QStringLiteral("--credit"),
};
const QString kHelpFlag = QStringLiteral("--help");

// What a command's usage line allows.
struct Grammar {
    QSet<QString> valueOptions;
    QSet<QString> flags;
    // Counts the words (non-option arguments) that are outside any square bracket.
    int minWords = 0;
    int maxWords = 0; // -1: any number
};

// Reads the usage from its second token on. For the build usage it yields one required word
// (minWords = maxWords = 1) and four value options. --month and --area qualify because a plain
// word follows them; --status and --dealer qualify because the word that follows closes the
// bracket they opened.
Grammar grammarOf(const QString &usage) {
    Grammar g;
    const QStringList tokens = usage.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(1);
    int optionalDepth = 0;
    // Strips leading [ and ( and trailing ] and ). Only square brackets count toward the optional
    // depth, so parentheses group alternatives without making their words optional.
    auto core = [](QString token, int *opens, int *closes) {
        *opens = *closes = 0;
        while (!token.isEmpty() && (token.front() == '[' || token.front() == '(')) {
            *opens += token.front() == '[';
            token.remove(0, 1);
        }
        while (!token.isEmpty() && (token.back() == ']' || token.back() == ')')) {
            *closes += token.back() == ']';
            token.chop(1);
        }
        return token;
    };
    for (int i = 0; i < tokens.size(); ++i) {
        int opens = 0, closes = 0;
        const QString word = core(tokens[i], &opens, &closes);
        // A token is optional when an enclosing bracket is still open or it opens one itself. This
        // is judged before its own closers are subtracted, so "[WORD]" counts as optional.
        const bool optional = optionalDepth + opens > 0;
        const bool groupEnds =
            tokens[i].endsWith(QLatin1Char(']')) || tokens[i].endsWith(QLatin1Char(')'));
        optionalDepth += opens - closes;
        if (word.isEmpty() || word == QLatin1String("|"))
            continue;
        if (word.startsWith(QLatin1String("--"))) {
            int nextOpens = 0, nextCloses = 0;
            const QString next =
                i + 1 < tokens.size() ? core(tokens[i + 1], &nextOpens, &nextCloses) : QString();
            // An option takes a value when the next token is a plain word that opens no group.
            // When the option closes a group itself, as in "[--help]", or another option or "|"
            // follows, it is a flag.
            if (!groupEnds && nextOpens == 0 && !next.isEmpty() && next != QLatin1String("|") &&
                !next.startsWith(QLatin1String("--"))) {
                g.valueOptions.insert(word);
                // The value token is skipped by the loop, so the brackets it closes are applied
                // here; otherwise the depth would stay open and make every later word optional.
                optionalDepth -= nextCloses;
                ++i;
            } else {
                g.flags.insert(word);
            }
            continue;
        }
        // A word ending in "..." makes the count unlimited, and the -1 then sticks for the rest of
        // the usage.
        if (g.maxWords >= 0)
            g.maxWords = word.endsWith(QLatin1String("...")) ? -1 : g.maxWords + 1;
        if (!optional)
            ++g.minWords;
    }
    return g;
}

// Every option that takes a value, in any command: the words are read before the command is
// known.
QSet<QString> valueOptions() {
    // Taking the union over all commands means a value such as the 3 in "--month 3" is paired with
    // its option even when it comes before the command name.
    QSet<QString> all(kValueOptions.begin(), kValueOptions.end());
    for (const Command &c : registry())
        all.unite(grammarOf(c.usage).valueOptions);
    return all;
}

struct Parsed {
    Invocation inv;
    QString name;
    QStringList given; // the options in the order given
    QString error;     // an option without its value
};

Parsed parse(const QStringList &arguments) {
    Parsed p;
    const QSet<QString> withValue = valueOptions();
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        // A bare "--" is not an option; it becomes the command name or a word.
        if (a.startsWith(QLatin1String("--")) && a.size() > 2) {
            p.given << a;
            // An option known to take a value swallows the next argument whatever it is, even
            // something that looks like another option.
            if (withValue.contains(a)) {
                if (i + 1 >= arguments.size()) {
                    p.error = QStringLiteral("The option %1 needs a value.").arg(a);
                    return p;
                }
                p.inv.options.insert(a, arguments[++i]);
            } else {
                p.inv.options.insert(a, QString());
            }
        } else if (p.name.isEmpty()) {
            // The first non-option argument is the command name; every later one is a word for the
            // command.
            p.name = a;
        } else {
            p.inv.args << a;
        }
    }
    return p;
}

const Command *find(const QString &name) {
    for (const Command &c : registry())
        if (c.name == name)
            return &c;
    return nullptr;
}

int usageError(const QString &why, const QString &line) {
    QTextStream(stderr) << why << "\n";
    return usage(line);
}

// Refuses what the command's usage does not name: exit 2 with its usage line, or 0 when fine.
int checkUsage(const Command &c, const Parsed &p) {
    // Options are checked only against the global ones and this command's grammar, so being listed
    // in kValueOptions does not make an option legal. For example, "build ... --seed 4" is refused
    // with "build has no option --seed.".
    const Grammar g = grammarOf(c.usage);
    for (const QString &option : p.given) {
        const bool known = kGlobalValueOptions.contains(option) ||
                           g.valueOptions.contains(option) || g.flags.contains(option);
        if (!known)
            return usageError(QStringLiteral("%1 has no option %2.").arg(c.name, option), c.usage);
    }
    const int words = int(p.inv.args.size());
    if (words < g.minWords)
        return usageError(QStringLiteral("%1 needs more words.").arg(c.name), c.usage);
    // The reported word is the first one past the limit: with maxWords 1, "build iou otc" names
    // otc.
    if (g.maxWords >= 0 && words > g.maxWords)
        return usageError(
            QStringLiteral("%1 takes no word %2.").arg(c.name, p.inv.args[g.maxWords]), c.usage);
    return 0;
}

void printHelp(QTextStream &stream) {
    stream << "Usage: lumo-cli [--db FILE | --data DIR --year YYYY] [--users FILE] COMMAND "
              "[ARGS]\n\nCommands:\n";
    // Sorts a copy, so the registry keeps its registration order.
    auto commands = registry();
    std::sort(commands.begin(), commands.end(),
              [](const Command &a, const Command &b) { return a.name < b.name; });
    for (const Command &c : commands) {
        // A usage too long for its column puts its summary on the next line.
        if (c.usage.size() >= 52)
            stream << "  " << c.usage << "\n  " << QString(52, QLatin1Char(' ')) << c.summary
                   << "\n";
        else
            stream << "  " << c.usage.leftJustified(52) << c.summary << "\n";
    }
    // help is not in the registry, so its line is added by hand after the sorted commands.
    stream << "  " << QStringLiteral("help").leftJustified(52) << "this list\n";
}

} // namespace

QString Invocation::yearDatabase(QString *error) const {
    QString path;
    // --db wins over --data and --year. A --year that is not a number leaves the path empty and
    // gives the same message as giving no database at all.
    if (has(QStringLiteral("--db"))) {
        path = option(QStringLiteral("--db"));
    } else if (has(QStringLiteral("--data")) && has(QStringLiteral("--year"))) {
        bool ok = false;
        const int year = option(QStringLiteral("--year")).toInt(&ok);
        if (ok)
            path = yearDatabasePath(option(QStringLiteral("--data")), year);
    }
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral(
                "Give the yearly database with --db FILE or --data DIR --year YYYY.");
        return {};
    }
    // A missing file is left to the command, which checks its own words first.
    if (!QFileInfo::exists(path))
        return path;
    // A file of another kind is named for what it is not, before any command reads from it.
    if (Status s = checkFileKind(path, FileKind::Year); !s) {
        if (error)
            *error = s.error();
        return {};
    }
    // The planner's statistics follow the year's growth; a read-only year keeps its own.
    refreshStatistics(path);
    return path;
}

Result<Database> Invocation::openYear() const {
    QString error;
    const QString path = yearDatabase(&error);
    if (path.isEmpty())
        return Result<Database>::failure(error);
    return Database::open(path);
}

std::optional<QDateTime> Invocation::now(QString *error) const {
    // --today replaces only the date and --time only the time, so either one alone keeps the other
    // part of the current moment.
    QDateTime moment = QDateTime::currentDateTime();
    if (has(QStringLiteral("--today"))) {
        const QDate day = parseDate(option(QStringLiteral("--today")));
        if (!day.isValid()) {
            if (error)
                *error = QStringLiteral("--today: not a date: %1").arg(option("--today"));
            return std::nullopt;
        }
        moment.setDate(day);
    }
    if (has(QStringLiteral("--time"))) {
        const QTime time = parseTime(option(QStringLiteral("--time")));
        if (!time.isValid()) {
            if (error)
                *error = QStringLiteral("--time: not a time: %1").arg(option("--time"));
            return std::nullopt;
        }
        moment.setTime(time);
    }
    return moment;
}

void registerCommand(Command command) {
    registry().push_back(std::move(command));
}

void out(const QString &line) {
    QTextStream stream(stdout);
    stream << line << "\n";
}

int fail(const QString &reason) {
    QTextStream stream(stderr);
    stream << reason << "\n";
    return 1;
}

Result<UserRow> namedUserRow(const Invocation &inv) {
    // The name is trimmed and compared case-insensitively, and the first matching row is returned.
    const QString name = inv.option(QStringLiteral("--user")).trimmed();
    QString path = inv.option(QStringLiteral("--users"));
    // Without --users the path comes from the settings, resolved against the program's folder.
    if (path.isEmpty())
        path = Settings().passPath(programDir());
    // The setting names the file itself; its default, the program's folder, names none.
    if (QFileInfo(path).isDir())
        path = QDir(path).filePath(programFileName(FileKind::Users));
    auto users = UsersFile::open(path);
    if (!users)
        return users.status();
    auto rows = users->all();
    if (!rows)
        return Result<UserRow>::failure(
            QStringLiteral("The user list in %1 could not be read: %2").arg(path, rows.error()));
    for (const UserRow &row : *rows)
        if (row.userName.compare(name, Qt::CaseInsensitive) == 0)
            return row;
    return Result<UserRow>::failure(QStringLiteral("There is no user %1 in %2.").arg(name, path));
}

int usage(const QString &line) {
    QTextStream stream(stderr);
    stream << "Usage: lumo-cli " << line << "\n";
    return 2;
}

void outJson(const QJsonObject &object) {
    out(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

double jsonMoney(double amount) {
    return roundAmount(amount);
}

QString programDir() {
    return QCoreApplication::applicationDirPath();
}

// Exits 2 for a missing option value, no command, an unknown command or a usage error, 0 for help
// asked for, and otherwise with the command's own code. With no command, the help goes to standard
// error and still exits 2; "help", or --help with any command, prints it to standard output.
int run(const QStringList &arguments) {
    const Parsed p = parse(arguments);
    if (!p.error.isEmpty()) {
        QTextStream(stderr) << p.error << "\n";
        return 2;
    }
    if (p.name.isEmpty() || p.name == QLatin1String("help") || p.inv.has(kHelpFlag)) {
        QTextStream stream(p.name.isEmpty() ? stderr : stdout);
        printHelp(stream);
        return p.name.isEmpty() ? 2 : 0;
    }
    const Command *c = find(p.name);
    if (!c) {
        QTextStream(stderr)
            << QStringLiteral("Unknown command %1. Try: lumo-cli help\n").arg(p.name);
        return 2;
    }
    if (int refused = checkUsage(*c, p))
        return refused;
    return c->run(p.inv);
}

// Parses without checking for errors, so an unknown or missing command simply answers false.
bool draws(const QStringList &arguments) {
    const Parsed p = parse(arguments);
    const Command *c = find(p.name);
    return c && c->draws;
}

// Installs the handler on every call. From then on Ctrl+C no longer ends the process; it only sets
// the flag, which a long command has to poll.
const std::atomic_bool *interruptFlag() {
    std::signal(SIGINT, onInterrupt);
    return &g_interrupted;
}

// Progress is reported only when standard error is a terminal. Each caption overwrites the
// previous one in place, finishBuild erases the last one, and the fraction argument is ignored.
BuildProgress terminalBuildProgress() {
    BuildProgress progress;
    progress.cancel = interruptFlag();
    if (isatty(STDERR_FILENO))
        progress.report = [](const QString &caption, double) {
            QTextStream(stderr) << "\r\033[K" << caption << Qt::flush;
        };
    return progress;
}

} // namespace lumo::cli
