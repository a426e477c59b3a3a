/*
 * Checks the report value formatter and the Code 39 helpers against fixed expectations.
 * formatValue is driven by a table of value, pattern and expected text. ValueFormat objects are
 * then compared with formatValue over repeated rounds, so that a reused or copied format shows no
 * trace of earlier values. barcodeData and code39Bars are checked for how they treat stored '*'
 * framing, for their bar geometry and for the input they refuse.
 */
#include "reports/engine/barcode.h"
#include "reports/engine/value_format.h"

#include <QDate>
#include <QTime>

#include <gtest/gtest.h>

using namespace lumo;

namespace {

// One row of the table: the value as a template receives it, the pattern as the template writes
// it, and the exact text expected. An empty pattern means no formatting.
struct FormatCase {
    QVariant value;
    const char *format;
    const char *shown;
};

TEST(FormatValue, NumbersDatesAndTimesAsTheTemplatesWriteThem) {
    // Halves round away from zero on the decimal as written: 2.675 gives 2.68 though the nearest
    // double lies just below it, and -0.5 with '0' gives -1. A result that rounds to zero drops
    // its minus sign, as with -0.001. Text after the pattern, such as ' member(s)', is kept, and
    // values that are not numbers or dates pass through unchanged. Beyond 2^53 the digits are
    // those of the double itself: 12345678901234567890.0 is stored as 12345678901234567168.
    const QList<FormatCase> cases = {
        // amounts
        {1234567.891, "#,###,##0.00", "1,234,567.89"},
        {0.0, "#,###,##0.00", "0.00"},
        {0.004, "#,###,##0.00", "0.00"},
        {-1234.5, "#,###,##0.00", "-1,234.50"},
        {-0.001, "#,###,##0.00", "0.00"},
        {2.675, "#,###,##0.00", "2.68"},
        {1.005, "0.00", "1.01"},
        {999.995, "#,##0.00", "1,000.00"},
        {1234.5, "0.00", "1234.50"},
        {1234567, "#,##0", "1,234,567"},
        {12, "#,##0 member(s)", "12 member(s)"},
        {QStringLiteral("1,500.5"), "#,###,##0.00", "1,500.50"},
        {0.05, "#,##0.00", "0.05"},
        {0.05, "#.00", ".05"},
        {-0.5, "0", "-1"},
        {999, "#,##0", "999"},
        {1000, "#,##0", "1,000"},
        {123456, "#,##0", "123,456"},
        {7, "0000.0", "0007.0"},
        {1234, "00,000", "01,234"},
        // the largest whole numbers a double holds exactly, and beyond
        {4503599627370495.0, "0", "4503599627370495"},
        {9007199254740992.0, "0", "9007199254740992"},
        {12345678901234567890.0, "#,##0", "12,345,678,901,234,567,168"},
        // codes
        {123, "000000", "000123"},
        {QStringLiteral("123"), "000000", "000123"},
        {1234567, "000000", "1234567"},
        {QStringLiteral("A12"), "000000", "A12"},
        // dates as stored
        {QStringLiteral("2010-03-05"), "mmmm d, yyyy", "March 5, 2010"},
        {QStringLiteral("2010-03-05"), "mm/dd/yyyy", "03/05/2010"},
        {QStringLiteral("2010-12-25"), "mmm. d, yyyy", "Dec. 25, 2010"},
        {QDate(2010, 1, 9), "m/d/yy", "1/9/10"},
        {QStringLiteral("not a date"), "mm/dd/yyyy", "not a date"},
        // times
        {QTime(13, 5, 9), "hh:mm:ss AM/PM", "01:05:09 PM"},
        {QStringLiteral("08:30:00 AM"), "hh:mm:ss AM/PM", "08:30:00 AM"},
        // no format, nothing to show
        {QStringLiteral("SANTOS"), "", "SANTOS"},
        {1234.5, "", "1234.5"},
        {QVariant(), "#,###,##0.00", ""},
        {QVariant(QMetaType(QMetaType::Double)), "mm/dd/yyyy", ""},
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(std::string(c.format) + " of " + c.value.toString().toStdString());
        EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.shown));
    }
}

// A list applies one format to every row: whatever it already showed, each value still shows as
// a format read afresh shows it.
TEST(FormatValue, AFormatKeptAcrossRowsShowsEachValueAsNew) {
    const ValueFormat longDate(QStringLiteral("mmmm d, yyyy"));
    const ValueFormat shortDate(QStringLiteral("mm/dd/yyyy"));
    // copy starts from shortDate before either has formatted anything, so the rounds also show
    // that the two format independently.
    const ValueFormat copy = shortDate;
    const QVariantList values = {QStringLiteral("2010-03-05"),
                                 QStringLiteral("2010-12-25"),
                                 QStringLiteral("2010-03-05"),
                                 QDate(2010, 3, 6),
                                 QStringLiteral("not a date"),
                                 QStringLiteral("2010-03-05 08:30:00"),
                                 QVariant(QMetaType(QMetaType::QString)),
                                 QStringLiteral("2010-12-25")};
    // Two rounds pass over the list, with repeated, invalid and null values between valid dates.
    // Any state a ValueFormat keeps from one value therefore cannot change how the next value, or
    // the same value a second time, is shown.
    for (int round = 0; round < 2; ++round)
        for (const QVariant &v : values) {
            SCOPED_TRACE(v.toString().toStdString());
            EXPECT_EQ(longDate.apply(v), formatValue(v, QStringLiteral("mmmm d, yyyy")));
            EXPECT_EQ(shortDate.apply(v), formatValue(v, QStringLiteral("mm/dd/yyyy")));
            EXPECT_EQ(copy.apply(v), formatValue(v, QStringLiteral("mm/dd/yyyy")));
        }
    // After all the rounds, known results confirm the actual text, not merely agreement with
    // formatValue.
    EXPECT_EQ(shortDate.apply(QStringLiteral("2010-12-25")), QStringLiteral("12/25/2010"));
    EXPECT_EQ(longDate.apply(QStringLiteral("2010-03-05")), QStringLiteral("March 5, 2010"));
}

TEST(Code39, StoredFramingIsTheSymbolsOwnStartAndStop) {
    // barcodeData drops the surrounding '*' pair, and text without it comes back unchanged.
    EXPECT_EQ(barcodeData(QStringLiteral("*$00001234*")), QStringLiteral("$00001234"));
    EXPECT_EQ(barcodeData(QStringLiteral("$000123")), QStringLiteral("$000123"));

    // Code 39 draws 5 bars per character, start and stop included: framing encoded a second
    // time would add two characters.
    auto framed = code39Bars(QStringLiteral("*$00001234*"));
    ASSERT_TRUE(framed.ok()) << framed.error().toStdString();
    // "$00001234" has 9 characters; with start and stop that makes 11 symbols of 5 bars, 55 in
    // all.
    EXPECT_EQ(framed->size(), (9 + 2) * 5);
    auto bare = code39Bars(QStringLiteral("$00001234"));
    ASSERT_TRUE(bare.ok());
    ASSERT_EQ(bare->size(), framed->size());
    // Framed and bare input must give identical bar positions, so stored framing is read as the
    // symbol's own start and stop.
    for (int i = 0; i < bare->size(); ++i)
        EXPECT_DOUBLE_EQ((*bare)[i].x, (*framed)[i].x);

    // Bars lie within the symbol and never overlap.
    double end = 0;
    // Bars come left to right within a symbol one unit wide: each starts at or after the previous
    // one's end, and the last ends by 1.0.
    for (const BarcodeBar &bar : *framed) {
        EXPECT_GE(bar.x, end);
        EXPECT_GT(bar.width, 0);
        end = bar.x + bar.width;
    }
    EXPECT_LE(end, 1.0 + 1e-9);

    // A character outside the Code 39 set ('_') and framing with nothing inside are both refused.
    EXPECT_FALSE(code39Bars(QStringLiteral("*A_B*")).ok());
    EXPECT_FALSE(code39Bars(QStringLiteral("**")).ok());
}

} // namespace
