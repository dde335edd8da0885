#pragma once

#include <CaptureKit/PointerJournal.h>
#include <CaptureKit/PointerRecord.h>
#include <CaptureKit/PointerSource.h>
#include <CaptureKit/SerialQueue.h>
#include <CaptureKit/WindowBoundsTracker.h>

#include <RodeDid/CursorTrack.h>

#include <FoundationKit/Geometry.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class QObject;

namespace CaptureKit {

// Records the pointer beside a screen take: where it is (about 120 times a second, only when it moves),
// which buttons go down and up and where, and what it looks like (its kind and a PNG of every look seen).
// At the end it cuts what it gathered to the movie's span and hands back the take's pointer track. All
// sampling state lives on one serial queue.
class CursorTracker {
public:
    struct Outcome {
        RodeDid::CursorTrack track;
        // Seconds from the start to the last press on this program's own windows, when within the take.
        std::optional<double> ownPress;
    };

    struct Options {
        // The live X11 source when none.
        std::shared_ptr<PointerSource> source;
        // The process's shared tracker when none.
        std::shared_ptr<WindowBoundsTracker> bounds;
        // Without the timer nothing ticks until `tick()` is called.
        bool timer = true;
        // Where the record is kept as it grows (see PointerJournal); none when empty.
        std::filesystem::path journal;
    };

    static constexpr std::chrono::nanoseconds tickInterval{8'333'333};
    // Ticks between two lines of the journal: half a second.
    static constexpr long long journalTicks = 60;

    // The area in global display space; the window to follow when the source is one; the folder that
    // receives the pointer pictures, which must exist before the take starts.
    CursorTracker(FoundationKit::Rect area, std::optional<std::uint32_t> windowID, std::filesystem::path cursors);
    CursorTracker(FoundationKit::Rect area, std::optional<std::uint32_t> windowID, std::filesystem::path cursors,
                  Options options);
    ~CursorTracker();
    CursorTracker(const CursorTracker&) = delete;
    CursorTracker& operator=(const CursorTracker&) = delete;

    // Begins listening to buttons, following the window and sampling. Called on the main thread.
    void start();
    // Stops everything and cuts the gathered record to the take; can be called again with other bounds.
    // Called on the main thread.
    Outcome finish(double start, double duration);

    // One timer tick, run on the queue and waited for. The timer ticks by itself; tests without it call this.
    void tick();
    // A button event; `own` when it happened on one of this program's windows. Any thread.
    void note(const PointerSource::Event& event, bool own);
    // The host time of the movie's first picture, for the journal. Any thread.
    void noteStart(double hostTime);

private:
    class OwnWindowPresses;
    struct Seen {
        RodeDid::CursorKind kind = RodeDid::CursorKind::other;
        std::string image; // empty when no picture was saved
    };

    void stop();
    void tickOnQueue();
    void sampleLook(double time);
    void noteLook(std::uint64_t hash, const PointerSource::Picture& picture, double time);
    FoundationKit::Point fraction(FoundationKit::Point location) const;
    void runTimer();

    std::filesystem::path cursors_;
    std::optional<std::uint32_t> windowID_;
    std::shared_ptr<PointerSource> source_;
    std::shared_ptr<WindowBoundsTracker> bounds_;
    bool usesTimer_;

    // Main thread.
    std::unique_ptr<WindowBoundsTracker::Token> boundsToken_;
    std::unique_ptr<QObject> boundsContext_;
    std::unique_ptr<OwnWindowPresses> ownPresses_;
    bool eventsOn_ = false;

    // The timer's thread.
    std::thread timer_;
    std::mutex timerMutex_;
    std::condition_variable timerWake_;
    bool timerStop_ = false;

    // Queue only.
    FoundationKit::Rect area_;
    PointerRecord record_;
    std::optional<FoundationKit::Point> lastPoint_;
    std::optional<double> stillAt_;
    long long ticks_ = 0;
    std::array<std::optional<std::size_t>, 2> openPolled_;
    std::map<std::uint64_t, Seen> seen_;
    std::optional<std::uint64_t> lastLook_;
    std::unique_ptr<PointerJournal> journal_;

    // Last, so it goes first and runs what is left before the state above goes.
    SerialQueue queue_{"vantrel.cursor"};
};

} // namespace CaptureKit
