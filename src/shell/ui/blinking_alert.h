#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace lumo {

// A label (or field) whose text colour swaps between two colours at every tick while it runs.
// Areas switch it on and off; stopping leaves the stopped colour.
class BlinkingAlert : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 100;

    BlinkingAlert(QWidget *target, const QColor &first, const QColor &second,
                  QObject *parent = nullptr);

    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }
    // The colour left on the target when stopped; the first colour unless set.
    void setStoppedColor(const QColor &color);

    QColor currentColor() const { return m_current; }
    // One swap, as the timer does it.
    void tick();

private:
    void paint(const QColor &color);

    QPointer<QWidget> m_target;
    QColor m_first;
    QColor m_second;
    QColor m_stopped;
    QColor m_current;
    QTimer m_timer;
};

} // namespace lumo
