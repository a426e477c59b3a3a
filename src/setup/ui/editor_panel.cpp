#include "setup/ui/editor_panel.h"

#include "store/formats.h"
#include "store/ui/field_routines.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumo {

namespace {

// Focus that comes and goes with a message box or another window is no entering or leaving.
bool windowChange(const QFocusEvent *event) {
    return event->reason() == Qt::ActiveWindowFocusReason ||
           event->reason() == Qt::PopupFocusReason;
}

} // namespace

EditorPanel::EditorPanel(const QString &objectName, const QString &caption, QWidget *parent)
    : QFrame(parent) {
    setObjectName(objectName);
    setFrameShape(QFrame::Box);
    setLineWidth(2);
    setAutoFillBackground(true);
    hide();

    auto *layout = new QVBoxLayout(this);
    m_caption = new QLabel(caption, this);
    m_caption->setObjectName(objectName + QStringLiteral("Caption"));
    m_caption->setAlignment(Qt::AlignCenter);
    QFont f = m_caption->font();
    f.setBold(true);
    m_caption->setFont(f);
    layout->addWidget(m_caption);
    m_grid = new QGridLayout;
    layout->addLayout(m_grid);
}

QLineEdit *EditorPanel::addField(const QString &objectName, const QString &label, int maxLength,
                                 bool display, Qt::Alignment alignment) {
    auto *edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    edit->setMaxLength(maxLength);
    edit->setAlignment(alignment);
    const int index = int(m_fields.size());
    if (display) {
        edit->setEnabled(false);
        m_grid->addWidget(edit, m_rows, 1);
    } else {
        auto *caption = new QLabel(label, this);
        caption->setBuddy(edit);
        m_grid->addWidget(caption, m_rows, 0);
        m_grid->addWidget(edit, m_rows, 1);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, [this, index] {
            if (!m_settingText)
                fieldEdited(index);
        });
    }
    ++m_rows;
    m_fields << edit;
    return edit;
}

void EditorPanel::addStatusLabel(QLabel *label) {
    label->setParent(this);
    m_grid->addWidget(label, m_rows++, 1);
}

void EditorPanel::finishLayout() {
    auto *row = new QHBoxLayout;
    const QString names[] = {QStringLiteral("ADD CODE = F2"), QStringLiteral("CANCEL = ESC")};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(names[i], this);
        b->setObjectName(objectName() + QStringLiteral("Butt%1").arg(i));
        b->setAutoDefault(false);
        b->installEventFilter(this);
        row->addWidget(b);
        m_buttons << b;
    }
    connect(m_buttons[0], &QPushButton::clicked, this, [this] { add(); });
    connect(m_buttons[1], &QPushButton::clicked, this, [this] { cancel(); });
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
    m_tez.aObject(m_fields);
    m_tez.dClearTags(m_fields, QString(), 1);
}

void EditorPanel::showOnTop() {
    if (QWidget *page = parentWidget())
        placeOver(this, page, sizeHint());
    show();
    raise();
    activateWindow();
}

void EditorPanel::focusField(int index) {
    if (QLineEdit *f = field(index))
        SelectAllAndFocus(f);
}

void EditorPanel::cancel() {
    hide();
    emit closed();
}

void EditorPanel::cleanCurrent() {
    const int index = int(m_fields.indexOf(qobject_cast<QLineEdit *>(QApplication::focusWidget())));
    if (index >= 0)
        setFieldText(index, CleanEntry(m_fields[index]->text()));
}

void EditorPanel::setFieldText(int index, const QString &text) {
    QLineEdit *f = field(index);
    if (!f || f->text() == text)
        return;
    m_settingText = true;
    f->setText(text);
    m_settingText = false;
}

void EditorPanel::refuse(const QString &message, int fieldIndex) {
    ShowMessage(message);
    focusField(fieldIndex);
}

QWidget *EditorPanel::afterGroup() const {
    return m_buttons[0]->isEnabled() ? static_cast<QWidget *>(m_buttons[0])
                                     : static_cast<QWidget *>(m_fields.value(0));
}

bool EditorPanel::fieldKey(int index, int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (key) {
    case Qt::Key_F2:
        if (m_buttons[0]->isEnabled()) {
            cleanCurrent();
            m_buttons[0]->click();
        }
        return true;
    case Qt::Key_Escape:
        if (m_buttons[1]->isEnabled())
            m_buttons[1]->click();
        return true;
    case Qt::Key_Insert:
        return fieldLookUp(index);
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
        m_tez.aNextFocus(key, index, afterGroup());
        return true;
    default:
        return false;
    }
}

bool EditorPanel::buttonKey(QPushButton *button, int key) {
    switch (key) {
    case Qt::Key_F2:
        if (m_buttons[0]->isEnabled())
            m_buttons[0]->click();
        return true;
    case Qt::Key_Escape:
        if (m_buttons[1]->isEnabled())
            m_buttons[1]->click();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        button->click();
        return true;
    default:
        return false;
    }
}

bool EditorPanel::eventFilter(QObject *watched, QEvent *event) {
    if (auto *button = qobject_cast<QPushButton *>(watched); button && m_buttons.contains(button)) {
        if (event->type() == QEvent::KeyPress)
            return buttonKey(button, static_cast<QKeyEvent *>(event)->key());
        return false;
    }
    auto *edit = qobject_cast<QLineEdit *>(watched);
    const int index = int(m_fields.indexOf(edit));
    if (index < 0)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The panel's keys win over the window's shortcuts while a field has the focus.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_F2 || key == Qt::Key_Escape || key == Qt::Key_Insert) {
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        return fieldKey(index, key->key(), key->modifiers());
    }
    case QEvent::MouseButtonDblClick:
        return fieldLookUp(index);
    case QEvent::FocusIn:
        if (!windowChange(static_cast<QFocusEvent *>(event))) {
            SetFocusColor(edit, true);
            m_tez.aGotFocus(index);
            // A mouse click after the focus would undo a selection made now.
            QPointer<QLineEdit> guard(edit);
            QMetaObject::invokeMethod(
                edit,
                [guard] {
                    if (guard && guard->hasFocus())
                        guard->selectAll();
                },
                Qt::QueuedConnection);
        }
        return false;
    case QEvent::FocusOut:
        if (!windowChange(static_cast<QFocusEvent *>(event))) {
            m_settingText = true;
            SetFocusColor(edit, false);
            m_settingText = false;
            fieldLeft(index);
        }
        return false;
    default:
        return false;
    }
}

} // namespace lumo
