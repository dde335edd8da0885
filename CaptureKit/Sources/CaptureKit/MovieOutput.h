#pragma once

#include <MediaKit/Frame.h>
#include <MediaKit/MediaWriter.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace CaptureKit {

// The recorder's view of the movie writer, so its timing rules can be tested without encoding. The live form
// hands every call to MediaKit's writer.
class MovieOutput {
public:
    virtual ~MovieOutput() = default;
    virtual void startSession(double seconds) = 0;
    virtual bool isReadyForVideo() const = 0;
    virtual bool appendVideo(const MediaKit::Frame& frame, double seconds) = 0;
    // Waits, at most `seconds`, until a picture can be appended without putting out one already taken.
    virtual bool waitForVideoRoom(double) { return isReadyForVideo(); }
    virtual bool appendSound(int track, const float* samples, int frames, double seconds) = 0;
    // May be told from any thread while samples are appended, and told again later.
    virtual void endSession(double seconds) = 0;
    // Throws MediaKit::WriterError; the file is gone then, unless keepAsWritten() keeps its fragments.
    virtual void finish() = 0;
    virtual void cancel() = 0;
    // Stops and keeps what a movie in fragments already holds; false (and nothing kept) when it holds no whole
    // fragment.
    virtual bool keepAsWritten()
    {
        cancel();
        return false;
    }
    // Pictures taken, then dropped from the writer's queue for a newer one that came at real time.
    virtual std::int64_t framesReplaced() const { return 0; }
    // Pictures in the file so far (those shown again at a cut among them); below 0 when not known.
    virtual std::int64_t framesWritten() const { return -1; }
    // The writer's first failure; appends are refused from then on.
    virtual std::optional<std::string> failure() const = 0;

    // Makes the file with MediaKit's writer; throws MediaKit::WriterError.
    static std::unique_ptr<MovieOutput> writer(const std::filesystem::path& path,
                                               const MediaKit::MediaWriter::Settings& settings);
};

using MovieOutputMaker = std::function<std::unique_ptr<MovieOutput>(const std::filesystem::path&,
                                                                    const MediaKit::MediaWriter::Settings&)>;

} // namespace CaptureKit
