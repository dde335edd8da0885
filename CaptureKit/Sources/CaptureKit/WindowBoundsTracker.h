#pragma once

#include <FoundationKit/Geometry.h>

#include <QObject>
#include <QThread>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

class QTimer;

namespace CaptureKit {

// Follows the windows somebody watches: polls each one about 30 times a second on one private thread and
// tells each subscriber, on the thread of its own context object, whenever the window's bounds or its
// on-screen state change. One poll timer serves all subscribers of a window.
class WindowBoundsTracker : public std::enable_shared_from_this<WindowBoundsTracker> {
public:
    struct Snapshot {
        // Global points, origin at the top left of the screen, exactly as the window server reports them.
        FoundationKit::Rect bounds;
        bool isOnscreen = false;
        bool operator==(const Snapshot&) const = default;
    };

    // Reads one window's state; nothing when the window does not exist. Called on the poll thread only.
    using Query = std::function<std::optional<Snapshot>(std::uint32_t windowID)>;

    // Ends its subscription when cancelled or destroyed, whichever comes first.
    class Token {
    public:
        explicit Token(std::function<void()> onCancel) : onCancel_(std::move(onCancel)) {}
        ~Token() { cancel(); }
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;
        void cancel();

    private:
        std::function<void()> onCancel_;
        std::mutex mutex_;
        bool cancelled_ = false;
    };

    // The one tracker of the process, reading the X server.
    static std::shared_ptr<WindowBoundsTracker> shared();
    // A tracker over another window source (tests).
    static std::shared_ptr<WindowBoundsTracker> make(Query query);
    ~WindowBoundsTracker();

    // The handler runs later on the thread of `deliverOn`, never on the caller's stack; deliveries stop when
    // that object is gone. Any thread may call this.
    std::unique_ptr<Token> observe(std::uint32_t windowID, QObject* deliverOn, std::function<void(const Snapshot&)> handler);

    // The X11 reading: the client window's rectangle and whether it is mapped and not hidden.
    static Query x11Query();

private:
    struct Subscriber;
    struct Watch;

    explicit WindowBoundsTracker(Query query);
    void registerSubscriber(std::uint32_t windowID, std::uint64_t id, QObject* deliverOn,
                            std::function<void(const Snapshot&)> handler);
    void remove(std::uint32_t windowID, std::uint64_t id);
    void poll(Watch& watch);

    Query query_;
    QThread thread_;
    QObject* context_;
    // Touched only on the poll thread.
    std::map<std::uint32_t, std::shared_ptr<Watch>> watches_;
    std::uint64_t nextID_ = 0;
    std::mutex idMutex_;
};

} // namespace CaptureKit
