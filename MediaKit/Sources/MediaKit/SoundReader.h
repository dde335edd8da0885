#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace MediaKit {

// Decodes one sound track of a file into interleaved PCM at a chosen rate and channel count. A mono track read
// as stereo gets the same signal at full level on both sides (not the −3 dB of a centred downmix); stereo read
// as mono is the mean of the two sides. One reader belongs to one thread at a time.
class SoundReader {
public:
    enum class SampleFormat { s16, f32 };
    struct Options {
        int track = 0;  // among the file's sound tracks
        int sampleRate = 48000;
        int channels = 2;
        SampleFormat format = SampleFormat::s16;
    };
    struct Chunk {
        std::vector<uint8_t> bytes;  // interleaved samples
        int frames = 0;              // sample frames (one sample per channel)
        double time = 0;             // seconds of the first frame
    };

    // Throws ReaderError.
    explicit SoundReader(const std::filesystem::path& path);
    SoundReader(const std::filesystem::path& path, Options options);
    ~SoundReader();
    SoundReader(const SoundReader&) = delete;
    SoundReader& operator=(const SoundReader&) = delete;

    const Options& options() const;
    int bytesPerFrame() const;

    // Limits reading to [from, to) and seeks there.
    void setRange(double from, double to = std::numeric_limits<double>::infinity());
    // The next piece of sound of the range, or none at its end. Throws ReaderError when decoding fails.
    std::optional<Chunk> next();
    // Everything from the range's start to its end, as one chunk.
    Chunk readAll();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace MediaKit
