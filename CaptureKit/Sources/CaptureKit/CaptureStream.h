#pragma once

#include <CaptureKit/ContentFilter.h>

#include <FoundationKit/Geometry.h>
#include <MediaKit/Frame.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CaptureKit {

// What a grabbed frame shows, by the values the recorder's file format counts on.
enum class FrameStatus { complete = 0, idle = 1, blank = 2, suspended = 3, started = 4, stopped = 5 };

enum class StreamOutputType { screen, audio, microphone };

struct CapturedFrame {
    MediaKit::Frame frame;
    // Seconds on the host clock (hostTime()) at which the picture was taken.
    double time = 0;
    // Nothing when the source could not tell.
    std::optional<FrameStatus> status;
    // Pictures the source could not take just before this one, though the screen was changing (it was late).
    int missed = 0;
};

// Interleaved 32-bit float samples at 48 kHz; `time` is the host-clock time of the first sample.
struct SoundBuffer {
    std::vector<float> samples;
    int channels = 2;
    double time = 0;
    int frames() const { return channels > 0 ? int(samples.size()) / channels : 0; }
};

struct StreamConfiguration {
    int width = 0;   // pixels of every delivered frame
    int height = 0;
    // A rectangle of the filter's content, in points; the whole content when absent.
    std::optional<FoundationKit::Rect> sourceRect;
    int fps = 60;    // at most this many frames a second
    // When set, no two frames' times lie closer than this many seconds (a late tick is not caught up).
    std::optional<double> minimumFrameInterval;
    bool capturesAudio = false;      // the computer's sound: 2 channels
    bool captureMicrophone = false;  // the default microphone: 1 channel
};

// A running capture of one filter: frames, and the sounds asked for, handed to the handlers on the stream's
// own threads. The X11 form is X11CaptureStream; tests use stand-ins.
class CaptureStream {
public:
    struct Handlers {
        std::function<void(CapturedFrame)> frame;
        std::function<void(StreamOutputType, SoundBuffer)> sound;
        // The stream stopped by itself; the text says why.
        std::function<void(std::string)> stopped;
    };

    virtual ~CaptureStream() = default;
    // Throws CaptureError when the screen cannot be captured. A sound that cannot be captured is left out
    // and named by outputs().
    virtual void startCapture(Handlers handlers) = 0;
    // Returns once no handler runs any more and none will.
    virtual void stopCapture() = 0;
    // The sound outputs this stream delivers (known from the moment it is made).
    virtual std::vector<StreamOutputType> outputs() const = 0;
    // Waits, at most `seconds`, until every sound it delivers has sent its first buffer (a sound server's
    // record stream can take over a second): a picture begun before would open the take in silence. Answers
    // the sounds that had still sent nothing.
    virtual std::vector<StreamOutputType> awaitSound(double seconds)
    {
        (void)seconds;
        return {};
    }
};

using CaptureStreamMaker =
    std::function<std::unique_ptr<CaptureStream>(const ContentFilter&, const StreamConfiguration&)>;

} // namespace CaptureKit
