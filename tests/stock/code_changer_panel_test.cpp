/*
 * Drives the item code changer panel through the keyboard as a user would, inside a shown host
 * window, and checks the dialogs it raises, the signals it emits and what ends up in the year
 * file. Each test gets a fresh copy of an empty year holding two items, plus one price row and one
 * trade line for item 00000001, with the panel already opened on that item. ScriptedDialogs
 * records each dialog's kind, text and title and returns any answer queued with answer(). codes()
 * reads the tables back after each action to prove that a rename happened everywhere or nowhere.
 */
#include "stock/ui/code_changer_panel.h"

#include "scripted_dialogs.h"
#include "stock/code_changer.h"
#include "year_copy.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace lumo;
using lumo::test::ScriptedDialogs;
using lumo::test::TempFiles;

namespace {

class CodeChangerPanelTest : public ::testing::Test {
protected:
    // Runs after the members are built, so path already names the copied year; the rows inserted
    // here are the starting state that expectBackInTheField and the Escape test compare against.
    CodeChangerPanelTest() {
        auto db = *Database::open(path);
        for (const char *sql : {
                 "INSERT INTO items (itemcode, itemname) VALUES ('00000001', 'ROSE LIPSTICK'), "
                 "('00000002', 'POWDER')",
                 "INSERT INTO itemprices (itemcode, pricecode) VALUES ('00000001', '001')",
                 "INSERT INTO tradetails (ItemCode) VALUES ('00000001')",
             })
            EXPECT_TRUE(db.exec(QString::fromLatin1(sql))) << sql;

        // Key clicks and focus checks need a shown, active window; qWaitForWindowActive waits for
        // activation and returns false if it never comes.
        host = std::make_unique<QWidget>();
        host->resize(640, 400);
        // The host owns the panel as its Qt child, so the raw panel pointer is valid only while
        // host lives.
        panel = new CodeChangerPanel(host.get());
        panel->setDatabase(path);
        host->show();
        host->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(host.get()));
        // Opened only after setDatabase and activation, so the field can take focus and select its
        // zero code at once.
        panel->open(QStringLiteral("00000001"), QStringLiteral("ROSE LIPSTICK"));
    }
    // Deletes the host, and with it the panel, before dialogs and files are destroyed, then lets
    // Qt handle any events left over from the deletion.
    ~CodeChangerPanelTest() override {
        host.reset();
        QApplication::processEvents();
    }

    // Item codes of items in insertion order, then of itemprices, then of tradetails, joined by
    // '/'; the starting state reads 00000001,00000002/00000001/00000001.
    QString codes() {
        auto db = *Database::open(path);
        return db
            .scalar("SELECT (SELECT group_concat(itemcode) FROM (SELECT itemcode FROM items "
                    "ORDER BY rowid)) || '/' || (SELECT group_concat(itemcode) FROM "
                    "itemprices) || '/' || (SELECT group_concat(ItemCode) FROM tradetails)")
            ->toString();
    }
    // Types over the selected "00000000" and leaves the field with Enter.
    void typeCode(const char *typed) {
        // The tests expect typed digits to end up zero-padded to eight characters: typing 5 leaves
        // 00000005 in the field.
        QTest::keyClicks(panel->newCodeField(), QString::fromLatin1(typed));
        QTest::keyClick(panel->newCodeField(), Qt::Key_Return);
    }
    // The state after a refused or declined change: the panel stays open, focus is back in the
    // field holding the padded code, and all three tables still hold only their original codes.
    void expectBackInTheField(const char *code) {
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), panel->newCodeField());
        EXPECT_EQ(panel->newCodeField()->text().toStdString(), code);
        EXPECT_EQ(codes().toStdString(), "00000001,00000002/00000001/00000001");
    }

    // Declared before path, so the temporary folder exists when the copy is made, and destroyed
    // last, after the panel and the other members.
    TempFiles files;
    QString path = test::copyOfEmptyYear(files);
    ScriptedDialogs dialogs;
    std::unique_ptr<QWidget> host;
    CodeChangerPanel *panel = nullptr;
};

TEST_F(CodeChangerPanelTest, OpensOnTheItemWithTheZeroCodeSelected) {
    // The zero code starts selected so the first key typed replaces it; the selection is read
    // after processEvents so that queued events are handled first.
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->captionLabel()->text(), "00000001 - ROSE LIPSTICK");
    EXPECT_EQ(panel->newCodeField()->text(), "00000000");
    EXPECT_EQ(panel->newCodeField()->maxLength(), 8);
    EXPECT_EQ(QApplication::focusWidget(), panel->newCodeField());
    QApplication::processEvents();
    EXPECT_EQ(panel->newCodeField()->selectedText(), "00000000");
    EXPECT_EQ(panel->applyButton()->text(), "APPLY CHANGE =  F2");
    EXPECT_EQ(panel->cancelButton()->text(), "CANCEL = ESC");
    EXPECT_FALSE(panel->progressBar()->isVisible());
}

TEST_F(CodeChangerPanelTest, KeyboardRenameAsksForStandbyThenCarriesTheCodeEverywhere) {
    // Spies are attached before typing, so both signals are counted from the first key.
    QSignalSpy changed(panel, &CodeChangerPanel::itemCodeChanged);
    QSignalSpy closed(panel, &CodeChangerPanel::closed);
    typeCode("5");
    EXPECT_EQ(panel->newCodeField()->text(), "00000005");
    // Enter in the field moves focus to the apply button, where F2 is pressed next.
    EXPECT_EQ(QApplication::focusWidget(), panel->applyButton());

    // Queued before F2 so the standby question gets Yes; the second dialog is then the success
    // notice.
    dialogs.answer(Dialogs::Answer::Yes);
    QTest::keyClick(panel->applyButton(), Qt::Key_F2);

    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[0].kind, "question");
    EXPECT_EQ(dialogs.shown()[0].text,
              "Before continuing, please make sure that all LUMO\nsystems on the network are on "
              "standby which means,\nno pending Edit, Update, Add or Delete transactions\nat this "
              "moment. Do you want to continue now?");
    EXPECT_EQ(dialogs.shown()[1].kind, "information");
    EXPECT_EQ(dialogs.shown()[1].text,
              "Old Item Code: 00000001, successfully changed to 00000005.");
    EXPECT_EQ(dialogs.shown()[1].title, kMessageTitle);
    // All three tables now carry 00000005, while item 00000002 is untouched.
    EXPECT_EQ(codes(), "00000005,00000002/00000005/00000005");
    EXPECT_FALSE(panel->isVisible());
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toString(), "00000001");
    EXPECT_EQ(changed[0][1].toString(), "00000005");
    EXPECT_EQ(closed.size(), 1);
}

// Refusals and a No leave every table alone and the cursor in the field with the code typed.
TEST_F(CodeChangerPanelTest, ATakenCodeOrANoChangesNothingAndKeepsTheField) {
    const struct {
        const char *typed;
        Qt::Key key; // pressed in the field
        const char *kind;
        const char *text;
    } cases[] = {
        {"2", Qt::Key_F2, "warning",
         "New Item Code: 00000002, already being used by the system.\nOwner: POWDER.\nPlease try "
         "another code, thank you."},
        // No is the default answer.
        {"77", Qt::Key_F2, "question", nullptr},
    };
    // Each case reopens the panel, and the expected field texts show that the typed digits start
    // again from the selected 00000000.
    for (const auto &c : cases) {
        dialogs.clear();
        QSignalSpy closed(panel, &CodeChangerPanel::closed);
        panel->open(QStringLiteral("00000001"), QStringLiteral("ROSE LIPSTICK"));
        QTest::keyClicks(panel->newCodeField(), QString::fromLatin1(c.typed));
        QTest::keyClick(panel->newCodeField(), c.key);

        ASSERT_EQ(dialogs.shown().size(), 1) << c.typed;
        EXPECT_EQ(dialogs.shown()[0].kind, c.kind);
        if (c.text) {
            EXPECT_EQ(dialogs.shown()[0].text, c.text);
        }
        // c.typed[1] is the terminating zero for one-character input, so "2" expects 00000002 and
        // "77" expects 00000077.
        expectBackInTheField(c.typed[1] ? "00000077" : "00000002");
        EXPECT_EQ(closed.size(), 0);
    }
}

// Format checks come before the standby question, so the refusal is the only dialog shown and no
// table changes.
TEST_F(CodeChangerPanelTest, ACodeTheItemEditorRefusesIsRefusedBeforeAnyoneIsAsked) {
    const struct {
        const char *typed;
        const char *left; // the field afterwards
        const char *message;
    } cases[] = {
        {"0", "00000000", "Item Code should not be empty or 000000. Re-check entries."},
        {"12A", "0000012A", "Item Code should be a number of up to 8 digits. Re-check entries."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.clear();
        panel->open(QStringLiteral("00000001"), QStringLiteral("ROSE LIPSTICK"));
        QTest::keyClicks(panel->newCodeField(), QString::fromLatin1(c.typed));
        QTest::keyClick(panel->newCodeField(), Qt::Key_F2);
        // texts() lists every dialog and texts("message") only those of that kind; both holding
        // just this one text proves that no question was asked.
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_EQ(dialogs.texts("message"), QStringList{c.message});
        expectBackInTheField(c.left);
    }
}

TEST_F(CodeChangerPanelTest, AFailingTableIsReportedAndNothingIsRenamed) {
    {
        auto db = *Database::open(path);
        // A trigger that aborts any update of itemprices makes the rename fail on the price table.
        ASSERT_TRUE(db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON itemprices BEGIN SELECT "
                            "RAISE(ABORT, 'prices are frozen'); END"));
    }
    typeCode("9");
    dialogs.answer(Dialogs::Answer::Yes);
    // Return on the apply button starts the change just as F2 does.
    QTest::keyClick(panel->applyButton(), Qt::Key_Return);

    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[1].kind, "warning");
    EXPECT_TRUE(dialogs.shown()[1].text.contains("prices are frozen"))
        << dialogs.shown()[1].text.toStdString();
    // No success notice may appear, and expectBackInTheField confirms that items and tradetails
    // kept 00000001.
    EXPECT_TRUE(dialogs.texts("information").isEmpty());
    expectBackInTheField("00000009");
    EXPECT_FALSE(panel->progressBar()->isVisible());
}

TEST_F(CodeChangerPanelTest, EscapeClosesFromTheFieldAndFromTheButtons) {
    // Escape must close the panel from each of its three focusable parts; the casts give the
    // initializer list a single element type.
    for (QWidget *w : {static_cast<QWidget *>(panel->newCodeField()),
                       static_cast<QWidget *>(panel->applyButton()),
                       static_cast<QWidget *>(panel->cancelButton())}) {
        // Reopened on every round because the previous Escape closed it; the spy is made after
        // open, so only this round's closed signal is counted.
        panel->open(QStringLiteral("00000001"), QStringLiteral("ROSE LIPSTICK"));
        QSignalSpy closed(panel, &CodeChangerPanel::closed);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_FALSE(panel->isVisible()) << w->objectName().toStdString();
        EXPECT_EQ(closed.size(), 1);
    }
    // Closing with Escape shows no dialog and writes nothing.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(codes(), "00000001,00000002/00000001/00000001");
}

} // namespace
