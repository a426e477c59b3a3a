#include "shell/users.h"
#include "shell/years.h"
#include "store/database.h"
#include "store/passwords.h"
#include "store/schema.h"

#include "cli_run.h"
#include "temp_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace lumo;

namespace {

QString programDir() {
    return QCoreApplication::applicationDirPath();
}

test::CliRun cli(const QStringList &args) {
    return test::runCli(args, 60000);
}

} // namespace

TEST(DatabaseFiles, EveryKindIsCreatedWithItsTables) {
    test::TempFiles files;
    const struct {
        FileKind kind;
        QStringList tables;
    } cases[] = {
        {FileKind::Year, {"members", "tra", "tradetails", "ofr", "rebates", "otc2", "tracer2"}},
        {FileKind::Companion, {"begbal", "items", "members", "users"}},
        {FileKind::Users, {"Logger"}},
        {FileKind::Scratch, {"TRA1", "TRA5", "PROMPT", "journal", "payjournal", "payment2"}},
        {FileKind::Scratch2, {"dailyrep", "manage", "manage2", "deptemp"}},
    };
    for (const auto &c : cases) {
        auto db = Database::open(files.make(c.kind));
        ASSERT_TRUE(db) << programFileName(c.kind).toStdString();
        for (const QString &t : c.tables)
            EXPECT_TRUE(db->hasTable(t)) << t.toStdString();
    }
}

TEST(DatabaseFiles, CreationNeverOverwritesAndOpenNeverCreates) {
    test::TempFiles files;
    const QString path = files.make(FileKind::Year);
    EXPECT_FALSE(createDatabaseFile(FileKind::Year, path));
    EXPECT_FALSE(Database::create(path));

    const QString missing = files.path("nothing.mdb");
    auto db = Database::open(missing);
    EXPECT_FALSE(db);
    EXPECT_TRUE(db.error().contains(missing));
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(DatabaseFiles, ForeignFileIsRefusedWithItsName) {
    test::TempFiles files;
    const QString path = files.path("notes.mdb");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    auto db = Database::open(path);
    ASSERT_FALSE(db);
    EXPECT_TRUE(db.error().contains(path)) << db.error().toStdString();
}

TEST(DatabaseFiles, FailedStatementChangesNothingAndSaysWhy) {
    test::TempFiles files;
    auto db = Database::open(files.make(FileKind::Year));
    ASSERT_TRUE(db);
    {
        UnitOfWork work(*db);
        ASSERT_TRUE(work.started());
        ASSERT_TRUE(
            db->exec("INSERT INTO area (codes, Description) VALUES (?, ?)", {"000001", "TOWN"}));
        const Status bad = db->exec("INSERT INTO area (nosuchcolumn) VALUES (?)", {1});
        EXPECT_FALSE(bad);
        EXPECT_FALSE(bad.error().isEmpty());
        // Left without commit: the whole unit is rolled back.
    }
    EXPECT_EQ(db->scalar("SELECT count(*) FROM area")->toInt(), 0);
}

TEST(DatabaseFiles, CrossFileWriteThroughAttach) {
    test::TempFiles files;
    auto year = Database::open(files.make(FileKind::Year));
    const QString scratch = files.make(FileKind::Scratch);
    ASSERT_TRUE(year);
    ASSERT_TRUE(year->attach(scratch, "scratch"));
    ASSERT_TRUE(
        year->exec("INSERT INTO scratch.PROMPT (months, prompts) VALUES (?, ?)", {3, 12.5}));
    ASSERT_TRUE(year->detach("scratch"));
    auto s = Database::open(scratch);
    EXPECT_DOUBLE_EQ(s->scalar("SELECT prompts FROM PROMPT WHERE months = 3")->toDouble(), 12.5);
}

TEST(UsersFile, StarterFileHoldsNoPasswordInClear) {
    test::TempFiles files;
    const QString path = files.makeUsers("KVX");
    auto db = Database::open(path);
    ASSERT_TRUE(db);
    auto q = db->query("SELECT Username, RealName, Password, Levels FROM Logger ORDER BY rowid");
    ASSERT_TRUE(q);
    QStringList names;
    while (q->next()) {
        names << q->value(0).toString();
        const QString stored = q->value(2).toString();
        EXPECT_TRUE(stored.startsWith("$argon2id$")) << stored.toStdString();
        EXPECT_FALSE(stored.contains("KVX", Qt::CaseInsensitive));
        EXPECT_TRUE(verifyPassword(stored, "kvx"))
            << "matching ignores case, as typed text is cleaned";
    }
    EXPECT_EQ(names, QStringList({"CUSTODIANS", "SUPERVISOR"}));

    auto users = UsersFile::open(path);
    ASSERT_TRUE(users);
    auto super = users->findSuperUser("KVX");
    ASSERT_TRUE(super && super->has_value());
    EXPECT_EQ((*super)->userName, "SUPERVISOR");
    EXPECT_EQ((*super)->level, 5);
}

TEST(Years, CreateYearCopiesBothTemplatesAndRefusesToOverwrite) {
    test::TempFiles files;
    const QString data = files.path("data");
    ASSERT_TRUE(createYear(programDir(), data, 2026))
        << "templates in " << programDir().toStdString();
    const QString keso = yearDatabasePath(data, 2026);
    EXPECT_TRUE(keso.endsWith("2026/KESO.mdb"));
    EXPECT_TRUE(QFile::exists(companionPath(keso)));
    auto db = Database::open(keso);
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->hasTable("tra"));

    const Status again = createYear(programDir(), data, 2026);
    EXPECT_FALSE(again);
    EXPECT_TRUE(again.error().contains(keso));
}

TEST(Years, MissingTemplateLeavesNothingBehind) {
    test::TempFiles files;
    const QString emptyProgram = files.path("program");
    QDir().mkpath(emptyProgram);
    const QString data = files.path("data");
    const Status s = createYear(emptyProgram, data, 2027);
    ASSERT_FALSE(s);
    EXPECT_TRUE(s.error().contains("KESO.mdb"));
    EXPECT_FALSE(QDir(data + "/2027").exists());
}

TEST(Cli, CreatesUsersAndYearsAndExplainsFailures) {
    test::TempFiles files;
    const QString users = files.path("WIN98NEW.DLL");
    auto r = cli({"create-users", users});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(UsersFile::open(users));

    r = cli({"create-users", users});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(users));

    const QString data = files.path("data");
    r = cli({"create-year", "--data", data, "--year", "2031"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), yearDatabasePath(data, 2031));
    r = cli({"create-year", "--data", data, "--year", "2031"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_FALSE(r.err.isEmpty());

    r = cli({"help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char *command : {"create-users", "create-year", "create-program-files"})
        EXPECT_TRUE(r.out.contains(command)) << command;

    r = cli({"no-such-command"});
    EXPECT_NE(r.exitCode, 0);
}
