#pragma once

#include <MediaKit/SoundLanes.h>

#include <FoundationKit/Geometry.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace MediaKit {

struct TakeBed;

// One media file as a player plays it. The player it is put into opens the file on its decode thread and
// settles the item's status, duration and look through the GUI thread's event loop; the item itself never
// opens, throws or blocks. Its getters and setters belong to the GUI thread. An item is in one player at a
// time.
class EngineItem {
public:
    enum class Status { unknown, ready, failed };

    explicit EngineItem(std::filesystem::path path);
    // An item laid out in item time: the file's pictures shown by segments (each a stretch of the file placed at
    // an item second), and its sound the tracks given (none: every sound track of the file, whole).
    EngineItem(std::filesystem::path path, std::vector<SoundLanes::Segment> videoSegments,
               std::optional<std::vector<SoundLanes::Track>> soundTracks);
    // A take's bed in output time: its video and sound segments (the sound at gain 1 until setGains).
    static std::shared_ptr<EngineItem> bed(const TakeBed& bed);

    const std::filesystem::path& path() const { return path_; }
    Status status() const { return status_; }
    // Seconds; 0 until ready.
    double duration() const { return duration_; }
    // Forward play pauses (or holds) here; the item's end unless set. A time that is not finite is refused and
    // logged; others are clamped to the item (once its duration is known).
    double forwardEnd() const;
    void setForwardEnd(double seconds);
    // Back to the item's end.
    void clearForwardEnd() { forwardEnd_.reset(); }
    bool hasForwardEnd() const { return forwardEnd_.has_value(); }
    // Whether the pictures go through the usual-look transform (HDR and wide gamut tone-mapped); false until
    // Upright::showInTheUsualColours asks for it and the decode thread has switched.
    bool showsUsualLook() const { return usualLook_; }
    // While playing, usual-look pictures may be fitted to this size (the stage's), so tone-mapping runs at the
    // size shown. Paused and sought pictures stay at full size. Nothing for full size.
    void setPlaybackFitting(std::optional<FoundationKit::Size> size);

    // What the item asks of the decode thread; guarded, as that thread reads it.
    struct Wishes {
        bool usualLook = false;
        std::optional<FoundationKit::Size> fitting;
        std::uint64_t version = 0;
    };
    Wishes wishes() const;
    // Asks the decode thread for the usual look (Upright::showInTheUsualColours); any thread.
    void wantUsualLook();

    // The picture segments; empty for a file played whole. Fixed when made; any thread.
    const std::vector<SoundLanes::Segment>& videoSegments() const { return videoSegments_; }
    // The sound tracks asked for, if any. Fixed when made; any thread.
    const std::optional<std::vector<SoundLanes::Track>>& soundTracks() const { return soundTracks_; }
    // The sound tracks' gains in track order, at item times (a missing one is 1); heard from the next block of
    // sound on. Any thread.
    void setGains(std::vector<SoundLanes::Gain> gains);
    // The gains and a number that grows with each change.
    std::pair<std::vector<SoundLanes::Gain>, std::uint64_t> gains() const;

    // Why the file could not be played, once the status is failed.
    const std::optional<std::string>& error() const { return error_; }

    // For the player the item is in: what its decode thread found, and how to wake that thread.
    void settle(Status status, double duration, std::optional<std::string> error = std::nullopt);
    void setShowsUsualLook(bool shown) { usualLook_ = shown; }
    void setWake(std::function<void()> wake);

private:
    void changed();

    std::filesystem::path path_;
    Status status_ = Status::unknown;
    double duration_ = 0;
    std::optional<std::string> error_;
    std::optional<double> forwardEnd_;
    bool usualLook_ = false;
    std::vector<SoundLanes::Segment> videoSegments_;
    std::optional<std::vector<SoundLanes::Track>> soundTracks_;

    mutable std::mutex mutex_;
    std::vector<SoundLanes::Gain> gains_;
    std::uint64_t gainsVersion_ = 0;
    Wishes wishes_;
    std::function<void()> wake_;
};

const char* toString(EngineItem::Status status);

} // namespace MediaKit
