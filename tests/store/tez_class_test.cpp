#include "store/ui/tez_class.h"

#include "scripted_dialogs.h"
#include "store/clock.h"
#include "store/database.h"
#include "store/document_time.h"
#include "store/formats.h"
#include "temp_files.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace lumo;
using lumo::test::ScriptedDialogs;
using lumo::test::TempFiles;

namespace {

// A window with a field group and the button after it, wired as the entry areas wire theirs:
// entering a field calls aGotFocus, Enter and the arrows go to aNextFocus.
class FieldWindow : public QObject {
public:
    explicit FieldWindow(int count) {
        auto *layout = new QVBoxLayout(&window);
        for (int i = 0; i < count; ++i) {
            auto *f = new QLineEdit(&window);
            f->setObjectName(QString("field%1").arg(i));
            f->installEventFilter(this);
            layout->addWidget(f);
            fields << f;
        }
        after = new QPushButton("SAVE = F2", &window);
        layout->addWidget(after);
        tez.aObject(fields);
    }

    void show() {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QString focused() const {
        QWidget *w = QApplication::focusWidget();
        if (w == after)
            return "after";
        const int i = int(fields.indexOf(qobject_cast<QLineEdit *>(w)));
        return i < 0 ? "none" : QString::number(i);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        const int i = int(fields.indexOf(qobject_cast<QLineEdit *>(watched)));
        if (i < 0)
            return false;
        if (event->type() == QEvent::FocusIn)
            tez.aGotFocus(i);
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_Return) {
                tez.aNextFocus(key, i, after);
                return true;
            }
        }
        return false;
    }

    QWidget window;
    QList<QLineEdit *> fields;
    QPushButton *after = nullptr;
    TezClass tez;
};

TEST(TezFocus, EnterAndArrowsMoveThroughFocusableFields) {
    const struct {
        const char *name;
        QList<int> disabled;
        QList<int> readOnly;
        QList<int> hidden;
        int start;
        QList<int> keys;
        const char *expected;
    } cases[] = {
        {"down to next", {}, {}, {}, 0, {Qt::Key_Down}, "1"},
        {"down on last wraps to first", {}, {}, {}, 4, {Qt::Key_Down}, "0"},
        {"down on last skips a locked first", {0}, {}, {}, 4, {Qt::Key_Down}, "1"},
        {"down skips disabled and read-only", {2}, {3}, {}, 1, {Qt::Key_Down}, "4"},
        {"down wraps past locked tail", {}, {3, 4}, {}, 2, {Qt::Key_Down}, "0"},
        {"up at first goes to last", {}, {}, {}, 0, {Qt::Key_Up}, "4"},
        {"up at first skips locked last", {}, {4}, {}, 0, {Qt::Key_Up}, "3"},
        {"up skips locked", {2}, {3}, {}, 4, {Qt::Key_Up}, "1"},
        {"up wraps to the bottom", {0}, {}, {}, 1, {Qt::Key_Up}, "4"},
        {"enter to next", {}, {}, {}, 0, {Qt::Key_Return}, "1"},
        {"enter skips locked and hidden", {1}, {2}, {3}, 0, {Qt::Key_Return}, "4"},
        {"enter on last leaves the group", {}, {}, {}, 4, {Qt::Key_Return}, "after"},
        {"enter never wraps", {}, {3}, {4}, 2, {Qt::Key_Return}, "after"},
        {"a walk",
         {2},
         {},
         {},
         0,
         {Qt::Key_Return, Qt::Key_Return, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up},
         "4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FieldWindow w(5);
        for (int i : c.disabled)
            w.fields[i]->setEnabled(false);
        for (int i : c.readOnly)
            w.fields[i]->setReadOnly(true);
        for (int i : c.hidden)
            w.fields[i]->hide();
        w.show();
        w.fields[c.start]->setFocus();
        ASSERT_EQ(w.focused(), QString::number(c.start));
        for (int key : c.keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        EXPECT_EQ(w.focused(), c.expected);
    }
}

TEST(TezFocus, EnterOnLastFocusesTheChosenElementOfAControlGroup) {
    FieldWindow w(2);
    auto *first = new QPushButton("A", &w.window);
    auto *second = new QPushButton("B", &w.window);
    w.window.layout()->addWidget(first);
    w.window.layout()->addWidget(second);
    w.show();
    w.fields[1]->setFocus();
    EXPECT_TRUE(w.tez.aNextFocus(Qt::Key_Return, 1, QList<QWidget *>{first, second}, 1));
    EXPECT_EQ(QApplication::focusWidget(), second);
    EXPECT_FALSE(w.tez.aNextFocus(Qt::Key_Return, 7, w.after));
}

TEST(TezGotFocus, ShowsDatesAndNumbersForEditingAndRemembersTheText) {
    FieldWindow w(3);
    w.tez.dClearTags(w.fields, "", 1);
    w.tez.dClearTags(w.fields, "0-", 2);
    w.tez.dClearTags(w.fields, "1-", 3);
    w.fields[0]->setText("March 5, 2010");
    w.fields[1]->setText("1,234.50");
    w.fields[2]->setText("March 5, 2010");
    w.show();

    const struct {
        int index;
        const char *shown;
    } cases[] = {{0, "03/05/2010"}, {1, "1234.50"}, {2, "March 5, 2010"}};
    for (const auto &c : cases) {
        w.fields[c.index]->setFocus();
        EXPECT_EQ(w.fields[c.index]->text(), c.shown);
        EXPECT_EQ(w.fields[c.index]->selectedText(), c.shown);
        EXPECT_EQ(w.tez.xIndex, c.index);
        EXPECT_EQ(w.tez.xOldText, c.shown);
    }
}

TEST(TezCheckDate, AcceptsDatesFrom1900To2099AndRestoresTheOldTextOtherwise) {
    const QString warning =
        "You entered an invalid date format. Acceptable formats are MM/DD/YYYY and MM-DD-YYYY "
        "from January 1, 1900 up to December 31, 2099. Please try again.";
    const struct {
        const char *typed;
        const char *result; // nullptr: refused
    } cases[] = {
        {"03/05/2011", "March 5, 2011"},
        {"3-5-2011", "March 5, 2011"},
        {"01/01/1900", "January 1, 1900"},
        {"12/31/2099", "December 31, 2099"},
        {"02/30/2010", nullptr},
        {"12/31/1899", nullptr},
        {"01/01/2100", nullptr},
        {"TOMORROW", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedDialogs dialogs;
        FieldWindow w(2);
        w.tez.dClearTags(w.fields, "", 1);
        w.tez.dClearTags(w.fields, "0-", 2);
        w.fields[0]->setText("March 5, 2010");
        w.show();
        w.fields[0]->setFocus(); // shown as 03/05/2010 for editing
        w.fields[0]->setText(c.typed);
        const Status s = w.tez.aCheckDate(0);
        if (c.result) {
            EXPECT_TRUE(s);
            EXPECT_EQ(w.fields[0]->text(), c.result);
            EXPECT_TRUE(dialogs.shown().isEmpty());
        } else {
            EXPECT_FALSE(s);
            EXPECT_EQ(w.fields[0]->text(), "03/05/2010");
            EXPECT_EQ(w.fields[0]->selectedText(), "03/05/2010");
            EXPECT_EQ(QApplication::focusWidget(), w.fields[0]);
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.shown()[0].kind, "warning");
            EXPECT_EQ(dialogs.shown()[0].title, kMessageTitle);
            EXPECT_EQ(dialogs.shown()[0].text, warning);
        }
    }
}

TEST(TezCheckNumber, KeepsValuesInsideTheRangeAndNamesBothLimitsOtherwise) {
    const QString warning = "Only numeric values from 0.00 up to 99,999,999.00 are allowed here.\n"
                            "Please try again and be sure to enter a valid number, thank you.";
    const struct {
        const char *typed;
        const char *result; // nullptr: refused
    } cases[] = {
        {"0", "0.00"},           {"99999999", "99,999,999.00"},
        {"1,234.5", "1,234.50"}, {"-1", nullptr},
        {"100000000", nullptr},  {"99999999.01", nullptr},
        {"12ABC", nullptr},      {"", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedDialogs dialogs;
        FieldWindow w(2);
        w.tez.dClearTags(w.fields, "", 1);
        w.tez.dClearTags(w.fields, "1-", 3);
        w.fields[1]->setText("500.00");
        w.show();
        w.fields[1]->setFocus();
        w.fields[1]->setText(c.typed);
        const Status s = w.tez.aCheckNumber(1, 0, 99999999);
        if (c.result) {
            EXPECT_TRUE(s);
            EXPECT_EQ(w.fields[1]->text(), c.result);
            EXPECT_TRUE(dialogs.shown().isEmpty());
        } else {
            EXPECT_FALSE(s);
            EXPECT_EQ(w.fields[1]->text(), "500.00");
            EXPECT_EQ(QApplication::focusWidget(), w.fields[1]);
            EXPECT_EQ(dialogs.last("warning"), warning);
        }
    }
}

TEST(TezClearTags, MarksSavedLockedDateAndNumberFields) {
    const struct {
        const char *name;
        QList<QPair<QString, int>> calls;
        QStringList tags;
    } cases[] = {
        {"empty code saves all", {{"", 1}}, {"1ADDEDIT", "1ADDEDIT", "1ADDEDIT", "1ADDEDIT"}},
        {"listed are locked", {{"1-3-", 1}}, {"1ADDEDIT", "2DATALOCK", "1ADDEDIT", "2DATALOCK"}},
        {"dates keep the saved mark",
         {{"1-", 1}, {"0-1-", 2}},
         {"1DATE", "2DATE", "1ADDEDIT", "1ADDEDIT"}},
        {"the three calls of an area",
         {{"", 1}, {"2-", 2}, {"3-", 3}},
         {"1ADDEDIT", "1ADDEDIT", "1DATE", "1NUMBER"}},
        {"a bad list changes nothing",
         {{"", 1}, {"1-9-", 1}},
         {"1ADDEDIT", "1ADDEDIT", "1ADDEDIT", "1ADDEDIT"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FieldWindow w(4);
        for (const auto &call : c.calls)
            w.tez.dClearTags(w.fields, call.first, call.second);
        QStringList tags;
        for (QLineEdit *f : w.fields)
            tags << TezClass::tag(f);
        EXPECT_EQ(tags, c.tags);
    }
    FieldWindow w(2);
    EXPECT_FALSE(w.tez.dClearTags(w.fields, "5-", 1));
    EXPECT_FALSE(w.tez.dClearTags(w.fields, "", 4));
}

class TezSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = m_files.make(FileKind::Year);
        auto db = Database::open(m_path);
        ASSERT_TRUE(db.ok());
        m_db = *db;
        m_data.setPath(m_path);
        ASSERT_TRUE(m_tez.aDataSource(m_data, {"members"}));
    }

    // The member area's group: all saved, field 9 a date, field 11 a number.
    std::unique_ptr<FieldWindow> memberFields(const QStringList &texts,
                                              const QString &locked = {}) {
        auto w = std::make_unique<FieldWindow>(12);
        m_tez.dClearTags(w->fields, locked, 1);
        m_tez.dClearTags(w->fields, "9-", 2);
        m_tez.dClearTags(w->fields, "11-", 3);
        for (int i = 0; i < texts.size(); ++i)
            w->fields[i]->setText(texts[i]);
        return w;
    }

    QStringList storedMembers() {
        QStringList rows;
        auto q = m_db.query("SELECT * FROM members ORDER BY rowid");
        while (q && q->next()) {
            QStringList values;
            for (int i = 0; i < q->record().count(); ++i)
                values << (q->value(i).isNull() ? "<null>" : q->value(i).toString());
            rows << values.join('|');
        }
        return rows;
    }

    const QStringList kMember = {"000123",           " DELA CRUZ ",   "JUAN", "SANTOS",
                                 "MAIN ST.",         "555-1234",      "MALE", "1",
                                 "FRANCHISE DEALER", "March 5, 2010", "YES",  "1,234.50"};

    TempFiles m_files;
    QString m_path;
    Database m_db;
    DataSource m_data;
    TezClass m_tez;
    ScriptedDialogs m_dialogs;
};

TEST_F(TezSaveTest, NewRowWritesColumnIFromFieldI) {
    auto w = memberFields(kMember);
    ASSERT_TRUE(m_tez.dAddEditData(m_data, w->fields, true));
    EXPECT_EQ(storedMembers(),
              QStringList({"000123|DELA CRUZ|JUAN|SANTOS|MAIN ST.|555-1234|MALE|1|FRANCHISE "
                           "DEALER|2010-03-05|YES|1234.5"}));
    EXPECT_EQ(m_data.recordCount(), 1); // the source was rerun
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

TEST_F(TezSaveTest, EditRewritesTheCurrentRowAndSkipsLockedFields) {
    auto w = memberFields(kMember);
    ASSERT_TRUE(m_tez.dAddEditData(m_data, w->fields, true));
    ASSERT_TRUE(m_db.exec("INSERT INTO members (idno, lastname) VALUES ('000124', 'OTHER')"));
    ASSERT_TRUE(m_tez.aDataSource(m_data, {"members"}));

    ASSERT_TRUE(m_tez.dFindFirst(m_data, "idno = ?", {"000123"}));
    auto edited = memberFields({"000123", "REYES", "ANA", "", "NEW ADDR", "", "FEMALE", "2",
                                "CHANGED", "12/31/2011", "NO", "0"},
                               "8-");
    ASSERT_TRUE(m_tez.dAddEditData(m_data, edited->fields, false));
    EXPECT_EQ(storedMembers(), QStringList({"000123|REYES|ANA||NEW ADDR||FEMALE|2|FRANCHISE "
                                            "DEALER|2011-12-31|NO|0",
                                            "000124|OTHER|<null>|<null>|<null>|<null>|<null>|"
                                            "<null>|<null>|<null>|<null>|<null>"}));
}

TEST_F(TezSaveTest, ABadValueLeavesNoRowAndNoHalfWrittenRow) {
    QStringList badDate = kMember;
    badDate[9] = "02/30/2010";
    auto w = memberFields(badDate);
    EXPECT_FALSE(m_tez.dAddEditData(m_data, w->fields, true));
    EXPECT_TRUE(storedMembers().isEmpty());

    auto good = memberFields(kMember);
    ASSERT_TRUE(m_tez.dAddEditData(m_data, good->fields, true));
    const QStringList before = storedMembers();
    QStringList badNumber = kMember;
    badNumber[1] = "CHANGED";
    badNumber[11] = "LOTS";
    auto bad = memberFields(badNumber);
    ASSERT_TRUE(m_data.moveFirst());
    EXPECT_FALSE(m_tez.dAddEditData(m_data, bad->fields, false));
    EXPECT_EQ(storedMembers(), before);
    EXPECT_FALSE(m_data.editing());
}

TEST_F(TezSaveTest, EditOnAnEmptySourceWarnsAndWritesNothing) {
    auto w = memberFields(kMember);
    EXPECT_FALSE(m_tez.dAddEditData(m_data, w->fields, false));
    EXPECT_TRUE(storedMembers().isEmpty());
    ASSERT_EQ(m_dialogs.shown().size(), 1);
    EXPECT_EQ(m_dialogs.shown()[0].kind, "warning");
    EXPECT_EQ(m_dialogs.shown()[0].title, kMessageTitle);
    EXPECT_EQ(m_dialogs.shown()[0].text, "There's no current data in the recordset, thank you.");
}

TEST_F(TezSaveTest, SecondFormStampsTheDocumentTime) {
    Clock clock([] { return QDateTime(QDate(2010, 3, 5), QTime(13, 2, 3)); });
    setDocumentTime(clock);
    EXPECT_EQ(DocumentTime(), "01:02:03 PM");

    ASSERT_TRUE(m_tez.aDataSource(m_data, {"tra"}));
    FieldWindow w(16);
    m_tez.dClearTags(w.fields, "", 1);
    m_tez.dClearTags(w.fields, "1-", 2);
    m_tez.dClearTags(w.fields, "13-14-15-", 3);
    const QStringList texts = {"000042", "March 5, 2010", "000001",  "MAIN", "000123", "CRUZ, J",
                               "ADDR",   "000999",        "ENCODER", "1",    "OTC",    "000124",
                               "UP",     "5.00",          "1.00",    "0.00"};
    for (int i = 0; i < 16; ++i)
        w.fields[i]->setText(texts[i]);
    ASSERT_TRUE(m_tez.dAddEditData2(m_data, w.fields, true));
    auto row = m_db.firstRow("SELECT TRANo, Dates, discount, times FROM tra");
    ASSERT_TRUE(row.ok());
    EXPECT_EQ(row->value(0).toString(), "000042");
    EXPECT_EQ(row->value(1).toString(), "2010-03-05");
    EXPECT_DOUBLE_EQ(row->value(2).toDouble(), 5.0);
    EXPECT_EQ(row->value(3).toString(), "01:02:03 PM");

    // Without a "times" column the save is refused whole.
    ASSERT_TRUE(m_tez.aDataSource(m_data, {"members"}));
    auto member = memberFields(kMember);
    EXPECT_FALSE(m_tez.dAddEditData2(m_data, member->fields, true));
    EXPECT_TRUE(storedMembers().isEmpty());
}

TEST_F(TezSaveTest, DeleteWarnsOnEmptySourceAndDeletesOneOrAll) {
    EXPECT_FALSE(m_tez.dDeleteData(m_data, false));
    EXPECT_EQ(m_dialogs.last("warning"),
              "There's no more data left to delete or remove, thank you.");

    ASSERT_TRUE(m_db.exec("INSERT INTO uplines (idno, idno2) VALUES ('000001', '000010'), "
                          "('000001', '000011'), ('000002', '000010')"));
    ASSERT_TRUE(m_tez.aDataSource(m_data, {"uplines", "idno = ?", {"000001"}, "idno2"}));
    ASSERT_TRUE(m_data.moveLast());
    ASSERT_TRUE(m_tez.dDeleteData(m_data, false));
    EXPECT_EQ(m_data.recordCount(), 1);
    EXPECT_EQ(m_data.value("idno2").toString(), "000010");

    ASSERT_TRUE(m_db.exec("INSERT INTO uplines (idno, idno2) VALUES ('000001', '000012')"));
    ASSERT_TRUE(m_tez.aDataSource(m_data, {"uplines", "idno = ?", {"000001"}, "idno2"}));
    ASSERT_TRUE(m_tez.dDeleteData(m_data, true));
    EXPECT_EQ(m_data.recordCount(), 0);
    EXPECT_EQ(m_db.scalar("SELECT count(*) FROM uplines")->toInt(), 1);
    EXPECT_EQ(m_dialogs.texts("warning").size(), 1);
}

} // namespace
