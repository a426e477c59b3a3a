#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace lumo {

struct TextFont {
    QString family;
    double pointSize = 9;
    bool bold = false;
    bool italic = false;
};

// Text widths in millimetres as the page painter draws them, so that the layout decides once
// what fits a column and every renderer shows the same lines.
class TextMeasure {
public:
    TextMeasure();
    ~TextMeasure();
    TextMeasure(const TextMeasure &) = delete;
    TextMeasure &operator=(const TextMeasure &) = delete;

    double width(const QString &text, const TextFont &font) const;
    // Distance between the lines of wrapped text.
    static double lineHeight(double pointSize);

    // A text fits when it is no wider than `width` millimetres and no longer than `columns`
    // characters (the text output's grid).
    bool fits(const QString &text, double width, int columns, const TextFont &font) const;
    // The lines of `text` that fit: broken at spaces, a word longer than a line broken where
    // it must. One line when it fits.
    QStringList wrap(const QString &text, double width, int columns, const TextFont &font) const;
    // `text` itself when it fits, else as much as fits followed by the shortened mark.
    QString shorten(const QString &text, double width, int columns, const TextFont &font) const;

private:
    struct Face;
    Face &face(const TextFont &font) const;
    mutable std::vector<std::pair<TextFont, std::unique_ptr<Face>>> m_faces;
};

// The visible mark of a text shortened to fit its column.
inline const QChar kShortenedMark = QChar(0x2026);

} // namespace lumo
