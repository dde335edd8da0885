#pragma once

#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <functional>

namespace RecordingFeature {

// Room kept on a take's disk, while it records, for what is written there only at the end: the camera file
// moved in from the cache, the pointer track, the take's note. A file of that size is held and grown as
// they grow; let go just before they are written, it leaves them the room a screen movie that filled the
// disk would have taken.
class KeptRoom {
public:
    // `needed` answers the bytes to keep, asked at once and every second. GUI thread only.
    KeptRoom(std::filesystem::path file, std::function<std::uintmax_t()> needed);
    ~KeptRoom();
    KeptRoom(const KeptRoom&) = delete;
    KeptRoom& operator=(const KeptRoom&) = delete;

    // Grows the kept room to what is needed now; on a disk without that room it keeps what it had.
    void grow();
    // Gives the room back; nothing is kept from then on.
    void release();
    std::uintmax_t kept() const { return kept_; }

    // Besides what is asked for, for the notes written at the end.
    static constexpr std::uintmax_t spare = 1u << 20;

private:
    std::filesystem::path file_;
    std::function<std::uintmax_t()> needed_;
    std::uintmax_t kept_ = 0;
    QTimer timer_;
};

} // namespace RecordingFeature
