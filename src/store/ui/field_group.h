#pragma once

#include "store/ui/tez_class.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QWidget;

namespace lumo {

// A numbered group of entry fields bound to one TezClass, as every entry area has: each field is
// highlighted and cleaned (SetFocusColor), entering it runs aGotFocus, Enter and the arrows run
// aNextFocus, and leaving a date or number field checks it. The owner reacts to the signals.
class FieldGroup : public QObject {
    Q_OBJECT
public:
    explicit FieldGroup(QObject *parent = nullptr);

    // A field and its label ("&Last Name": the access key focuses the field). Fields are numbered
    // in the order they are added.
    QLineEdit *addField(QWidget *parent, const QString &objectName, const QString &label,
                        int maxLength);
    QLineEdit *field(int index) const { return m_fields.value(index); }
    QLabel *label(int index) const { return m_labels.value(index); }
    const QList<QLineEdit *> &fields() const { return m_fields; }
    int size() const { return int(m_fields.size()); }
    int indexOf(const QObject *field) const;
    TezClass &tez() { return m_tez; }

    // The three dClearTags calls every area makes at start and before a save: the listed fields
    // ("3-8-") are not saved, then the dates, then the numbers.
    Status setTags(const QString &locked, const QString &dates, const QString &numbers);
    // The range aCheckNumber holds a number field to.
    void setNumberRange(int index, double lowest, double highest);
    // Where Enter on the last field goes; asked at the moment of the key.
    void setAfterGroup(std::function<QWidget *()> after) { m_after = std::move(after); }

    // The texts of the group for a positional save: nullopt for a field that is not saved.
    QList<std::optional<QString>> savedTexts() const;

    // Cleans the field of the group that has the focus, as leaving it would: a key that saves
    // from inside a field does not leave it.
    void cleanCurrent();

    // A field's text without its change signals; the field still shows it.
    void setQuietly(int index, const QString &text);

signals:
    // After aGotFocus.
    void entered(int index);
    // After the clean-up and, for a date or number field, its check; `accepted` is false when
    // the check refused the text (the old text is back and the field keeps the focus).
    void left(int index, bool accepted);
    // The user changed the text (typing, pasting, deleting).
    void edited(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TezClass m_tez;
    QList<QLineEdit *> m_fields;
    QList<QLabel *> m_labels;
    QHash<int, std::pair<double, double>> m_ranges;
    std::function<QWidget *()> m_after;
};

} // namespace lumo
