#pragma once

#include <CaptureKit/CaptureStream.h>

#include <memory>

namespace CaptureKit {

class PulseSoundCapture;
class X11FrameGrabber;

// The live capture stream: frames from the X server, the computer's sound and the microphone from PulseAudio.
class X11CaptureStream : public CaptureStream {
public:
    // Throws CaptureError when the screen cannot be captured; a sound that cannot be had is left out.
    static std::unique_ptr<CaptureStream> make(const ContentFilter& filter, const StreamConfiguration& configuration);

    X11CaptureStream(const ContentFilter& filter, const StreamConfiguration& configuration);
    ~X11CaptureStream() override;

    void startCapture(Handlers handlers) override;
    void stopCapture() override;
    std::vector<StreamOutputType> outputs() const override;
    std::vector<StreamOutputType> awaitSound(double seconds) override;

private:
    std::unique_ptr<X11FrameGrabber> grabber_;
    std::unique_ptr<PulseSoundCapture> computer_;
    std::unique_ptr<PulseSoundCapture> microphone_;
};

} // namespace CaptureKit
