#pragma once

#include <QString>

namespace lumo {

// What a digit search looks for: the field searched and the width of its codes.
struct TraceKind {
    QString field;
    int width = 0;

    bool valid() const { return width > 0; }
};

// Kinds 1 (area codes), 2 (member I.D.s) and 3 (item codes); an invalid kind otherwise.
TraceKind traceKind(int kind);

// The digits typed so far in the code grids of one main window. The window owns one and hands it
// to each of its digit-search grids, so a code begun in one grid goes on in the next until a
// grid is opened or clicked and the owner clears it.
class TraceBuffer {
public:
    // A code longer than the width starts again with this digit alone.
    void append(QChar digit, int width);
    void clear() { m_digits.clear(); }
    const QString &digits() const { return m_digits; }
    bool isEmpty() const { return m_digits.isEmpty(); }
    // Zero-filled on the left to the width.
    QString filled(int width) const;

private:
    QString m_digits;
};

} // namespace lumo
