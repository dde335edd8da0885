/*
 * Keeps one timer-driven poll per watched window and passes a reading on only when it differs from
 * the last one kept. observe() posts the registration to context_, which lives on the poll thread,
 * and returns a token whose cancelling posts the removal the same way. Since both run from that
 * thread's event queue, watches_ needs no lock, and a registration posted before its removal also
 * runs before it.
 */
#include "CaptureKit/WindowBoundsTracker.h"

#include "CaptureKit/X11Connection.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

namespace CaptureKit {

struct WindowBoundsTracker::Subscriber {
    QPointer<QObject> deliverOn;
    std::function<void(const Snapshot&)> handler;
};

// `last` is the newest usable reading, kept both to detect a change and to greet newcomers.
// `timer` is a bare pointer: context_ is its parent, and remove() deletes it earlier when the last
// subscriber leaves.
struct WindowBoundsTracker::Watch {
    std::uint32_t windowID = 0;
    std::map<std::uint64_t, Subscriber> subscribers;
    std::optional<Snapshot> last;
    QTimer* timer = nullptr;
};

namespace {

void deliver(const QPointer<QObject>& target, const std::function<void(const WindowBoundsTracker::Snapshot&)>& handler,
             const WindowBoundsTracker::Snapshot& snapshot)
{
    if (!target) return;
    // The queued call carries its own copies of handler and snapshot, so it does not need the
    // subscriber entry any more; one already queued still runs after the token is cancelled.
    QMetaObject::invokeMethod(target.data(), [handler, snapshot]() { handler(snapshot); }, Qt::QueuedConnection);
}

} // namespace

void WindowBoundsTracker::Token::cancel()
{
    {
        std::lock_guard lock(mutex_);
        if (cancelled_) return;
        cancelled_ = true;
    }
    // Called after the lock is released, so a callback that comes back into cancel() finds the
    // flag set and returns instead of deadlocking.
    if (onCancel_) onCancel_();
}

std::shared_ptr<WindowBoundsTracker> WindowBoundsTracker::shared()
{
    static std::shared_ptr<WindowBoundsTracker> tracker = [] {
        // Let go with the application, not among the process's exit handlers: by then the poll thread no
        // longer takes the call that ends its timers, and they and their context would stay behind.
        if (QCoreApplication::instance()) qAddPostRoutine([] { tracker.reset(); });
        return make(x11Query());
    }();
    // The static is initialised once, so after the post routine has reset it this returns null.
    return tracker;
}

std::shared_ptr<WindowBoundsTracker> WindowBoundsTracker::make(Query query)
{
    // std::make_shared could not reach the private constructor. The shared_ptr is required,
    // because observe() calls shared_from_this().
    return std::shared_ptr<WindowBoundsTracker>(new WindowBoundsTracker(std::move(query)));
}

WindowBoundsTracker::WindowBoundsTracker(Query query) : query_(std::move(query)), context_(new QObject)
{
    thread_.setObjectName("app.vantrel.Vantrel.windowBounds");
    // Moved before the thread starts, so whatever is posted to context_ runs on the poll thread; a
    // QObject with a parent could not be moved.
    context_->moveToThread(&thread_);
    thread_.start(QThread::HighPriority);
}

WindowBoundsTracker::~WindowBoundsTracker()
{
    // Timers are children of the context and go with it, on the poll thread.
    QMetaObject::invokeMethod(context_, [this]() {
        // Cleared first, as each Watch points at a timer that goes with the context. The blocking
        // call returns only when both are gone, and only then is the event loop told to quit.
        watches_.clear();
        delete context_;
    }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

std::unique_ptr<WindowBoundsTracker::Token> WindowBoundsTracker::observe(std::uint32_t windowID, QObject* deliverOn,
                                                                          std::function<void(const Snapshot&)> handler)
{
    std::uint64_t id;
    {
        std::lock_guard lock(idMutex_);
        id = ++nextID_;
    }
    auto self = shared_from_this();
    QPointer<QObject> target(deliverOn);
    QMetaObject::invokeMethod(context_, [self, windowID, id, target, handler = std::move(handler)]() mutable {
        self->registerSubscriber(windowID, id, target.data(), std::move(handler));
    }, Qt::QueuedConnection);
    // The token holds the tracker weakly: it does not keep it alive, and cancelling after the
    // tracker is gone does nothing.
    std::weak_ptr<WindowBoundsTracker> weak = self;
    return std::make_unique<Token>([weak, windowID, id]() {
        auto tracker = weak.lock();
        if (!tracker) return;
        QMetaObject::invokeMethod(tracker->context_, [weak, windowID, id]() {
            if (auto tracker = weak.lock()) tracker->remove(windowID, id);
        }, Qt::QueuedConnection);
    });
}

void WindowBoundsTracker::registerSubscriber(std::uint32_t windowID, std::uint64_t id, QObject* deliverOn,
                                             std::function<void(const Snapshot&)> handler)
{
    auto& watch = watches_[windowID];
    if (!watch) {
        watch = std::make_shared<Watch>();
        watch->windowID = windowID;
    }
    Subscriber subscriber{QPointer<QObject>(deliverOn), std::move(handler)};
    // A newcomer hears the current state at once, without waiting for a change.
    if (watch->last) deliver(subscriber.deliverOn, subscriber.handler, *watch->last);
    watch->subscribers.emplace(id, std::move(subscriber));
    if (watch->timer) return;
    watch->timer = new QTimer(context_);
    watch->timer->setTimerType(Qt::PreciseTimer);
    // In milliseconds: 1000 / 33 gives about 30 polls a second.
    watch->timer->setInterval(33);
    std::weak_ptr<Watch> weakWatch = watch;
    std::weak_ptr<WindowBoundsTracker> weakSelf = weak_from_this();
    QObject::connect(watch->timer, &QTimer::timeout, context_, [weakSelf, weakWatch]() {
        auto self = weakSelf.lock();
        auto watch = weakWatch.lock();
        if (self && watch) self->poll(*watch);
    });
    watch->timer->start();
    // The first poll runs as soon as the poll thread gets to it.
    QMetaObject::invokeMethod(context_, [weakSelf, weakWatch]() {
        auto self = weakSelf.lock();
        auto watch = weakWatch.lock();
        if (self && watch) self->poll(*watch);
    }, Qt::QueuedConnection);
}

void WindowBoundsTracker::poll(Watch& watch)
{
    std::optional<Snapshot> snapshot = query_ ? query_(watch.windowID) : std::nullopt;
    // Written as !(x > 0) so that NaN is turned away along with zero and negative sizes. A missing
    // or empty reading leaves `last` alone: 800 × 600, then nothing, then the same 800 × 600 again
    // is delivered once.
    if (!snapshot || !(snapshot->bounds.width() > 0) || !(snapshot->bounds.height() > 0)) return;
    if (watch.last && *watch.last == *snapshot) return;
    watch.last = snapshot;
    for (const auto& [id, subscriber] : watch.subscribers) deliver(subscriber.deliverOn, subscriber.handler, *snapshot);
}

void WindowBoundsTracker::remove(std::uint32_t windowID, std::uint64_t id)
{
    auto found = watches_.find(windowID);
    if (found == watches_.end()) return;
    auto watch = found->second;
    watch->subscribers.erase(id);
    if (!watch->subscribers.empty()) return;
    if (watch->timer) {
        watch->timer->stop();
        delete watch->timer;
        watch->timer = nullptr;
    }
    // Dropping the entry also drops `last`, so a later observe() of this window starts with a
    // fresh timer and reading.
    watches_.erase(found);
}

WindowBoundsTracker::Query WindowBoundsTracker::x11Query()
{
    // The connection is opened on the poll thread at the first poll and used only there.
    auto connection = std::make_shared<std::unique_ptr<X11Connection>>();
    return [connection](std::uint32_t windowID) -> std::optional<Snapshot> {
        try {
            if (!*connection) *connection = X11Connection::open();
        } catch (const std::exception&) {
            // The pointer is still empty here, so the next poll tries to open again.
            return std::nullopt;
        }
        auto& x11 = **connection;
        auto frame = x11.frame(windowID);
        if (!frame) return std::nullopt;
        return Snapshot{*frame, x11.isViewable(windowID) && !x11.isHidden(windowID)};
    };
}

} // namespace CaptureKit
