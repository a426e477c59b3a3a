#pragma once

#include "members/member_fields.h"
#include "members/member_register.h"
#include "store/data_source.h"
#include "shell/ui/entry_area.h"
#include "store/ui/lookup_popup.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace lumo {

class DataSourceModel;
class FieldGroup;
class OutcomePresenter;

// The Member Entry area (area 3): the register of dealers, consultants and staff with their
// uplines and credit lines.
class MemberArea : public EntryArea {
    Q_OBJECT
public:
    // The member fields (`MText`, numbered as the register numbers them) and the buttons
    // (`MButt`), by number.
    enum Field {
        IdNo = MemberField::IdNo,
        LastName = MemberField::LastName,
        FirstName = MemberField::FirstName,
        MiddleName = MemberField::MiddleName,
        Address = MemberField::Address,
        TelNo = MemberField::TelNo,
        Sex = MemberField::Sex,
        StatCode = MemberField::StatCode,
        StatDesc = MemberField::StatDesc,
        DateReg = MemberField::DateReg,
        Actives = MemberField::Actives,
        Credits = MemberField::Credits,
        FieldCount = MemberField::Count
    };
    enum Button { Save, Delete, Preview, Exit, AddUpline, RemoveUpline, RemoveAllUplines, AutoId };

    static constexpr int kAreaNumber = 3;
    static constexpr int kClearKind = 5;
    static constexpr int kReportOption = 11;
    static QString title();

    explicit MemberArea(Session &session, QWidget *parent = nullptr);
    ~MemberArea() override;

    // Entering the area: the whole list, the new-member state, and the member of the I.D. field
    // shown when there is one.
    void openArea();
    // The member list of a filter (-1 every member, 0 to 4 one status code).
    void PutCList(int filter = -1);
    // The new-member state; the I.D. field keeps its text.
    void ClearFields();
    // Looks the I.D. field up: the member is shown, or the new-member state.
    void lookUpId();
    // Shows the member of the I.D. field; false (and the new-member state) when there is none.
    bool ShowID();

    void save();
    void deleteMember();
    void preview();
    void addUpline();
    void removeUpline();
    void removeAllUplines();
    void autoId();
    // "&Edit I.D. No." (Ctrl+E).
    void editIdNo();

    bool memberShown() const { return m_shown; }
    const MemberDefaults &defaults() const { return m_defaults; }

    FieldGroup &fields() const { return *m_fields; }
    QLineEdit *field(int index) const;
    QListWidget *memberList() const { return documentList(); }
    QLabel *filterLabel() const { return m_filterLabel; }
    QPushButton *filterButton(int index) const { return m_filterButtons.value(index); }
    QTableView *uplineGrid() const { return m_grid; }
    DataSource &uplineData() { return m_uplineData; }
    LookupPopup *uplinePicker() const { return m_picker; }
    QAction *editIdAction() const { return m_editId; }
    QAction *editIdSeparator() const { return m_editIdSeparator; }

    // The document number editor for an I.D. no.; "&Edit I.D. No." opens it for levels 4 and 5.
    void setNumberEditor(std::function<void(const QString &)> editor) {
        m_numberEditor = std::move(editor);
    }

    static QString levelMessage(const QString &displayName, int level);

signals:
    // EXIT: the main window closes the area.
    void exitRequested();
    // PREVIEW answered Yes: the main window closes the area and opens the Reports area at this
    // report option.
    void reportsRequested(int option);
    // A member is shown, or the new-member state was set ("&Edit I.D. No." follows it).
    void memberShownChanged(bool shown);

protected:
    bool areaKey(int key) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFields();
    void buildLayout();
    void setShown(bool shown);
    void setText(int index, const QString &text);
    void onEntered(int index);
    void onLeft(int index, bool accepted);
    void onEdited(int index);
    void onIdChanged();
    void chooseListEntry(int row);
    void showUplines();
    // The register as the signed-in user reaches it.
    MemberRegister members() const;
    // The fields as the register takes them.
    MemberFields form() const;
    void focusField(int index);
    void focusButton(int index);
    void openPicker();
    void takePickedUpline();
    bool hasDatabase();

    FieldGroup *m_fields = nullptr;
    QList<QPushButton *> m_filterButtons;
    QLabel *m_filterLabel = nullptr;
    QTableView *m_grid = nullptr;
    DataSourceModel *m_gridModel = nullptr;
    QPointer<LookupPopup> m_picker;
    QAction *m_editId = nullptr;
    QAction *m_editIdSeparator = nullptr;

    std::unique_ptr<OutcomePresenter> m_presenter;
    DataSource m_uplineData;
    MemberDefaults m_defaults;
    // The text of fields 6, 7 and 10 before the change being made, to restore a refused one.
    QHash<int, QString> m_before;
    bool m_shown = false;
    std::function<void(const QString &)> m_numberEditor;
};

} // namespace lumo
