/*
 * Runs the command-line program's report command against a year file filled with the list fixture.
 * It checks what the command writes to a PDF, to standard output as text, and, on refusal, to
 * standard error with a non-zero exit. SetUp creates the year. Each test passes it with --db and
 * may add a date, a selection text, a template folder or formula 0.
 */
#include "cli_run.h"
#include "list_fixture.h"
#include "temp_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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
    // The PDF is read back as text, so the checks see the backquoted name and the amounts with
    // their thousands separators as a reader would.
    const QString text = test::pdfText(pdf);
    for (const char *expected :
         {"LIST OF STAFFS, FDs AND CBCs", "FRANCHISE DEALER", "SANTOS, MARIA C.", "O`BRIEN, ROSE",
          "25,000.00", "31,500.50", "Printed March 5, 2010", "Page 1 of 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
}

TEST_F(ReportCommand, TextDumpHonoursSelectionAndDate) {
    // --text-b carries the selection. CurrentDate takes the --date value, so only prices whose
    // Date2 is on or after July 1, 2010 are kept.
    const CliRun run = lumoCli({"--db", m_year, "--date", "07/01/2010", "report", "12", "--text-b",
                                "{ITEMPRICES.Date2}>=CurrentDate", "--text"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // On July 1 only the two REGULAR prices run on; the dealer price ended in June.
    EXPECT_TRUE(run.out.contains("Printed July 1, 2010"));
    EXPECT_EQ(run.out.count("REGULAR"), 2) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("DEALER"));
    EXPECT_FALSE(run.out.contains("SHAMPOO"));
}

// A caller's formula reaches the page, and the query, as its value: without the quotes of
// name='value', a doubled quote inside read as one.
TEST_F(ReportCommand, FormulaValuesPrintWithoutTheirQuotes) {
    // Placed in the temporary folder and found through --dir. Formula aaTez is both bound into the
    // query as :aaTez and printed in the report header.
    QFile tpl(m_files.path("drsum.rpt"));
    ASSERT_TRUE(tpl.open(QIODevice::WriteOnly));
    tpl.write(R"(<report title="D.R. SUMMARY">
  <formula name="aaTez"/>
  <query name="main">SELECT :aaTez AS bound</query>
  <report-header height="10"><text x="0" y="0" w="150" h="5">{aaTez}</text></report-header>
  <detail height="5"><text x="0" w="150">[{bound}]</text></detail>
</report>)");
    tpl.close();
    struct Case {
        QString formula0;
        QString shown;
    };
    // Single quotes with a doubled quote inside and spaces around the sign and after; double
    // quotes; and no quotes at all. Each must give the bare value.
    const QList<Case> cases = {
        {"aaTez='For the Month of MARCH'", "For the Month of MARCH"},
        {"aaTez = 'For the Month of O''CLOCK' ", "For the Month of O'CLOCK"},
        {"aaTez=\"For the Month of APRIL\"", "For the Month of APRIL"},
        {"aaTez=For the Month of MAY", "For the Month of MAY"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formula0.toStdString());
        const CliRun run = lumoCli({"--db", m_year, "report", "14", "--dir", m_files.dir(),
                                    "--formula0", c.formula0, "--text"});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.lines().value(1).trimmed(), c.shown) << run.out.toStdString();
        EXPECT_EQ(run.lines().value(2).trimmed(), "[" + c.shown + "]") << run.out.toStdString();
    }
}

TEST_F(ReportCommand, RefusalsExitNonZeroWithTheReason) {
    struct Case {
        QStringList arguments;
        QString message;
    };
    // Only a template that is not there is "can't find"; every other refusal gives its reason.
    const QString cantFind = QStringLiteral("Can't find");
    // Report 99 has no template name, so its message names the program folder with a trailing
    // slash.
    const QString bin = QCoreApplication::applicationDirPath();
    const QString broken = m_files.path("broken");
    QDir().mkpath(broken);
    QFile badTemplate(broken + "/areas.rpt");
    ASSERT_TRUE(badTemplate.open(QIODevice::WriteOnly));
    // Cut off inside an attribute, so the file exists but does not parse.
    badTemplate.write("<report><query name=\"main\">SELECT 1</query><detail height=");
    badTemplate.close();
    // The cases are a selection joined with or, an unknown field, an unknown report, a missing
    // template, a broken one, no output choice, two output choices and a month of 13.
    const QList<Case> cases = {
        {{"report", "12", "--text-b", "{ITEMPRICES.Date2}>=CurrentDate or 1=1", "--text"},
         "only \"and\" may join"},
        {{"report", "12", "--text-b", "{itemprices.nosuch}=1", "--text"},
         "no field itemprices.nosuch"},
        {{"report", "99", "--text"}, "Can't find " + bin + "/. OK?"},
        {{"report", "13", "--dir", m_files.dir(), "--text"},
         "Can't find " + m_files.dir() + "/areas.rpt. OK?"},
        {{"report", "13", "--dir", broken, "--text"},
         "The report template " + broken + "/areas.rpt is not valid"},
        {{"report", "13"}, "Usage: lumo-cli"},
        {{"report", "13", "--text", "--pdf", "x.pdf"}, "Usage: lumo-cli"},
        {{"report", "13", "--date", "13/45/2010", "--text"}, "is not a date"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun run = lumoCli(QStringList{"--db", m_year} + c.arguments);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        // Can't find must appear exactly when the expected message starts with it, so a broken
        // template is never reported as missing.
        EXPECT_EQ(run.err.contains(cantFind), c.message.startsWith(cantFind))
            << run.err.toStdString();
        // A refusal writes nothing to standard output.
        EXPECT_TRUE(run.out.isEmpty());
    }
}

} // namespace
