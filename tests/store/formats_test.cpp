#include "store/formats.h"

#include <gtest/gtest.h>

using namespace lumo;

TEST(CleanEntry, TrimsUpperCasesAndReplacesApostrophes) {
    EXPECT_EQ(CleanEntry(QStringLiteral("  o'brien st.  ")), QStringLiteral("O`BRIEN ST."));
    EXPECT_EQ(CleanEntry(QStringLiteral("   ")), QString());
}
