#pragma once

#include <CaptureKit/GlobalHotKey.h>

#include <memory>
#include <vector>

#include <xcb/xcb.h>

class QSocketNotifier;

namespace CaptureKit {

// Ctrl+Alt+Super+R grabbed on the root window through a connection of its own, with every Caps Lock and
// Num Lock variant, read on the GUI thread as the connection's socket becomes readable.
class X11HotKey : public GlobalHotKey {
public:
    X11HotKey();
    ~X11HotKey() override;

    void install(std::function<void()> pressed) override;
    bool grab() override;
    void ungrab() override;

private:
    void readEvents();
    std::vector<std::uint16_t> modifierVariants() const;

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_keycode_t keycode_ = 0;
    std::uint16_t numLock_ = 0;
    std::function<void()> pressed_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool grabbed_ = false;
};

} // namespace CaptureKit
