#pragma once

#include <MediaKit/SoundReader.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace MediaKit {

// Decodes one AAC sound track of a movie file into mono float samples, the way SoundReader does with one
// channel and `SampleFormat::f32` (stereo as the mean of its sides, the first sample the edit list keeps at
// time 0), but without a demuxer: the packets come from MovieSampleTables, so memory stays flat however long
// the track is. For the files MovieSampleTables takes; everything else is SoundReader's. One reader belongs
// to one thread at a time.
class AacMovieReader {
public:
    // The `track`-th sound track (among the file's sound tracks) at `sampleRate`, or none when the file is not
    // one this reader takes or its decoder cannot be set up.
    static std::unique_ptr<AacMovieReader> open(const std::filesystem::path& file, int track, int sampleRate);
    ~AacMovieReader();
    AacMovieReader(const AacMovieReader&) = delete;
    AacMovieReader& operator=(const AacMovieReader&) = delete;

    // The next piece of sound, or none at the end. Throws ReaderError when the tables prove damaged or the
    // sound turns out other than its description said; what was read before is then not to be trusted whole.
    std::optional<SoundReader::Chunk> next();

private:
    struct Impl;
    explicit AacMovieReader(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace MediaKit
