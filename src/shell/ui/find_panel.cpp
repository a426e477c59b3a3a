/*
 * Builds a framed panel with a number field and FIND, EDIT and EXIT buttons, and re-emits the
 * button clicks as the panel's three signals. The panel filters events for its own field and
 * buttons. When the field loses focus, its text is padded. Escape from any of them asks to exit.
 * Enter in the field moves to FIND, and Enter on a button clicks it. The width set by
 * setNumberWidth limits typing and is the width that number() pads to.
 */
#include "shell/ui/find_panel.h"

#include "store/formats.h"
#include "store/ui/field_routines.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lumo {

namespace {
// The '&' makes S the label's access key, which reaches the field through the buddy link;
// setAccessKeyActive switches between this text and the plain one.
const QString kLabelText = QStringLiteral("&Search No.");
}

FindPanel::FindPanel(QWidget *parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("FindPanel"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setStyleSheet(
        QStringLiteral("#FindPanel { background: rgb(0,48,64); border: 2px solid rgb(255,128,0); }"
                       "#FindPanel QLabel { color: rgb(255,255,192); font-size: 11pt; }"));

    m_label = new QLabel(kLabelText, this);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("FText"));
    // Before the focus colours: the padding follows the clean-up.
    m_text->installEventFilter(this);
    attachFocusColor(m_text);
    m_label->setBuddy(m_text);

    // Each caption carries its own access key: F, E and X.
    const QString captions[3] = {QStringLiteral("&FIND"), QStringLiteral("&EDIT"),
                                 QStringLiteral("E&XIT")};
    for (int i = 0; i < 3; ++i) {
        m_butt[i] = new QPushButton(captions[i], this);
        m_butt[i]->setObjectName(QStringLiteral("FButt(%1)").arg(i));
        m_butt[i]->installEventFilter(this);
    }
    connect(m_butt[0], &QPushButton::clicked, this, &FindPanel::findRequested);
    connect(m_butt[1], &QPushButton::clicked, this, &FindPanel::editRequested);
    connect(m_butt[2], &QPushButton::clicked, this, &FindPanel::exitRequested);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(18, 14, 18, 14);
    grid->addWidget(m_label, 0, 0);
    grid->addWidget(m_text, 0, 1, 1, 2);
    for (int i = 0; i < 3; ++i)
        grid->addWidget(m_butt[i], 1, i);
    // Matches the default of m_width and fills the field with six zeros from the start.
    setNumberWidth(6);
}

// Changing the width throws away whatever was typed: width 8 leaves the field holding "00000000"
// and accepting at most eight characters.
void FindPanel::setNumberWidth(int width) {
    m_width = width;
    m_text->setMaxLength(width);
    m_text->setText(QString(width, QLatin1Char('0')));
}

// The field's text as padCode makes it for the current width; the field itself is left as typed.
QString FindPanel::number() const {
    return padCode(m_text->text(), m_width);
}

// Writes back only when padding changed the text, so a number that is already full length is not
// rewritten.
void FindPanel::padNumber() {
    const QString padded = number();
    if (padded != m_text->text())
        m_text->setText(padded);
}

void FindPanel::setAccessKeyActive(bool active) {
    m_label->setText(active ? kLabelText : QStringLiteral("Search No."));
}

void FindPanel::focusNumber() {
    m_text->setFocus(Qt::OtherFocusReason);
    m_text->selectAll();
}

// Returning false after padding lets the field still handle its own focus loss.
bool FindPanel::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_text && event->type() == QEvent::FocusOut) {
        padNumber();
        return false;
    }
    // Only key presses are handled below; every other event goes to the base filter.
    if (event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Escape works from the field and from any of the three buttons.
    if (key->key() == Qt::Key_Escape) {
        emit exitRequested();
        return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter in the field does not search by itself; it moves to FIND, so a second Enter runs the
    // search.
    if (enter && watched == m_text) {
        m_butt[0]->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (enter) {
        if (auto *button = qobject_cast<QPushButton *>(watched)) {
            button->click();
            return true;
        }
    }
    // Other keys, and Enter on anything that is not a button, go on to the widget.
    return false;
}

} // namespace lumo
