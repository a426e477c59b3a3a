#pragma once

#include "store/connection_source.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>

class QProgressBar;
class QPushButton;
class QTabWidget;

namespace lumo {

// `SyncButt` with its progress bar `SyncBar`, under the Setup Library's grids. It follows the
// current setup page: pages 0, 2, 4 and 5 synchronise the names that documents copied from their
// code table, pages 1 and 3 leave the button disabled. While a run goes on the setup tabs are
// disabled and the run can be stopped; afterwards the tabs are as they were, however it ended.
class DescriptionSyncPanel : public QWidget {
    Q_OBJECT
public:
    explicit DescriptionSyncPanel(QWidget *parent = nullptr);

    void setDatabase(const ConnectionSource &database) { m_database = database; }
    const QString &database() const { return m_database.path(); }
    // The six setup pages, in their order.
    void attachTabs(QTabWidget *tabs);
    // The button's caption and state for a setup page.
    void setPage(int page);
    int page() const { return m_page; }

    // The button: the question, then the walk over the page's code table.
    void synchronize();
    // Stops the walk before its next row.
    void cancel();
    bool running() const { return m_running; }
    // Rows written per transaction.
    void setBatchRows(int rows) { m_batchRows = rows; }

    QPushButton *syncButton() const { return m_button; }
    QProgressBar *syncBar() const { return m_bar; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    // A run starts or ends: the Setup Library holds everything else still meanwhile.
    void runningChanged(bool running);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setTabsEnabled(bool enabled);

    ConnectionSource m_database;
    QPointer<QTabWidget> m_tabs;
    int m_page = 0;
    bool m_tabsWereEnabled = true;
    int m_batchRows = 200;
    bool m_running = false;
    std::atomic_bool m_cancelled = false;
    QPushButton *m_button = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace lumo
