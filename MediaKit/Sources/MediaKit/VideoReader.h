#pragma once

#include <MediaKit/Frame.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/Upright.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <optional>

namespace MediaKit {

// Decodes one video track of a file into frames, upright and in the usual look unless asked otherwise.
// One reader belongs to one thread at a time.
class VideoReader {
public:
    struct Options {
        int track = 0;  // among the file's video tracks
        // Pictures through the track's Upright plan (8-bit BGRA, BT.709); false gives them as stored (8-bit
        // BGRA for SDR, the 16-bit signal picture for HDR and wide gamut).
        bool upright = true;
        std::optional<FoundationKit::Size> fitting;
        // Decoding threads; 0 lets the decoder choose (about one a core, each holding pictures of its own).
        int threads = 0;
        // At most this many for pictures larger than 1080p (0: no bound). Each frame thread holds a picture in
        // flight, and the first picture comes out only once every thread has had one: on 15 threads a player's
        // first 4K picture took up to 0.8 s and 600 MB, on 4 under 0.2 s, with pace to spare.
        int largePictureThreads = 0;
        // With upright false: every picture decoded as if it were BT.709 (its matrix, no transfer or gamut
        // conversion), 8-bit: a picture only labelled the usual colours.
        bool relabelled = false;
    };

    struct Sample {
        Frame frame;
        double time = 0;      // seconds
        double duration = 0;  // until the next frame (the last: to the track's end)
    };

    // What opening a file found (its track and how to decode it), so another reader of the same file and track
    // opens without probing the file again. Immutable; any thread.
    struct Probe;

    // Throws ReaderError.
    explicit VideoReader(const std::filesystem::path& path);
    VideoReader(const std::filesystem::path& path, Options options);
    // Another reader as the probe's, with the same options. Throws ReaderError.
    explicit VideoReader(std::shared_ptr<const Probe> probe);
    ~VideoReader();
    VideoReader(const VideoReader&) = delete;
    VideoReader& operator=(const VideoReader&) = delete;

    const std::filesystem::path& path() const;
    const std::shared_ptr<const Probe>& probe() const;
    const MediaReader::VideoTrack& track() const;
    const Upright::Plan& plan() const;
    void setPlan(const Upright::Plan& plan);

    // Limits reading to frames shown within [from, to): the frame on screen at `from` comes first. Seeks.
    void setRange(double from, double to = std::numeric_limits<double>::infinity());
    // The next frame of the range, or none at its end. Throws ReaderError when decoding fails.
    std::optional<Sample> next();
    // The frame on screen at the time; with tolerances a key frame that close is taken without decoding on.
    std::optional<Sample> frame(double seconds, double toleranceBefore = 0, double toleranceAfter = 0);
    // Moves the range forward to [seconds, to) without seeking, when the time lies at or after what was last
    // decoded (also once the range has ended) and no key frame comes before it: next() then decodes on to the
    // frame on screen there, which is cheaper than seeking back to the key frame. False, with nothing changed,
    // when a seek would be needed.
    bool decodeOnTo(double seconds, double to = std::numeric_limits<double>::infinity());
    // Whether reading from `from` could decode on to `seconds` without passing a key frame, so that
    // decodeOnTo(seconds) would succeed once `from` is reached.
    bool decodesOnFrom(double from, double seconds) const;
    // Seeks made so far (setRange and frame seek; decodeOnTo does not).
    int seekCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace MediaKit
