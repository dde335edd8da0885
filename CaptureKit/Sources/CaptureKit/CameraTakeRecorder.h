#pragma once

#include <CaptureKit/CameraSource.h>
#include <CaptureKit/CaptureStream.h>
#include <CaptureKit/KeptMovie.h>
#include <CaptureKit/MovieOutput.h>

#include <AsyncKit/Task.h>
#include <MediaKit/MediaWriter.h>
#include <RodeDid/Sound.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace CaptureKit {

class CameraHub;

// Records a camera, and the microphone when asked, into a movie of its own: a take whose source is the camera
// (its movie is the take's screen movie) or the editor's camera clips and voice. The movie starts at its own
// first frame, or at the moment writing was begun from, and is written in half-second fragments, so a crash
// loses little. The sound goes into the movie or into a separate .m4a on the same clock. All writing state
// lives on one serial queue; a frame that finds the encoder busy is dropped, never queued.
class CameraTakeRecorder {
public:
    struct Summary {
        // Host-clock seconds of movie time 0: the moment writing was begun from when given, else the first frame.
        double start = 0;
        double duration = 0; // seconds from movie time 0 to the movie's end; at least 0.05
        int frames = 0;
        int pixelWidth = 0;
        int pixelHeight = 0;
        // The microphone only when its sound went into the movie itself and some of it was written.
        RodeDid::Sound sound;
        // A separate sound file was asked for and is there: completed, or kept as written when it could not be
        // finished (logged).
        bool hasSeparateAudio = false;
    };

    // What went wrong; what() is the text shown to the user.
    class Failure : public std::runtime_error {
    public:
        enum class Kind { refused, writer, gone, noFrames };
        static Failure refused(const std::string& reason);
        static Failure writer(const std::string& text);
        static Failure gone();
        static Failure noFrames();
        Kind kind() const { return kind_; }
        // A writer that failed after its first fragment leaves the movie as written.
        std::optional<KeptMovie> kept;
        // Beside a kept movie: the separate sound file is kept too (finished, or as its fragments stand).
        bool keptSeparateAudio = false;

    private:
        Failure(Kind kind, const std::string& text);
        Kind kind_;
    };

    using Watcher = std::function<void(const CameraFrame&)>;

    // The platform under the recorder; unset members take the process's camera hub, the sound server's
    // default source, MediaKit's writer and the host clock.
    struct Environment {
        CameraHub* hub = nullptr;
        std::function<bool()> microphoneAllowed;
        MovieOutputMaker makeOutput;
        std::function<double()> now;
        // Pixels a second the machine decodes or encodes beside this recording (a player playing meanwhile):
        // they count against the movie's HEVC budget, as a screen take's count against its camera's.
        std::int64_t pixelRateBeside = 0;
    };

    CameraTakeRecorder();
    explicit CameraTakeRecorder(Environment environment);
    ~CameraTakeRecorder();
    CameraTakeRecorder(const CameraTakeRecorder&) = delete;
    CameraTakeRecorder& operator=(const CameraTakeRecorder&) = delete;

    // Opens the camera at preset High and `fps` (when a rate range of the chosen size holds it; else at the
    // camera's own rate) and the microphone when asked and allowed, then records into `videoURL`, the sound
    // into `audioURL` when given, else into the movie. With `deferWriting` nothing is written before
    // beginWriting(). Throws Failure. Only when no camera is open (after stop or cancel of the previous take).
    void start(const std::string& id, int fps, bool microphone, const std::filesystem::path& videoURL,
               const std::optional<std::filesystem::path>& audioURL, bool deferWriting);
    // Resets the take's state for new files; waits for the queue, so never call it from a watcher.
    void prepare(const std::filesystem::path& videoURL, const std::optional<std::filesystem::path>& audioURL,
                 int fps, bool microphone, bool deferWriting);
    // Lets frames be written from the next one on.
    void beginWriting();
    // Writes from the host-clock moment `from`, which may have passed (by half a second at most): the movie and
    // its sound start there, with the first picture the camera took at or after it; the pictures after that
    // follow at their own times, those that came while writing waited too. A camera that sent nothing before
    // the moment leaves a gap up to its first picture. A stop before any picture after the moment writes the
    // one taken last before it, at the moment.
    void beginWriting(double from);
    // Sets or clears the handler told of every camera frame, written or not, on the recorder's queue. It must
    // return quickly.
    void watch(Watcher watcher);
    // Hand a frame or a mono 48 kHz sound buffer, stamped in host-clock seconds, to the same path as the
    // camera's and the microphone's.
    void feedVideo(MediaKit::Frame picture, double time);
    void feedAudio(SoundBuffer buffer);
    // Closes the camera and the microphone and ends the movie at the later of the last frame + 1/120 s and
    // now; the separate sound file ends there too. Resumes, off the caller's thread, when both files are
    // finished. Throws Failure (noFrames, writer).
    AsyncKit::Task<Summary> stop();
    // Closes the camera and the microphone and removes both files.
    void cancel();

    // Frames appended, and frames dropped because the encoder was busy, in the current take.
    std::int64_t framesWritten() const;
    std::int64_t framesDropped() const;

    // width × height × fps × 0.07, clamped to 4,000,000 ... 32,000,000.
    static std::int64_t bitRate(int width, int height, int fps);
    // The movie: HEVC while the picture (with `pixelRateBeside`) stays within the screen recorder's HEVC budget,
    // else H.264; even sides, capture times on 1/600, half-second fragments; a mono AAC track when `sound`.
    static MediaKit::MediaWriter::Settings writerSettings(int width, int height, int fps, bool sound,
                                                          std::int64_t pixelRateBeside = 0);
    // The separate sound file: one mono AAC track in an .m4a, in half-second fragments like the movie.
    static MediaKit::MediaWriter::Settings soundFileSettings();

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

} // namespace CaptureKit
