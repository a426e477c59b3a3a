#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace lumo {

// The program's own message window: one text, one "OK", Enter or Esc closes it.
class MsgForm : public QDialog {
    Q_OBJECT
public:
    explicit MsgForm(const QString &text, QWidget *parent = nullptr);

    QPlainTextEdit *messageBox() const { return m_text; }
    QPushButton *okButton() const { return m_ok; }

private:
    QPlainTextEdit *m_text = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace lumo
