#include "cli/commands.h"

#include "shell/years.h"
#include "store/formats.h"
#include "store/money.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace lumo::cli {

namespace {

std::vector<Command> &registry() {
    static std::vector<Command> commands;
    return commands;
}

// Options that take a value; anything else starting with "--" is a flag.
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

void printHelp(QTextStream &stream) {
    stream << "Usage: lumo-cli [--db FILE | --data DIR --year YYYY] [--users FILE] COMMAND "
              "[ARGS]\n\nCommands:\n";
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
    stream << "  " << QStringLiteral("help").leftJustified(52) << "this list\n";
}

} // namespace

QString Invocation::yearDatabase(QString *error) const {
    if (has(QStringLiteral("--db")))
        return option(QStringLiteral("--db"));
    if (has(QStringLiteral("--data")) && has(QStringLiteral("--year"))) {
        bool ok = false;
        const int year = option(QStringLiteral("--year")).toInt(&ok);
        if (ok)
            return yearDatabasePath(option(QStringLiteral("--data")), year);
    }
    if (error)
        *error =
            QStringLiteral("Give the yearly database with --db FILE or --data DIR --year YYYY.");
    return {};
}

Result<Database> Invocation::openYear() const {
    QString error;
    const QString path = yearDatabase(&error);
    if (path.isEmpty())
        return Result<Database>::failure(error);
    return Database::open(path);
}

std::optional<QDateTime> Invocation::now(QString *error) const {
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

int run(const QStringList &arguments) {
    Invocation inv;
    QString name;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a.startsWith(QLatin1String("--")) && a.size() > 2) {
            if (kValueOptions.contains(a)) {
                if (i + 1 >= arguments.size())
                    return fail(QStringLiteral("The option %1 needs a value.").arg(a));
                inv.options.insert(a, arguments[++i]);
            } else {
                inv.options.insert(a, QString());
            }
        } else if (name.isEmpty()) {
            name = a;
        } else {
            inv.args << a;
        }
    }
    if (name.isEmpty() || name == QLatin1String("help") || inv.has(QStringLiteral("--help"))) {
        QTextStream stream(name.isEmpty() ? stderr : stdout);
        printHelp(stream);
        return name.isEmpty() ? 2 : 0;
    }
    for (const Command &c : registry())
        if (c.name == name)
            return c.run(inv);
    return fail(QStringLiteral("Unknown command %1. Try: lumo-cli help").arg(name));
}

} // namespace lumo::cli
