#include "cli_run.h"
#include "list_fixture.h"
#include "temp_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace lumo;

namespace {

using test::CliRun;

CliRun lumoCli(const QStringList &arguments) {
    return test::runCli(arguments);
}

class ReportCommand : public testing::Test {
protected:
    void SetUp() override {
        m_year = m_files.make(FileKind::Year);
        test::fillListFixture(m_year);
    }
    test::TempFiles m_files;
    QString m_year;
};

TEST_F(ReportCommand, WritesAPdfThatReadsBackAsTheReport) {
    const QString pdf = m_files.path("members.pdf");
    const CliRun run =
        lumoCli({"--db", m_year, "--date", "03/05/2010", "report", "11", "--pdf", pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = test::pdfText(pdf);
    for (const char *expected :
         {"LIST OF STAFFS, FDs AND CBCs", "FRANCHISE DEALER", "SANTOS, MARIA C.", "O`BRIEN, ROSE",
          "25,000.00", "31,500.50", "Printed March 5, 2010", "Page 1 of 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
}

TEST_F(ReportCommand, TextDumpHonoursFormulasSelectionAndDate) {
    const CliRun run = lumoCli({"--db", m_year, "--date", "07/01/2010", "report", "12", "--text-b",
                                "{ITEMPRICES.Date2}>=CurrentDate", "--text"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // On July 1 only the two REGULAR prices run on; the dealer price ended in June.
    EXPECT_TRUE(run.out.contains("Printed July 1, 2010"));
    EXPECT_EQ(run.out.count("REGULAR"), 2) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("DEALER"));
    EXPECT_FALSE(run.out.contains("SHAMPOO"));
}

TEST_F(ReportCommand, RefusalsExitNonZeroWithTheReason) {
    struct Case {
        QStringList arguments;
        QString message;
    };
    const QString bin = QCoreApplication::applicationDirPath();
    const QList<Case> cases = {
        {{"report", "12", "--text-b", "{ITEMPRICES.Date2}>=CurrentDate or 1=1", "--text"},
         "only \"and\" may join"},
        {{"report", "12", "--text-b", "{itemprices.nosuch}=1", "--text"},
         "no field itemprices.nosuch"},
        {{"report", "99", "--text"}, "Can't find " + bin + "/. OK?"},
        {{"report", "13", "--dir", m_files.dir(), "--text"},
         "Can't find " + m_files.dir() + "/areas.rpt. OK?"},
        {{"report", "13"}, "Usage: lumo-cli"},
        {{"report", "13", "--text", "--pdf", "x.pdf"}, "Usage: lumo-cli"},
        {{"report", "13", "--date", "13/45/2010", "--text"}, "is not a date"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun run = lumoCli(QStringList{"--db", m_year} + c.arguments);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

} // namespace
