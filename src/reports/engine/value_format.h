#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>

namespace lumo {

// A picture format read once and applied to many values (every row of a column). A date format
// remembers what it made of each stored text, shared with its copies: a format and its copies
// are used from one thread at a time.
class ValueFormat {
public:
    explicit ValueFormat(const QString &format = {});
    ~ValueFormat();
    ValueFormat(const ValueFormat &other);
    ValueFormat &operator=(const ValueFormat &other);

    QString apply(const QVariant &value) const;
    // A number picture: its figures are never shortened.
    bool isNumber() const;

private:
    struct Picture;
    std::shared_ptr<const Picture> m_picture;
    std::shared_ptr<QHash<QString, QString>> m_shown; // date formats: stored text -> shown
};

// Formats a report value with the picture formats the templates use: numbers "#,###,##0.00",
// "#,##0", "0.00", "000000" (with optional literal text before and after), dates "mmmm d, yyyy",
// "mm/dd/yyyy", "mmm. d, yyyy", times "hh:mm:ss AM/PM". An empty format shows the value as is;
// a null value shows nothing; a value that does not fit the format shows as stored.
QString formatValue(const QVariant &value, const QString &format);

} // namespace lumo
