/*
 * Checks ReportEngine's catalogue from paths alone. For each report number, prepare must pick the
 * template under the program folder and the data file: the working year, TEMP.mdb beside it, or a
 * scratch file in the program folder. It also decides which formulas survive and where the two
 * caller texts go. Formulas 0 and 1 are set before each prepare, so each case shows what the
 * report keeps or clears, and the engine keeps that afterwards. Further tests cover the preprinted
 * form switch, failure messages naming the full template path, and the output setting.
 */
#include "reports/report_engine.h"

#include "store/clock.h"

#include <gtest/gtest.h>

using namespace lumo;

namespace {

struct RunCase {
    int number;
    QString file;
    QString dataFile; // relative to the program folder, or "YEAR" / "COMPANION"
    QString formula0; // after the run, with "F0" and "F1" set by the caller
    QString formula1;
    QString selection;
    QString groupSelection;
};

class ReportRuns : public testing::TestWithParam<RunCase> {};

TEST_P(ReportRuns, ResolveTemplateDataFileFormulasAndSelection) {
    const RunCase &c = GetParam();
    Clock clock;
    // Neither folder exists; prepare resolves paths without reading them.
    ReportEngine engine(QStringLiteral("/prog"), clock);
    engine.setWorkingDatabase(QStringLiteral("/data/2010/KESO.mdb"));
    engine.setPreprintedTra(false);
    engine.setFormula(0, QStringLiteral("aaTez='F0'"));
    engine.setFormula(1, QStringLiteral("aaTez2='F1'"));

    // The first text is textA and the second textB. In the cases that select, textB becomes the
    // selection and textA the group selection.
    const ReportJob job = engine.prepare(c.number, QStringLiteral("aAtez='TEXT-A'"),
                                         QStringLiteral("{DR.DRNo}='000123'"));

    EXPECT_EQ(job.templatePath, QStringLiteral("/prog/") + c.file);
    // COMPANION resolves to TEMP.mdb in the year file's folder; any other name resolves under the
    // program folder.
    const QString data = c.dataFile == QLatin1String("YEAR") ? QStringLiteral("/data/2010/KESO.mdb")
                         : c.dataFile == QLatin1String("COMPANION")
                             ? QStringLiteral("/data/2010/TEMP.mdb")
                             : QStringLiteral("/prog/") + c.dataFile;
    EXPECT_EQ(job.dataFile, data);
    EXPECT_EQ(job.formula0, c.formula0);
    EXPECT_EQ(job.formula1, c.formula1);
    EXPECT_EQ(job.selection, c.selection);
    EXPECT_EQ(job.groupSelection, c.groupSelection);
    // The engine keeps what the run left, as the next caller finds it.
    EXPECT_EQ(engine.formula(0), c.formula0);
    EXPECT_EQ(engine.formula(1), c.formula1);
}

// Repeat the engine's formula settings and prepare's texts so the cases can name the values they
// expect.
const QString kF0 = QStringLiteral("aaTez='F0'");
const QString kF1 = QStringLiteral("aaTez2='F1'");
const QString kA = QStringLiteral("aAtez='TEXT-A'");
const QString kB = QStringLiteral("{DR.DRNo}='000123'");

// Each case is named Report followed by its number, as the lambda at the end builds it.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, ReportRuns,
    testing::Values(
        // List reports: both formulas emptied even though the caller set them.
        RunCase{11, "members.rpt", "YEAR", "", "", kB, kA},
        RunCase{111, "membersb.rpt", "YEAR", "", "", kB, kA},
        RunCase{12, "items.rpt", "YEAR", "", "", kB, kA},
        RunCase{122, "itemsb.rpt", "YEAR", "", "", kB, kA},
        RunCase{13, "areas.rpt", "YEAR", "", "", kB, kA},
        RunCase{31, "dumsec.rpt", "YEAR", "", "", kB, kA},
        RunCase{22, "topten.rpt", "YEAR", "", "", kB, kA},
        RunCase{26, "invent.rpt", "YEAR", "", "", kB, kA},
        RunCase{33, "daily.rpt", "YEAR", "", "", kB, kA},
        RunCase{333, "daily2.rpt", "YEAR", "", "", kB, kA},
        RunCase{43, "traprev.rpt", "YEAR", "", "", kB, kA},
        // Month summaries, I.O.U., rebates and tracing keep formula 0 only.
        RunCase{14, "drsum.rpt", "YEAR", kF0, "", kB, kA},
        RunCase{18, "orsum.rpt", "YEAR", kF0, "", kB, kA},
        RunCase{19, "fdiou.rpt", "YEAR", kF0, "", kB, kA},
        RunCase{21, "fdiou3.rpt", "YEAR", kF0, "", kB, kA},
        RunCase{27, "rebates.rpt", "YEAR", kF0, "", kB, kA},
        RunCase{32, "tracing.rpt", "YEAR", kF0, "", kB, kA},
        // Monthly sales keep both.
        RunCase{24, "cbfdotc.rpt", "YEAR", kF0, kF1, kB, kA},
        RunCase{25, "cbfdotc2.rpt", "YEAR", kF0, kF1, kB, kA},
        RunCase{28, "rebotc2.rpt", "YEAR", kF0, kF1, kB, kA},
        RunCase{29, "dumotc.rpt", "YEAR", kF0, kF1, kB, kA},
        RunCase{30, "dumreb2.rpt", "YEAR", kF0, kF1, kB, kA},
        // Dealer listings: textA becomes formula 0, and neither text selects anything.
        RunCase{45, "ordealer.rpt", "YEAR", kA, "", "", ""},
        RunCase{47, "ordealer2.rpt", "YEAR", kA, "", "", ""},
        RunCase{48, "ordealer3.rpt", "YEAR", kA, "", "", ""},
        RunCase{49, "tradealer.rpt", "YEAR", kA, "", "", ""},
        // Forms read the scratch files, barcodes the year's companion.
        RunCase{34, "tra.rpt", "dummy.mdb", "", "", kB, kA},
        RunCase{340, "tra2.rpt", "dummy.mdb", "", "", kB, kA},
        RunCase{344, "traor.rpt", "dummy.mdb", "", "", kB, kA},
        RunCase{35, "indledge.rpt", "dummy2.mdb", "", "", kB, kA},
        RunCase{36, "manage.rpt", "dummy2.mdb", "", "", kB, kA},
        RunCase{40, "barcode1.rpt", "COMPANION", "", "", kB, kA},
        RunCase{41, "barcode2.rpt", "COMPANION", "", "", kB, kA},
        RunCase{42, "barcode3.rpt", "COMPANION", "", "", kB, kA}),
    [](const testing::TestParamInfo<RunCase> &info) {
        return "Report" + std::to_string(info.param.number);
    });

// The switch is read at each templatePath call, so turning it off again restores tra.rpt on the
// same engine.
TEST(ReportRuns, PreprintedTraFormChangesOnlyReport34) {
    Clock clock;
    ReportEngine engine(QStringLiteral("/prog"), clock);
    engine.setPreprintedTra(true);
    EXPECT_EQ(engine.templatePath(34), QStringLiteral("/prog/traprint.rpt"));
    EXPECT_EQ(engine.templatePath(340), QStringLiteral("/prog/tra2.rpt"));
    engine.setPreprintedTra(false);
    EXPECT_EQ(engine.templatePath(34), QStringLiteral("/prog/tra.rpt"));
}

// The program folder is /prog/bin, and both the message and render's error must carry it in full,
// not just the file name.
TEST(ReportRuns, FailureMessageNamesTheFullTemplatePath) {
    Clock clock;
    ReportEngine engine(QStringLiteral("/prog/bin"), clock);
    engine.setWorkingDatabase(QStringLiteral("/nowhere/KESO.mdb"));
    const ReportJob job = engine.prepare(13, {}, {});
    EXPECT_EQ(ReportEngine::cannotRunMessage(job),
              QStringLiteral("Can't find /prog/bin/areas.rpt. OK?"));
    const auto doc = engine.render(job);
    ASSERT_FALSE(doc.ok());
    EXPECT_TRUE(doc.error().contains(QLatin1String("/prog/bin/areas.rpt")))
        << doc.error().toStdString();

    // An unknown number has no template file name, so the path ends at the folder's slash, and
    // render fails too.
    const ReportJob unknown = engine.prepare(99, {}, {});
    EXPECT_EQ(ReportEngine::cannotRunMessage(unknown),
              QStringLiteral("Can't find /prog/bin/. OK?"));
    EXPECT_FALSE(engine.render(unknown).ok());
}

// Settings 1 and 3 both go to the screen and 2 to the printer.
TEST(ReportRuns, OutputSettingPicksTheDestination) {
    EXPECT_EQ(destinationFromSetting(1), ReportDestination::Screen);
    EXPECT_EQ(destinationFromSetting(2), ReportDestination::Printer);
    EXPECT_EQ(destinationFromSetting(3), ReportDestination::Screen);
}

} // namespace
