/*
 * Gives now() as the source's time plus a stored millisecond offset, so set() shifts the clock
 * without changing its source.
 */
#include "store/clock.h"

namespace lumo {

Clock::Clock()
    : m_source([] { return QDateTime::currentDateTime(); }) {}

Clock::Clock(Source systemSource)
    : m_source(std::move(systemSource)) {}

QDateTime Clock::now() const {
    return m_source().addMSecs(m_offsetMs);
}

void Clock::set(const QDateTime &moment) {
    m_offsetMs = m_source().msecsTo(moment);
}

} // namespace lumo
