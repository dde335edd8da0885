#pragma once

#include <CaptureKit/CameraSource.h>
#include <CaptureKit/MovieOutput.h>

#include <AsyncKit/Task.h>
#include <MediaKit/MediaWriter.h>

#include <FoundationKit/EnumText.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CaptureKit {

// Records the chosen camera beside a screen take; also names the cameras that can be chosen. All writing state
// lives on one serial queue; before begin() only the newest frame waits, and a frame that finds the encoder
// busy is dropped, never queued.
class CameraHub;

class WebcamRecorder {
public:
    // Why start() refused; what() is the text shown to the user.
    class Failure : public std::runtime_error {
    public:
        enum class Kind { refused, gone };
        static Failure refused(const std::string& reason);
        static Failure gone();
        Kind kind() const { return kind_; }
        const std::string& reason() const { return reason_; }

    private:
        Failure(Kind kind, std::string reason, const std::string& text);
        Kind kind_;
        std::string reason_;
    };

    using Watcher = std::function<void(const CameraFrame&)>;

    // How a finish went.
    struct Ending {
        // The file holds a movie: a complete one, or, after a failure, the fragments written up to it.
        bool written = false;
        // Why the movie could not be completed, the text shown to the user; with `written` it was kept as written.
        std::optional<std::string> failure;
        bool operator==(const Ending&) const = default;
    };

    // Over the process's camera hub, or another one (tests), writing with MediaKit's writer unless told.
    WebcamRecorder();
    explicit WebcamRecorder(CameraHub& hub, MovieOutputMaker makeOutput = MovieOutput::writer);
    ~WebcamRecorder();
    WebcamRecorder(const WebcamRecorder&) = delete;
    WebcamRecorder& operator=(const WebcamRecorder&) = delete;

    // Opens the camera at preset High and prepares writing into the file. Throws Failure. Only when no camera
    // is open (after finish or cancel of the previous take).
    void start(const std::string& id, const std::filesystem::path& url);
    // Resets the take's state for a new file; waits for the queue, so never call it from a watcher.
    void prepare(const std::filesystem::path& url);
    // Sets or clears the handler told of every camera frame, on the recorder's queue.
    void watch(Watcher watcher);
    // Host-clock seconds of movie time 0; only the first call after prepare counts.
    void begin(double zero);
    // Host-clock seconds after which no frame is written: the screen's stop, so the camera file ends with the
    // screen movie and not when the camera is finished later. Only until the next prepare.
    void endAt(double moment);
    // Hands a frame stamped in host-clock seconds to the same path as a camera frame.
    void feed(MediaKit::Frame picture, double time);
    // Closes the camera and ends the movie at the later of the last frame + 1/120 s and `end`. A writer that
    // failed, while writing or at the end, leaves the movie as its fragments stand when it holds a whole one, the
    // way the screen's movie is kept. Resumes off the caller's thread; never throws.
    AsyncKit::Task<Ending> finish(double end);
    // Closes the camera and removes what was written.
    void cancel();

    // Pixels a second encoded beside this camera (the screen recording); decides the codec of the next movie.
    void setPixelRateBeside(std::int64_t pixelsPerSecond);
    // Frames appended and frames dropped because the encoder was busy, in the current take.
    std::int64_t framesWritten() const;
    std::int64_t framesDropped() const;

    // width × height × 30 × 0.07, clamped to 3,000,000 ... 24,000,000.
    static std::int64_t bitRate(int width, int height);
    // HEVC while this camera and what is encoded beside it stay within the screen recorder's HEVC budget,
    // else H.264; even sides, capture times on 1/600, real time.
    static MediaKit::MediaWriter::Settings writerSettings(int width, int height, double frameRate,
                                                          std::int64_t pixelRateBeside);

    // A camera as the system names it. `id` is looked up in the current list, never turned into a path.
    struct Device {
        enum class Kind { builtIn, external, continuity };

        std::string id;
        std::string name;
        Kind kind = Kind::external;

        bool operator==(const Device&) const = default;
    };

    // The cameras now: the synthetic camera first while it is listed, then the capture nodes in /dev order.
    static std::vector<Device> devices();
    // Built in when the system calls its USB port fixed, or when it is not on USB at all; else external.
    // Continuity cameras do not occur here.
    static Device::Kind deviceKind(const CameraPort& port);
    static Device device(const CameraSource& source);

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

// Stored by case name ("builtIn", "external", "continuity"); any other text gives no kind.
std::string_view toString(WebcamRecorder::Device::Kind kind);
std::optional<WebcamRecorder::Device::Kind> fromString(FoundationKit::EnumTag<WebcamRecorder::Device::Kind>,
                                                       std::string_view text);
inline constexpr std::array allDeviceKinds = {WebcamRecorder::Device::Kind::builtIn,
                                              WebcamRecorder::Device::Kind::external,
                                              WebcamRecorder::Device::Kind::continuity};

} // namespace CaptureKit
