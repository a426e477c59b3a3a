/*
 * Holds one process-wide time string, replaced either by given text or by a clock's time formatted
 * through displayTime().
 */
#include "store/document_time.h"

#include "store/clock.h"
#include "store/formats.h"

namespace lumo {

namespace {
QString &documentTime() {
    static QString time;
    return time;
}
} // namespace

QString DocumentTime() {
    return documentTime();
}

void setDocumentTime(const QString &time) {
    documentTime() = time;
}

void setDocumentTime(const Clock &clock) {
    documentTime() = displayTime(clock.time());
}

} // namespace lumo
