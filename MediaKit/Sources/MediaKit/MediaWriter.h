#pragma once

#include <MediaKit/Frame.h>
#include <MediaKit/MediaTime.h>

#include <array>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct AVCodecParameters;
struct AVFrame;
struct AVPacket;

namespace MediaKit {

class WriterError : public std::exception {
public:
    enum class Kind {
        cannotCreate,   // the file or container could not be made
        videoSetUp,     // the video encoder refused its settings
        soundSetUp,     // a sound encoder refused its settings
        cannotStart,    // the header could not be written
        cannotWrite,    // encoding or writing a sample failed
        cannotFinish,   // the file could not be closed
        noFrames,       // finishing without a single video frame in a file that has video
    };
    WriterError(Kind kind, std::string detail);
    Kind kind() const { return kind_; }
    // FFmpeg's own description of what went wrong, or a short sentence of ours.
    const std::string& detail() const { return detail_; }
    const std::string& message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    Kind kind_;
    std::string detail_;
    std::string message_;
};

// Writes one movie: at most one video track (H.264 or HEVC from BGRA frames) and any number of AAC tracks,
// into .mov, .mp4 or .m4a. Samples are encoded on the writer's own thread, in the order they are appended.
//
// Times: the session start is the file's time 0; every sample time is given on the caller's clock and shifted
// by it. A video frame lasts until the next one; the last lasts until endSession's time (or 1/fps past it).
// A writer that is destroyed or cancelled before finish() removes its file, so a failed write leaves nothing.
class MediaWriter {
public:
    enum class Container { mov, mp4, m4a };
    enum class Codec { h264, hevc };

    struct Video {
        Codec codec = Codec::h264;
        int width = 0;  // made even (at least 2) before the encoder is opened
        int height = 0;
        int64_t bitRate = 0;           // average bits per second
        int expectedFrameRate = 60;    // frames per second the encoder plans for
        double maxKeyFrameInterval = 2; // seconds
        bool allowFrameReordering = true;
        // {1, 600} for frames at capture times (variable rate); {1, fps} for a constant-rate export, which
        // also tags the stream's frame rate.
        MediaTime timeBase{1, 600};
        bool constantFrameRate = false;
        // Live capture: the fastest presets, and a frame that finds the encoder busy is refused, not queued (see
        // isReadyForVideo for pictures that come at real time).
        bool realTime = false;
        // Pictures are stamped on the ticks of expectedFrameRate counted from the session start, at most one a
        // tick: a second picture on a tick is refused. Pictures taken late and then on time on a busy machine
        // would otherwise come closer than the rate, and a reader that times pictures by it gives two of them
        // one time.
        bool onTicks = false;
        // How the track's colours are tagged. BT.709 pictures are written as they are for bt709 and unsaid (no
        // colour tags at all), and brought into HLG or PQ (HEVC Main 10, BT.2020, 10-bit) for those two.
        enum class Colours { bt709, hlg, pq, unsaid };
        Colours colours = Colours::bt709;
        // The encoder's fastest preset, for files where speed matters more than size.
        bool fastest = false;
        // Encoded as a live recording is (fastest preset, no pictures held back), every picture still queued:
        // what is written so takes the recorder's parameter sets.
        bool liveTuning = false;
        // The track's display matrix (as CopiedVideo's); none: upright.
        std::optional<std::array<int32_t, 9>> displayMatrix;
        bool operator==(const Video&) const = default;
    };

    struct Sound {
        int sampleRate = 48000;
        int channels = 2;
        int bitRate = 192000;
        bool operator==(const Sound&) const = default;
    };

    // A video track whose samples are copied as they are stored, encoded by nobody: the source stream's codec
    // parameters (extradata and tag included), its time base num/den (also the track's time scale), and its
    // display matrix (none: upright).
    struct CopiedVideo {
        std::shared_ptr<const AVCodecParameters> parameters;
        int timeBaseNum = 1;
        int timeBaseDen = 600;
        std::optional<std::array<int32_t, 9>> displayMatrix;
    };

    struct Settings {
        Container container = Container::mov;
        std::optional<Video> video;
        std::optional<CopiedVideo> copiedVideo;  // in place of `video`
        std::vector<Sound> sounds;       // one AAC track each, after the video track, in this order
        // Seconds; above 0 the movie is written in fragments, one cut at least this often by the wall clock
        // whether or not samples arrive, so a crash loses little more than that. The encoders of a real-time
        // video then hold no pictures back.
        double fragmentInterval = 0;
        // The clock the samples are stamped by (seconds), for a live recording in fragments: a picture still on
        // screen at a cut is shown again there, so the movie keeps growing while nothing changes. Unset: no
        // picture is repeated.
        std::function<double()> clock;
        bool indexAtFront = false;       // the movie index before the samples (for exports)
        int threads = 0;                 // encoder threads; 0 lets the encoder choose
        // Told once, on the writer's own thread, of its first failure (a full disk, a write error), so a live
        // recording can stop at once instead of learning it at the end.
        std::function<void(const WriterError&)> failed;
    };

    // The sample layout of appended sound: interleaved, 16-bit integers or 32-bit floats.
    enum class SampleFormat { s16, f32 };

    // The form a recording's video is stored in, for the screen and the camera alike: HEVC up to
    // hevcPixelRateLimit pixels a second (with `pixelRateBeside` of another live encoder), else H.264, both
    // with the live encoder's tuning, times in 1/600 s. Not real time: every picture is queued.
    static constexpr int64_t hevcPixelRateLimit = 1280LL * 720 * 30;
    static Video recordedVideo(int width, int height, double frameRate, int64_t bitRate,
                               int64_t pixelRateBeside = 0);
    // The parameter sets an encoder opened with `video` stores in its sample description (as the encoder
    // gives them: start codes before each); empty when it cannot be opened.
    static std::vector<uint8_t> headersOf(const Video& video);
    // The set-up bytes (AudioSpecificConfig) of this writer's AAC encoder for `sound`; empty when it cannot be
    // opened. Packets copied from a track with the same bytes go into such a track unchanged.
    static std::vector<uint8_t> soundHeadersOf(const Sound& sound);

    // Removes any file at the path, makes the file and opens every encoder. Throws WriterError.
    MediaWriter(std::filesystem::path path, Settings settings);
    ~MediaWriter();
    MediaWriter(const MediaWriter&) = delete;
    MediaWriter& operator=(const MediaWriter&) = delete;

    const std::filesystem::path& path() const;
    const Settings& settings() const;
    // The size the encoder was opened with (even sides); frames of another size are scaled to it.
    int videoWidth() const;
    int videoHeight() const;

    // Starts the timeline; samples before this time are refused. Call once, before appending.
    void startSession(MediaTime start);
    void startSession(double seconds);

    // True when a real-time writer would take a video frame now (always true otherwise). A live writer in
    // fragments with a clock takes a picture stamped by it within the last second even with its queue full:
    // the picture takes the place of the oldest one waiting, which is dropped (videoFramesReplaced()).
    bool isReadyForVideo() const;
    // Waits, at most `seconds`, until the video queue has room without putting out a picture already taken;
    // false when it still has none, or the writer failed or is finishing.
    bool waitForVideoRoom(double seconds) const;

    // Appends a frame (BGRA or 16-bit; converted to the encoder's format with the frame's own tags).
    // Answers false when the frame was not taken: the writer is busy (real time only), its time is not later
    // than the previous frame's (after rounding to the time base), it lies before the session start, or the
    // writer has failed or finished. A non-real-time writer waits for room instead of refusing.
    bool appendVideo(const Frame& frame, MediaTime time);
    bool appendVideo(const Frame& frame, double seconds);

    // A picture already in the encoder's own form, converted on the thread that asked for it rather than on
    // the writer's, which the encoder keeps busy: a caller that draws on several threads converts there.
    class Converted {
    public:
        bool isNull() const { return !frame_; }

    private:
        friend class MediaWriter;
        std::shared_ptr<AVFrame> frame_;
    };
    // The frame as appendVideo would convert it, on this thread alone (any thread, while the writer lives), or
    // a null one where the writer converts otherwise (HDR, another size or format, no video): append the frame
    // itself then.
    Converted convert(const Frame& frame) const;
    // As appendVideo with a frame; false also for a null picture.
    bool appendVideo(Converted picture, MediaTime time);
    // Appends one stored sample of the copied video as it is, its times in the copied time base (the session
    // start is not subtracted). Waits for room; false when there is no copied video, the writer has failed or
    // is finishing.
    bool appendPacket(const AVPacket& packet);

    // Appends sound for track `track` (index into Settings::sounds): `frames` sample frames of the track's
    // channel count, interleaved, starting at `seconds`. Consecutive buffers are laid end to end; a buffer that
    // starts noticeably later than the previous one ended leaves silence in between, and the part of one that
    // starts noticeably earlier is left out. Within that, the sound follows its times: where they part slowly
    // from the samples laid (a sound card's clock against the host's), the sound is stretched or squeezed
    // slightly until they meet again. Sound before the session start is cut off. Answers false when nothing
    // was taken.
    bool appendSound(int track, const void* samples, int frames, SampleFormat format, double seconds);
    // Appends AAC encoded elsewhere with this track's settings (extradata and priming as its own encoder's), its
    // times in 1/sampleRate from the file's time 0, priming included. A track takes either samples or packets;
    // one of packets is neither padded to the session's end nor flushed. False when the writer has failed or is
    // finishing.
    bool appendSoundPacket(int track, const AVPacket& packet);

    // Where the last frame ends; without it the last frame lasts one frame at the expected frame rate. A live
    // writer repeats no picture past it, so it may be given early and moved later. No sound track of samples
    // lasts past the movie's end (this one, or the last frame's when that lasts longer): sound laid beyond it,
    // however its buffers were timed, is left out, and sound beyond an end given early waits for a later one.
    // In a file without video, where every sound track ends: silence fills each up to it from where its sound
    // really ends.
    void endSession(MediaTime end);
    void endSession(double seconds) { endSession(MediaTime::fromSeconds(seconds)); }

    // Drains the encoders and closes the file. Throws WriterError; the file is removed then, unless it is in
    // fragments: that one waits for keepAsWritten() or cancel() (at the latest, the writer's end).
    void finish();
    // Stops at once and removes the file. Safe to call at any time, also after a failure.
    void cancel();
    // Stops at once, most often after a failure (also after a failed finish()), and keeps a movie written in
    // fragments up to its last whole fragment (a fragment cut short by a full disk is taken off): true when it
    // holds at least one. Otherwise (nothing written yet, or not in fragments) the file is removed as by
    // cancel() and the answer is false.
    bool keepAsWritten();
    // Whether a movie in fragments holds at least one whole fragment on disk ('moof', then a complete 'mdat').
    static bool holdsWholeFragment(const std::filesystem::path& path);
    // Where the last whole fragment of a movie in fragments ends (0: it holds none).
    static int64_t wholeFragmentsEnd(const std::filesystem::path& path);

    // Frames and sound buffers written so far, video frames refused because the writer was busy, and frames
    // taken but dropped from the queue for a newer one.
    int64_t videoFramesWritten() const;
    int64_t videoFramesRefused() const;
    int64_t videoFramesReplaced() const;
    // The first failure of the writer thread, if any (appends answer false from then on).
    std::optional<WriterError> failure() const;

private:
    bool appendVideo(const Frame& frame, std::shared_ptr<AVFrame> converted, MediaTime time);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Sides made even by clearing the lowest bit, and at least 2: every size the encoders accept.
int evenSide(int side);

} // namespace MediaKit
