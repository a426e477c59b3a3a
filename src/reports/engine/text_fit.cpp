#include "reports/engine/text_fit.h"

#include <QFont>
#include <QFontMetricsF>

#include <array>
#include <cmath>

namespace lumo {

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;
// Advances are taken at this pixel size and scaled, so that hinting plays no part.
constexpr int kReferencePixels = 1000;
// The painter kerns, which only ever narrows Latin capitals: the sum of the advances is the
// most a text takes.
constexpr double kSafety = 1.0;

} // namespace

struct TextMeasure::Face {
    explicit Face(const TextFont &f)
        : metrics([&] {
            QFont font(f.family);
            font.setPixelSize(kReferencePixels);
            font.setBold(f.bold);
            font.setItalic(f.italic);
            return font;
        }()) {
        latin.fill(-1);
    }
    // Width of one character in ems.
    double advance(QChar c) {
        const ushort u = c.unicode();
        if (u < latin.size()) {
            if (latin[u] < 0)
                latin[u] = metrics.horizontalAdvance(c) / kReferencePixels;
            return latin[u];
        }
        auto it = others.find(u);
        if (it == others.end())
            it = others.insert(u, metrics.horizontalAdvance(c) / kReferencePixels);
        return *it;
    }
    QFontMetricsF metrics;
    std::array<double, 256> latin{};
    QHash<ushort, double> others;
};

TextMeasure::TextMeasure() = default;
TextMeasure::~TextMeasure() = default;

TextMeasure::Face &TextMeasure::face(const TextFont &font) const {
    // A report has a handful of faces, asked for once or more for every text it shows.
    for (const auto &[known, face] : m_faces)
        if (known.bold == font.bold && known.italic == font.italic && known.family == font.family)
            return *face;
    m_faces.emplace_back(font, std::make_unique<Face>(font));
    return *m_faces.back().second;
}

double TextMeasure::width(const QString &text, const TextFont &font) const {
    Face &f = face(font);
    double ems = 0;
    for (QChar c : text)
        ems += f.advance(c);
    return ems * font.pointSize * kMmPerPoint * kSafety;
}

double TextMeasure::lineHeight(double pointSize) {
    return pointSize * kMmPerPoint * 1.2;
}

bool TextMeasure::fits(const QString &text, double width, int columns,
                       const TextFont &font) const {
    return text.size() <= columns && this->width(text, font) <= width;
}

QString TextMeasure::shorten(const QString &text, double width, int columns,
                             const TextFont &font) const {
    if (fits(text, width, columns, font))
        return text;
    Face &f = face(font);
    const double room = width / (font.pointSize * kMmPerPoint * kSafety) - f.advance(kShortenedMark);
    double used = 0;
    int keep = 0;
    while (keep < text.size() && keep + 1 < columns && used + f.advance(text.at(keep)) <= room)
        used += f.advance(text.at(keep++));
    // A mark after a space reads as a gap, not as text cut short.
    while (keep > 0 && text.at(keep - 1).isSpace())
        --keep;
    return text.left(keep) + kShortenedMark;
}

QStringList TextMeasure::wrap(const QString &text, double width, int columns,
                              const TextFont &font) const {
    auto fitsLine = [&](const QString &line) { return fits(line, width, columns, font); };
    if (fitsLine(text))
        return {text};
    QStringList lines;
    QString line;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString word : words) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fitsLine(joined)) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line.clear();
        // A word wider than the column is broken where it must be, at least one letter a line.
        while (word.size() > 1 && !fitsLine(word)) {
            int keep = 1;
            while (keep + 1 < word.size() && fitsLine(word.left(keep + 1)))
                ++keep;
            lines << word.left(keep);
            word = word.mid(keep);
        }
        line = word;
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

} // namespace lumo
