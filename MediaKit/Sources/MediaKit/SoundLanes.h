#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace MediaKit {

// The one mixer of sound laid out in output time, for the export and the player alike: each track is a file's
// sound track cut into segments placed on the timeline, read one reader per segment (the next segment's reader
// opens and seeks on a thread of its own before it is due), scaled by the track's gain and summed into stereo
// 48 kHz floats. A gain is looked up at every whole millisecond of output time and holds until the next, so a
// sample gets the same gain however the timeline is cut into blocks. One mixing thread at a time.
class SoundLanes {
public:
    struct Segment {
        double from = 0;  // seconds of the file
        double to = 0;
        double at = 0;    // output second it starts at
    };
    using Gain = std::function<float(double)>;  // at an output time
    struct Track {
        std::filesystem::path file;
        int fileTrack = 0;
        std::vector<Segment> segments;
        Gain gain;  // unset: 1
    };
    // What a track that cannot be read does: throw ReaderError from mixInto, or play silent (logged once).
    enum class OnError { raise, silence };

    static constexpr int rate = 48000;
    static constexpr int gainStep = rate / 1000;

    SoundLanes(std::vector<Track> tracks, OnError onError);
    ~SoundLanes();
    SoundLanes(const SoundLanes&) = delete;
    SoundLanes& operator=(const SoundLanes&) = delete;

    // Adds the sound of output frames [from, from + frames) to `out` (interleaved stereo). A call that goes on
    // where the last one ended, or up to a second after, reads on; any other start places every track's reader
    // afresh.
    void mixInto(float* out, int64_t from, int64_t frames);
    // Each track's sound alone, without its gain, for the same frames and by the same rules as mixInto; out[i]
    // is track i's, interleaved stereo.
    void readEach(std::vector<std::vector<float>>& out, int64_t from, int64_t frames);
    // Adds one track's samples (of output frames from `from` on) scaled by its gain at each millisecond mark,
    // as mixInto does.
    static void addGained(float* out, const float* track, int64_t from, int64_t frames, const Gain& gain);
    // New gains in track order (a missing or unset one is 1), used from the next mixInto on. Any thread.
    void setGains(std::vector<Gain> gains);
    // Whether every track's file opens for reading.
    bool readable() const;
    std::size_t size() const { return lanes_.size(); }

private:
    struct Lane;
    std::vector<std::unique_ptr<Lane>> lanes_;
    OnError onError_;
    int64_t position_ = -1;  // where the last mix ended; -1 before any
    std::mutex gainsMutex_;
    std::vector<Gain> newGains_;
    bool gainsChanged_ = false;
};

} // namespace MediaKit
