/*
 * Wraps a scripted button press in a custom Qt event and queues it on the application.
 */
#include "CaptureKit/PostedPress.h"

#include <QCoreApplication>

namespace CaptureKit {

PostedPress::PostedPress(int button, bool down, std::uint32_t windowID)
    : QEvent(kind()), button(button), down(down), windowID(windowID)
{
}

QEvent::Type PostedPress::kind()
{
    // Registered once, since each registration gives a new number.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void PostedPress::post(int button, bool down, std::uint32_t windowID)
{
    // The queue owns the event.
    if (auto* application = QCoreApplication::instance())
        QCoreApplication::postEvent(application, new PostedPress(button, down, windowID), Qt::NormalEventPriority);
}

} // namespace CaptureKit
