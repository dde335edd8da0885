#pragma once

#include <CaptureKit/CaptureStream.h>
#include <CaptureKit/ContentFilter.h>
#include <CaptureKit/KeptMovie.h>
#include <CaptureKit/MovieOutput.h>
#include <CaptureKit/SerialQueue.h>

#include <FoundationKit/Geometry.h>
#include <MediaKit/MediaWriter.h>
#include <RodeDid/Sound.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace CaptureKit {

// Records one display, window or region into a take's screen movie: frames where the screen changed, at their
// capture times, and the computer's sound and the microphone as sound tracks on the same clock. One take at a
// time; start() and stop() block their caller (never call them on the GUI thread's hot path) and may be
// called from different threads.
class Recorder {
public:
    struct Shape {
        int pixelWidth = 0;
        int pixelHeight = 0;
        FoundationKit::Size pointSize;
        bool operator==(const Shape&) const = default;
    };

    struct Summary {
        double start = 0;     // host-clock seconds of the movie's time 0
        double duration = 0;  // seconds from the first frame to the end of the movie
        // Pictures the movie holds.
        int frames = 0;
        // Pictures the take's rate needed that the movie does not hold: the ticks of the rate from its first
        // picture to its end, but those up to a look that found the screen still.
        int dropped = 0;
        // The sound tracks the movie holds, in the file's order (computer first): what the take records.
        RodeDid::Sound sound;
        // Which of them heard anything; a track that heard nothing holds silence.
        RodeDid::Sound heard;
    };

    class Failure : public std::runtime_error {
    public:
        enum class Kind { writer, nothingToRecord, noFrames };
        Failure(Kind kind, std::string text, std::optional<KeptMovie> kept = std::nullopt);
        Kind kind() const { return kind_; }
        std::string message() const { return what(); }
        // A writer that failed after its first fragment leaves the movie as written.
        std::optional<KeptMovie> kept;

    private:
        Kind kind_;
    };

    // The platform under the recorder; unset members take the live X11, PulseAudio and MediaKit forms.
    struct Environment {
        CaptureStreamMaker makeStream;
        MovieOutputMaker makeOutput;
        std::function<double()> now;
    };

    explicit Recorder(Environment environment = {});
    ~Recorder();

    // The microphone's sound comes through feed() instead of being captured.
    std::atomic<bool> microphoneIsFed{false};
    // Told when the stream stops by itself, on the GUI thread.
    std::function<void(std::string)> onInterrupted;
    // Told once when the movie cannot be written (a full disk, a write error), on the GUI thread, with the
    // sentence that says so; nothing more is written from that moment, and stop() keeps what was.
    std::function<void(std::string)> onWriteFailed;
    // Told the host-clock time of the first frame, on the recorder's queue, before that frame is written.
    std::function<void(double)> onFirst;

    // Throws Failure, CaptureError or MediaKit::WriterError.
    Shape start(const ContentFilter& filter, std::optional<FoundationKit::Rect> crop, int fps, RodeDid::Sound sound,
                const std::filesystem::path& url);
    // Throws Failure.
    Summary stop();
    // Hands a buffer to the recorder as if the stream had delivered it.
    void feed(SoundBuffer buffer, StreamOutputType type);

    // The even pixel size of a content of `points` at `scale`; nothing when a side would be below 16.
    static std::optional<std::pair<int, int>> pixelSize(FoundationKit::Size points, double scale);
    static std::int64_t bitRate(int width, int height, int fps);
    // The sentence a failed write of the movie is said by: "The disk is full: the recording was stopped at 0:15."
    static std::string writeFailureText(const std::string& writerMessage, double seconds);
    // HEVC only where the encoder keeps up live; above this many pixels a second the movie is H.264.
    static constexpr std::int64_t hevcPixelRateLimit = MediaKit::MediaWriter::hevcPixelRateLimit;
    static MediaKit::MediaWriter::Settings writerSettings(int width, int height, int fps, bool system, bool microphone);
    // The video of a live recording: HEVC while everything encoded at once (this picture and what runs
    // beside it) stays within the HEVC budget, else H.264; capture times on 1/600, two-second key frames,
    // no reordering, a busy encoder refuses frames. Shared by the screen and camera recorders.
    // How long a start waits at most for the sounds to begin; a sound slower than that starts in silence.
    static constexpr double soundStartWait = 3.0;
    static MediaKit::MediaWriter::Video liveVideo(int width, int height, double frameRate, std::int64_t pixelRateBeside,
                                                  std::int64_t bitRate);

private:
    void take(const CapturedFrame& frame);
    void take(const SoundBuffer& buffer, StreamOutputType type);
    void interrupted(const std::string& reason);
    void writeFailed(const std::string& message);
    Summary finish(double stopMoment);

    Environment environment_;
    std::mutex lifecycle_;  // a stop waits for a start under way
    std::unique_ptr<CaptureStream> stream_;
    // Set when a stop begins: sound still arriving is kept only up to that moment.
    std::atomic<double> stoppedAt_{0};
    // When the stream stopped by itself (0: it did not); the movie ends there.
    std::atomic<double> brokeAt_{0};
    // The host time of the movie's first frame (0: none yet), for the moment a failed write is said at.
    std::atomic<double> firstAt_{0};
    std::atomic<bool> writeFailed_{false};
    std::mutex failureText_;
    std::optional<std::string> writeFailure_;  // under failureText_

    // Changed on queue_ under lifecycle_ only, so a stop may also reach it from its own thread.
    std::unique_ptr<MovieOutput> output_;
    std::map<StreamOutputType, int> sounds_;  // output type to sound track
    std::map<StreamOutputType, int> heard_;
    std::map<StreamOutputType, double> soundEnds_;
    std::optional<double> first_;
    std::optional<double> last_;
    std::optional<double> interrupted_;
    int frames_ = 0;
    int dropped_ = 0;  // pictures the writer refused
    // The pictures the take's rate needs, counted on the ticks of the rate from the first frame: the tick of
    // the last frame taken, and of the latest tick after it at which the screen was still.
    int fps_ = 60;
    std::int64_t needed_ = 0;
    std::int64_t lastTick_ = 0;
    std::optional<std::int64_t> stillTick_;
    std::int64_t tickOf(double time) const;
    int replaced_ = 0;  // taken by the writer, then dropped for a newer picture
    // The last moments of sound before the first frame: a buffer may reach past it.
    std::vector<std::pair<StreamOutputType, SoundBuffer>> early_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Last, so it is gone (its blocks run) before the state they touch.
    SerialQueue queue_{"vantrel.rec"};
};

} // namespace CaptureKit
