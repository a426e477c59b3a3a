/*
 * Builds the frame every setup code editor shares and routes its keys. Fields come from a
 * FieldGroup whose left and edited signals reach the derived editor's fieldLeft and fieldEdited.
 * An event filter on each entry field and each button turns F2, Esc, Enter and Insert into presses
 * of the two buttons or a look-up. A derived editor adds its fields, then calls finishLayout,
 * which makes the buttons and tags the fields; addButton() and cancelButton() have nothing behind
 * them before that call.
 */
#include "setup/ui/editor_panel.h"

#include "store/formats.h"
#include "store/ui/field_routines.h"
#include "store/ui/outcome_presenter.h"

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

EditorPanel::EditorPanel(const QString &objectName, const QString &caption, QWidget *parent)
    : QFrame(parent) {
    setObjectName(objectName);
    setFrameShape(QFrame::Box);
    setLineWidth(2);
    setAutoFillBackground(true);
    // The panel starts hidden; showOnTop is what brings it up over its page.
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

    m_group = new FieldGroup(this);
    // The callbacks call the virtual hooks only when the group signals, after construction, so
    // they reach the derived editor's overrides.
    m_group->setAfterGroup([this] { return afterGroup(); });
    connect(m_group, &FieldGroup::left, this, [this](int index) { fieldLeft(index); });
    connect(m_group, &FieldGroup::edited, this, [this](int index) { fieldEdited(index); });
}

QLineEdit *EditorPanel::addField(const QString &objectName, const QString &label, int maxLength,
                                 bool display, Qt::Alignment alignment) {
    QLineEdit *edit = m_group->addField(this, objectName, label, maxLength);
    // The caption of the field just added, the last in the group.
    QLabel *caption = m_group->label(m_group->size() - 1);
    edit->setAlignment(alignment);
    if (display) {
        // A name shown beside a code: never entered, so the focus moves pass over it.
        edit->setEnabled(false);
        caption->hide();
    } else {
        // Only entry fields get a caption in column 0; every field's edit sits in column 1 of the
        // row m_rows counts.
        m_grid->addWidget(caption, m_rows, 0);
        // After the group's own filter, so that the panel's keys are seen first.
        edit->installEventFilter(this);
    }
    m_grid->addWidget(edit, m_rows, 1);
    ++m_rows;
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
        // No button becomes a default one; Enter on a button is handled by buttonKey.
        b->setAutoDefault(false);
        b->installEventFilter(this);
        row->addWidget(b);
        m_buttons << b;
    }
    connect(m_buttons[0], &QPushButton::clicked, this, [this] { add(); });
    connect(m_buttons[1], &QPushButton::clicked, this, [this] { cancel(); });
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
    // Runs once every field has been added, since it is given the group's whole list.
    m_group->tez().dClearTags(m_group->fields(), QString(), 1);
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
    m_group->cleanCurrent();
}

void EditorPanel::setFieldText(int index, const QString &text) {
    QLineEdit *f = field(index);
    // Setting the same text again is skipped, as is an index with no field.
    if (!f || f->text() == text)
        return;
    m_group->setQuietly(index, text);
}

void EditorPanel::refuse(const QString &message, int fieldIndex) {
    ShowMessage(message);
    focusField(fieldIndex);
}

bool EditorPanel::present(const Outcome &outcome, const QString &notDone) {
    // A negative field in a refusal puts the cursor on the first field.
    const OutcomePresenter presenter([this](int field) { focusField(qMax(0, field)); });
    return presenter.present(outcome, {QString(), notDone, 0});
}

QWidget *EditorPanel::afterGroup() const {
    return m_buttons[0]->isEnabled() ? static_cast<QWidget *>(m_buttons[0])
                                     : static_cast<QWidget *>(field(0));
}

bool EditorPanel::fieldKey(int index, int key, Qt::KeyboardModifiers modifiers) {
    // Ctrl and Alt combinations are left to the field and the window.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (key) {
    case Qt::Key_F2:
        // F2 is swallowed even while the add is disabled, so it does nothing rather than reaching
        // the window.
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
        // Only a field with a look-up keeps Insert; for the rest it goes on to the field.
        return fieldLookUp(index);
    default:
        // Enter and the arrows are the field group's.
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
        // Enter presses the button that has the focus, Cancel as well as Add.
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
    // A watched object that is neither a panel button nor a group field gets no special handling.
    const int index = m_group->indexOf(watched);
    if (index < 0)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The panel's keys win over the window's shortcuts while a field has the focus.
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Accepting the override makes Qt deliver the key to the field as a KeyPress, where
        // fieldKey handles it.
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
    default:
        return false;
    }
}

} // namespace lumo
