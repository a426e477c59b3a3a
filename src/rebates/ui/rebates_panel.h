#pragma once

#include "rebates/rebates.h"

#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace lumo {

class FormulaPanel;

// The rebates of one month: types, areas and the dealers of the O.T.C. work table, and the
// formula panel where one dealer's rebate is added or edited. The work tables are built and the
// orphans cleared before it opens.
class RebatesPanel : public QWidget {
    Q_OBJECT
public:
    // `connection` gives the working year; `remembered` outlives the panel's openings.
    RebatesPanel(std::function<Result<Database>()> connection, RememberedFormula &remembered,
                 QWidget *parent = nullptr);

    // Fills the type and area lists for the month and the area ("XXXXXX": every area) and
    // focuses the type list (the done button when there are no types). False when the year
    // could not be read (the reason was shown).
    bool open(RebateStatus status, int month, const QString &area);
    // What ACCEPT asks of the work table it reads (set by whoever built it).
    void setTablesCheck(rebates::TablesCheck check) { m_tablesCheck = std::move(check); }

    // Insert or double-click in the dealer list.
    void editDealer();
    // "ACCEPT = F2"
    void acceptFormula();
    // Esc in the formula panel: left without saving.
    void leaveFormula();

    QLabel *title() const { return m_title; }
    QListWidget *typeList() const { return m_lists[0]; }
    QListWidget *areaList() const { return m_lists[1]; }
    QListWidget *dealerList() const { return m_lists[2]; }
    QLabel *listCaption(int n) const { return m_captions[n]; }
    QPushButton *doneButton() const { return m_done; }
    QPushButton *printButton() const { return m_print; }
    QWidget *listsPanel() const { return m_listsPanel; }
    QWidget *formulaBox() const { return m_formulaBox; }
    FormulaPanel *formula() const { return m_formula; }
    QLabel *modeLabel() const { return m_mode; }
    QLabel *postedLabel() const { return m_posted; }
    QLabel *typeNameLabel() const { return m_typeName; }
    int month() const { return m_month; }

signals:
    // "&CLICK HERE IF YOU'RE DONE"
    void done();
    // "&PRINT REBATES": report 27 for the month.
    void printRequested(int month);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillDealers();
    QString currentLine(int list) const;

    std::function<Result<Database>()> m_connection;
    RememberedFormula &m_remembered;
    rebates::TablesCheck m_tablesCheck;
    RebateStatus m_status = RebateStatus::FD;
    int m_month = 1;
    QLabel *m_title = nullptr;
    QWidget *m_listsPanel = nullptr;
    QListWidget *m_lists[3] = {};
    QLabel *m_captions[3] = {};
    QPushButton *m_done = nullptr;
    QPushButton *m_print = nullptr;
    QWidget *m_formulaBox = nullptr;
    FormulaPanel *m_formula = nullptr;
    QLabel *m_typeName = nullptr;
    QLabel *m_mode = nullptr;
    QLabel *m_posted = nullptr;
};

} // namespace lumo
