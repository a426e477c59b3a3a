/*
 * Writes a report as PDF 1.4 bytes without going through Qt's painter. PageContent produces each
 * page's drawing operators. Face maps characters to glyphs and gives each glyph a subset number
 * the first time it is drawn. Writer walks the pages first and writes each face's subset TrueType
 * program and Unicode map afterwards, because a subset is complete only once every text has been
 * drawn. PdfFile hands out object numbers in advance, records each object's byte offset, and ends
 * the file with the cross-reference table and trailer. A face that cannot be embedded, or a
 * character it lacks, makes the whole result empty.
 */
#include "reports/engine/pdf_writer.h"

#include <QFont>
#include <QHash>
#include <QRawFont>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace lumo {

namespace {

constexpr double kPtPerMm = 72.0 / 25.4;
// Faces are read at this pixel size, so that an advance is already in the PDF's glyph units
// (thousandths of the font size).
constexpr int kGlyphUnits = 1000;
// The thinnest line the painter draws on a 300 dpi page: one device dot.
constexpr double kThinnestLinePt = 72.0 / 300.0;
// Page streams are written once and read by every viewer: a middle level keeps the file small
// without making the writing wait on the compressor.
constexpr int kCompression = 6;

// --- bytes -----------------------------------------------------------------------------------

quint16 get16(const QByteArray &b, qsizetype at) {
    // Reads big-endian, the byte order of TrueType tables. Callers check table sizes before
    // reading.
    return quint16((uchar(b[at]) << 8) | uchar(b[at + 1]));
}

quint32 get32(const QByteArray &b, qsizetype at) {
    return (quint32(get16(b, at)) << 16) | get16(b, at + 2);
}

void put16(QByteArray &b, quint32 v) {
    b.append(char(v >> 8));
    b.append(char(v));
}

void put32(QByteArray &b, quint32 v) {
    put16(b, v >> 16);
    put16(b, v & 0xffff);
}

void set16(QByteArray &b, qsizetype at, quint32 v) {
    b[at] = char(v >> 8);
    b[at + 1] = char(v);
}

void set32(QByteArray &b, qsizetype at, quint32 v) {
    set16(b, at, v >> 16);
    set16(b, at + 2, v & 0xffff);
}

// The TrueType table checksum: the sum of big-endian 32-bit words, wrapping modulo 2^32, with a
// trailing 1–3 bytes treated as if padded with zeros. For 5 bytes, that is word 0..3 plus byte 4
// shifted left by 24.
quint32 checksum(const QByteArray &data) {
    quint32 sum = 0;
    const qsizetype whole = data.size() & ~qsizetype(3);
    for (qsizetype i = 0; i < whole; i += 4)
        sum += get32(data, i);
    quint32 last = 0;
    for (qsizetype i = whole; i < data.size(); ++i)
        last |= quint32(uchar(data[i])) << (24 - 8 * (i - whole));
    return sum + last;
}

// Tables and glyphs must each begin on a 4-byte boundary.
void pad4(QByteArray &b) {
    while (b.size() % 4)
        b.append('\0');
}

// Numbers with at most two decimals: a hundredth of a point is far below what a printer or a
// screen shows, and the page streams stay short.
void appendNumber(QByteArray &out, double v) {
    // Rounds to hundredths first. For example, 12.345 becomes 1235 and is written "12.35", 3.1 is
    // written "3.1", 2.0 is written "2", and -0.004 rounds to 0 and is written "0" with no minus
    // sign.
    long long n = std::llround(v * 100);
    if (n < 0) {
        out.append('-');
        n = -n;
    }
    char digits[24];
    int len = 0;
    long long whole = n / 100;
    do {
        digits[len++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole);
    while (len)
        out.append(digits[--len]);
    const int hundredths = int(n % 100);
    if (hundredths) {
        out.append('.');
        out.append(char('0' + hundredths / 10));
        // A trailing zero is dropped, so 0.50 is written "0.5".
        if (hundredths % 10)
            out.append(char('0' + hundredths % 10));
    }
}

// Writes the low 16 bits as four upper-case hex digits, the two-byte code used by Identity-H
// strings and CMaps.
void appendHex4(QByteArray &out, quint32 v) {
    static const char hex[] = "0123456789ABCDEF";
    out.append(hex[(v >> 12) & 15]);
    out.append(hex[(v >> 8) & 15]);
    out.append(hex[(v >> 4) & 15]);
    out.append(hex[v & 15]);
}

// QString holds UTF-16, so a character outside the BMP becomes two four-digit codes, its surrogate
// pair.
QByteArray utf16Hex(const QString &text) {
    QByteArray out;
    for (QChar c : text)
        appendHex4(out, c.unicode());
    return out;
}

QByteArray deflated(const QByteArray &data) {
    // qCompress puts the plain length before the zlib stream, which is what a PDF reads.
    return qCompress(data, kCompression).mid(4);
}

// --- TrueType subset -------------------------------------------------------------------------

// A face of `glyphs` only, numbered in that order (the first is .notdef), with the parts of its
// composite glyphs after them. Nothing when the face has no TrueType outlines.
std::optional<QByteArray> subsetTrueType(const QRawFont &raw, std::vector<quint16> glyphs) {
    // Only the tables needed to draw glyphs are kept. The minimum sizes are checked so that the
    // fixed offsets read below stay inside each table.
    QByteArray head = raw.fontTable("head");
    QByteArray maxp = raw.fontTable("maxp");
    const QByteArray loca = raw.fontTable("loca");
    const QByteArray glyf = raw.fontTable("glyf");
    QByteArray hhea = raw.fontTable("hhea");
    const QByteArray hmtx = raw.fontTable("hmtx");
    if (head.size() < 54 || maxp.size() < 6 || loca.isEmpty() || glyf.isEmpty() ||
        hhea.size() < 36 || hmtx.isEmpty())
        return std::nullopt;
    // numGlyphs from maxp, the loca format from head (1 for 32-bit offsets), and numberOfHMetrics
    // from hhea.
    const int count = get16(maxp, 4);
    const bool longOffsets = get16(head, 50) == 1;
    const int metrics = get16(hhea, 34);
    if (loca.size() < (count + 1) * (longOffsets ? 4 : 2) || metrics == 0 || metrics > count ||
        hmtx.size() < metrics * 4 + (count - metrics) * 2)
        return std::nullopt;
    // Short loca entries store half the offset. Offsets are clamped to the glyf size, so a bad
    // entry yields short or empty data instead of a read past the end.
    auto offset = [&](int g) -> qsizetype {
        const qsizetype at = longOffsets ? qsizetype(get32(loca, 4 * g)) : 2 * get16(loca, 2 * g);
        return std::min(at, glyf.size());
    };
    std::vector<int> number(count, -1);
    for (size_t i = 0; i < glyphs.size(); ++i)
        if (glyphs[i] < count)
            number[glyphs[i]] = int(i);

    QByteArray newGlyf, newLoca, newHmtx;
    // The list grows while it is walked: a composite's parts join it at the end.
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const int g = glyphs[i];
        // The new loca always uses 32-bit offsets, which is why head's format is set to 1 below.
        put32(newLoca, quint32(newGlyf.size()));
        // Glyphs at or beyond numberOfHMetrics share the last advance and take their side bearing
        // from the trailing array. Each kept glyph gets a full metric of its own, so the new
        // numberOfHMetrics equals the kept count.
        const int m = std::min(g, metrics - 1);
        put16(newHmtx, get16(hmtx, 4 * m));
        put16(newHmtx, g < metrics ? get16(hmtx, 4 * g + 2)
                       : g < count ? get16(hmtx, 4 * metrics + 2 * (g - metrics))
                                   : 0);
        // A number outside the face keeps its metric and a loca entry but no outline data, so it
        // becomes an empty glyph.
        if (g >= count)
            continue;
        QByteArray data = glyf.mid(offset(g), offset(g + 1) - offset(g));
        // A negative contour count marks a composite glyph. Its components begin after the 10-byte
        // glyph header.
        if (data.size() >= 10 && qint16(get16(data, 0)) < 0) {
            // Each part: flags, glyph number, then its offsets and scale.
            for (qsizetype at = 10; at + 4 <= data.size();) {
                const quint16 flags = get16(data, at);
                const quint16 part = get16(data, at + 2);
                // Each component is renumbered to its subset index. A component not yet kept is
                // appended, so the outer loop reaches it later and copies its own outline.
                if (part < count) {
                    if (number[part] < 0) {
                        number[part] = int(glyphs.size());
                        glyphs.push_back(part);
                    }
                    set16(data, at + 2, quint32(number[part]));
                }
                // The arguments are words or bytes depending on flag 0x0001, the transform is 2, 4
                // or 8 bytes depending on its flag, and the walk stops once the more-components
                // flag 0x0020 is clear.
                at += 4 + ((flags & 0x0001) ? 4 : 2);
                if (flags & 0x0008)
                    at += 2;
                else if (flags & 0x0040)
                    at += 4;
                else if (flags & 0x0080)
                    at += 8;
                if (!(flags & 0x0020))
                    break;
            }
        }
        newGlyf.append(data);
        pad4(newGlyf);
    }
    put32(newLoca, quint32(newGlyf.size()));
    const int kept = int(glyphs.size());
    // head's checksum adjustment is zeroed first, so the whole-file checksum below is computed
    // with that field at zero, as the format requires.
    set16(head, 50, 1);
    set32(head, 8, 0);
    set16(maxp, 4, kept);
    set16(hhea, 34, kept);

    // Sorted by tag, as the table directory must be.
    struct Table {
        const char *tag;
        QByteArray data;
    };
    std::vector<Table> tables;
    // The hinting tables are copied whole, since their instructions do not refer to glyph numbers.
    for (const char *tag : {"cvt ", "fpgm"})
        if (QByteArray t = raw.fontTable(tag); !t.isEmpty())
            tables.push_back({tag, t});
    tables.push_back({"glyf", newGlyf});
    tables.push_back({"head", head});
    tables.push_back({"hhea", hhea});
    tables.push_back({"hmtx", newHmtx});
    tables.push_back({"loca", newLoca});
    tables.push_back({"maxp", maxp});
    if (QByteArray t = raw.fontTable("prep"); !t.isEmpty())
        tables.push_back({"prep", t});

    // The selector is the exponent of the largest power of two not above the table count. For 7
    // tables it is 2, the search range is 64 and the range shift is 7*16-64 = 48; for 8 tables
    // these are 3, 128 and 0.
    const int tableCount = int(tables.size());
    int selector = 0;
    while ((2 << selector) <= tableCount)
        ++selector;
    const int searchRange = 16 << selector;
    QByteArray file;
    put32(file, 0x00010000);
    put16(file, tableCount);
    put16(file, searchRange);
    put16(file, selector);
    put16(file, tableCount * 16 - searchRange);
    // Table data begins after the 12-byte header and the 16-byte records. Each offset advances by
    // the table's size rounded up to a multiple of 4, matching the padding added below.
    quint32 at = 12 + 16 * tableCount;
    qsizetype headAt = 0;
    for (const Table &t : tables) {
        file.append(t.tag, 4);
        put32(file, checksum(t.data));
        put32(file, at);
        put32(file, quint32(t.data.size()));
        if (qstrcmp(t.tag, "head") == 0)
            headAt = at;
        at += (t.data.size() + 3) & ~3;
    }
    for (const Table &t : tables) {
        file.append(t.data);
        pad4(file);
    }
    // Sets head's checksum adjustment so that the checksum of the whole file comes out to the
    // fixed TrueType value.
    set32(file, headAt + 8, 0xB1B0AFBA - checksum(file));
    return file;
}

// --- faces -----------------------------------------------------------------------------------

struct Glyph {
    // id is the subset number, not the face's own glyph index, and width is the advance in
    // thousandths of the font size.
    quint16 id = 0;
    quint16 width = 0; // thousandths of the font size
    bool known = false;
    bool drawn = true; // false for a control character: nothing to show
};

class PdfFile;

// One face of the report as the PDF names it, with the glyphs its texts used.
class Face {
public:
    // The face is read at pixel size 1000 so advances arrive in PDF glyph units. Embedding
    // requires glyf outlines and an OS/2 fsType that is neither restricted-licence (low nibble 2)
    // nor bitmap-only (0x0200). m_subsetNumber is sized to numGlyphs and left empty when maxp is
    // unreadable, which makes the face unusable.
    Face(const QString &family, bool bold, bool italic)
        : m_family(family)
        , m_bold(bold)
        , m_italic(italic) {
        QFont font(family);
        font.setBold(bold);
        font.setItalic(italic);
        font.setPixelSize(kGlyphUnits);
        m_raw = QRawFont::fromFont(font);
        if (m_raw.isValid()) {
            m_raw.setPixelSize(kGlyphUnits);
            // A face whose licence forbids embedding its outlines is left to Qt's engine,
            // which draws such glyphs as paths.
            const QByteArray os2 = m_raw.fontTable("OS/2");
            const quint16 embedding = os2.size() >= 10 ? get16(os2, 8) : 0;
            m_embeddable = !m_raw.fontTable("glyf").isEmpty() && (embedding & 0x000f) != 0x0002 &&
                           !(embedding & 0x0200);
            const QByteArray maxp = m_raw.fontTable("maxp");
            if (maxp.size() >= 6)
                m_subsetNumber.resize(get16(maxp, 4), 0);
        }
    }

    bool is(const QString &family, bool bold, bool italic) const {
        return m_bold == bold && m_italic == italic && m_family == family;
    }
    bool usable() const { return m_embeddable && !m_subsetNumber.empty(); }

    // The glyph of one character; not known when the face lacks it.
    const Glyph &glyph(char32_t c) {
        // Characters below 256 are cached in a fixed array and all others in a hash. A character
        // the face lacks stays unknown, so it is looked up again on each use.
        if (c < m_latin.size()) {
            Glyph &g = m_latin[c];
            if (!g.known)
                g = lookUp(c);
            return g;
        }
        auto it = m_others.find(c);
        if (it == m_others.end())
            it = m_others.insert(c, lookUp(c));
        return *it;
    }

    double ascent() const { return m_raw.ascent() / kGlyphUnits; }
    double descent() const { return m_raw.descent() / kGlyphUnits; }

    int object = 0;
    QByteArray resource;

    // Every object of the face: the font the pages name, its glyph program and its text map.
    bool write(PdfFile &pdf, int index) const;

private:
    // A lookup that fails, finds .notdef (id 0) or finds an index beyond numGlyphs counts as
    // missing. Control characters are still marked known but not drawn, so they are skipped
    // silently. Any other missing character stays unknown.
    Glyph lookUp(char32_t c) {
        Glyph g;
        const QString s = QString::fromUcs4(&c, 1);
        quint32 id = 0;
        int count = 1;
        if (!m_raw.glyphIndexesForChars(s.constData(), int(s.size()), &id, &count) || count != 1 ||
            id == 0 || id >= m_subsetNumber.size()) {
            // The painter shows nothing for a control character either.
            if (!QChar::isPrint(c) && c != ' ') {
                g.known = true;
                g.drawn = false;
            }
            return g;
        }
        // Glyphs are numbered in the subset as they are first drawn.
        quint16 &number = m_subsetNumber[id];
        // Subset number 0 belongs to .notdef, so the first glyph drawn becomes 1, the next 2, and
        // so on. Once 65536 numbers are taken, further glyphs are refused as unknown.
        if (!number) {
            if (m_faceGlyph.size() > 0xffff)
                return g;
            QPointF advance;
            m_raw.advancesForGlyphIndexes(&id, &advance, 1, QRawFont::UseDesignMetrics);
            number = quint16(m_faceGlyph.size());
            m_faceGlyph.push_back(quint16(id));
            // A glyph reached from two characters maps back, in the text map, to the character
            // that first drew it.
            m_unicode.push_back(c);
            m_width.push_back(quint16(std::clamp(std::lround(advance.x()), 0L, 65535L)));
        }
        g.id = number;
        g.width = m_width[number];
        g.known = true;
        return g;
    }

    QString m_family;
    bool m_bold, m_italic;
    QRawFont m_raw;
    bool m_embeddable = false;
    std::array<Glyph, 256> m_latin{};
    QHash<char32_t, Glyph> m_others;
    std::vector<quint16> m_subsetNumber; // by glyph of the face: its number in the subset, 0 none
    std::vector<quint16> m_faceGlyph{0}; // by subset number: the face's glyph (0: .notdef)
    std::vector<char32_t> m_unicode{0};  // by subset number: the character it was drawn for
    std::vector<quint16> m_width{0};     // by subset number: its advance
};

// --- file ------------------------------------------------------------------------------------

class PdfFile {
public:
    PdfFile() {
        m_out.reserve(1 << 20);
        m_out.append("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    }

    // Object numbers start at 1 because slot 0 is the free xref entry. Each slot holds -1 until
    // begin() records the object's offset.
    int reserve() {
        m_offsets.push_back(-1);
        return int(m_offsets.size()) - 1;
    }
    void begin(int object) {
        m_offsets[object] = m_out.size();
        m_out.append(QByteArray::number(object)).append(" 0 obj\n");
    }
    void end() { m_out.append("endobj\n"); }
    void object(int object, const QByteArray &body) {
        begin(object);
        m_out.append(body).append('\n');
        end();
    }
    // Every stream is deflated. entries adds dictionary keys of the caller's own, such as
    // /Length1, before the dictionary closes.
    void stream(int object, const QByteArray &data, const QByteArray &entries = {}) {
        const QByteArray packed = deflated(data);
        begin(object);
        m_out.append("<< /Length ")
            .append(QByteArray::number(packed.size()))
            .append(" /Filter /FlateDecode")
            .append(entries)
            .append(" >>\nstream\n")
            .append(packed)
            .append("\nendstream\n");
        end();
    }

    // m_out is moved out at the end, so the file can be finished only once.
    QByteArray finish(int root, int info) {
        const qsizetype xref = m_out.size();
        m_out.append("xref\n0 ").append(QByteArray::number(m_offsets.size())).append('\n');
        m_out.append("0000000000 65535 f \n");
        for (size_t i = 1; i < m_offsets.size(); ++i)
            m_out.append(QByteArray::number(m_offsets[i]).rightJustified(10, '0'))
                .append(" 00000 n \n");
        // The file ID is a hash of everything written so far, in hex padded to 16 digits, and is
        // used for both halves of /ID.
        const QByteArray id = QByteArray::number(qHash(m_out), 16).rightJustified(16, '0');
        m_out.append("trailer\n<< /Size ")
            .append(QByteArray::number(m_offsets.size()))
            .append(" /Root ")
            .append(QByteArray::number(root))
            .append(" 0 R /Info ")
            .append(QByteArray::number(info))
            .append(" 0 R /ID [<")
            .append(id)
            .append("> <")
            .append(id)
            .append(">] >>\nstartxref\n")
            .append(QByteArray::number(xref))
            .append("\n%%EOF\n");
        return std::move(m_out);
    }

private:
    QByteArray m_out;
    std::vector<qsizetype> m_offsets{0};
};

// Gives the six-letter prefix of a subset name, counting in base 26 from the right. For example,
// index 0 gives "AAAAAA" and index 27 gives "AAAABB".
QByteArray subsetTag(int index) {
    QByteArray tag(6, 'A');
    for (int i = 5; i >= 0 && index; --i, index /= 26)
        tag[i] = char('A' + index % 26);
    return tag;
}

// The program is subset in m_faceGlyph order, so subset glyph n is subset number n. With
// /CIDToGIDMap /Identity, the two-byte codes in the page strings then select those glyphs
// directly.
bool Face::write(PdfFile &pdf, int index) const {
    const std::optional<QByteArray> program = subsetTrueType(m_raw, m_faceGlyph);
    if (!program)
        return false;

    // The font name is the tag, '+', and the family and style reduced to ASCII letters, digits and
    // hyphens.
    QByteArray name = subsetTag(index) + '+';
    for (QChar c : m_raw.familyName() + QLatin1Char('-') + m_raw.styleName())
        if (c.isLetterOrNumber() && c.unicode() < 128)
            name.append(char(c.unicode()));
        else if (c == QLatin1Char('-'))
            name.append('-');

    // The drawn glyphs are numbered 1, 2, 3... in the subset: one run of widths.
    QByteArray widths = "[1 [";
    QByteArray map;
    // Unicode entries are written in blocks of at most 100 per beginbfchar. The widths form one
    // run starting at code 1, because subset numbers have no gaps.
    for (size_t n = 1; n < m_faceGlyph.size(); n += 100) {
        const size_t end = std::min(m_faceGlyph.size(), n + 100);
        map.append(QByteArray::number(qulonglong(end - n))).append(" beginbfchar\n");
        for (size_t i = n; i < end; ++i) {
            widths.append(QByteArray::number(m_width[i])).append(' ');
            map.append('<');
            appendHex4(map, quint32(i));
            map.append("> <").append(utf16Hex(QString::fromUcs4(&m_unicode[i], 1))).append(">\n");
        }
        map.append("endbfchar\n");
    }
    widths.append("]]");

    const QByteArray head = m_raw.fontTable("head");
    // FontBBox comes from head's xMin, yMin, xMax and yMax scaled to thousandths; for example,
    // 2000 at 2048 units per em becomes 977.
    const double units = m_raw.unitsPerEm() > 0 ? m_raw.unitsPerEm() : 1000;
    auto scaledHead = [&](int at) {
        return QByteArray::number(std::lround(qint16(get16(head, at)) * 1000 / units));
    };
    const QByteArray box = head.size() >= 44 ? "[" + scaledHead(36) + ' ' + scaledHead(38) + ' ' +
                                                   scaledHead(40) + ' ' + scaledHead(42) + ']'
                                             : QByteArray("[0 0 1000 1000]");

    // The Type0 font itself uses the object number reserved by Writer::face, which the page
    // resources already name.
    const int cidFont = pdf.reserve(), descriptor = pdf.reserve(), file = pdf.reserve(),
              toUnicode = pdf.reserve();
    pdf.object(object, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                           " /Encoding /Identity-H /DescendantFonts [" +
                           QByteArray::number(cidFont) + " 0 R] /ToUnicode " +
                           QByteArray::number(toUnicode) + " 0 R >>");
    pdf.object(cidFont, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                            " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
                            "/Supplement 0 >> /FontDescriptor " +
                            QByteArray::number(descriptor) +
                            " 0 R /CIDToGIDMap /Identity /DW 1000 /W " + widths + " >>");
    // Flags 4 (symbolic) plus 64 when italic. The italic angle and StemV are fixed values chosen
    // by style, not read from the face. Ascent and descent are already in thousandths because of
    // the pixel size 1000.
    pdf.object(descriptor, "<< /Type /FontDescriptor /FontName /" + name + " /Flags " +
                               QByteArray::number(m_italic ? 4 + 64 : 4) + " /FontBBox " + box +
                               " /ItalicAngle " + QByteArray(m_italic ? "-12" : "0") + " /Ascent " +
                               QByteArray::number(std::lround(m_raw.ascent())) + " /Descent " +
                               QByteArray::number(-std::lround(m_raw.descent())) + " /CapHeight " +
                               QByteArray::number(std::lround(m_raw.capHeight())) + " /StemV " +
                               QByteArray(m_bold ? "120" : "80") + " /FontFile2 " +
                               QByteArray::number(file) + " 0 R >>");
    // /Length1 is the size of the font program before compression.
    pdf.stream(file, *program, " /Length1 " + QByteArray::number(program->size()));
    pdf.stream(toUnicode, "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                          "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> "
                          "def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                          "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
                              map +
                              "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
    return true;
}

// --- pages -----------------------------------------------------------------------------------

// One page's drawing operators, in points from the page's bottom-left corner.
class PageContent {
public:
    // Layout coordinates run down from the top in millimetres, while PDF runs up from the bottom
    // in points, so every y becomes the page height minus y.
    explicit PageContent(double heightPt)
        : m_height(heightPt) {
        m_s.reserve(16384);
        // The painter's pen: square ends, bevelled corners.
        m_s.append("2 J 2 j\n");
    }

    // Consecutive texts share one BT…ET block, and Tf is written only when the face or size
    // changes. Td is relative and the text matrix is the identity at BT, which is why the tracked
    // position resets to 0 there.
    void text(Face &face, double sizePt, double xMm, double baselineMm, const QByteArray &glyphs) {
        if (!m_inText) {
            m_s.append("BT\n");
            m_inText = true;
            m_x = m_y = 0;
        }
        if (&face != m_face || sizePt != m_size) {
            m_s.append('/').append(face.resource).append(' ');
            appendNumber(m_s, sizePt);
            m_s.append(" Tf\n");
            m_face = &face;
            m_size = sizePt;
        }
        const double x = xMm * kPtPerMm, y = m_height - baselineMm * kPtPerMm;
        appendNumber(m_s, x - m_x);
        m_s.append(' ');
        appendNumber(m_s, y - m_y);
        m_s.append(" Td<").append(glyphs).append(">Tj\n");
        // Td moves from where the last one put the line, as written, not as meant.
        m_x += std::llround((x - m_x) * 100) / 100.0;
        m_y += std::llround((y - m_y) * 100) / 100.0;
    }

    // Draws from the rect's top-left corner to its bottom-right, so a horizontal line has zero
    // height.
    void line(const QRectF &mm, double widthPt) {
        leaveText();
        setWidth(widthPt);
        point(mm.topLeft());
        m_s.append(" m ");
        point(mm.bottomRight());
        m_s.append(" l S\n");
    }

    void rect(const QRectF &mm, double widthPt) {
        leaveText();
        setWidth(widthPt);
        rectPath(mm);
        m_s.append(" S\n");
    }

    // All bars go into one path filled once with the nonzero rule, rather than one fill per bar.
    void fill(const QList<QRectF> &mm) {
        if (mm.isEmpty())
            return;
        leaveText();
        for (const QRectF &r : mm) {
            rectPath(r);
            m_s.append('\n');
        }
        m_s.append("f\n");
    }

    QByteArray finish() {
        leaveText();
        return std::move(m_s);
    }

private:
    void leaveText() {
        if (m_inText) {
            m_s.append("ET\n");
            m_inText = false;
        }
    }
    // Widths below one 300 dpi dot, including 0, are raised to that dot. A width equal to the
    // current one is not written again.
    void setWidth(double widthPt) {
        const double w = std::max(widthPt, kThinnestLinePt);
        if (w == m_width)
            return;
        appendNumber(m_s, w);
        m_s.append(" w\n");
        m_width = w;
    }
    void point(const QPointF &mm) {
        appendNumber(m_s, mm.x() * kPtPerMm);
        m_s.append(' ');
        appendNumber(m_s, m_height - mm.y() * kPtPerMm);
    }
    // The re operator takes the lower-left corner, which is the rect's bottom in layout
    // coordinates.
    void rectPath(const QRectF &mm) {
        appendNumber(m_s, mm.left() * kPtPerMm);
        m_s.append(' ');
        appendNumber(m_s, m_height - mm.bottom() * kPtPerMm);
        m_s.append(' ');
        appendNumber(m_s, mm.width() * kPtPerMm);
        m_s.append(' ');
        appendNumber(m_s, mm.height() * kPtPerMm);
        m_s.append(" re");
    }

    QByteArray m_s;
    double m_height;
    bool m_inText = false;
    double m_x = 0, m_y = 0;
    const Face *m_face = nullptr;
    double m_size = -1;
    double m_width = -1;
};

class Writer {
public:
    explicit Writer(const ReportDocument &doc)
        : m_doc(doc) {}

    // The first four reservations get numbers 1 to 4, ahead of every page and font. A page item
    // that cannot be drawn makes the whole document return nothing.
    std::optional<QByteArray> write(const QDateTime &created) {
        const int catalog = m_pdf.reserve(), pages = m_pdf.reserve(), info = m_pdf.reserve(),
                  resources = m_pdf.reserve();
        const QSizeF sizePt = m_doc.pageSize * kPtPerMm;
        QByteArray kids;
        for (const ReportPage &page : m_doc.pages) {
            PageContent content(sizePt.height());
            for (const PageItem &item : page.items)
                if (!draw(content, item))
                    return std::nullopt;
            const int pageObject = m_pdf.reserve(), contents = m_pdf.reserve();
            m_pdf.stream(contents, content.finish());
            m_pdf.object(pageObject, "<< /Type /Page /Parent " + QByteArray::number(pages) +
                                         " 0 R /Resources " + QByteArray::number(resources) +
                                         " 0 R /Contents " + QByteArray::number(contents) +
                                         " 0 R >>");
            kids.append(QByteArray::number(pageObject)).append(" 0 R ");
        }
        // Fonts are written after all pages, because only then is each face's set of glyphs known.
        QByteArray fonts;
        for (size_t i = 0; i < m_faces.size(); ++i) {
            if (!m_faces[i]->write(m_pdf, int(i)))
                return std::nullopt;
            fonts.append('/').append(m_faces[i]->resource).append(' ');
            fonts.append(QByteArray::number(m_faces[i]->object)).append(" 0 R ");
        }
        // A single resource dictionary lists every face and is shared by all pages.
        m_pdf.object(resources, "<< /ProcSet [/PDF /Text] /Font << " + fonts + ">> >>");
        QByteArray mediaBox = "[0 0 ";
        appendNumber(mediaBox, sizePt.width());
        mediaBox.append(' ');
        appendNumber(mediaBox, sizePt.height());
        mediaBox.append(']');
        // The MediaBox is placed on the Pages node, so every page inherits the same paper size.
        m_pdf.object(pages, "<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " +
                                QByteArray::number(m_doc.pages.size()) + " /MediaBox " + mediaBox +
                                " >>");
        m_pdf.object(catalog, "<< /Type /Catalog /Pages " + QByteArray::number(pages) + " 0 R >>");
        // The title is written as hex UTF-16 preceded by the FEFF byte-order mark.
        m_pdf.object(info, "<< /Title <FEFF" + utf16Hex(m_doc.title) +
                               "> /Creator (LUMO) /Producer (LUMO) /CreationDate (" +
                               pdfDate(created) + ") >>");
        return m_pdf.finish(catalog, info);
    }

private:
    // For example, 14:05:09 on a clock 90 minutes ahead of UTC ends "140509+01'30'".
    static QByteArray pdfDate(const QDateTime &when) {
        const int offset = when.offsetFromUtc() / 60;
        return "D:" + when.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
               (offset < 0 ? '-' : '+') +
               QByteArray::number(std::abs(offset) / 60).rightJustified(2, '0') + '\'' +
               QByteArray::number(std::abs(offset) % 60).rightJustified(2, '0') + '\'';
    }

    // The face used last is checked first, since consecutive items usually share one. A new face
    // that is not usable returns null and is not kept.
    Face *face(const PageItem &item) {
        if (m_last && m_last->is(item.fontFamily, item.bold, item.italic))
            return m_last;
        m_last = nullptr;
        for (const auto &f : m_faces)
            if (f->is(item.fontFamily, item.bold, item.italic))
                m_last = f.get();
        if (!m_last) {
            auto f = std::make_unique<Face>(item.fontFamily, item.bold, item.italic);
            if (!f->usable())
                return nullptr;
            f->object = m_pdf.reserve();
            // Resource names are F1, F2, … in the order faces are first used; the same order
            // supplies the index given to write().
            f->resource = "F" + QByteArray::number(qulonglong(m_faces.size() + 1));
            m_faces.push_back(std::move(f));
            m_last = m_faces.back().get();
        }
        return m_last;
    }

    // As the page painter places it: from the box's left, right or centre, the line's middle
    // on the box's middle.
    bool drawText(PageContent &content, const PageItem &item, const QRectF &box) {
        if (item.text.isEmpty())
            return true;
        Face *f = face(item);
        if (!f)
            return false;
        m_glyphs.clear();
        long units = 0;
        const qsizetype n = item.text.size();
        const QChar *chars = item.text.constData();
        for (qsizetype i = 0; i < n; ++i) {
            char32_t c = chars[i].unicode();
            // A surrogate pair is joined into one character; an unpaired surrogate is looked up as
            // it stands.
            if (chars[i].isHighSurrogate() && i + 1 < n && chars[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(chars[i], chars[i + 1]);
                ++i;
            }
            const Glyph &g = f->glyph(c);
            if (!g.known)
                return false;
            if (!g.drawn)
                continue;
            appendHex4(m_glyphs, g.id);
            units += g.width;
        }
        // A text made only of control characters draws nothing but still counts as success.
        if (m_glyphs.isEmpty())
            return true;
        const double sizeMm = item.fontSize / kPtPerMm;
        double x = box.left();
        if (item.align & (Qt::AlignRight | Qt::AlignHCenter)) {
            // Example: 2500 units at 12 pt (about 4.233 mm) give a width of 2500 * 4.233 / 1000 ≈
            // 10.58 mm.
            const double width = units * sizeMm / kGlyphUnits;
            x = item.align & Qt::AlignRight ? box.right() - width : box.center().x() - width / 2;
        }
        // Puts the middle of the ascent–descent span on the box's middle. With ascent 0.9, descent
        // 0.2 and 4.233 mm, the baseline lies 0.35 * 4.233 ≈ 1.48 mm below the middle.
        const double baseline = box.center().y() + (f->ascent() - f->descent()) / 2 * sizeMm;
        content.text(*f, item.fontSize, x, baseline, m_glyphs);
        return true;
    }

    bool draw(PageContent &content, const PageItem &item) {
        switch (item.kind) {
        case PageItem::Kind::Text:
            return drawText(content, item, item.rect);
        case PageItem::Kind::Line:
            content.line(item.rect, item.lineWidth);
            return true;
        case PageItem::Kind::Box:
            content.rect(item.rect, item.lineWidth);
            return true;
        case PageItem::Kind::Barcode: {
            const BarcodeBoxes boxes =
                barcodeBoxes(item.rect, item.bars, item.fontSize, item.humanReadable);
            // The text is drawn before the bars, and its failure fails the whole document.
            if (item.humanReadable) {
                PageItem caption = item;
                caption.align = Qt::AlignHCenter | Qt::AlignVCenter;
                if (!drawText(content, caption, boxes.caption))
                    return false;
            }
            content.fill(boxes.bars);
            return true;
        }
        }
        return true;
    }

    const ReportDocument &m_doc;
    PdfFile m_pdf;
    std::vector<std::unique_ptr<Face>> m_faces;
    Face *m_last = nullptr;
    QByteArray m_glyphs;
};

} // namespace

std::optional<QByteArray> reportPdfBytes(const ReportDocument &doc, const QDateTime &created) {
    return Writer(doc).write(created);
}

} // namespace lumo
