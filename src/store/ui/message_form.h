#pragma once

#include <QDialog>
#include <QFont>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace lumo {

// The program's own message window: a frameless dark oval with the message in a read-only
// box and a tall "OK". Enter or Esc closes it; it is dragged by any part but the button.
class MsgForm : public QDialog {
    Q_OBJECT
public:
    explicit MsgForm(const QString &text, QWidget *parent = nullptr);

    // `MsgText` and `MsgButt`.
    QPlainTextEdit *messageBox() const { return m_text; }
    QPushButton *okButton() const { return m_ok; }
    QLabel *heading() const { return m_heading; }
    QLabel *hint() const { return m_hint; }

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The box's font at the largest size at which the whole message fits it.
    void fitText();

    QLabel *m_heading = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QPushButton *m_ok = nullptr;
    QLabel *m_hint = nullptr;
};

} // namespace lumo
