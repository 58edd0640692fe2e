#pragma once
// For the checks that something did NOT happen. What an input could still
// bring about later (a deferred error report, a box, a bus signal already
// received) waits in the event queue, not on a clock: once the queue has
// been delivered, the outcome is final, however busy the machine.
#include <QCoreApplication>

namespace support {

// Delivers every event already queued, and those that queues in turn: a
// queued call may queue another, and each pass delivers only what was there
// when it began. Our chains are at most two deep.
inline void DeliverQueuedEvents() {
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace support
