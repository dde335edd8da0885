#pragma once

#include <MediaKit/ColorTags.h>
#include <MediaKit/MediaTime.h>

#include <FoundationKit/Geometry.h>

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace MediaKit {

class ReaderError : public std::exception {
public:
    enum class Kind { cannotOpen, noSuchTrack, cannotDecode };
    ReaderError(Kind kind, std::string detail);
    Kind kind() const { return kind_; }
    const std::string& detail() const { return detail_; }
    const std::string& message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    Kind kind_;
    std::string detail_;
    std::string message_;
};

// What a media file holds: its tracks and their properties. Reading pictures and sound is done by
// VideoReader and SoundReader, each with its own demuxer, so they can run on different threads.
class MediaReader {
public:
    struct VideoTrack {
        int index = 0;   // stream index in the file
        int id = 0;      // the container's track id
        FoundationKit::Size naturalSize;  // coded width and height, before any turning
        // Quarter turns clockwise that stand the picture upright, from the display matrix; none for a mirrored,
        // scaled or otherwise turned matrix.
        std::optional<int> turns = 0;
        // For a matrix that mirrors left to right and then turns by quarters (turns is none then): those turns.
        std::optional<int> mirroredTurns;
        double duration = 0;          // seconds
        double minFrameDuration = 0;  // seconds; 0 when unknown
        double frameRate = 0;         // pictures a second over the whole track; 0 when unknown
        ColorTags tags;
        std::string codec;
        int bitDepth = 8;
        MediaTime timeBase{1, 600};  // one tick of the stream: value / timescale seconds
        bool operator==(const VideoTrack&) const = default;
    };

    struct SoundTrack {
        int index = 0;
        int id = 0;
        int sampleRate = 0;
        int channels = 0;
        double duration = 0;
        std::string codec;
        bool operator==(const SoundTrack&) const = default;
    };

    // Throws ReaderError when the file cannot be opened or understood.
    explicit MediaReader(const std::filesystem::path& path);

    const std::filesystem::path& path() const { return path_; }
    double duration() const { return duration_; }
    const std::vector<VideoTrack>& videoTracks() const { return video_; }
    const std::vector<SoundTrack>& soundTracks() const { return sound_; }

    // Where the first video track's pictures stop being in the file, in seconds on the file's clock: the time
    // of its first sample whose bytes lie past the end of the file (a copy cut short behind an index that
    // still names every sample). None when every sample is there, or the file has no video or cannot be opened.
    // Reads the index only, never the samples.
    static std::optional<double> videoCutAt(const std::filesystem::path& path);
    // Seconds of the file that can be read: where its first video track (else its first sound track) ends,
    // and no later than where that track's samples stop being in the file. None when the file cannot be
    // opened or holds neither.
    static std::optional<double> readableLength(const std::filesystem::path& path);
    // Whether the file was cut off: a sample lies past its end, or its last box runs past it. A movie that
    // is whole but shorter than its take (a camera that stays in its own pieces after a put-in) is not.
    static bool wasCutOff(const std::filesystem::path& path);

    // Quarter turns of a display matrix (FFmpeg's 3 × 3 fixed-point layout), or none for anything but a pure
    // quarter turn; the translation is ignored.
    static std::optional<int> turns(const int32_t matrix[9]);
    // Quarter turns after a left-to-right mirror, for a matrix that is a mirrored quarter turn; none otherwise.
    static std::optional<int> mirroredTurns(const int32_t matrix[9]);

private:
    std::filesystem::path path_;
    double duration_ = 0;
    std::vector<VideoTrack> video_;
    std::vector<SoundTrack> sound_;
};

} // namespace MediaKit
