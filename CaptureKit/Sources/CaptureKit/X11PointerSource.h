#pragma once

#include <CaptureKit/PointerSource.h>

#include <atomic>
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
    // How many times a key giving Escape went down since the first ask, however briefly: a tap between two
    // reads of the keymap is missed there. The first ask answers 0 and starts listening, over a connection
    // and a thread of their own; 0 without a display or XInput2.
    int escapePresses();
    std::optional<Picture> picture() override;
    double now() override;
    void startEvents(std::function<void(const Event&)> handler) override;
    void stopEvents() override;

private:
    void readEvents();
    const std::vector<std::uint8_t>& escapeKeys();

    std::unique_ptr<X11Connection> queries_;
    bool hasFixes_ = false;
    // The keycodes that give Escape, found on first use.
    std::optional<std::vector<std::uint8_t>> escapeKeys_;
    std::unique_ptr<X11Connection> events_;
    std::uint8_t inputOpcode_ = 0;
    int wake_ = -1;
    std::thread reader_;
    std::function<void(const Event&)> handler_;
    bool triedKeys_ = false;
    std::unique_ptr<X11Connection> keys_;
    int keyWake_ = -1;
    std::atomic<int> escapePresses_ = 0;
    std::thread keyReader_;
};

} // namespace CaptureKit
