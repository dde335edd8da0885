#pragma once

#include <MediaKit/MediaWriter.h>
#include <MediaKit/SoundLanes.h>

#include <cstdint>
#include <vector>

namespace MediaKit {

// The export's sound: sound tracks laid out in output time, each with its volume envelope, mixed into one
// stereo 48 kHz stream and handed to the writer a little at a time, so nothing longer than a second is held.
class ExportSound {
public:
    using Segment = SoundLanes::Segment;
    using Track = SoundLanes::Track;

    static constexpr int rate = 48000;

    // Output times from `start` on; samples go to the writer at those times.
    ExportSound(std::vector<Track> tracks, double start, double end);

    // Mixes and appends everything up to output time `until` (at most the end). Throws ReaderError when a
    // track cannot be read, and answers false when the writer did not take the sound.
    bool pour(MediaWriter& writer, int writerTrack, double until);
    // Whether every track's file opens for reading.
    bool readable() const { return lanes_.readable(); }
    bool done() const { return position_ >= end_; }

private:
    SoundLanes lanes_;
    int64_t position_ = 0;  // next sample frame to write, from time 0
    int64_t end_ = 0;
};

} // namespace MediaKit
