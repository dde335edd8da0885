#pragma once

#include <CaptureKit/PointerSource.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace CaptureKit {

class X11Connection;

// The pointer as the X server knows it: place and buttons by QueryPointer, the picture by XFixes, and the
// presses and releases of every program as XInput2 raw events on the root window, read on a thread of its
// own over a second connection. Without a display every reading gives none and no events come.
class X11PointerSource : public PointerSource {
public:
    X11PointerSource();
    ~X11PointerSource() override;

    std::optional<State> state() override;
    // Whether a key giving Escape is held, by the server's keymap; false without a display.
    bool isEscapeDown();
    std::optional<Picture> picture() override;
    double now() override;
    void startEvents(std::function<void(const Event&)> handler) override;
    void stopEvents() override;

private:
    void readEvents();

    std::unique_ptr<X11Connection> queries_;
    bool hasFixes_ = false;
    // The keycodes that give Escape, found on first use.
    std::optional<std::vector<std::uint8_t>> escapeKeys_;
    std::unique_ptr<X11Connection> events_;
    std::uint8_t inputOpcode_ = 0;
    int wake_ = -1;
    std::thread reader_;
    std::function<void(const Event&)> handler_;
};

} // namespace CaptureKit
