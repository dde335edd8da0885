#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace MediaKit {

// The packets of one AAC sound track of an ISO or QuickTime movie (mp4, m4a, mov), found through the track's
// sample tables (stts, stsc, stsz, stco or co64) and read with plain file reads. The tables are read a small
// window at a time as the packets are walked, so memory stays the same however long the track is; a demuxer
// that indexes every packet on opening grows with it.
//
// Only the common case is taken: a file that is not fragmented, the track's data in the file itself, one
// sample description that is `mp4a` with an MPEG-4 audio `esds`, and no edit list or one edit that starts the
// track some samples in (the encoder's priming). Anything else is left to SoundReader. Every count is checked
// against the box that holds it and every packet against the file's size, so damaged tables never make it
// read outside the file or allocate from a count it was given.
class MovieSampleTables {
public:
    // The `track`-th sound track (counted among the file's sound tracks), or none when the file or the track is
    // not of the kind above, or its tables do not agree with each other.
    static std::unique_ptr<MovieSampleTables> open(const std::filesystem::path& file, int track);
    ~MovieSampleTables();
    MovieSampleTables(const MovieSampleTables&) = delete;
    MovieSampleTables& operator=(const MovieSampleTables&) = delete;

    // The AudioSpecificConfig from the `esds`: the decoder's extradata.
    const std::vector<uint8_t>& audioSpecificConfig() const;
    // Samples per second of the track's own times.
    uint32_t timescale() const;
    // Samples at the start, in the track's time scale, that the edit list leaves out.
    int64_t priming() const;

    // The next packet in decoding order, valid until the next call, or none after the last. Throws ReaderError
    // when the tables prove damaged on the way (a chunk missing, a packet outside the file).
    std::optional<std::span<const uint8_t>> next();

private:
    struct Impl;
    explicit MovieSampleTables(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace MediaKit
