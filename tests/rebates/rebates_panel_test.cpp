/*
 * Drives the rebates panel by keyboard and button clicks over the rebate fixture and checks its
 * captions, its focus path, the formula box and what lands in the rebates table. The fixture adds
 * a second cosmetics buyer and marks DIAZ's March rebate posted before the panel is shown. The
 * panel opens its own database through a factory on the same file, while the test keeps another
 * connection to read back rows. Dialogs are scripted, so refusals are read from their recorded
 * texts rather than shown.
 */
#include "rebates/ui/rebates_panel.h"

#include "rebate_fixture.h"
#include "rebates/ui/formula_panel.h"
#include "scripted_dialogs.h"
#include "temp_files.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace lumo;

namespace {

// Collects the text of every row of a list widget, in order.
QStringList lines(const QListWidget *list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

class RebatesPanelTest : public testing::Test {
protected:
    // The panel is shown and must be the active window before any test sends keys, since every key
    // goes to the focused widget.
    void SetUp() override {
        path = files.make(FileKind::Year);
        db = *Database::open(path);
        test::fillRebateFixture(db);
        // A second cosmetics buyer at Bacolod, and DIAZ's March rebate already posted.
        ASSERT_TRUE(
            db.exec(QStringLiteral("INSERT INTO otc VALUES ('000004', 'ABAD, LINA', '02', "
                                   "'COSMETICS', '000001', 'BACOLOD CITY, NEGROS OCCIDENTAL', "
                                   "'2010-03-03', '000104', 80, 0, 0)"))
                .ok());
        // DIAZ's rebate becomes posted, so the panel must open it read-only.
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE rebates SET posted = 1 WHERE fdcode = "
                                           "'000003'"))
                        .ok());
        panel.show();
        panel.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    }
    // Keys are sent to whatever holds focus, so each step also checks that focus moved where the
    // panel should put it.
    QWidget *focus() const { return QApplication::focusWidget(); }
    void key(int k) { QTest::keyClick(focus(), Qt::Key(k)); }
    // Types the text into the focused field and ends it with Return, which moves focus on.
    void enter(const char *text) {
        QTest::keyClicks(focus(), QLatin1String(text));
        key(Qt::Key_Return);
    }
    // Reads back the gross, the three formula numbers, the credited amount and the name of a
    // dealer's March rebate; an empty list means no row.
    QVariantList stored(const char *dealer) {
        auto row = db.firstRow(QStringLiteral("SELECT netamount, discount, discount2, discount3, "
                                              "discamount, fdname FROM rebates WHERE fdcode = ? "
                                              "AND monthz = 3"),
                               {QString::fromLatin1(dealer)});
        QVariantList values;
        for (int i = 0; row.ok() && i < row->count(); ++i)
            values << row->value(i);
        return values;
    }

    // Members are built in order, so path and remembered exist before the panel that captures
    // them, and the panel is destroyed first.
    test::ScriptedDialogs dialogs;
    test::TempFiles files;
    QString path;
    Database db;
    // Holds the numbers last accepted; the panel offers them when a dealer has no rebate yet.
    RememberedFormula remembered;
    RebatesPanel panel{[this] { return Database::open(path); }, remembered};
};

TEST_F(RebatesPanelTest, AddsEditsAndRefusesAPostedRebateByKeyboard) {
    // "XXXXXX" as the area code lists every area rather than one.
    ASSERT_TRUE(panel.open(RebateStatus::FD, 3, QStringLiteral("XXXXXX")));
    EXPECT_EQ(panel.title()->text(), "F.D. REBATES FOR THE MONTH OF MARCH");
    // The counts keep the ampersand that marks the keyboard accelerator.
    EXPECT_EQ(panel.listCaption(0)->text(), "2 &Type(s)");
    EXPECT_EQ(panel.listCaption(1)->text(), "2 &Area(s)");
    ASSERT_EQ(focus(), panel.typeList());
    // Types are listed by name, so COSMETICS comes before FASHION.
    EXPECT_EQ(panel.typeList()->currentItem()->text(), "COSMETICS-02");

    // Enter walks type, area, dealer.
    key(Qt::Key_Return);
    ASSERT_EQ(focus(), panel.areaList());
    EXPECT_EQ(panel.areaList()->currentItem()->text(), "BACOLOD CITY, NEGROS OCCIDENTAL-000001");
    key(Qt::Key_Return);
    ASSERT_EQ(focus(), panel.dealerList());
    // Only dealers with O.T.C. lines of the chosen type and area are listed; the balance forwarded
    // row is no dealer.
    EXPECT_EQ(lines(panel.dealerList()),
              QStringList({"ABAD, LINA-000004", "SANTOS, MARIA C.-000001"}));
    EXPECT_EQ(panel.listCaption(2)->text(), "2 &Franchise Dealer(s)");

    // SANTOS: a new rebate over her 500.00 of the month.
    key(Qt::Key_Down);
    key(Qt::Key_Insert);
    ASSERT_TRUE(panel.formulaBox()->isVisible());
    EXPECT_FALSE(panel.listsPanel()->isEnabled());
    FormulaPanel *f = panel.formula();
    EXPECT_EQ(panel.modeLabel()->text(), "Add Mode...");
    EXPECT_FALSE(panel.postedLabel()->isVisible());
    EXPECT_EQ(panel.typeNameLabel()->text(), "COSMETICS");
    // The gross is SANTOS's 300 + 200 of March, not the 999 forwarded.
    EXPECT_EQ(f->grossLabel()->text(), "500.00");
    // A new rebate starts with a divisor of 1.00.
    EXPECT_EQ(f->field(1)->text(), "1.00");
    ASSERT_EQ(focus(), f->field(0));
    enter("25");
    enter("1.10");
    QTest::keyClicks(focus(), "20");
    // F2 accepts only from the accept button, so while the last field is still being typed it does
    // nothing.
    key(Qt::Key_F2); // still typing: nothing
    EXPECT_TRUE(panel.formulaBox()->isVisible());
    key(Qt::Key_Return);
    ASSERT_EQ(focus(), f->acceptButton());
    // Label 4 shows the net total: 375 / 1.10 x 20% is 68.18, and 375 - 68.18 = 306.82.
    EXPECT_EQ(f->amountLabel(4)->text(), "306.82");
    key(Qt::Key_F2);
    EXPECT_FALSE(panel.formulaBox()->isVisible());
    EXPECT_EQ(stored("000001"), (QVariantList{500.0, 25.0, 1.1, 20.0, 193.18, "SANTOS, MARIA C."}));
    ASSERT_EQ(focus(), panel.dealerList());
    // The asterisk marks a dealer who now has a rebate of the month.
    EXPECT_EQ(panel.dealerList()->currentItem()->text(), "* SANTOS, MARIA C.-000001");

    // The marked line opens in Edit Mode with the stored numbers; Esc leaves it unchanged.
    key(Qt::Key_Insert);
    EXPECT_EQ(panel.modeLabel()->text(), "Edit Mode...");
    EXPECT_EQ(f->field(0)->text(), "25.00");
    EXPECT_EQ(f->field(2)->text(), "20.00");
    key(Qt::Key_Escape);
    EXPECT_FALSE(panel.formulaBox()->isVisible());

    // ABAD has none yet: the numbers last accepted are offered.
    key(Qt::Key_Up);
    key(Qt::Key_Insert);
    EXPECT_EQ(panel.modeLabel()->text(), "Add Mode...");
    EXPECT_EQ(f->field(0)->text(), "25.00");
    EXPECT_EQ(f->field(1)->text(), "1.10");
    // ABAD's gross is her single 80 of March, while the numbers are those accepted for SANTOS.
    EXPECT_EQ(f->grossLabel()->text(), "80.00");
    key(Qt::Key_Escape);
    EXPECT_TRUE(stored("000004").isEmpty());

    // FASHION: DIAZ's rebate is posted: read-only, and ACCEPT is refused.
    key(Qt::Key_Return);
    ASSERT_EQ(focus(), panel.typeList());
    key(Qt::Key_Down);
    // Moving to FASHION reloads the dealers; DIAZ is marked by the REBATES row of March.
    EXPECT_EQ(lines(panel.dealerList()), QStringList({"* DIAZ, ROSA-000003"}));
    panel.dealerList()->setFocus();
    key(Qt::Key_Insert);
    EXPECT_EQ(panel.modeLabel()->text(), "Edit Mode...");
    EXPECT_TRUE(panel.postedLabel()->isVisible());
    EXPECT_EQ(panel.postedLabel()->text(), "POSTED ALREADY...");
    // A posted rebate disables the fields and puts focus straight on the accept button.
    EXPECT_FALSE(f->field(0)->isEnabled());
    ASSERT_EQ(focus(), f->acceptButton());
    key(Qt::Key_F2);
    EXPECT_EQ(dialogs.texts("message"), QStringList({rebates::postedRebateMessage()}));
    // The refused accept leaves DIAZ's stored numbers as the fixture had them.
    EXPECT_EQ(stored("000003"), (QVariantList{1000.0, 5.0, 1.0, 0.5, 55.0, "DIAZ, ROSA"}));
}

TEST_F(RebatesPanelTest, OneAreaListsOnlyThatAreaAndTheDoneButtonSaysSo) {
    int done = 0, printed = 0;
    QObject::connect(&panel, &RebatesPanel::done, [&] { ++done; });
    QObject::connect(&panel, &RebatesPanel::printRequested, [&](int month) { printed = month; });
    // A real area code limits the area list to that one area.
    ASSERT_TRUE(panel.open(RebateStatus::CBC, 3, QStringLiteral("000002")));
    EXPECT_EQ(panel.title()->text(), "C.B.C. REBATES FOR THE MONTH OF MARCH");
    EXPECT_EQ(lines(panel.areaList()), QStringList({"SILAY-000002"}));
    // Silay has no O.T.C. lines in the fixture, so no consultant is listed and the caption counts
    // 0.
    EXPECT_EQ(panel.listCaption(2)->text(), "0 Certified &Beauty Consultant(s)");
    EXPECT_EQ(panel.printButton()->text(), "&PRINT REBATES");
    panel.printButton()->click();
    // The print signal carries the month the panel was opened for.
    EXPECT_EQ(printed, 3);
    EXPECT_EQ(panel.doneButton()->text(), "&CLICK HERE IF YOU'RE DONE");
    panel.doneButton()->click();
    EXPECT_EQ(done, 1);
}

} // namespace
