#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumo {

// The find panel: a document number and FIND, EDIT, EXIT. What the buttons do is the main
// window's; the panel keeps the number's width and padding.
class FindPanel : public QFrame {
    Q_OBJECT
public:
    explicit FindPanel(QWidget *parent = nullptr);

    // 6 digits, or 8 in the Cashier area; the field starts as that many zeros.
    void setNumberWidth(int width);
    int numberWidth() const { return m_width; }
    // The number padded with zeros on the left to the width.
    QString number() const;
    void padNumber();
    // The label's access key works only while the panel is shown.
    void setAccessKeyActive(bool active);
    void focusNumber();

    // `FText`, `FButt(0..2)`.
    QLineEdit *fText() const { return m_text; }
    QPushButton *fButt(int index) const { return m_butt[index]; }
    QLabel *label() const { return m_label; }

signals:
    void findRequested();
    void editRequested();
    void exitRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_text = nullptr;
    QPushButton *m_butt[3] = {nullptr, nullptr, nullptr};
    QLabel *m_label = nullptr;
    int m_width = 6;
};

} // namespace lumo
