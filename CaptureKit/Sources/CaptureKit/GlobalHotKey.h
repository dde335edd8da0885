#pragma once

#include <functional>

namespace CaptureKit {

// One system-wide key combination for this process: told of its presses while another program has the
// keyboard. The X11 form is X11HotKey; tests use stand-ins.
class GlobalHotKey {
public:
    virtual ~GlobalHotKey() = default;
    // Sets up listening once per process; presses go to the handler, on any thread.
    virtual void install(std::function<void()> pressed) = 0;
    // False when the combination cannot be had (another program holds it).
    virtual bool grab() = 0;
    virtual void ungrab() = 0;
};

} // namespace CaptureKit
