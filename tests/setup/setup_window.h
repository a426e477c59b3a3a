#pragma once

#include "fresh_year.h"
#include "scripted_dialogs.h"
#include "setup/ui/setup_grid_model.h"
#include "setup/ui/setup_library.h"
#include "store/database.h"
#include "temp_files.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable failures for texts.
inline void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}

namespace lumo::test {

// The dialogs of the setup windows. With `modalMessages` a message also comes up as the message
// window does: a modal window that takes the focus from the field or cell until it is closed
// (here it closes itself once it is up, as a user pressing OK).
class SetupDialogs : public ScriptedDialogs {
public:
    void message(const QString &text) override {
        ScriptedDialogs::message(text);
        if (!modalMessages)
            return;
        QWidget *owner = QApplication::activeWindow();
        QDialog box(owner);
        box.setModal(true);
        QTimer::singleShot(20, &box, &QDialog::accept);
        box.exec();
        // the window manager gives the activation back, a moment after the message is gone
        if (owner)
            QTimer::singleShot(10, owner, [owner] { owner->activateWindow(); });
    }
    bool modalMessages = false;
};

// The Setup Library over a year of its own, opened as the main window opens it, with the
// dialogs scripted. Rows are put in with SQL before open().
class SetupWindowTest : public ::testing::Test {
protected:
    SetupWindowTest()
        : path(freshYear(files))
        , db(*Database::open(path)) {}

    ~SetupWindowTest() override {
        library.reset();
        QApplication::processEvents();
    }

    void sql(const QString &statement, const QVariantList &params = {}) {
        ASSERT_TRUE(db.exec(statement, params)) << statement.toStdString();
    }
    QVariant value(const QString &statement, const QVariantList &params = {}) {
        return db.scalar(statement, params).value();
    }

    void open(int page = SetupLibrary::AreaPage) {
        library = std::make_unique<SetupLibrary>();
        library->resize(1000, 700);
        library->setRegisters(SetupRegisters(path));
        library->show();
        library->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(library.get()));
        library->open();
        if (page != SetupLibrary::AreaPage)
            library->setupTab()->setCurrentIndex(page);
        QApplication::processEvents();
    }

    QWidget *focused() const { return QApplication::focusWidget(); }
    QLineEdit *focusedField() const { return qobject_cast<QLineEdit *>(focused()); }

    // Keys to whatever has the focus, one at a time, as the user types them.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ASSERT_NE(focused(), nullptr);
        QTest::keyClick(focused(), key, modifiers);
        // what the key posted, and what that posted in turn (a cell's commit, then its outcome)
        QApplication::processEvents();
        QApplication::processEvents();
    }
    void type(const QString &text) {
        for (QChar c : text) {
            ASSERT_NE(focused(), nullptr);
            QTest::keyClick(focused(), c.toLatin1());
        }
        QApplication::processEvents();
    }
    // Replaces the focused field's text as typing over its selection does.
    void retype(const QString &text) {
        QLineEdit *f = focusedField();
        ASSERT_NE(f, nullptr);
        f->selectAll();
        type(text);
    }

    QTableView *grid(int page) const { return library->setGrid(page); }
    // Puts the grid's cursor on a cell and gives the grid the focus.
    void selectCell(int page, int row, const QString &field) {
        QTableView *g = grid(page);
        auto *model = library->gridModel(page);
        g->setFocus(Qt::OtherFocusReason);
        g->setCurrentIndex(model->index(row, model->columnOf(field)));
        QApplication::processEvents();
    }
    // Edits a cell as the user does: the edit key, the new text, Enter.
    void editCell(QTableView *view, int row, int column, const QString &text) {
        view->setFocus(Qt::OtherFocusReason);
        view->setCurrentIndex(view->model()->index(row, column));
        QTest::keyClick(view, Qt::Key_F2);
        QApplication::processEvents();
        retype(text);
        press(Qt::Key_Return);
    }
    QString cell(int page, int row, const QString &field) const {
        auto *model = library->gridModel(page);
        return model->index(row, model->columnOf(field)).data().toString();
    }

    TempFiles files;
    QString path;
    Database db;
    SetupDialogs dialogs;
    std::unique_ptr<SetupLibrary> library;
};

} // namespace lumo::test
