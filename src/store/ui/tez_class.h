#pragma once

#include "store/data_source.h"
#include "store/result.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantList>

class QLineEdit;
class QWidget;

namespace lumo {

// The behaviour every numbered field group shares: Enter and the arrows move the focus, date
// and number fields are formatted and checked. Rows are written by the registers' services,
// never by the group.
//
// Each field carries a tag: its first character says whether it is saved ("1") or not ("2"),
// the rest how it is edited ("DATE", "NUMBER", anything else plain text). Tags live on the
// fields themselves until the next dClearTags.
//
// Failures come back as a Status; the caller may skip them.
class TezClass {
public:
    static constexpr const char *kTagProperty = "tezTag";
    static QString tag(const QLineEdit *field);
    static void setTag(QLineEdit *field, const QString &tag);
    // Enabled, visible (within its window) and not read-only.
    static bool isFocusable(const QWidget *field);

    // Binds the instance to its group (the property `aObject`).
    void aObject(const QList<QLineEdit *> &group);

    Status aDataSource(DataSource &DataObject, const RowSource &xSQL);
    bool dFindFirst(DataSource &TempDataObject, const QString &xSQL,
                    const QVariantList &params = {}, Status *error = nullptr);
    // TagCode lists positions, each followed by "-" ("13-14-15-", or "" for none).
    // Style 1: all "1ADDEDIT", the listed ones "2DATALOCK"; 2: the listed ones become dates;
    // 3: the listed ones become numbers.
    Status dClearTags(const QList<QLineEdit *> &TextDataObject, const QString &TagCode,
                      int TagStyle);

    Status aGotFocus(int Indexes);
    // Keycodes are Qt::Key values. TempObject is the control after the group; with a group
    // of controls, Indexes2 picks its element (negative for a single control).
    Status aNextFocus(int Keycodes, int Indexes, QWidget *TempObject, int Indexes2 = -1);
    Status aNextFocus(int Keycodes, int Indexes, const QList<QWidget *> &TempObject, int Indexes2);
    // Options 1 searches forward, 2 backward; SearchAll starts next to Indexes and wraps.
    Status aPutFocus(int Indexes, bool SearchAll, int Options);
    Status aPutFocusOnEnter(int Indexes, int Indexes2);
    // A refusal restores the old text, keeps the focus, warns and fails with the warning.
    Status aCheckDate(int Indexes);
    Status aCheckNumber(int Indexes, double Range1, double Range2);

    QList<QLineEdit *> xObject;
    int xIndex = 0;
    QString xOldText;
    int xCtr = 0;
    QList<QPointer<QWidget>> xTempObject;

private:
    Status refuse(const QString &warning);
    QLineEdit *field(int index) const;
    Status focusTempObject(int Indexes2);
};

} // namespace lumo
