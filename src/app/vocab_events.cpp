/*
 * Coalesces change notices: any number of Notify calls before the event loop runs emit changed
 * once.
 */
#include "app/vocab_events.h"

#include <QTimer>

VocabEvents& VocabEvents::Instance() {
    static VocabEvents events;
    return events;
}

void VocabEvents::Notify() {
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        emit changed();
    });
}
