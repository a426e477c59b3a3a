#pragma once

#include <QColor>
#include <QString>

class QFocusEvent;
class QKeyEvent;
class QLineEdit;
class QSize;
class QWidget;

namespace lumo {

// Shows the text in the message window and returns when it is closed.
void ShowMessage(const QString &text);
void SelectAllAndFocus(QLineEdit *field);
// Entering: the focus colours and, for a text field, the whole text selected.
// Leaving: a text field's text is cleaned (CleanEntry); colours back to white and black.
void SetFocusColor(QWidget *field, bool entering);
// Applies SetFocusColor on every focus change of the field, as every entry field needs.
void attachFocusColor(QWidget *field);
// A field that takes no typing (read-only) wears the locked colours while it has the focus, so
// that it never looks as if it took what is typed. Locks or unlocks it and shows which.
void setFieldLocked(QLineEdit *field, bool locked);

// Entering and leaving a field, told apart from the focus going to another window and back (a
// message box, a menu). A field is entered however it gets the focus, by the user or by the
// program, even while its window is not active, and then remembers its text; only the focus
// coming back to the field that lost it to another window is no entering.
// On FocusIn: true when the field is entered.
bool focusEntersField(QWidget *field, const QFocusEvent *event);
// On FocusOut: true when the field is left for another control of its window.
bool focusLeavesField(QWidget *field, const QFocusEvent *event);

// Half the free width from the left, half the free height less 100 twips from the top.
void CenterForm(QWidget *window);
// The same for a panel inside a window, with 500 twips.
void CenterPanelOnForm(QWidget *window, QWidget *panel);
void CenterInPanel(QWidget *control, QWidget *panel);
// A floating panel over `host`: `wanted` large, never below what its contents need nor beyond
// the host, and centred in it.
void placeOver(QWidget *panel, const QWidget *host, const QSize &wanted);
// Lets the window system move a frameless window as if its caption were pressed.
void DragWindow(QWidget *window);
// Makes a press on `handle` drag `window` (frameless windows).
void attachDrag(QWidget *handle, QWidget *window);
void PaintGradient(QWidget *window, const QColor &top, const QColor &bottom);
void SetWindowAlpha(QWidget *window, bool inactive);

// Any command-line argument turns the gradient and translucency off.
void setStartedWithArguments(bool withArguments);
bool startedWithArguments();

int twipsToPixelsX(int twips);
int twipsToPixelsY(int twips);

// The hourglass pointer while a scope runs; put back however the scope ends.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;
};

// Enter on the main keyboard or the keypad.
bool isEnterKey(const QKeyEvent *key);

inline const QColor kFocusBackground(255, 192, 128);
inline const QColor kFocusText(0, 0, 128);
inline const QColor kLockedBackground(212, 212, 212);
inline const QColor kLockedText(80, 80, 80);

} // namespace lumo
