/*
 * Swaps a widget's text colour between two colours on a 100 ms timer. start paints the first
 * colour at once, and stop paints the stopped colour.
 */
#include "shell/ui/blinking_alert.h"

#include <QWidget>

namespace lumo {

BlinkingAlert::BlinkingAlert(QWidget *target, const QColor &first, const QColor &second,
                             QObject *parent)
    : QObject(parent)
    , m_target(target)
    , m_first(first)
    , m_second(second)
    , m_stopped(first)
    , m_current(first) {
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &BlinkingAlert::tick);
}

void BlinkingAlert::start() {
    // A second start while running keeps the current phase instead of jumping back to the first
    // colour.
    if (m_timer.isActive())
        return;
    paint(m_first);
    m_timer.start();
}

void BlinkingAlert::stop() {
    m_timer.stop();
    paint(m_stopped);
}

void BlinkingAlert::setStoppedColor(const QColor &color) {
    m_stopped = color;
    if (!m_timer.isActive())
        paint(m_stopped);
}

void BlinkingAlert::tick() {
    // The next colour depends on the last one painted, so any colour other than the first, such as
    // a stopped colour, is followed by the first.
    paint(m_current == m_first ? m_second : m_first);
}

void BlinkingAlert::paint(const QColor &color) {
    m_current = color;
    if (!m_target)
        return;
    // Labels draw with WindowText, fields with Text; both change so either kind blinks.
    QPalette palette = m_target->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    m_target->setPalette(palette);
}

} // namespace lumo
