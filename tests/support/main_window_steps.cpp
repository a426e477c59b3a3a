/*
 * Helpers for main-window tests: a fixed signed-in user, and a date confirmed through the
 * keyboard.
 */
#include "main_window_steps.h"

#include "shell/ui/keso_form.h"
#include "shell/ui/time_panel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace lumo::test {

CurrentUser testUser(int level, const QString &nameCode) {
    CurrentUser user;
    user.userName = QStringLiteral("ANNA");
    user.displayName = QStringLiteral("Anna");
    user.level = level;
    user.levelName = levelName(level);
    user.nameCode = nameCode;
    return user;
}

void confirmWorkingDate(KESOForm &form, const QString &date) {
    TimePanel *panel = form.timePanel();
    // Focus and select-all make the typed date replace whatever the field held. Return then
    // confirms it, and a second Return presses the time button.
    panel->dateText(0)->setFocus(Qt::TabFocusReason);
    panel->dateText(0)->selectAll();
    QTest::keyClicks(panel->dateText(0), date);
    QTest::keyClick(panel->dateText(0), Qt::Key_Return);
    QTest::keyClick(panel->timeButt(), Qt::Key_Return);
    // Lets the slots that react to the key presses run before the test checks the window.
    QApplication::processEvents();
}

} // namespace lumo::test
