/*
 * Checks how each kind of database file is created, opened, refused and recovered, both through
 * the store's routines and through the program's command line. Each test builds its files in a
 * fresh `test::TempFiles`, so no test sees another's files. The command-line checks run the
 * program as its own process through `cli`, then read what it wrote back through `Database::open`
 * or `UsersFile::open`. The year tests read templates from the folder of the running test binary,
 * and they check both what a call creates and what it leaves alone.
 */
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
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace lumo;

namespace {

// The Years tests hand this folder to `createYear` as the program folder that its templates are
// copied from, and a failure message prints it for that reason.
QString programDir() {
    return QCoreApplication::applicationDirPath();
}

// Every command line in this file goes through this helper, so all of them share the same second
// argument to `runCli`, 60000.
test::CliRun cli(const QStringList &args) {
    return test::runCli(args, 60000);
}

} // namespace

// Each kind is made fresh, must open, and must hold every listed table; tables beyond the list are
// not checked. A failed open is labelled with the kind's program file name so the failing case can
// be told apart.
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

// `make` has already created the file, so both creation routes must report failure rather than
// overwrite it. Opening a path that does not exist must fail, name the path in its error, and not
// leave an empty file behind.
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

// 4096 bytes of 'x' are not a database, so opening must fail, and the error must name the file.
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
        // `area` has no such column, so this statement fails inside the open unit, and its status
        // carries a non-empty reason.
        const Status bad = db->exec("INSERT INTO area (nosuchcolumn) VALUES (?)", {1});
        EXPECT_FALSE(bad);
        EXPECT_FALSE(bad.error().isEmpty());
        // Left without commit: the whole unit is rolled back.
    }
    // A count of zero shows that the first, successful insert was undone with the failed one when
    // the unit ended without a commit.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM area")->toInt(), 0);
}

TEST(DatabaseFiles, CrossFileWriteThroughAttach) {
    test::TempFiles files;
    auto year = Database::open(files.make(FileKind::Year));
    const QString scratch = files.make(FileKind::Scratch);
    ASSERT_TRUE(year);
    // Once attached under the alias "scratch", the Scratch file's tables can be reached from the
    // year connection as `scratch.<table>`.
    ASSERT_TRUE(year->attach(scratch, "scratch"));
    ASSERT_TRUE(
        year->exec("INSERT INTO scratch.PROMPT (months, prompts) VALUES (?, ?)", {3, 12.5}));
    ASSERT_TRUE(year->detach("scratch"));
    // A separate connection on the scratch file reads the row back, which shows that the insert
    // landed in that file and not in the year file.
    auto s = Database::open(scratch);
    EXPECT_DOUBLE_EQ(s->scalar("SELECT prompts FROM PROMPT WHERE months = 3")->toDouble(), 12.5);
}

TEST(UsersFile, StarterFileHoldsNoPasswordInClear) {
    test::TempFiles files;
    // Builds the starter users file with "KVX" as the password of each account in it.
    const QString path = files.makeUsers("KVX");
    auto db = Database::open(path);
    ASSERT_TRUE(db);
    auto q = db->query("SELECT Username, RealName, Password, Levels FROM Logger ORDER BY rowid");
    ASSERT_TRUE(q);
    QStringList names;
    while (q->next()) {
        names << q->value(0).toString();
        const QString stored = q->value(2).toString();
        // Each stored password must be an argon2id hash that holds no trace of the password text
        // in any case. It must still verify against the lower-case "kvx".
        EXPECT_TRUE(stored.startsWith("$argon2id$")) << stored.toStdString();
        EXPECT_FALSE(stored.contains("KVX", Qt::CaseInsensitive));
        EXPECT_TRUE(verifyPassword(stored, "kvx"))
            << "matching ignores case, as typed text is cleaned";
    }
    // The starter file holds exactly these two accounts, in this rowid order.
    EXPECT_EQ(names, QStringList({"CUSTODIANS", "SUPERVISOR"}));

    auto users = UsersFile::open(path);
    ASSERT_TRUE(users);
    auto super = users->findSuperUser("KVX");
    // The lookup returns a result that wraps an optional, so it can succeed and still find no one;
    // both layers are checked before dereferencing.
    ASSERT_TRUE(super && super->has_value());
    EXPECT_EQ((*super)->userName, "SUPERVISOR");
    EXPECT_EQ((*super)->level, 5);
}

TEST(Years, CreateYearCopiesBothTemplatesAndRefusesToOverwrite) {
    test::TempFiles files;
    const QString data = files.path("data");
    ASSERT_TRUE(createYear(programDir(), data, 2026))
        << "templates in " << programDir().toStdString();
    // The year's database sits in a folder named for the year, for example `<data>/2026/KESO.mdb`,
    // and its companion file must exist beside it.
    const QString keso = yearDatabasePath(data, 2026);
    EXPECT_TRUE(keso.endsWith("2026/KESO.mdb"));
    EXPECT_TRUE(QFile::exists(companionPath(keso)));
    auto db = Database::open(keso);
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->hasTable("tra"));

    // A second creation of the same year must fail and name the existing database in its error,
    // rather than copy over it.
    const Status again = createYear(programDir(), data, 2026);
    EXPECT_FALSE(again);
    EXPECT_TRUE(again.error().contains(keso));
}

// Another workstation is copying the template into the same year at this moment: its copy in
// progress is its own, and this workstation neither removes it nor takes it for its own.
TEST(Years, CreatingAYearLeavesAnotherWorkstationsFilesAlone) {
    test::TempFiles files;
    const QString data = files.path("data");
    const QString folder = yearFolder(data, 2026);
    ASSERT_TRUE(QDir().mkpath(folder));
    // A name such as another workstation's copy in progress would have. It is written before
    // `createYear` runs here.
    const QString othersCopy = folder + "/KESO.mdb.part";
    {
        QFile f(othersCopy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half a copy");
    }
    // Creation must still succeed with that file present under the year folder.
    ASSERT_TRUE(createYear(programDir(), data, 2026));
    QFile f(othersCopy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the other workstation's copy was removed";
    EXPECT_EQ(f.readAll(), "half a copy");
    // The year opens and holds `tra`, so this run's own copy was completed under its final name.
    EXPECT_TRUE(Database::open(yearDatabasePath(data, 2026))->hasTable("tra"));
    // Nothing of this run's own is left beside the year.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
              QStringList({"KESO.mdb", "KESO.mdb.part", "TEMP.mdb"}));
}

TEST(Years, MissingTemplateLeavesNothingBehind) {
    test::TempFiles files;
    // The program folder exists but is empty, so the KESO.mdb template is missing.
    const QString emptyProgram = files.path("program");
    QDir().mkpath(emptyProgram);
    const QString data = files.path("data");
    const Status s = createYear(emptyProgram, data, 2027);
    ASSERT_FALSE(s);
    EXPECT_TRUE(s.error().contains("KESO.mdb"));
    // A failed creation must not leave the year folder behind.
    EXPECT_FALSE(QDir(data + "/2027").exists());
}

TEST(FileKinds, AFileOfAnotherKindIsNamedForWhatItIsNot) {
    test::TempFiles files;
    // Writes the given bytes to a new file in the temp folder and returns its path. A failed open
    // is reported, but the path is returned anyway.
    auto write = [&](const char *name, const QByteArray &bytes) {
        const QString path = files.path(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    const QString empty = write("empty.mdb", {});
    const QString text = write("notes.mdb", QByteArray(3000, 'x'));
    const QString users = files.makeUsers();
    const QString year = files.make(FileKind::Year);
    const struct {
        QString path;
        QString message; // "" for a file of the kind
    } cases[] = {
        {empty, "The file " + empty + " is empty: it is not a LUMO yearly database."},
        {text,
         "The file " + text + " is not a LUMO yearly database: it is not a database file at all."},
        {users, "The file " + users + " is not a LUMO yearly database: it has no table members."},
        {year, ""},
    };
    for (const auto &c : cases) {
        const Status s = checkFileKind(c.path, FileKind::Year);
        // A file of the right kind passes; its status gives an empty error, which matches the
        // empty message of that case. Every other message is compared in full.
        EXPECT_EQ(s.error().toStdString(), c.message.toStdString());
        // The command line says the same before any command reads the file.
        const auto run = cli({"--db", c.path, "next-member-id"});
        // A file of the kind lets the command run and exit 0. Any other file must make the program
        // exit 1 with the very same message on stderr.
        if (c.message.isEmpty()) {
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        } else {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.err.trimmed().toStdString(), c.message.toStdString());
        }
    }
    // The empty file was checked and handed to the command line, and it still has 0 bytes
    // afterwards.
    EXPECT_EQ(QFileInfo(empty).size(), 0) << "a file of another kind is never written to";
}

// A workstation died in the middle of a write and left its journal. Whoever may write recovers
// the year on opening it; whoever may not is told so, instead of "attempt to write a readonly
// database".
TEST(FileKinds, AYearLeftByAnInterruptedWriteNeedsAWriteToRecover) {
    test::TempFiles files;
    const QString year = files.make(FileKind::Year);
    const QString left = files.path("left");
    ASSERT_TRUE(QDir().mkpath(left));
    {
        auto db = *Database::open(year);
        // A one-page cache makes changed pages spill into the database file before commit, which
        // forces the rollback journal to hold the original pages.
        ASSERT_TRUE(db.exec("PRAGMA cache_size = 1"));
        ASSERT_TRUE(db.exec("BEGIN IMMEDIATE"));
        // 3000 rows, each with a 120-character hex `lastname`, are far more than one cache page
        // holds. This makes sure the spill happens and the journal file exists.
        ASSERT_TRUE(db.exec("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c "
                            "WHERE i < 3000) INSERT INTO members (idno, lastname) SELECT "
                            "printf('%06d', i), hex(randomblob(60)) FROM c"));
        // The file and its journal as the dead workstation left them.
        ASSERT_TRUE(QFile::exists(year + "-journal"));
        // Both copies are taken while the transaction is still open, so together they are a
        // database with uncommitted pages plus the journal needed to undo them.
        ASSERT_TRUE(QFile::copy(year, left + "/KESO.mdb"));
        ASSERT_TRUE(QFile::copy(year + "-journal", left + "/KESO.mdb-journal"));
        // The rollback restores only the original file; the copies in `left` keep their
        // half-written state.
        ASSERT_TRUE(db.exec("ROLLBACK"));
    }
    const QString copy = left + "/KESO.mdb";
    // With the third argument true, the check treats the folder as one that may not be written to.
    // The message must then name both the file and its folder.
    const Status readOnly = checkFileKind(copy, FileKind::Year, true);
    ASSERT_FALSE(readOnly);
    EXPECT_EQ(readOnly.error().toStdString(),
              ("The file " + copy +
               " was left by an interrupted write and needs a write to "
               "recover, but the folder " +
               left +
               " may not be written to here. Open it once as a "
               "user who may write to that folder; nothing is lost until then.")
                  .toStdString());

    // Without that argument the check recovers the file: the journal is gone, and the 3000
    // uncommitted rows are undone rather than kept.
    EXPECT_TRUE(checkFileKind(copy, FileKind::Year)) << "a writer recovers it";
    EXPECT_FALSE(QFile::exists(copy + "-journal"));
    EXPECT_EQ(Database::open(copy)->scalar("SELECT count(*) FROM members")->toInt(), 0);
}

TEST(Cli, CreateUsersSaltsEveryAccountsHashOnItsOwn) {
    test::TempFiles files;
    const QString users = files.path("WIN98NEW.DLL");
    // Both accounts that `create-users` writes get the password "SAME".
    auto r = cli({"create-users", users, "--password", "SAME"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    auto db = Database::open(users);
    ASSERT_TRUE(db);
    QStringList hashes;
    auto q = db->query("SELECT Password FROM Logger ORDER BY rowid");
    while (q && q->next())
        hashes << q->value(0).toString();
    ASSERT_EQ(hashes.size(), 2);
    // Equal passwords must give different stored hashes, so each account has its own salt, yet
    // each hash still verifies.
    EXPECT_NE(hashes[0], hashes[1]) << "the same password must not give the same hash";
    for (const QString &hash : hashes)
        EXPECT_TRUE(verifyPassword(hash, "SAME"));
}

TEST(Cli, CreatesUsersAndYearsAndExplainsFailures) {
    test::TempFiles files;
    const QString users = files.path("WIN98NEW.DLL");
    auto r = cli({"create-users", users});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(UsersFile::open(users));

    // Running `create-users` again on the same path must fail and name the file, instead of
    // overwriting it.
    r = cli({"create-users", users});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(users));

    const QString data = files.path("data");
    r = cli({"create-year", "--data", data, "--year", "2031"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // On success, `create-year` prints the new year's database path on stdout.
    EXPECT_EQ(r.out.trimmed(), yearDatabasePath(data, 2031));
    r = cli({"create-year", "--data", data, "--year", "2031"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_FALSE(r.err.isEmpty());

    r = cli({"help"});
    EXPECT_EQ(r.exitCode, 0);
    // The help text must mention each of the three creation commands.
    for (const char *command : {"create-users", "create-year", "create-program-files"})
        EXPECT_TRUE(r.out.contains(command)) << command;

    r = cli({"no-such-command"});
    EXPECT_NE(r.exitCode, 0);
}
