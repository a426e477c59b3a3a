/*
 * Maps a search kind to its field and code width, and keeps the digits typed so far; a digit that
 * would run past the width starts a new code alone.
 */
#include "store/trace_buffer.h"

namespace lumo {

TraceKind traceKind(int kind) {
    switch (kind) {
    case 1:
        return {QStringLiteral("codes"), 6};
    case 2:
        return {QStringLiteral("idno"), 6};
    case 3:
        return {QStringLiteral("itemcode"), 8};
    default:
        return {};
    }
}

void TraceBuffer::append(QChar digit, int width) {
    m_digits.append(digit);
    // With width 6, after "123456" a seventh digit "7" leaves the buffer as just "7".
    if (m_digits.size() > width)
        m_digits = digit;
}

QString TraceBuffer::filled(int width) const {
    return m_digits.rightJustified(width, QLatin1Char('0'));
}

} // namespace lumo
