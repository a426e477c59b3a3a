/*
 * Sets up a signed-in main window over a temporary folder, with program and data folders from a
 * year tree and a session whose clock always returns kSystemNow. openWindow signs in and shows the
 * window with its date panel up. openReady also creates a 2011 year database holding the user's
 * member record and confirms a date, so the area buttons become usable. Fake areas from addFake
 * append their calls to the shared log, and takeLog drains it so each check sees only new entries.
 */
#pragma once

#include "fake_area.h"
#include "main_window_steps.h"
#include "scripted_dialogs.h"
#include "shell/session.h"
#include "shell/ui/keso_form.h"
#include "shell/ui/time_panel.h"
#include "store/clock.h"
#include "store/settings.h"
#include "temp_files.h"
#include "year_files.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace lumo::test {

inline const QDateTime kSystemNow(QDate(2010, 3, 5), QTime(9, 30));

// The main window of a signed-in user over a program folder and a data folder of its own.
class KesoFixture : public ::testing::Test {
protected:
    // Members are built in declaration order, so files and year exist before settings and session
    // use their paths. The data folder is handed to the session only afterwards, through the
    // settings.
    KesoFixture()
        : year(files)
        , settings(files.path("VIZARED.ini"))
        , clock([] { return kSystemNow; })
        , session(settings, clock, year.programDir) {
        settings.setDataPath(year.dataDir);
    }

    // The window goes first and pending events are processed, so deferred deletions run while the
    // session and settings are still alive.
    ~KesoFixture() override {
        form.reset();
        QApplication::processEvents();
    }

    void signIn(int level, const QString &nameCode = QStringLiteral("000123")) {
        session.setCurrentUser(testUser(level, nameCode));
    }

    // The window as a sign-in leaves it: shown, active, the date panel up.
    void openWindow(int level) {
        signIn(level);
        form = std::make_unique<KESOForm>(session);
        form->showSignedInUser(session.currentUser());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QApplication::processEvents();
    }

    TimePanel *panel() const { return form->timePanel(); }
    QLineEdit *dateField() const { return panel()->dateText(0); }
    QLineEdit *timeField() const { return panel()->dateText(1); }

    // Types a date as the user would, then confirms with "&O K".
    void confirmDate(const QString &date, const QString &time = QStringLiteral("14:15:30")) {
        type(dateField(), date);
        QTest::keyClick(dateField(), Qt::Key_Return);
        type(timeField(), time);
        QTest::keyClick(timeField(), Qt::Key_Return);
        QApplication::processEvents();
        QTest::keyClick(panel()->timeButt(), Qt::Key_Return);
        QApplication::processEvents();
    }

    // A 2011 year with the user's member record, and the window past the date panel.
    void openReady(int level) {
        // The year files are made only once per fixture, so table-driven tests that call openReady
        // in a loop reuse them instead of adding the member again.
        if (!QFileInfo::exists(yearDatabasePath(year.dataDir, 2011)))
            YearFiles::addMember(year.makeYear(2011), "000123", "CRUZ", "ANNA", "MARIE");
        ASSERT_NO_FATAL_FAILURE(openWindow(level));
        confirmDate(QStringLiteral("01/05/2011"));
        ASSERT_FALSE(panel()->isVisible()) << dialogs.texts().join("|").toStdString();
        ASSERT_TRUE(form->buttonsEnabled());
        dialogs.clear();
    }

    // Events are processed after focusing so any focus handler runs before the text is selected
    // and deleted.
    static void type(QLineEdit *field, const QString &text) {
        field->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    // registerArea takes ownership, so the returned pointer is valid only while form lives. The
    // fake logs under "area" plus n, for example area5 for addFake(5).
    FakeArea *addFake(int n, const QString &labelText = {}, const QStringList &known = {}) {
        auto area =
            std::make_unique<FakeArea>(log, QStringLiteral("area%1").arg(n), labelText, known);
        FakeArea *raw = area.get();
        form->registerArea(n, std::move(area));
        return raw;
    }

    QStringList takeLog() {
        QStringList out = log;
        log.clear();
        return out;
    }

    TempFiles files;
    YearFiles year;
    ScriptedDialogs dialogs;
    Settings settings;
    Clock clock;
    Session session;
    QStringList log;
    std::unique_ptr<KESOForm> form;
};

} // namespace lumo::test
