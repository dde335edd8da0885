/*
 * Holds what a player and its decode thread share about one item: layout, forward end, gains and
 * wishes. Path, segments and sound tracks are set at construction and only read afterwards, so
 * they need no lock. Gains, wishes and the wake callback sit behind the mutex, while status,
 * duration, error and forward end do not. A changed wish raises a version and then calls the wake.
 */
#include <MediaKit/EngineItem.h>

#include <MediaKit/TakeBed.h>

#include <FoundationKit/Log.h>

#include <algorithm>
#include <cmath>

namespace MediaKit {

EngineItem::EngineItem(std::filesystem::path path) : path_(std::move(path)) {}

EngineItem::EngineItem(std::filesystem::path path, std::vector<SoundLanes::Segment> videoSegments,
                       std::optional<std::vector<SoundLanes::Track>> soundTracks)
    : path_(std::move(path)), videoSegments_(std::move(videoSegments)), soundTracks_(std::move(soundTracks))
{
}

std::shared_ptr<EngineItem> EngineItem::bed(const TakeBed& bed)
{
    std::vector<SoundLanes::Segment> pictures;
    std::filesystem::path file;
    if (bed.video) {
        file = bed.video->file;
        for (const auto& s : bed.video->segments) pictures.push_back({s.from, s.to, s.at});
    }
    std::vector<SoundLanes::Track> sound;
    for (const auto& track : bed.tracks) {
        SoundLanes::Track t{track.file, track.fileTrack, {}, {}};
        for (const auto& s : track.segments) t.segments.push_back({s.from, s.to, s.at});
        sound.push_back(std::move(t));
    }
    // The sound list is passed even when empty, so a bed with no tracks asks for no sound tracks
    // instead of every one in the file.
    return std::make_shared<EngineItem>(file, std::move(pictures), std::move(sound));
}

void EngineItem::setGains(std::vector<SoundLanes::Gain> gains)
{
    std::lock_guard lock(mutex_);
    gains_ = std::move(gains);
    ++gainsVersion_;
}

std::pair<std::vector<SoundLanes::Gain>, std::uint64_t> EngineItem::gains() const
{
    std::lock_guard lock(mutex_);
    return {gains_, gainsVersion_};
}

double EngineItem::forwardEnd() const
{
    const double end = forwardEnd_.value_or(duration_);
    // The stored end is clamped on reading: with 12 stored and a duration of 10 this gives 12
    // until the item is ready, then 10.
    return status_ == Status::ready ? std::clamp(end, 0.0, duration_) : std::max(end, 0.0);
}

void EngineItem::setForwardEnd(double seconds)
{
    if (!std::isfinite(seconds)) {
        qCWarning(FoundationKit::logCategory("player"), "A forward end of %f refused", seconds);
        return;
    }
    forwardEnd_ = std::max(seconds, 0.0);
}

void EngineItem::setPlaybackFitting(std::optional<FoundationKit::Size> size)
{
    // Written as a negation so that a NaN side also falls back to full size.
    if (size && !(size->width >= 1 && size->height >= 1)) size.reset();
    {
        std::lock_guard lock(mutex_);
        if (wishes_.fitting == size) return;
        wishes_.fitting = size;
    }
    // changed() locks the same non-recursive mutex, so the block above must have released it.
    changed();
}

EngineItem::Wishes EngineItem::wishes() const
{
    std::lock_guard lock(mutex_);
    return wishes_;
}

void EngineItem::wantUsualLook()
{
    {
        std::lock_guard lock(mutex_);
        if (wishes_.usualLook) return;
        wishes_.usualLook = true;
    }
    changed();
}

void EngineItem::changed()
{
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        ++wishes_.version;
        wake = wake_;
    }
    // Called on a copy with the mutex released, so the callback may itself call wishes() or
    // gains() without deadlock.
    if (wake) wake();
}

void EngineItem::settle(Status status, double duration, std::optional<std::string> error)
{
    status_ = status;
    error_ = status == Status::failed ? std::move(error) : std::nullopt;
    duration_ = status == Status::ready ? std::max(duration, 0.0) : 0;
}

void EngineItem::setWake(std::function<void()> wake)
{
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

const char* toString(EngineItem::Status status)
{
    switch (status) {
    case EngineItem::Status::unknown: return "unknown";
    case EngineItem::Status::ready: return "ready";
    case EngineItem::Status::failed: return "failed";
    }
    return "";
}

} // namespace MediaKit
