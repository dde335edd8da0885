#pragma once

#include <FoundationKit/Geometry.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace MediaKit {

// One media file as a player plays it. The player it is put into opens the file on its decode thread and
// settles the item's status, duration and look through the GUI thread's event loop; the item itself never
// opens, throws or blocks. Its getters and setters belong to the GUI thread. An item is in one player at a
// time.
class EngineItem {
public:
    enum class Status { unknown, ready, failed };

    explicit EngineItem(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }
    Status status() const { return status_; }
    // Seconds; 0 until ready.
    double duration() const { return duration_; }
    // Forward play pauses (or holds) here; the item's end unless set. A time that is not finite is refused and
    // logged; others are clamped to the item (once its duration is known).
    double forwardEnd() const;
    void setForwardEnd(double seconds);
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

    // For the player the item is in: what its decode thread found, and how to wake that thread.
    void settle(Status status, double duration);
    void setShowsUsualLook(bool shown) { usualLook_ = shown; }
    void setWake(std::function<void()> wake);

private:
    void changed();

    std::filesystem::path path_;
    Status status_ = Status::unknown;
    double duration_ = 0;
    std::optional<double> forwardEnd_;
    bool usualLook_ = false;

    mutable std::mutex mutex_;
    Wishes wishes_;
    std::function<void()> wake_;
};

const char* toString(EngineItem::Status status);

} // namespace MediaKit
