#pragma once

#include <MediaKit/MediaWriter.h>

#include <AsyncKit/Task.h>

#include <FoundationKit/EnumText.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace RodeDid {
struct Take;
struct CursorStyle;
} // namespace RodeDid

namespace MediaKit {

// Renders an edited take into an MPEG-4 file, one instance per run. This file holds its vocabulary: the
// settings, the failures, the output size rule and the writer configuration every export uses.
class Exporter {
public:
    struct Settings {
        enum class Codec { h264, hevc };
        static constexpr std::array<Codec, 2> allCodecs{Codec::h264, Codec::hevc};

        int fps = 60;                       // below 1 counts as 1
        Codec codec = Codec::h264;          // the size rule can override it
        std::optional<int> height;          // limit of the output's shorter side
        bool sound = true;

        bool operator==(const Settings&) const = default;
        // The frame rate actually written.
        int writtenFps() const { return fps < 1 ? 1 : fps; }
    };

    class Failure : public std::exception {
    public:
        enum class Kind { reading, writing, noVideo, cancelled };
        static Failure reading(std::string detail) { return {Kind::reading, std::move(detail)}; }
        static Failure writing(std::string detail) { return {Kind::writing, std::move(detail)}; }
        static Failure noVideo() { return {Kind::noVideo, {}}; }
        static Failure cancelled() { return {Kind::cancelled, {}}; }

        Kind kind() const { return kind_; }
        const std::string& detail() const { return detail_; }
        const std::string& message() const { return message_; }
        const char* what() const noexcept override { return message_.c_str(); }
        bool operator==(const Failure& other) const { return kind_ == other.kind_ && detail_ == other.detail_; }

    private:
        Failure(Kind kind, std::string detail);
        Kind kind_;
        std::string detail_;
        std::string message_;
    };

    struct OutputSize {
        int width = 0;
        int height = 0;
        bool operator==(const OutputSize&) const = default;
    };

    // Fits a size to a limit of its shorter side, never enlarging; both sides come out even and at least 2.
    static OutputSize fit(int width, int height, std::optional<int> limit);
    // HEVC when asked, and whenever the output is too large for H.264 (wider than 4096 or taller than 2304).
    static Settings::Codec codecFor(const Settings& settings, OutputSize output);
    // Average bits per second: fps' × width × height × (0.065 HEVC, 0.1 H.264), held within 2 and 60 Mbit/s.
    static int64_t bitRate(Settings::Codec codec, int fps, OutputSize output);
    // At most two seconds of frames between key frames.
    static int keyFrameInterval(int fps) { return 2 * (fps < 1 ? 1 : fps); }
    // The writer of an export: .mp4, constant frame rate, BT.709, index at the front, AAC 48 kHz stereo
    // 192 kbit/s when it carries sound.
    static MediaWriter::Settings writerSettings(const Settings& settings, OutputSize output, bool withSound);

    using Progress = std::function<void(double)>;

    // Renders the take into an MPEG-4 file at the destination, drawing the pointer in `style`. Blocks the
    // calling thread, which writes the frames in order: pictures are decoded ahead on a thread of the run's,
    // drawn on `threads` threads of its own (0: half the cores) and encoded by the writer's thread.
    // Progress is called on the calling thread: 0 after the first frame, n / N after every sixth, 1.0 at the
    // end. The file is written beside the destination and moved over it only when complete, so a failure or
    // a cancel leaves whatever was there untouched. Throws Failure, ReaderError or WriterError (ExporterRun.cpp).
    void exportTake(const RodeDid::Take& take, const RodeDid::CursorStyle& style, const Settings& settings,
                    const std::filesystem::path& destination, const Progress& progress, int threads = 0);

    // The same run as part of the awaiting task, on the pool (progress is called there); cancelling the task
    // cancels the export, which then throws Failure::cancelled. The awaiter resumes on its own executor.
    static AsyncKit::Task<void> run(std::shared_ptr<Exporter> exporter, RodeDid::Take take,
                                    RodeDid::CursorStyle style, Settings settings,
                                    std::filesystem::path destination, Progress progress);

    // Frames of a reel of that length: the whole part of length × fps', at least 1.
    static int64_t frameCount(double reelLength, int fps);

    // Asks a running export to stop; never undone. Any thread.
    void cancel()
    {
        std::lock_guard lock(lock_);
        cancelled_ = true;
    }
    bool isCancelled() const
    {
        std::lock_guard lock(lock_);
        return cancelled_;
    }

private:
    mutable std::mutex lock_;
    bool cancelled_ = false;
};

std::string_view toString(Exporter::Settings::Codec codec);
std::optional<Exporter::Settings::Codec> fromString(FoundationKit::EnumTag<Exporter::Settings::Codec>,
                                                    std::string_view text);

} // namespace MediaKit
