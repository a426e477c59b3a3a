#pragma once

#include "store/connection_source.h"

#include <QFrame>
#include <QString>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace lumo {

// The item code changer, laid over the Setup Library's item page. The Setup Library opens it for
// an item that documents use, with its tabs disabled; on closed() it enables them again and
// takes the focus back to its items grid, and on itemCodeChanged() it re-reads its item list and
// makes the renamed item current.
class CodeChangerPanel : public QFrame {
    Q_OBJECT
public:
    explicit CodeChangerPanel(QWidget *parent = nullptr);

    // The yearly database the item lives in.
    void setDatabase(const ConnectionSource &database) { m_database = database; }
    const QString &database() const { return m_database.path(); }

    // New code "00000000", the caption "<code> - <name>", the panel on top and the new code
    // selected for typing.
    void open(const QString &itemcode, const QString &itemname);
    // "APPLY CHANGE =  F2" and "CANCEL = ESC".
    void apply();
    void cancel();

    QLabel *captionLabel() const { return m_caption; }
    QLineEdit *newCodeField() const { return m_newCode; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *cancelButton() const { return m_cancel; }
    QProgressBar *progressBar() const { return m_progress; }

signals:
    void itemCodeChanged(const QString &oldCode, const QString &newCode);
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void padNewCode();
    void focusNewCode();

    ConnectionSource m_database;
    QLabel *m_caption = nullptr;
    QLineEdit *m_newCode = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_cancel = nullptr;
    QProgressBar *m_progress = nullptr;
};

} // namespace lumo
