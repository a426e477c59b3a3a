#pragma once

#include "setup/setup_registers.h"
#include "store/outcome.h"
#include "store/ui/field_group.h"

#include <QFrame>
#include <QList>
#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumo {

// A small code editor laid over a setup page: a caption, a numbered group of fields (the same
// FieldGroup as every entry area's), and the two buttons "ADD CODE = F2" and "CANCEL = ESC".
// Enter on the last field goes to "ADD CODE = F2" when it is enabled and otherwise back to the
// first field; F2 and Esc press the buttons from the fields and from the buttons.
class EditorPanel : public QFrame {
    Q_OBJECT
public:
    EditorPanel(const QString &objectName, const QString &caption, QWidget *parent);

    QLineEdit *field(int index) const { return m_group->field(index); }
    const QList<QLineEdit *> &fields() const { return m_group->fields(); }
    QPushButton *addButton() const { return m_buttons[0]; }
    QPushButton *cancelButton() const { return m_buttons[1]; }
    QLabel *captionLabel() const { return m_caption; }
    TezClass &tez() { return m_group->tez(); }

    // The registers the editor looks codes up in and adds them through.
    void setRegisters(const SetupRegisters &registers) { m_registers = registers; }
    const SetupRegisters &registers() const { return m_registers; }
    // The yearly database the look-up grids read.
    const QString &database() const { return m_registers.source.path(); }

    // Shows the panel on top of its page and activates it.
    void showOnTop();
    void focusField(int index);
    // The checks of "ADD CODE = F2" then the new row.
    virtual void add() = 0;
    // Hides the panel; the page takes the focus back.
    void cancel();

signals:
    // A row was added: the page re-reads its grid.
    void added();
    void closed();

protected:
    // Fields are numbered in the order they are added. A display field is disabled: it shows a
    // code's name and is skipped by the focus moves.
    QLineEdit *addField(const QString &objectName, const QString &label, int maxLength,
                        bool display = false, Qt::Alignment alignment = Qt::AlignLeft);
    // A line under the fields (the status of the area editor).
    void addStatusLabel(QLabel *label);
    // The panel's rows are complete: lay out the buttons and set the field tags.
    void finishLayout();

    // The field's own rules; the base has cleaned the text when `fieldLeft` runs.
    virtual void fieldLeft(int index) { (void)index; }
    virtual void fieldEdited(int index) { (void)index; }
    // Insert or a double-click on a field; true when the field has a look-up.
    virtual bool fieldLookUp(int index) {
        (void)index;
        return false;
    }

    // The cleaning that leaving the field with the focus would do: a key that adds from inside a
    // field does not leave it, and what is stored is clean all the same.
    void cleanCurrent();
    // Text set by the program; it is no user change.
    void setFieldText(int index, const QString &text);
    // A refusal in the message window, then the cursor into the field.
    void refuse(const QString &message, int field);
    // An add that was not done: a refusal as refuse() shows it, anything else as a warning
    // after `notDone` ("Area Code 000012 was not added: "). True when the add was done.
    bool present(const Outcome &outcome, const QString &notDone);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool fieldKey(int index, int key, Qt::KeyboardModifiers modifiers);
    bool buttonKey(QPushButton *button, int key);
    QWidget *afterGroup() const;

    SetupRegisters m_registers;
    FieldGroup *m_group = nullptr;
    QList<QPushButton *> m_buttons;
    QLabel *m_caption = nullptr;
    QGridLayout *m_grid = nullptr;
    int m_rows = 0;
};

} // namespace lumo
