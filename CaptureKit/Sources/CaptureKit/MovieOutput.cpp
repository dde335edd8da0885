/*
 * Puts MediaKit's movie writer behind the MovieOutput interface. The adapter owns one writer for
 * its whole life and adds no buffering, locking or timing of its own, so the order of calls and
 * their results are the writer's. Callers obtain it through the factory at the end and see only
 * the interface.
 */
#include "CaptureKit/MovieOutput.h"

namespace CaptureKit {

namespace {

class WriterOutput : public MovieOutput {
public:
    WriterOutput(const std::filesystem::path& path, const MediaKit::MediaWriter::Settings& settings)
        : writer_(path, settings)
    {
    }
    void startSession(double seconds) override { writer_.startSession(seconds); }
    bool isReadyForVideo() const override { return writer_.isReadyForVideo(); }
    bool appendVideo(const MediaKit::Frame& frame, double seconds) override { return writer_.appendVideo(frame, seconds); }
    bool waitForVideoRoom(double seconds) override { return writer_.waitForVideoRoom(seconds); }
    bool appendSound(int track, const float* samples, int frames, double seconds) override
    {
        // The interface carries sound as float samples, so the format is fixed to f32 here and
        // callers never choose one.
        return writer_.appendSound(track, samples, frames, MediaKit::MediaWriter::SampleFormat::f32, seconds);
    }
    void endSession(double seconds) override { writer_.endSession(seconds); }
    void finish() override { writer_.finish(); }
    void cancel() override { writer_.cancel(); }
    bool keepAsWritten() override { return writer_.keepAsWritten(); }
    std::int64_t framesReplaced() const override { return writer_.videoFramesReplaced(); }
    std::int64_t framesWritten() const override { return writer_.videoFramesWritten(); }
    std::optional<std::string> failure() const override
    {
        // Only the message crosses the interface, which keeps callers free of the writer's error
        // type.
        if (auto failure = writer_.failure()) return failure->message();
        return std::nullopt;
    }

private:
    MediaKit::MediaWriter writer_;
};

} // namespace

std::unique_ptr<MovieOutput> MovieOutput::writer(const std::filesystem::path& path,
                                                 const MediaKit::MediaWriter::Settings& settings)
{
    // The writer is constructed here, so an error thrown while making it reaches the caller and no
    // output object is returned.
    return std::make_unique<WriterOutput>(path, settings);
}

} // namespace CaptureKit
