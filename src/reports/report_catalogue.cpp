/*
 * Maps a report number to the facts a run needs about it. These are its template file, the file
 * its rows come from, what happens to formulas 0 and 1, and whether a record selection is ignored.
 * Each answer is a fixed lookup on the number alone. The four dealer listings share one test, so
 * their formula rule and their selection rule always cover the same numbers.
 */
#include "reports/report_catalogue.h"

#include <QHash>

namespace lumo {

namespace {

const QHash<int, QString> &fileNames() {
    // Built once on first use and returned by reference. Numbers such as 111, 122, 333, 340 and
    // 344 are separate entries with their own files.
    static const QHash<int, QString> names = {
        {11, QStringLiteral("members.rpt")},   {111, QStringLiteral("membersb.rpt")},
        {12, QStringLiteral("items.rpt")},     {122, QStringLiteral("itemsb.rpt")},
        {13, QStringLiteral("areas.rpt")},     {14, QStringLiteral("drsum.rpt")},
        {15, QStringLiteral("trasum.rpt")},    {16, QStringLiteral("strsum.rpt")},
        {17, QStringLiteral("repsum.rpt")},    {18, QStringLiteral("orsum.rpt")},
        {19, QStringLiteral("fdiou.rpt")},     {20, QStringLiteral("fdiou2.rpt")},
        {21, QStringLiteral("fdiou3.rpt")},    {22, QStringLiteral("topten.rpt")},
        {23, QStringLiteral("topten2.rpt")},   {24, QStringLiteral("cbfdotc.rpt")},
        {25, QStringLiteral("cbfdotc2.rpt")},  {26, QStringLiteral("invent.rpt")},
        {27, QStringLiteral("rebates.rpt")},   {28, QStringLiteral("rebotc2.rpt")},
        {29, QStringLiteral("dumotc.rpt")},    {30, QStringLiteral("dumreb2.rpt")},
        {31, QStringLiteral("dumsec.rpt")},    {32, QStringLiteral("tracing.rpt")},
        {33, QStringLiteral("daily.rpt")},     {333, QStringLiteral("daily2.rpt")},
        {34, QStringLiteral("tra.rpt")},       {35, QStringLiteral("indledge.rpt")},
        {36, QStringLiteral("manage.rpt")},    {40, QStringLiteral("barcode1.rpt")},
        {41, QStringLiteral("barcode2.rpt")},  {42, QStringLiteral("barcode3.rpt")},
        {43, QStringLiteral("traprev.rpt")},   {45, QStringLiteral("ordealer.rpt")},
        {47, QStringLiteral("ordealer2.rpt")}, {48, QStringLiteral("ordealer3.rpt")},
        {49, QStringLiteral("tradealer.rpt")}, {340, QStringLiteral("tra2.rpt")},
        {344, QStringLiteral("traor.rpt")},
    };
    return names;
}

bool isDealerListing(int number) {
    return number == 45 || number == 47 || number == 48 || number == 49;
}

} // namespace

QString reportFileName(int number, bool preprintedTra) {
    // The pre-printed option changes only report 34; reports 340 and 344 keep their own files
    // whatever it says.
    if (number == 34 && preprintedTra)
        return QStringLiteral("traprint.rpt");
    // A number missing from the table yields an empty QString from QHash::value.
    return fileNames().value(number);
}

ReportDataFile reportDataFile(int number) {
    // Reports 34, 340 and 344 read the scratch file, 35 and 36 the second scratch file, and 40 to
    // 42 the barcode file. Any other number, including one the catalogue lacks, reads the year
    // file.
    switch (number) {
    case 34:
    case 340:
    case 344:
        return ReportDataFile::Scratch;
    case 35:
    case 36:
        return ReportDataFile::Scratch2;
    case 40:
    case 41:
    case 42:
        return ReportDataFile::Barcodes;
    default:
        return ReportDataFile::Year;
    }
}

FormulaRule reportFormulaRule(int number) {
    // The tests are tried in this order, and an unknown number falls through to EmptyBoth.
    if (number == 24 || number == 25 || number == 28 || number == 29 || number == 30)
        return FormulaRule::KeepBoth;
    if ((number >= 14 && number <= 21) || number == 27 || number == 32)
        return FormulaRule::KeepFirst;
    if (isDealerListing(number))
        return FormulaRule::FirstFromTextA;
    return FormulaRule::EmptyBoth;
}

bool reportIgnoresSelection(int number) {
    // The same test as FirstFromTextA, so the listings that take textA are exactly those whose
    // selection is dropped.
    return isDealerListing(number);
}

} // namespace lumo
