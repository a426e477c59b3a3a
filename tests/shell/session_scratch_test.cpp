/*
 * Checks that two sessions built from the same settings, clock and program folder get different
 * scratch databases outside that folder, each made once per session. Rows written to one are not
 * seen in the other, statement reports prepared by a session use its own scratch file, and the
 * file is gone once the session is destroyed.
 */
#include "reports/report_engine.h"
#include "shell/session.h"
#include "store/clock.h"
#include "store/database.h"
#include "store/settings.h"
#include "temp_files.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace lumo;

namespace {

// Two users started from one program folder: each statement lands in the user's own scratch
// file, and the statement reports read that one.
TEST(SessionScratch, EachRunningProgramHasItsOwnScratchFile) {
    test::TempFiles files;
    Settings settings(files.path(QStringLiteral("VIZARED.ini")));
    Clock clock;
    // Declared outside the block so the first path can still be checked after both sessions are
    // destroyed.
    QString firstPath;
    {
        Session first(settings, clock, files.dir());
        Session second(settings, clock, files.dir());
        auto a = first.scratchDatabase();
        auto b = second.scratchDatabase();
        ASSERT_TRUE(a) << a.error().toStdString();
        ASSERT_TRUE(b) << b.error().toStdString();
        EXPECT_NE(*a, *b);
        EXPECT_EQ(*first.scratchDatabase(), *a) << "made once per program";
        EXPECT_FALSE(a->startsWith(files.dir())) << "never in the shared program folder";

        auto db = Database::open(*a);
        ASSERT_TRUE(db);
        // A row written to the first file and a zero count in the second show that the two paths
        // are separate databases, not two names for one file.
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO TRA1 (FID, TRANo) VALUES (1, '000001')")));
        auto other = Database::open(*b);
        ASSERT_TRUE(other);
        EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM TRA1"))->toInt(), 0);

        // A working database is set first, yet both prepared reports still expect the scratch file
        // as their data file.
        first.setWorkingDatabase(files.path(QStringLiteral("KESO.mdb")));
        EXPECT_EQ(first.reportEngine().prepare(34, {}, {}).dataFile, *a);
        EXPECT_EQ(first.reportEngine().prepare(344, {}, {}).dataFile, *a);
        firstPath = *a;
    }
    EXPECT_FALSE(QFile::exists(firstPath)) << "removed when the program ends";
}

} // namespace
