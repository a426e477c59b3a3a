/*
 * Checks the text helpers in store/formats.h against tables of inputs and expected outputs:
 * cleaning an entry, reading and writing dates and times, and reading and writing amounts and
 * codes. Each table-driven case streams its input into the failure message, so a failing row names
 * itself.
 */
#include "store/formats.h"

#include <gtest/gtest.h>

using namespace lumo;

// Each row pairs raw text with its cleaned form. Outer whitespace, including tabs and newlines, is
// removed and letters become capitals. Apostrophes become backquotes. Inner spacing is kept, as
// the two spaces in "maria  clara" show.
TEST(CleanEntry, TrimsUpperCasesAndReplacesApostrophes) {
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"  o'brien st.  ", "O`BRIEN ST."},
        {"   ", ""},
        {"''", "``"},
        {"\tmaria  clara\n", "MARIA  CLARA"},
        {"already CLEAN", "ALREADY CLEAN"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CleanEntry(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// Accepted forms are month-first dates with a slash or a dash, two-digit years (10 gives 2010, 99
// gives 1999), full or abbreviated month names in any case, and the stored ISO form. An invalid
// QDate marks a refusal, as for February 30, month 13, mixed separators, a cut-down month name,
// plain words or empty text.
TEST(Dates, AcceptsTheTypedAndShownFormsAndRefusesTheRest) {
    const struct {
        const char *text;
        QDate expected;
    } cases[] = {
        {"03/05/2010", QDate(2010, 3, 5)},
        {"3-5-2010", QDate(2010, 3, 5)},
        {"03/05/10", QDate(2010, 3, 5)},
        {"12/31/99", QDate(1999, 12, 31)},
        {"March 5, 2010", QDate(2010, 3, 5)},
        {"MARCH 5, 2010", QDate(2010, 3, 5)},
        {"Mar. 5, 2010", QDate(2010, 3, 5)},
        {"2010-03-05", QDate(2010, 3, 5)},
        {"02/30/2010", QDate()},
        {"13/01/2010", QDate()},
        {"03/05-2010", QDate()},
        {"Ma 5, 2010", QDate()},
        {"hello", QDate()},
        {"", QDate()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseDate(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// One date goes out in each screen form, and the times use the 12-hour clock, with midnight shown
// as 12 AM. The last line checks that parseTime reads back what displayTime shows for 13:05:09.
TEST(Dates, FormatsAsTheScreensShowThem) {
    const QDate d(2010, 3, 5);
    EXPECT_EQ(storedDate(d), "2010-03-05");
    EXPECT_EQ(editDate(d), "03/05/2010");
    EXPECT_EQ(longDate(d), "March 5, 2010");
    EXPECT_EQ(shortMonthDate(d), "Mar. 5, 2010");
    EXPECT_EQ(displayTime(QTime(13, 5, 9)), "01:05:09 PM");
    EXPECT_EQ(displayTime(QTime(0, 0, 0)), "12:00:00 AM");
    EXPECT_EQ(parseTime("01:05:09 PM"), QTime(13, 5, 9));
}

// parseNumber reports success through the bool pointer and gives 0 on refusal. Thousands commas, a
// leading dot and surrounding spaces are accepted, while letters and a second decimal point are
// not.
TEST(Numbers, ParseShownAmountsAndRefuseText) {
    const struct {
        const char *text;
        bool ok;
        double value;
    } cases[] = {
        {"1,234.50", true, 1234.5}, {"-1", true, -1},
        {".5", true, 0.5},          {" 42 ", true, 42},
        {"12A", false, 0},          {"", false, 0},
        {"1.2.3", false, 0},        {"99999999", true, 99999999},
    };
    for (const auto &c : cases) {
        bool ok = false;
        const double v = parseNumber(QString::fromUtf8(c.text), &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
}

// formatAmount groups thousands and rounds to two places, so -12.345 gives -12.35. padCode trims
// the text and zero-fills it to the width, and it keeps a longer code whole. leadingNumber reads
// the digits before the first non-digit, and gives 0 when the text starts with a letter.
TEST(Numbers, FormatAndPad) {
    EXPECT_EQ(formatAmount(1234567.5), "1,234,567.50");
    EXPECT_EQ(formatAmount(0), "0.00");
    EXPECT_EQ(formatAmount(-12.345), "-12.35");
    EXPECT_EQ(formatPlain(1234.5), "1234.50");
    EXPECT_EQ(padCode("41", 6), "000041");
    EXPECT_EQ(padCode(" 1234567 ", 6), "1234567");
    EXPECT_EQ(padNumber(42, 8), "00000042");
    EXPECT_DOUBLE_EQ(leadingNumber("00041"), 41);
    EXPECT_DOUBLE_EQ(leadingNumber("12345A"), 12345);
    EXPECT_DOUBLE_EQ(leadingNumber("A12"), 0);
}
