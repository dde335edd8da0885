#pragma once

#include <MediaKit/Frame.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/MediaTime.h>
#include <RodeDid/CursorTrack.h>
#include <RodeDid/Take.h>

#include <FoundationKit/Geometry.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

namespace MediaKit {

// Putting one take (the guest) into another (the host). Static operations only; no state. This file also holds
// the pieces the splice and the importer share: the tests on a video track, writing a video again into a
// rectangle of the host's size, a still picture as a video, and the splice's failures.
//
// The join, shared by every operation: `lasting` (L) seconds of the guest go in at the host time `at` (T).
// A host time before T stays; one at or after T moves L later; a guest time t becomes T + t. `in` is where the
// guest's picture sits in the host's, in unit coordinates (y down); guest positions are mapped into it.
class Splicer {
public:
    class Failure : public std::exception {
    public:
        enum class Kind { noVideo, writing };
        // `name` is the take's name.
        static Failure noVideo(std::string name) { return {Kind::noVideo, std::move(name)}; }
        static Failure writing(std::string reason) { return {Kind::writing, std::move(reason)}; }

        Kind kind() const { return kind_; }
        // The take's name (noVideo) or the reason (writing).
        const std::string& detail() const { return detail_; }
        const std::string& message() const { return message_; }
        const char* what() const noexcept override { return message_.c_str(); }
        bool operator==(const Failure& other) const { return kind_ == other.kind_ && detail_ == other.detail_; }

    private:
        Failure(Kind kind, std::string detail);
        Kind kind_;
        std::string detail_;
        std::string message_;
    };

    Splicer() = delete;

    // The first 8 characters of a fresh UUID, lower case: every file of one splice carries it.
    static std::string tag();

    // Whether the track needs turning: any matrix but the identity (a mirror or a skew too).
    static bool isTurned(const MediaReader::VideoTrack& track);
    // Whether the track is in other colours than the usual ones (HLG, PQ, BT.2020 or P3).
    static bool inOtherColours(const MediaReader::VideoTrack& track);

    // Writes the video track (index among the file's video tracks) again as HEVC of `size`, stood upright and
    // in the usual colours, its pictures drawn into `in` (fractions of the size, y from the top) over opaque
    // black; each picture keeps its time. `progress` gets fractions of the source's length. Throws Failure or
    // AsyncKit::CancellationError (`cancelled`, else the calling task, is asked between pictures); a failure
    // leaves no file at the destination.
    static void refit(const std::filesystem::path& source, int track, FoundationKit::Size size,
                      FoundationKit::Rect in, const std::filesystem::path& destination,
                      const std::function<void(double)>& progress, const std::function<bool()>& cancelled = {});
    // The bit rate of a refit: width × height × 60 × 0.07, held to 8 to 80 Mbit/s.
    static int64_t refitBitRate(int width, int height);

    // Writes one picture as an HEVC movie of one sample shown from 0 for `lasting`, at `size` (scaled when the
    // picture's differs). The picture's own colour tags are dropped: it is written as BT.709. Throws Failure; a
    // failure leaves no file at the destination.
    static void write(const Frame& picture, MediaTime lasting, FoundationKit::Size size,
                      const std::filesystem::path& destination);

    // The joined take's record: the host with its pieces, zooms, levels and angles opened for the guest's, the
    // guest's pieces, zooms and levels laid in, and `media` and `trackFile` as its new file names. Reads the
    // guest's pointer file (an unreadable one counts as empty); never throws for it.
    static RodeDid::Take spliced(const RodeDid::Take& host, const RodeDid::Take& guest, double lasting, double at,
                                 FoundationKit::Rect in, std::string media, std::string trackFile);

    // The joined pointer track. The guest's pointer pictures get the keys and file names `tagged` + "-" + the
    // old one, so they sit beside the host's without replacing them. Touches no file.
    static RodeDid::CursorTrack spliced(const RodeDid::CursorTrack& host, const RodeDid::CursorTrack& guest,
                                        double lasting, double at, FoundationKit::Rect in, const std::string& tagged);
};

} // namespace MediaKit
