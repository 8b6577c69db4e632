/*
 * Processes the events already waiting in one pass, skipping socket notifiers and timers, and
 * skipping user input unless `input` is true.
 */
#include "EventPump.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace gb {

void PumpWindowEvents(bool input) {
    QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers;
    if (!input) flags |= QEventLoop::ExcludeUserInputEvents;
    QCoreApplication::processEvents(flags);
}

} // namespace gb
