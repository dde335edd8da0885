/*
 * Finds a display's Qt screen in two passes, names first over the whole list and geometry second,
 * so an equal rectangle cannot win over a matching name.
 */
#include "CaptureKit/DisplayScreen.h"

#include <QGuiApplication>
#include <QScreen>

namespace CaptureKit {

QScreen* screenOf(const Display& display)
{
    if (!qGuiApp) return nullptr;
    const auto screens = QGuiApplication::screens();
    for (QScreen* screen : screens)
        if (!display.name.empty() && screen->name().toStdString() == display.name) return screen;
    // int() drops fractions, so a width of 1919.6 is compared as 1919.
    const QRect frame(int(display.frame.x()), int(display.frame.y()), int(display.frame.width()),
                      int(display.frame.height()));
    for (QScreen* screen : screens)
        if (screen->geometry() == frame) return screen;
    return nullptr;
}

} // namespace CaptureKit
