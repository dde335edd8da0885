#pragma once

#include <CaptureKit/ScreenContent.h>

class QScreen;

namespace CaptureKit {

// The Qt screen that shows a listed display: the one of the same name, else the one with the same place and
// size; nothing for a display Qt does not report (one just unplugged, or no GUI platform).
QScreen* screenOf(const Display& display);

} // namespace CaptureKit
