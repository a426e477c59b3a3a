/*
 * Holds each code kind's fixed width and caption, and the two entry checks. codeEntry cleans typed
 * text and pads it to the width of its kind. checkCode and checkName return either a refused
 * Outcome naming the field to go back to, or done.
 */
#include "store/codes.h"

#include "store/formats.h"

#include <QRegularExpression>

#include <algorithm>

namespace lumo {

int codeWidth(CodeKind kind) {
    switch (kind) {
    case CodeKind::ItemCode:
    case CodeKind::ORNo:
        return 8;
    case CodeKind::MemberId:
    case CodeKind::AreaCode:
    case CodeKind::DRNo:
    case CodeKind::TRANo:
    case CodeKind::STRNo:
    case CodeKind::RepNo:
        return 6;
    case CodeKind::DescriptionCode:
    case CodeKind::TypeCode:
        return 2;
    }
    // A value outside the listed kinds gets width 0, so checkCode refuses every non-empty code of
    // that kind on length.
    return 0;
}

QString codeLabel(CodeKind kind) {
    switch (kind) {
    case CodeKind::ItemCode:
        return QStringLiteral("Item Code");
    case CodeKind::AreaCode:
        return QStringLiteral("Area Code");
    case CodeKind::DescriptionCode:
        return QStringLiteral("Desc. Code");
    case CodeKind::TypeCode:
        return QStringLiteral("Type Code");
    case CodeKind::MemberId:
        return QStringLiteral("I.D. No.");
    case CodeKind::DRNo:
        return QStringLiteral("D.R. No.");
    case CodeKind::TRANo:
        return QStringLiteral("T.R.A. No.");
    case CodeKind::STRNo:
        return QStringLiteral("S.T.R. No.");
    case CodeKind::RepNo:
        return QStringLiteral("REP. No.");
    case CodeKind::ORNo:
        return QStringLiteral("O.R. No.");
    }
    return {};
}

QString codeEntry(CodeKind kind, const QString &typed) {
    // The width comes from the kind: a D.R. No. is padded to 6, an Item Code or O.R. No. to 8.
    return padCode(CleanEntry(typed), codeWidth(kind));
}

Outcome checkCode(CodeKind kind, const QString &code, int field) {
    const int width = codeWidth(kind);
    // Every editor says "000000", whatever its width.
    if (code.isEmpty() || code == QString(width, QLatin1Char('0')))
        return Outcome::refused(
            codeLabel(kind) + QStringLiteral(" should not be empty or 000000. Re-check entries."),
            field);
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // Length is checked before the digit pattern. For an Item Code of width 8, "123456789" fails
    // on length and "12a4" fails on the pattern, and both get the same up-to-8-digits message.
    if (code.size() > width || !digits.match(code).hasMatch())
        return Outcome::refused(codeLabel(kind) +
                                    QStringLiteral(" should be a number of up to %1 digits. "
                                                   "Re-check entries.")
                                        .arg(width),
                                field);
    return Outcome::done();
}

Outcome checkName(const QString &label, const QString &name, int field) {
    // Control characters such as tab, newline and carriage return count as breaking the line, and
    // so do the Unicode line and paragraph separators.
    const bool breaks = std::any_of(name.begin(), name.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
               c.category() == QChar::Separator_Paragraph;
    });
    // The length is counted in UTF-16 units: a name of exactly 50 passes and one of 51 is refused.
    if (name.size() > kNameLength || breaks)
        return Outcome::refused(label +
                                    QStringLiteral(" should be at most %1 characters on one line. "
                                                   "Re-check entries.")
                                        .arg(kNameLength),
                                field);
    return Outcome::done();
}

} // namespace lumo
