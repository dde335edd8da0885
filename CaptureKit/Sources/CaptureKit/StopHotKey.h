#pragma once

#include <CaptureKit/GlobalHotKey.h>

#include <QString>

#include <functional>
#include <memory>

namespace CaptureKit {

// The global Ctrl+Alt+Meta+R that stops a recording while another program has the keyboard. Registered only
// while a take is under way; a press runs `action` on the GUI thread, after the key's own handling returned.
class StopHotKey {
public:
    static StopHotKey& shared();
    // Unset: the X11 form.
    explicit StopHotKey(std::unique_ptr<GlobalHotKey> key = nullptr);

    std::function<void()> action;

    void enable();
    void disable();
    bool isEnabled() const { return registered_; }

    // The shortcut as the user reads it.
    static QString label();

private:
    std::unique_ptr<GlobalHotKey> key_;
    bool installed_ = false;
    bool registered_ = false;
};

} // namespace CaptureKit
