/*
 * Tests of the stock document rules on StockDocuments without any widgets: saving, checking,
 * updating, finding, listing, deleting, proposing numbers and importing D.R. lines, each against a
 * fresh year copy. staff() builds the signed-in user and goodForm() builds a form that passes
 * every check for its kind. The parameterized suite breaks one field together with every field
 * checked after it, which pins down both the order of the checks and the field each refusal points
 * to. Other tests cover two connections saving the same number, posted and missing rows on update,
 * and how list entries are ordered and marked.
 */
#include "stock/stock_documents.h"

#include "stock_year.h"

#include <gtest/gtest.h>

using namespace lumo;
using lumo::test::StockYear;

namespace {

// Level 4 by default. The name code is the staff member, who resolves to receiver 000100, CRUZ,
// ANA B.
DocumentUser staff(int level = 4, bool drAccess = false) {
    DocumentUser u;
    u.user.userName = QStringLiteral("ana");
    u.user.displayName = QStringLiteral("Ana");
    u.user.level = level;
    u.user.nameCode = QLatin1String(StockYear::kStaff);
    u.drAccess = drAccess;
    return u;
}

// Number 123 pads to 000123. A replacement's From is dealer code 200 and every other kind's From
// is area 2. The remarks carry spaces so the tests can check trimming.
DocumentForm goodForm(StockDoc doc) {
    DocumentForm f;
    f.number = QStringLiteral("123");
    f.sino = QStringLiteral("SI-9");
    f.date = QStringLiteral("03/15/2010");
    f.toCode = QStringLiteral("1");
    f.fromCode = doc == StockDoc::Rep ? QStringLiteral("200") : QStringLiteral("2");
    f.remarks = QStringLiteral("  FIRST BOX ");
    f.discount = QStringLiteral("10");
    return f;
}

TEST(StockDocuments, ASavedDRCarriesTheNamesAndTheSignedInUserAsReceiver) {
    StockYear year;
    StockDocuments drs(year.db, StockDoc::DR);
    // The last argument false saves a new document, and true updates an existing one.
    auto saved = drs.save(goodForm(StockDoc::DR), staff(), false);
    ASSERT_TRUE(saved) << saved.message().toStdString();
    EXPECT_EQ(saved.value().number.toStdString(), "000123");
    EXPECT_EQ(saved.value().message.toStdString(),
              "D.R. No. 000123 successfully saved. System\nwill now take you to the Item Editor. "
              "Thank you.");

    auto h = drs.find(QStringLiteral("000123"));
    // find's result holds an inner optional: the outer one is set when the query ran, the inner
    // one when the document exists.
    ASSERT_TRUE(h && *h);
    const DocumentHeader &d = **h;
    EXPECT_EQ(d.sino.toStdString(), "SI-9");
    EXPECT_EQ(d.date, QDate(2010, 3, 15));
    EXPECT_EQ(d.toCode.toStdString(), "000001");
    EXPECT_EQ(d.toDesc.toStdString(), "TOWN A, PROVINCE");
    EXPECT_EQ(d.fromCode.toStdString(), "000002");
    EXPECT_EQ(d.fromDesc.toStdString(), "TOWN B");
    EXPECT_EQ(d.recCode.toStdString(), "000100");
    EXPECT_EQ(d.recDesc.toStdString(), "CRUZ, ANA B.");
    EXPECT_EQ(d.remarks.toStdString(), "FIRST BOX");
    EXPECT_DOUBLE_EQ(d.discount, 10);
    EXPECT_FALSE(d.posted);
}

struct SaveCheckCase {
    const char *name;
    StockDoc doc;
    // breakIt spoils the form or user in place. field is the form field the refusal must name, and
    // message is its exact text.
    void (*breakIt)(DocumentForm &, DocumentUser &);
    int field;
    const char *message;
};

// This gives each parameterized case its readable name in test output.
void PrintTo(const SaveCheckCase &c, std::ostream *os) {
    *os << c.name;
}

class SaveChecksTest : public testing::TestWithParam<SaveCheckCase> {};

// Each case breaks its field and every field checked after it: the first check must win, and
// nothing is written.
TEST_P(SaveChecksTest, TheFirstFailedCheckIsShownOnItsField) {
    const SaveCheckCase &c = GetParam();
    StockYear year;
    StockDocuments docs(year.db, c.doc);
    DocumentForm form = goodForm(c.doc);
    DocumentUser user = staff();
    c.breakIt(form, user);
    auto saved = docs.save(form, user, false);
    ASSERT_TRUE(saved.isRefused()) << saved.message().toStdString();
    EXPECT_EQ(saved.message().toStdString(), c.message);
    EXPECT_EQ(saved.field(), c.field);
    // A refused save stores nothing, and check() on its own refuses the same broken form.
    EXPECT_EQ(docs.list(false)->count, 0);
    EXPECT_TRUE(docs.check(form, user).isRefused());
}

// Each breaker below spoils its own field and then calls the next one, so badDate spoils date,
// number, S.I., To, From and personnel. This fixes the check order as date, number, S.I., To,
// From, Received.
void noPersonnel(DocumentForm &, DocumentUser &u) {
    u.user.nameCode = QStringLiteral("000999");
}
void noFrom(DocumentForm &f, DocumentUser &u) {
    f.fromCode = QStringLiteral("999");
    noPersonnel(f, u);
}
void noTo(DocumentForm &f, DocumentUser &u) {
    f.toCode = QStringLiteral("999");
    noFrom(f, u);
}
void noSino(DocumentForm &f, DocumentUser &u) {
    f.sino = QStringLiteral("  ");
    noTo(f, u);
}
void zeroNumber(DocumentForm &f, DocumentUser &u) {
    f.number = QStringLiteral("0");
    noSino(f, u);
}
void badDate(DocumentForm &f, DocumentUser &u) {
    // February 30 does not exist, so the date is refused even though its format is valid.
    f.date = QStringLiteral("02/30/2010");
    zeroNumber(f, u);
}
// badDiscount spoils only the discount, so that case shows its message and field but not its place
// in the check order.
void badDiscount(DocumentForm &f, DocumentUser &) {
    f.discount = QStringLiteral("101");
}

const char *kNoTo = "Area Code (To) not found in library database. Re-check entries.";
const char *kNoPersonnel = "Personnel Code not found in library database. Re-check entries.";

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveChecksTest,
    testing::Values(
        SaveCheckCase{"D.R. date", StockDoc::DR, badDate, DocDate,
                      "You entered an invalid date format. Acceptable formats are MM/DD/YYYY and "
                      "MM-DD-YYYY from January 1, 1900 up to December 31, 2099. Please try "
                      "again."},
        SaveCheckCase{"D.R. number", StockDoc::DR, zeroNumber, DocNumber,
                      "D.R. No. field should not be empty or 000000. Re-check entries."},
        SaveCheckCase{"D.R. S.I.", StockDoc::DR, noSino, DocSino,
                      "S.I. No. field should not be empty. Re-check entries."},
        SaveCheckCase{"D.R. To", StockDoc::DR, noTo, DocTo, kNoTo},
        SaveCheckCase{"D.R. From", StockDoc::DR, noFrom, DocFrom,
                      "Area Code (From) not found in library database. Re-check entries."},
        SaveCheckCase{"D.R. Received", StockDoc::DR, noPersonnel, DocReceived, kNoPersonnel},
        SaveCheckCase{"D.R. discount", StockDoc::DR, badDiscount, DocDiscount,
                      "Only numeric values from 0.00 up to 100.00 are allowed here.\nPlease try "
                      "again and be sure to enter a valid number, thank you."},
        // S.T.R.: its own number caption, and no S.I. check (the To check comes next).
        SaveCheckCase{"S.T.R. number", StockDoc::STR, zeroNumber, DocNumber,
                      "S.T.R. No. field should not be empty or 000000. Re-check entries."},
        SaveCheckCase{"S.T.R. has no S.I. check", StockDoc::STR, noSino, DocTo, kNoTo},
        // Replacement: the D.R. caption, and the dealer in From.
        SaveCheckCase{"replacement number", StockDoc::Rep, zeroNumber, DocNumber,
                      "D.R. No. field should not be empty or 000000. Re-check entries."},
        SaveCheckCase{"replacement S.I.", StockDoc::Rep, noSino, DocSino,
                      "S.I. No. field should not be empty. Re-check entries."},
        SaveCheckCase{"replacement dealer", StockDoc::Rep, noFrom, DocFrom,
                      "Franchise Dealer Code not found in library database. Re-check "
                      "entries."}));

TEST(StockDocuments, TheDRAccessOptionHoldsLevelsOneToThreeOnly) {
    StockYear year;
    StockDocuments drs(year.db, StockDoc::DR);
    // With drAccess set, a level-3 user is refused with this message and a level-4 user saves. The
    // S.T.R. save below shows that the same level 3 is accepted outside the D.R. area.
    auto refused = drs.save(goodForm(StockDoc::DR), staff(3, true), false);
    ASSERT_TRUE(refused.isRefused());
    EXPECT_EQ(refused.message().toStdString(),
              "Only users with level access of 4 are allowed to use this option. Your level of "
              "access Ana is only 3. Thank you.");
    EXPECT_TRUE(drs.save(goodForm(StockDoc::DR), staff(4, true), false));
    // The other areas have no level rule.
    StockDocuments strs(year.db, StockDoc::STR);
    EXPECT_TRUE(strs.save(goodForm(StockDoc::STR), staff(3, true), false));
}

TEST(StockDocuments, ANumberSavedMeanwhileElsewhereIsNeverStoredTwice) {
    StockYear year;
    // A second connection to the same file stands for another workstation.
    Database other = *Database::open(year.path);
    StockDocuments here(year.db, StockDoc::DR);
    StockDocuments there(other, StockDoc::DR);
    // Both workstations left the number field while 000123 was free.
    ASSERT_FALSE(here.proposeNumber(QStringLiteral("123"))->exists);
    ASSERT_TRUE(there.save(goodForm(StockDoc::DR), staff(), false));

    // The save itself rechecks the number, so a number taken after the proposal was made is
    // refused on DocNumber and stored only once.
    auto second = here.save(goodForm(StockDoc::DR), staff(), false);
    ASSERT_TRUE(second.isRefused());
    EXPECT_EQ(second.field(), DocNumber);
    EXPECT_EQ(second.message().toStdString(),
              "D.R. No. 000123 was saved meanwhile by another workstation. Re-check entries.");
    EXPECT_EQ(
        year.db.scalar(QStringLiteral("SELECT count(*) FROM dr WHERE DRNo = '000123'"))->toInt(),
        1);
    // Leaving the number again proposes the derived number.
    auto proposal = here.proposeNumber(QStringLiteral("123"));
    // The next proposal sees 000123 in use and offers 00123A.
    EXPECT_TRUE(proposal->exists);
    EXPECT_EQ(proposal->proposal.toStdString(), "00123A");
}

TEST(StockDocuments, AnUpdateRewritesTheRowAndNeverTouchesAPostedOrMissingOne) {
    StockYear year;
    StockDocuments strs(year.db, StockDoc::STR);
    DocumentForm form = goodForm(StockDoc::STR);
    form.sino.clear();
    ASSERT_TRUE(strs.save(form, staff(), false));
    // An S.T.R. saved with an empty S.I. stores the main center in its place.
    EXPECT_EQ((*strs.find(QStringLiteral("000123")))->sino, StockDocuments::mainCenter());

    form.remarks = QStringLiteral("SECOND");
    // Codes given already padded are accepted. Swapping them makes To read TOWN B and From read
    // TOWN A, PROVINCE.
    form.toCode = QStringLiteral("000002");
    form.fromCode = QStringLiteral("000001");
    auto updated = strs.save(form, staff(), true);
    ASSERT_TRUE(updated) << updated.message().toStdString();
    EXPECT_EQ(updated.value().message.toStdString(),
              "S.T.R. No. 000123 successfully updated. System\nwill focus you to the Add Item "
              "button. Thank you.");
    auto h = **strs.find(QStringLiteral("000123"));
    EXPECT_EQ(h.remarks.toStdString(), "SECOND");
    EXPECT_EQ(h.toDesc.toStdString(), "TOWN B");
    EXPECT_EQ(h.fromDesc.toStdString(), "TOWN A, PROVINCE");
    // An update rewrites the existing row rather than adding one.
    EXPECT_EQ(strs.list(false)->count, 1);

    form.number = QStringLiteral("777");
    // Updating a number that is not recorded is refused and adds no row.
    auto missing = strs.save(form, staff(), true);
    ASSERT_TRUE(missing.isRefused());
    EXPECT_EQ(missing.message().toStdString(),
              "S.T.R. No. 000777 is not recorded. Re-check entries.");
    EXPECT_EQ(strs.list(false)->count, 1);

    year.exec("UPDATE str SET posted = 1");
    form.number = QStringLiteral("123");
    // Once the row is posted, an update is refused and the remarks keep their earlier value.
    EXPECT_TRUE(strs.save(form, staff(), true).isRefused());
    EXPECT_EQ((**strs.find(QStringLiteral("000123"))).remarks.toStdString(), "SECOND");
}

TEST(StockDocuments, ADocumentWithLinesIsNotDeleted) {
    StockYear year;
    StockDocuments reps(year.db, StockDoc::Rep);
    ASSERT_TRUE(reps.save(goodForm(StockDoc::Rep), staff(), false));
    year.line("repdetails", "drno", "000123", StockYear::kLipstick, 1);
    // Removal is refused while lines exist, and succeeds once the lines are gone, after which find
    // reports no document.
    Outcome kept = reps.remove(QStringLiteral("000123"), staff());
    ASSERT_TRUE(kept.isRefused());
    EXPECT_EQ(kept.message().toStdString(),
              "D.R. No. 000123 has item lines. Remove them first. Re-check entries.");
    year.exec("DELETE FROM repdetails");
    ASSERT_TRUE(reps.remove(QStringLiteral("000123"), staff()));
    EXPECT_FALSE(*reps.find(QStringLiteral("000123")));
    EXPECT_EQ(reps.deleteQuestion(QStringLiteral("000123")).toStdString(),
              "Do you really want to delete D.R. No. 000123 permanently?");
}

TEST(StockDocuments, TheListMarksPostedDocumentsAndFollowsTheOrderSetting) {
    StockYear year;
    year.header("dr", "DRNo", "000002", "2010-01-01", StockYear::kOutletA, StockYear::kOutletB,
                true);
    year.header("dr", "DRNo", "000010", "2010-01-01", StockYear::kOutletA, StockYear::kOutletB);
    year.header("dr", "DRNo", "00002A", "2010-01-01", StockYear::kOutletA, StockYear::kOutletB);
    StockDocuments drs(year.db, StockDoc::DR);
    auto asc = drs.list(false);
    // Ascending order is text order, so 00002A sorts after 000010. A posted number carries the
    // "-PTD" mark. Passing true reverses the order.
    EXPECT_EQ(asc->entries.join(',').toStdString(), "000002-PTD,000010,00002A");
    EXPECT_EQ(drs.list(true)->entries.join(',').toStdString(), "00002A,000010,000002-PTD");
    // The count caption groups thousands with commas and uses each kind's own short name.
    EXPECT_EQ(drs.countCaption(1234).toStdString(), "1,234 D.&R. Nos.");
    EXPECT_EQ(StockDocuments(year.db, StockDoc::STR).countCaption(3).toStdString(),
              "3 S.T.&R. Nos.");
}

TEST(StockDocuments, ImportingADRCopiesItsLinesPostedMarkIncludedEveryTime) {
    StockYear year;
    year.header("dr", "DRNo", "000005", "2010-01-01", StockYear::kOutletA, StockYear::kOutletB,
                true);
    year.exec("INSERT INTO drdetails (ItemCode, ItemDesc, PriceCode, Price, PriceDesc, QTY, "
              "GrossAmount, Discount, NetAmount, DRNo, Posted) VALUES ('00000123', 'LIPSTICK "
              "RED', '001', 150, 'RETAIL', 2, 300, 10, 270, '000005', 1)");
    year.header("str", "STRNo", "000007", "2010-03-01", StockYear::kOutletB, StockYear::kOutletA);
    StockDocuments strs(year.db, StockDoc::STR);
    // Each import appends another copy of the D.R.'s lines, so importing twice gives two lines.
    ASSERT_TRUE(strs.importDR(QStringLiteral("000007"), QStringLiteral("000005")));
    ASSERT_TRUE(strs.importDR(QStringLiteral("000007"), QStringLiteral("000005")));
    // The number as typed: "5" names no D.R., and adds nothing.
    ASSERT_TRUE(strs.importDR(QStringLiteral("000007"), QStringLiteral("5")));
    auto lines = documentLines(year.db, StockDoc::STR, QStringLiteral("000007"));
    ASSERT_EQ(lines->size(), 2);
    EXPECT_DOUBLE_EQ(lines->first().net, 270);
    EXPECT_EQ(lines->first().priceDesc.toStdString(), "RETAIL");
    // Each copy keeps the line's Posted mark, so the two copies sum to 2, while the S.T.R. header
    // itself stays unposted.
    EXPECT_EQ(year.db.scalar(QStringLiteral("SELECT sum(Posted) FROM strdetails"))->toInt(), 2);
    EXPECT_FALSE((**strs.find(QStringLiteral("000007"))).posted);
}

} // namespace
