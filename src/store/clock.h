#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <functional>

namespace lumo {

// The program's one clock. Confirming the working date moves it (not the system clock);
// everything that needs today or now asks it.
class Clock {
public:
    using Source = std::function<QDateTime()>;
    Clock();                             // follows the system clock
    explicit Clock(Source systemSource); // tests give their own time

    QDateTime now() const;
    QDate today() const { return now().date(); }
    QTime time() const { return now().time(); }
    // From now on the clock shows this moment and runs on from it.
    void set(const QDateTime &moment);

private:
    Source m_source;
    qint64 m_offsetMs = 0;
};

} // namespace lumo
