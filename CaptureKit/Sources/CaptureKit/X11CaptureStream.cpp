/*
 * Joins one picture source and up to two sound sources into a single stream. The constructor opens
 * them, so outputs and awaitSound can be asked before any frame is delivered; startCapture then
 * hands out the handlers, and stopCapture, which the destructor also runs, ends the capture. A
 * null sound pointer means that sound was not asked for or could not be opened, so the methods
 * test for it before use.
 */
#include "CaptureKit/X11CaptureStream.h"

#include "CaptureKit/CaptureError.h"
#include "CaptureKit/PulseSoundCapture.h"
#include "CaptureKit/X11FrameGrabber.h"

#include <chrono>

#include <FoundationKit/Log.h>

namespace CaptureKit {

std::unique_ptr<CaptureStream> X11CaptureStream::make(const ContentFilter& filter, const StreamConfiguration& configuration)
{
    return std::make_unique<X11CaptureStream>(filter, configuration);
}

X11CaptureStream::X11CaptureStream(const ContentFilter& filter, const StreamConfiguration& configuration)
    : grabber_(std::make_unique<X11FrameGrabber>(filter, configuration))
{
    // A sound that fails to open is logged and becomes null, so it cannot end the stream; a
    // CaptureError from the grabber above does leave the constructor.
    auto open = [](PulseSoundCapture::Device device, int channels) -> std::unique_ptr<PulseSoundCapture> {
        try {
            return std::make_unique<PulseSoundCapture>(device, channels);
        } catch (const CaptureError& error) {
            qCWarning(FoundationKit::logCategory("capture")) << error.message().c_str();
            return nullptr;
        }
    };
    if (configuration.capturesAudio) computer_ = open(PulseSoundCapture::Device::computer, 2);
    if (configuration.captureMicrophone) microphone_ = open(PulseSoundCapture::Device::microphone, 1);
}

X11CaptureStream::~X11CaptureStream()
{
    stopCapture();
}

std::vector<StreamOutputType> X11CaptureStream::outputs() const
{
    std::vector<StreamOutputType> result{StreamOutputType::screen};
    if (computer_) result.push_back(StreamOutputType::audio);
    if (microphone_) result.push_back(StreamOutputType::microphone);
    return result;
}

std::vector<StreamOutputType> X11CaptureStream::awaitSound(double seconds)
{
    // One deadline serves both waits: with 2 seconds, computer sound first heard after 1.5 leaves
    // the microphone 0.5.
    const auto deadline = std::chrono::steady_clock::now()
        + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<StreamOutputType> silent;
    if (computer_ && !computer_->waitUntilHeard(deadline)) silent.push_back(StreamOutputType::audio);
    if (microphone_ && !microphone_->waitUntilHeard(deadline)) silent.push_back(StreamOutputType::microphone);
    return silent;
}

void X11CaptureStream::startCapture(Handlers handlers)
{
    auto sound = handlers.sound;
    if (computer_ && sound)
        computer_->setHandler([sound](SoundBuffer buffer) { sound(StreamOutputType::audio, std::move(buffer)); });
    if (microphone_ && sound)
        microphone_->setHandler([sound](SoundBuffer buffer) { sound(StreamOutputType::microphone, std::move(buffer)); });
    grabber_->start(std::move(handlers.frame), std::move(handlers.stopped));
}

void X11CaptureStream::stopCapture()
{
    // Joins the grabber's thread, on which the frame and stopped handlers run, so those handlers
    // must not call this themselves.
    if (grabber_) grabber_->stop();
    if (computer_) computer_->stop();
    if (microphone_) microphone_->stop();
}

} // namespace CaptureKit
