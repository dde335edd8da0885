#pragma once

#include <MediaKit/EngineItem.h>
#include <MediaKit/Frame.h>

#include <functional>
#include <memory>
#include <optional>

namespace MediaKit {

// A player of one item on one clock: item time = anchor + rate × (now − anchor host time). Every call and every
// handler belongs to the GUI thread; handlers come through the event loop, never inside the call that caused
// them. DecodingPlayer is the real one; ScriptedPlayer stands in for it in tests.
class EnginePlayer {
public:
    enum class Status { paused, waiting, playing };

    struct Handlers {
        // Every 1/30 s of host time while playing, with the item time.
        std::function<void(double)> tick;
        // Forward play reached the item's forward end (once per arrival).
        std::function<void()> ended;
        // The first picture of the current item can be shown.
        std::function<void()> readyForDisplay;
        // The current item's status settled (ready or failed).
        std::function<void(EngineItem::Status)> itemStatus;
    };

    // A picture and the item time it is shown from.
    struct Shown {
        Frame frame;
        double time = 0;
        double duration = 0;
    };

    virtual ~EnginePlayer() = default;

    virtual void setHandlers(Handlers handlers) = 0;

    // Pending seeks complete as overtaken; the player keeps its rate.
    virtual void replaceItem(std::shared_ptr<EngineItem> item) = 0;
    virtual std::shared_ptr<EngineItem> item() const = 0;

    void play() { setRate(1); }
    void pause() { setRate(0); }
    // 0 pauses; a positive rate plays (forward only). Others are refused and logged.
    virtual void setRate(double rate) = 0;
    virtual double rate() const = 0;
    virtual Status status() const = 0;

    // On: play waits until the picture at the current time is decoded before the clock runs. Off: the clock runs
    // at once and late pictures are skipped.
    virtual void setWaitsForMedia(bool waits) = 0;
    virtual bool waitsForMedia() const = 0;
    // On (the default): reaching the forward end pauses. Off: the time holds at the end, the rate stays.
    virtual void setPausesAtItemEnd(bool pauses) = 0;
    virtual bool pausesAtItemEnd() const = 0;
    virtual void setMuted(bool muted) = 0;
    virtual bool isMuted() const = 0;

    // The item time now, clamped to the item.
    virtual double currentTime() const = 0;

    // Moves to the frame on screen at the time: a key frame within the tolerances when there is one, else the
    // exact frame; past the end, the last. The completion runs once: true when this seek landed, false when a
    // later seek or item overtook it. A time that is not finite is refused (logged, completion false).
    virtual void seek(double seconds, double toleranceBefore, double toleranceAfter,
                      std::function<void(bool)> completion = {}) = 0;
    // Plays at the rate from the item time, the clock reaching that item time at the host time (which may lie
    // ahead: until then the time stands). Pending seeks complete as overtaken.
    virtual void start(double rate, double itemTime, double hostTime) = 0;

    // The picture on screen at a host time, as far as it is decoded: the latest one whose time is not after the
    // item time then. Any thread.
    virtual std::optional<Shown> frameAt(double hostTime) const = 0;
};

const char* toString(EnginePlayer::Status status);

} // namespace MediaKit
