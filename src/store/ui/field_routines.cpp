/*
 * Holds the helpers the entry windows share. They cover field focus colours and clean-up, and
 * per-window bookkeeping that tells a real entry or exit from a trip to another window. They also
 * place, centre and drag windows, paint gradient backgrounds and translucency, show a wait cursor
 * and convert twips to pixels. Focus colouring runs through one application-wide event filter that
 * every attached field shares, while drag and gradient filters are made per widget and parented to
 * it. One flag set at start-up through setStartedWithArguments turns the gradient into a flat
 * colour and switches translucency off.
 */
#include "store/ui/field_routines.h"

#include "store/formats.h"
#include "store/ui/dialogs.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

namespace lumo {

namespace {

// Read by PaintGradient and SetWindowAlpha.
bool g_withArguments = false;

// Focus moved because another window or a popup took or gave back activation, not because the user
// went from field to field.
bool isWindowChange(const QFocusEvent *event) {
    return event->reason() == Qt::ActiveWindowFocusReason ||
           event->reason() == Qt::PopupFocusReason;
}

// Per window: the field entered last, and whether it lost the focus to another window.
struct FieldFocus {
    QPointer<QWidget> entered;
    bool away = false;
};

QHash<const QWidget *, FieldFocus> &fieldFocus() {
    // Keyed by top-level window. The QPointer inside turns null when its field is destroyed.
    static QHash<const QWidget *, FieldFocus> focus;
    return focus;
}

int logicalDpiX() {
    const QScreen *s = QGuiApplication::primaryScreen();
    // 96 when there is no primary screen.
    return s ? int(s->logicalDotsPerInchX()) : 96;
}

int logicalDpiY() {
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? int(s->logicalDotsPerInchY()) : 96;
}

// In a QPalette, Base is an edit's background and Text its foreground.
void setColours(QWidget *field, const QColor &background, const QColor &text) {
    QPalette p = field->palette();
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Text, text);
    field->setPalette(p);
}

class FocusColorFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && event->type() == QEvent::FocusIn) {
            // Selecting inside the focus event would be undone by a mouse click that follows.
            QPointer<QWidget> guard(w);
            SetFocusColor(w, true);
            // The guard makes the queued call do nothing if the field was destroyed or lost the
            // focus before it runs.
            QMetaObject::invokeMethod(
                w,
                [guard] {
                    if (auto *e = qobject_cast<QLineEdit *>(guard.data()); e && e->hasFocus())
                        e->selectAll();
                },
                Qt::QueuedConnection);
        } else if (w && event->type() == QEvent::FocusOut) {
            SetFocusColor(w, false);
        }
        // Focus events are never consumed, so later filters and the field still receive them.
        return false;
    }
};

class DragFilter : public QObject {
public:
    DragFilter(QWidget *window, QObject *parent)
        : QObject(parent)
        , m_window(window) {}
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::MouseButtonPress && m_window) {
            const auto *me = static_cast<QMouseEvent *>(event);
            if (me->button() == Qt::LeftButton) {
                // The press still reaches the handle, since the filter returns false.
                DragWindow(m_window);
                return false;
            }
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

class GradientFilter : public QObject {
public:
    GradientFilter(const QColor &top, const QColor &bottom, QObject *parent)
        : QObject(parent)
        , m_top(top)
        , m_bottom(bottom) {}
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Paint)
            return false;
        auto *w = static_cast<QWidget *>(watched);
        QPainter painter(w);
        // At least 1, so an empty widget does not divide by zero.
        const int height = qMax(1, w->height());
        // One line per pixel row; each colour part runs linearly from top to bottom.
        for (int y = 0; y < height; ++y) {
            // With height 100, top red 0 and bottom red 200, row 50 gets red 100. The last row (t
            // = 0.99) gets 198, so the bottom colour is approached but not reached.
            const double t = double(y) / height;
            const auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
            painter.setPen(QColor(mix(m_top.red(), m_bottom.red()),
                                  mix(m_top.green(), m_bottom.green()),
                                  mix(m_top.blue(), m_bottom.blue())));
            painter.drawLine(0, y, w->width(), y);
        }
        // The widget's own painting runs afterwards, over the gradient.
        return false;
    }

private:
    QColor m_top;
    QColor m_bottom;
};

} // namespace

void ShowMessage(const QString &text) {
    dialogs().message(text);
}

void SelectAllAndFocus(QLineEdit *field) {
    if (!field)
        return;
    field->setSelection(0, int(field->text().size()));
    field->setFocus(Qt::OtherFocusReason);
}

void SetFocusColor(QWidget *field, bool entering) {
    if (!field)
        return;
    auto *edit = qobject_cast<QLineEdit *>(field);
    if (entering) {
        // Read-only line edits take the locked colours on entry; editable fields and other widgets
        // take the focus colours.
        if (edit && edit->isReadOnly())
            setColours(field, kLockedBackground, kLockedText);
        else
            setColours(field, kFocusBackground, kFocusText);
        if (edit)
            edit->selectAll();
        return;
    }
    // Password fields are cleaned too, so that what is typed matches what was stored.
    if (edit && !edit->isReadOnly()) {
        const QString cleaned = CleanEntry(edit->text());
        if (cleaned != edit->text())
            edit->setText(cleaned);
    }
    // Leaving restores white on black whatever the field's lock state.
    setColours(field, Qt::white, Qt::black);
}

void attachFocusColor(QWidget *field) {
    // Made on the first call and parented to the application; every attached field shares it.
    static FocusColorFilter *filter = new FocusColorFilter(qApp);
    field->installEventFilter(filter);
}

bool focusEntersField(QWidget *field, const QFocusEvent *event) {
    FieldFocus &focus = fieldFocus()[field->window()];
    // A field gets the focus back with a window reason after its window lost activation while it
    // held it: that is not an entry. Any other focus-in counts, and it resets the record.
    const bool cameBack = isWindowChange(event) && focus.away && focus.entered == field;
    focus.entered = field;
    focus.away = false;
    return !cameBack;
}

bool focusLeavesField(QWidget *field, const QFocusEvent *event) {
    FieldFocus &focus = fieldFocus()[field->window()];
    // A field the focus only passed through (a refusal took it back at once) was never entered.
    if (focus.entered != field)
        return false;
    if (isWindowChange(event)) {
        // The field stays recorded as entered, so the next window-reason focus-in on it counts as
        // a return.
        focus.away = true;
        return false;
    }
    focus.entered = nullptr;
    return true;
}

void placeOver(QWidget *panel, const QWidget *host, const QSize &wanted) {
    // The wanted size is grown to the panel's minimum hint, then cut to the host. With host
    // 400x300, wanted 500x200 and hint 100x100, the panel is 400x200 at (0, 50).
    const QSize size = wanted.expandedTo(panel->minimumSizeHint()).boundedTo(host->size());
    panel->setGeometry((host->width() - size.width()) / 2, (host->height() - size.height()) / 2,
                       size.width(), size.height());
}

void setFieldLocked(QLineEdit *field, bool locked) {
    if (!field)
        return;
    field->setReadOnly(locked);
    // Only a field with the focus shows the locked or focus colours; an unfocused one is plain
    // white on black.
    if (field->hasFocus())
        setColours(field, locked ? kLockedBackground : kFocusBackground,
                   locked ? kLockedText : kFocusText);
    else
        setColours(field, Qt::white, Qt::black);
}

void CenterForm(QWidget *window) {
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // frameSize includes the title bar and border once it is known.
    const QSize size = window->frameSize().isValid() ? window->frameSize() : window->size();
    // Raised 100 twips above centre: at 96 dpi, 100 * 96 / 1440 = 6.67, rounded to 7 pixels.
    window->move(area.left() + (area.width() - size.width()) / 2,
                 area.top() + (area.height() - size.height()) / 2 - twipsToPixelsY(100));
}

void CenterPanelOnForm(QWidget *window, QWidget *panel) {
    // 500 twips above centre, 33 pixels at 96 dpi.
    panel->move((window->width() - panel->width()) / 2,
                (window->height() - panel->height()) / 2 - twipsToPixelsY(500));
}

void CenterInPanel(QWidget *control, QWidget *panel) {
    control->move((panel->width() - control->width()) / 2,
                  (panel->height() - control->height()) / 2);
}

void DragWindow(QWidget *window) {
    if (!window)
        return;
    // The top-level's native window lets the windowing system move it; a window with no native
    // handle yet is not moved.
    if (QWindow *handle = window->window()->windowHandle())
        handle->startSystemMove();
}

void attachDrag(QWidget *handle, QWidget *window) {
    // The filter is parented to the handle and goes with it.
    handle->installEventFilter(new DragFilter(window, handle));
}

void PaintGradient(QWidget *window, const QColor &top, const QColor &bottom) {
    // Only the bottom colour is used, as a plain background.
    if (g_withArguments) {
        QPalette p = window->palette();
        p.setColor(QPalette::Window, bottom);
        window->setPalette(p);
        window->setAutoFillBackground(true);
        return;
    }
    window->installEventFilter(new GradientFilter(top, bottom, window));
    window->update();
}

void SetWindowAlpha(QWidget *window, bool inactive) {
    if (g_withArguments)
        return;
    // Opacity 240/255 (about 94%) when active and 210/255 (about 82%) when not.
    window->setWindowOpacity((inactive ? 210 : 240) / 255.0);
}

// Qt stacks override cursors: each instance pushes one and its destructor pops one, so lifetimes
// must nest.
Hourglass::Hourglass() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

Hourglass::~Hourglass() {
    QApplication::restoreOverrideCursor();
}

bool isEnterKey(const QKeyEvent *key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

void setStartedWithArguments(bool withArguments) {
    g_withArguments = withArguments;
}

bool startedWithArguments() {
    return g_withArguments;
}

int twipsToPixelsX(int twips) {
    // 1440 twips make an inch: 1440 twips is 96 pixels at 96 dpi.
    return int(std::lround(twips * logicalDpiX() / 1440.0));
}

int twipsToPixelsY(int twips) {
    return int(std::lround(twips * logicalDpiY() / 1440.0));
}

} // namespace lumo
