#pragma once

#include <QColor>
#include <QString>

class QKeyEvent;
class QLineEdit;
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

// Half the free width from the left, half the free height less 100 twips from the top.
void CenterForm(QWidget *window);
// The same for a panel inside a window, with 500 twips.
void CenterPanelOnForm(QWidget *window, QWidget *panel);
void CenterInPanel(QWidget *control, QWidget *panel);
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

} // namespace lumo
