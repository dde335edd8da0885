#pragma once

#include <functional>

namespace CaptureKit {

// What the panel's controls do, shared between the panel's views and its owner. `stop` gets true from the stop
// bar's Stop control and false from the countdown's Cancel; the owner replaces it once, before any take.
class HUDModel {
public:
    std::function<void(bool fromBar)> stop = [](bool) {};
};

} // namespace CaptureKit
