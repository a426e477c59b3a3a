/*
 * Runs the lumo-cli executable found beside the test binary as a child process, against a year
 * file filled from the list fixture, and checks how report 11's output is written. The command
 * must refuse to write over any file it reads, must leave a PDF either complete or unchanged, and
 * must report a failed write with its reason and a non-zero exit. Most runs go through
 * test::runCli. Two local helpers start the child with QProcess instead: one appends standard
 * output to a file, the other caps the size of files the child may write. Both gather the exit
 * code and standard error through finish.
 */
#include "cli_run.h"
#include "list_fixture.h"
#include "temp_files.h"

#include "store/statistics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace lumo;

namespace {

QString lumoCliPath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lumo-cli"));
}

struct ChildRun {
    // Stays -1 when the child timed out or did not exit normally, so an expected exit code then
    // fails.
    int exitCode = -1;
    QString err;
};

ChildRun finish(QProcess &process) {
    ChildRun run;
    // Waits up to two minutes. A child still running is killed, and the result keeps exitCode -1
    // with no standard error.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// lumo-cli with its standard output appended to a file, as "lumo-cli ... >> FILE" does.
ChildRun runAppendingTo(const QString &stdoutFile, const QStringList &arguments) {
    QProcess process;
    // Append mode keeps the file's bytes, so any change the command makes to it shows up in its
    // hash.
    process.setStandardOutputFile(stdoutFile, QIODevice::Append);
    process.start(lumoCliPath(), arguments);
    return finish(process);
}

// lumo-cli allowed files of at most `bytes`: a longer write fails as on a full disk.
ChildRun runWithFileLimit(qint64 bytes, const QStringList &arguments) {
    QProcess process;
    // Runs in the child before lumo-cli starts. SIGXFSZ is ignored so that a write past the limit
    // fails with an error instead of killing the process. Both the soft and the hard limit are set
    // to `bytes`.
    process.setChildProcessModifier([bytes] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{rlim_t(bytes), rlim_t(bytes)};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(lumoCliPath(), arguments);
    return finish(process);
}

class ReportOutput : public testing::Test {
protected:
    void SetUp() override {
        m_year = m_files.make(FileKind::Year);
        test::fillListFixture(m_year);
        // As a year opened once has them: the command would otherwise store them first.
        ASSERT_TRUE(refreshStatistics(m_year));
        m_companion = m_files.make(FileKind::Companion);
        m_users = m_files.makeUsers();
        // A program folder of our own, so that its scratch files and template are ours too.
        m_program = m_files.path(QStringLiteral("program"));
        QDir().mkpath(m_program);
        const QString bin = QCoreApplication::applicationDirPath();
        // Copies the template and both scratch databases into the test's program folder, so they
        // are files the command opens and can be used as targets below.
        for (const QString &name : {QStringLiteral("members.rpt"), QStringLiteral("dummy.mdb"),
                                    QStringLiteral("dummy2.mdb")})
            ASSERT_TRUE(QFile::copy(QDir(bin).filePath(name), QDir(m_program).filePath(name)));
    }

    QStringList report11(const QStringList &output) const {
        // Arguments for report 11 on the fixture year and users file, with the program folder
        // given by --dir; the output options come last.
        return QStringList{"--db",  m_year, "--users", m_users, "report", "11", "--dir", m_program} +
               output;
    }

    test::TempFiles m_files;
    QString m_year, m_companion, m_users, m_program;
};

TEST_F(ReportOutput, NeverWritesOverAFileTheCommandOpens) {
    QDir().mkpath(m_files.path(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::link(m_year, m_files.path(QStringLiteral("link.mdb"))));
    // Each target is a file the command opens, or another path to one: a path through "..", a
    // symbolic link, the companion file, the users file, both scratch databases and the template.
    const QStringList targets = {
        m_year,
        m_files.path(QStringLiteral("sub/../KESO.mdb")), // another spelling
        m_files.path(QStringLiteral("link.mdb")),        // a link to it
        m_companion,
        m_users,
        QDir(m_program).filePath(QStringLiteral("dummy.mdb")),
        QDir(m_program).filePath(QStringLiteral("dummy2.mdb")),
        QDir(m_program).filePath(QStringLiteral("members.rpt")),
    };
    for (const QString &target : targets) {
        SCOPED_TRACE(target.toStdString());
        const QByteArray before = test::fileHash(target);
        const test::CliRun run = test::runCli(report11({"--pdf", target}));
        // Exit code 1 and an unchanged hash show the refusal came before any byte was written.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QLatin1String("the report is made from that file")))
            << run.err.toStdString();
        EXPECT_EQ(test::fileHash(target), before);
    }
    // Standard output appended to the year itself.
    const QByteArray before = test::fileHash(m_year);
    // Here the clash is not an argument but standard output, which is opened on the year file in
    // append mode.
    const ChildRun run = runAppendingTo(m_year, report11({"--text"}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QLatin1String("the report is made from that file")))
        << run.err.toStdString();
    EXPECT_EQ(test::fileHash(m_year), before);
}

TEST_F(ReportOutput, APdfAppearsWholeOrNotAtAll) {
    const QString pdf = m_files.path(QStringLiteral("members.pdf"));
    // A file of that name stays as it was when the new one cannot be written whole.
    {
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the report of last month");
    }
    // A 2000-byte limit makes the PDF write fail partway, and the old file must survive.
    const ChildRun cut = runWithFileLimit(2000, report11({"--pdf", pdf}));
    EXPECT_NE(cut.exitCode, 0);
    EXPECT_TRUE(cut.err.contains(QLatin1String("could not be written"))) << cut.err.toStdString();
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the report of last month"));
    old.close();
    // Nothing half-written is left beside it.
    EXPECT_EQ(QDir(m_files.dir()).entryList({"members.pdf*"}, QDir::Files | QDir::Hidden),
              QStringList{"members.pdf"});

    // Ten million bytes leaves room for the whole PDF, which then replaces the old contents and
    // carries a member name from the fixture.
    const ChildRun whole = runWithFileLimit(10'000'000, report11({"--pdf", pdf}));
    ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();
    EXPECT_TRUE(test::pdfText(pdf).contains(QLatin1String("SANTOS, MARIA C.")));
}

TEST_F(ReportOutput, AFullDeviceIsAFailureWithTheReason) {
    // /dev/full opens normally, but every write to it fails with no space left, so the failure is
    // found only when writing.
    const test::CliRun pdf = test::runCli(report11({"--pdf", "/dev/full"}));
    EXPECT_NE(pdf.exitCode, 0);
    EXPECT_TRUE(pdf.err.contains(QLatin1String("/dev/full could not be written")))
        << pdf.err.toStdString();

    QProcess process;
    // Text output goes to standard output, and that write failure must also give a non-zero exit
    // and a message.
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(lumoCliPath(), report11({"--text"}));
    const ChildRun text = finish(process);
    EXPECT_NE(text.exitCode, 0);
    EXPECT_TRUE(text.err.contains(QLatin1String("could not be written"))) << text.err.toStdString();
}

} // namespace
