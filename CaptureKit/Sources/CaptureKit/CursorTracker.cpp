/*
 * Follows the pointer during a take and turns what it sees into a cursor track. Three inputs meet
 * on one queue: timer ticks that read position, buttons and look, press events from the source,
 * and presses on this program's own windows caught by an application-wide filter. The record, the
 * journal and the area are worked on there, so they need no lock. The order is start(), then
 * finish(), which shuts the inputs before it waits for the queue and builds the track.
 */
#include "CaptureKit/CursorTracker.h"
#include "CaptureKit/PostedPress.h"

#include "CaptureKit/CursorPictureHash.h"
#include "CaptureKit/ServerTime.h"
#include "CaptureKit/X11PointerSource.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QMouseEvent>
#include <QObject>
#include <QWindow>

namespace CaptureKit {

using FoundationKit::Point;
using RodeDid::CursorTrack;

// Presses and releases on this program's own windows. Every mouse event reaches its QWindow first, so only
// those are counted; widgets see the same event again.
class CursorTracker::OwnWindowPresses : public QObject {
public:
    explicit OwnWindowPresses(CursorTracker& tracker) : tracker_(tracker) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto type = event->type();
        if (type == PostedPress::kind()) {
            const auto* posted = static_cast<const PostedPress*>(event);
            PointerSource::Event noted;
            // No location is set here, so note() asks the source for the pointer's place once the
            // queue reaches the event.
            noted.time = tracker_.source_->now();
            noted.button = posted->button;
            noted.isPress = posted->down;
            tracker_.note(noted, posted->windowID != 0 && isOurs(posted->windowID));
            // The filter only watches: false lets the event go on to its receiver.
            return false;
        }
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) && watched->isWindowType()) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            auto* window = static_cast<QWindow*>(watched);
            PointerSource::Event noted;
            double now = tracker_.source_->now();
            // The event's timestamp is on the server's clock and is cut to 32 bits for the
            // conversion to host time; when that gives nothing, the present moment stands in.
            noted.time = hostTimeOfServerTime(std::uint32_t(mouse->timestamp()), now).value_or(now);
            // Left is 0, right is 1 and every other button is 2; the polled buttons in
            // tickOnQueue() use the same 0 and 1.
            noted.button = mouse->button() == Qt::LeftButton ? 0 : mouse->button() == Qt::RightButton ? 1 : 2;
            noted.isPress = type == QEvent::MouseButtonPress;
            // Qt's global position is in device-independent pixels; the X server's are device pixels.
            QPointF global = mouse->globalPosition() * window->devicePixelRatio();
            noted.location = Point(global.x(), global.y());
            tracker_.note(noted, true);
        }
        return false;
    }

private:
    // One of this program's top-level windows, shown or not.
    static bool isOurs(std::uint32_t id)
    {
        // handle() is tested first because winId() would create a native window for a QWindow that
        // has none yet.
        for (QWindow* window : QGuiApplication::allWindows())
            if (window->handle() && window->isTopLevel() && std::uint32_t(window->winId()) == id) return true;
        return false;
    }

    CursorTracker& tracker_;
};

CursorTracker::CursorTracker(FoundationKit::Rect area, std::optional<std::uint32_t> windowID,
                             std::filesystem::path cursors)
    : CursorTracker(area, windowID, std::move(cursors), Options())
{
}

CursorTracker::CursorTracker(FoundationKit::Rect area, std::optional<std::uint32_t> windowID,
                             std::filesystem::path cursors, Options options)
    : cursors_(std::move(cursors)), windowID_(windowID), source_(std::move(options.source)),
      bounds_(std::move(options.bounds)), usesTimer_(options.timer), area_(area)
{
    if (!source_) source_ = std::make_shared<X11PointerSource>();
    if (!options.journal.empty()) journal_ = std::make_unique<PointerJournal>(options.journal);
}

CursorTracker::~CursorTracker()
{
    stop();
}

void CursorTracker::start()
{
    source_->startEvents([this](const PointerSource::Event& event) { note(event, false); });
    eventsOn_ = true;
    if (auto* application = QCoreApplication::instance()) {
        ownPresses_ = std::make_unique<OwnWindowPresses>(*this);
        application->installEventFilter(ownPresses_.get());
    }

    if (windowID_) {
        if (!bounds_) bounds_ = WindowBoundsTracker::shared();
        boundsContext_ = std::make_unique<QObject>();
        boundsToken_ = bounds_->observe(*windowID_, boundsContext_.get(), [this](const WindowBoundsTracker::Snapshot& snapshot) {
            auto bounds = snapshot.bounds;
            // The new bounds travel through the queue because fraction() reads area_ there; a tick
            // therefore sees either the old rectangle or the new one, not a mixture.
            queue_.async([this, bounds]() { area_ = bounds; });
        });
    }

    // Assigning over a thread that is still joinable would end the program, so a running timer is
    // kept.
    if (usesTimer_ && !timer_.joinable()) {
        {
            std::lock_guard lock(timerMutex_);
            // Cleared for each new thread, since an earlier stop() leaves the flag set and the
            // loop would end at once.
            timerStop_ = false;
        }
        timer_ = std::thread([this]() { runTimer(); });
    }
}

void CursorTracker::stop()
{
    // Each step checks that its part is still there, so finish() and then the destructor can both
    // come through here.
    if (boundsToken_) {
        boundsToken_->cancel();
        boundsToken_.reset();
    }
    // Deliveries still waiting in the event loop go with their context.
    boundsContext_.reset();
    if (timer_.joinable()) {
        {
            std::lock_guard lock(timerMutex_);
            // Set under the mutex so that the change cannot fall between the timer's check of the
            // flag and its wait, where the wake-up would be lost.
            timerStop_ = true;
        }
        timerWake_.notify_all();
        // The lock is released before joining, because the timer thread must take the mutex again
        // to leave its wait.
        timer_.join();
    }
    if (ownPresses_) {
        if (auto* application = QCoreApplication::instance()) application->removeEventFilter(ownPresses_.get());
        ownPresses_.reset();
    }
    if (eventsOn_) {
        source_->stopEvents();
        eventsOn_ = false;
    }
}

CursorTracker::Outcome CursorTracker::finish(double start, double duration)
{
    stop();
    // Everything handed to the queue before is handled first.
    return queue_.sync([this, start, duration]() {
        Outcome outcome;
        if (!record_.ownPresses.empty()) {
            // Only the last press on an own window counts, in seconds from the start. With start
            // 100 and duration 5, a press at 104.2 gives 4.2, while one at 99 or 106 is not
            // reported.
            double press = record_.ownPresses.back().down - start;
            if (press > 0 && press <= duration) outcome.ownPress = press;
        }
        outcome.track = record_.track(start, duration);
        return outcome;
    });
}

void CursorTracker::runTimer()
{
    auto deadline = std::chrono::steady_clock::now();
    std::unique_lock lock(timerMutex_);
    while (!timerStop_) {
        queue_.async([this]() { tickOnQueue(); });
        // The deadline grows from the previous deadline, not from the moment of waking, so small
        // delays do not add up.
        deadline += tickInterval;
        auto now = std::chrono::steady_clock::now();
        // After a stall the timer picks up from now rather than firing the missed ticks at once.
        if (deadline < now) deadline = now + tickInterval;
        timerWake_.wait_until(lock, deadline, [this]() { return timerStop_; });
    }
}

void CursorTracker::tick()
{
    queue_.sync([this]() { tickOnQueue(); });
}

Point CursorTracker::fraction(Point location) const
{
    return Point((location.x - area_.origin.x) / area_.size.width, (location.y - area_.origin.y) / area_.size.height);
}

void CursorTracker::tickOnQueue()
{
    auto state = source_->state();
    // Without a pointer state the tick is dropped whole: it is not counted, and open presses stay
    // open.
    if (!state) return;
    double time = source_->now();

    ++ticks_;
    // The look is sampled on one tick in four, such as 5, 9 and 13, as fetching and hashing a
    // picture costs more than reading a position.
    if (ticks_ % 4 == 1) sampleLook(time);

    Point point = fraction(state->location);
    if (lastPoint_ && *lastPoint_ == point) {
        // While the pointer rests, only this time moves on. Seen at P at 1.0, 1.1 and 1.2 and then
        // at Q at 1.3, it leaves P 1.0, P 1.2 and Q 1.3 in the record.
        stillAt_ = time;
    } else {
        // The path holds still until the last moment the pointer was seen resting.
        if (lastPoint_ && stillAt_) record_.append(*lastPoint_, *stillAt_);
        record_.append(point, time);
        lastPoint_ = point;
        stillAt_.reset();
    }

    const bool held[2] = {state->left, state->right};
    for (int index = 0; index < 2; ++index) {
        auto& open = openPolled_[index];
        if (held[index] && !open) {
            record_.polled.push_back({time, std::nullopt, index, point});
            // An index is kept rather than a pointer, since later additions may move the vector's
            // elements.
            open = record_.polled.size() - 1;
        } else if (!held[index] && open) {
            record_.polled[*open].up = time;
            open.reset();
        }
    }
    if (journal_ && ticks_ % journalTicks == 0) journal_->append(record_);
}

void CursorTracker::note(const PointerSource::Event& event, bool own)
{
    queue_.async([this, event, own]() {
        if (event.isPress) {
            Point location(0, 0);
            if (event.location) {
                location = *event.location;
            } else if (auto state = source_->state()) {
                // This is where the pointer is when the queue handles the press, which may be
                // slightly after the event's own time.
                location = state->location;
            }
            PointerRecord::Press press{event.time, std::nullopt, event.button, fraction(location)};
            (own ? record_.ownPresses : record_.presses).push_back(press);
        } else {
            // A release without a held press is ignored.
            record_.release(event.button, event.time);
        }
    });
}

void CursorTracker::noteStart(double hostTime)
{
    queue_.async([this, hostTime]() {
        // Queued so that it cannot overlap a tick's append to the same journal.
        if (journal_) journal_->noteStart(hostTime);
    });
}

void CursorTracker::sampleLook(double time)
{
    auto picture = source_->picture();
    if (!picture || picture->pixels.empty()) return;
    std::uint64_t hash = cursorPictureHash(picture->pixels.data(), picture->pixels.size() * sizeof(std::uint32_t));
    noteLook(hash, *picture, time);
}

void CursorTracker::noteLook(std::uint64_t hash, const PointerSource::Picture& picture, double time)
{
    // Only changes are recorded: looks A, A, B, A give three entries, while the picture of A is
    // written once.
    if (lastLook_ == hash) return;
    lastLook_ = hash;

    auto found = seen_.find(hash);
    if (found == seen_.end()) {
        std::string name = cursorPictureName(hash);
        // The kind comes from the name seen first with these pixels; the same pixels under another
        // name later keep it.
        Seen entry{cursorKindOfName(picture.name), {}};
        auto file = cursors_ / (name + ".png");
        QImageWriter writer(QString::fromStdString(file.string()), "png");
        // The image below reads the pixel memory in place, so the size must match the count
        // exactly: 24 by 24 needs 576 pixels. The factors are widened first so that the product
        // cannot overflow an int.
        bool whole = picture.width > 0 && picture.height > 0
            && std::size_t(picture.width) * std::size_t(picture.height) == picture.pixels.size();
        QImage image;
        if (whole)
            image = QImage(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width, picture.height,
                           picture.width * 4, QImage::Format_ARGB32_Premultiplied);
        // A picture that cannot be written (no folder, a full disk) is left out; its looks carry no image.
        if (whole && writer.write(image)) {
            record_.pictures[name] = CursorTrack::Picture{name + ".png", double(picture.width), double(picture.height),
                                                          double(picture.hotX), double(picture.hotY)};
            entry.image = name;
        }
        // Remembered even when writing failed, so a picture is tried once per tracker and not at
        // every return of its look.
        found = seen_.emplace(hash, entry).first;
    }
    CursorTrack::Look look;
    look.t = time;
    look.kind = found->second.kind;
    if (!found->second.image.empty()) look.image = found->second.image;
    record_.looks.push_back(look);
}

} // namespace CaptureKit
