#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumo {

class Session;

// The supervisor's editor of one receipt's amount, O.R. date and due date (modal). Update
// writes and closes without a message; the caller refreshes its lists.
class OrDetailsForm : public QDialog {
    Q_OBJECT
public:
    OrDetailsForm(Session &session, const QString &orNumber, QWidget *parent = nullptr);

    QLineEdit *field(int index) const { return m_fields.value(index); }
    QLabel *numberLabel() const { return m_number; }
    QPushButton *updateButton() const { return m_update; }
    QPushButton *cancelButton() const { return m_cancel; }

    void update();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void entered(int index);
    // False when the text was refused (the field keeps the focus).
    bool left(int index);
    void refuse(int index, const QString &message, const QString &reset);

    Session &m_session;
    QString m_orNumber;
    QList<QLineEdit *> m_fields;
    QLabel *m_number = nullptr;
    QPushButton *m_update = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace lumo
