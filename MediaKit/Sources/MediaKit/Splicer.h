#pragma once

#include <MediaKit/Frame.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/MediaWriter.h>
#include <MediaKit/MediaTime.h>
#include <RodeDid/CursorTrack.h>
#include <RodeDid/Take.h>

#include <FoundationKit/Geometry.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

    // Puts the whole guest into the host at `at` seconds of the host's recording (held to 0 … the host's
    // length) and answers the joined take: new screen, camera, pointer and angle files go into the host's
    // folder under names carrying a fresh tag; the takes and their files are left as they were, and the
    // answer is not saved. Progress goes 0.05, (0.05 to 0.65 while the guest is fitted), 0.7, 0.9, 0.95, 1.
    // Runs on the calling thread; `cancelled` (else the calling task) is asked between samples. Throws Failure,
    // ReaderError or AsyncKit::CancellationError, and then leaves no file of its own behind.
    static RodeDid::Take splice(const RodeDid::Take& guest, const RodeDid::Take& into, double at,
                                const std::function<void(double)>& progress,
                                const std::function<bool()>& cancelled = {});

    // Times of a splice's laying, exact, in ticks of 1/48000 s.
    static constexpr int32_t ticks = 48000;
    static int64_t ticksOf(double seconds);
    // The join in ticks: the moment M, the host's length Lh and the guest's length Lg.
    struct Join {
        int64_t moment = 0;
        int64_t hostLength = 0;
        int64_t guestLength = 0;
        bool operator==(const Join&) const = default;
    };
    enum class Side { own, other };  // the host's track, the guest's
    // A track's own stretch of time that holds media.
    struct Span {
        int64_t start = 0;
        int64_t end = 0;
        bool operator==(const Span&) const = default;
    };
    // One stretch placed on the joined track: the side's media from `from` to `to` shown from `at`, its last
    // picture on screen until `until` (later than at + to − from when a picture is held). A held piece with
    // `from` equal to `to` shows only the track's last picture.
    struct Laid {
        Side of = Side::own;
        int64_t from = 0;
        int64_t to = 0;
        int64_t at = 0;
        int64_t until = 0;
        bool held = false;
        bool operator==(const Laid&) const = default;
    };
    // Lays the host's and the guest's tracks of one kind (either may be missing) along the joined time: the
    // host before the moment, the guest, the host after it, in time order, each cut to its track's stretch
    // and moved by its offset (a negative one counts as 0). With `holds`, a piece whose track ends more than
    // 1/240 s early holds its last picture to where the piece should end. Empty without a track.
    static std::vector<Laid> lay(const Join& join, std::optional<Span> own, std::optional<Span> other, bool holds,
                                 int64_t ownOffset = 0, int64_t otherOffset = 0);

    // A take's camera video as the splice sees it: its file and the stretch its first video track holds; none
    // without a camera, with a name that is not one plain name, a missing file or one without video. Throws
    // ReaderError when the file is there and cannot be read.
    struct Seen {
        std::filesystem::path file;
        Span span;
        // The stretches its edits show (a camera joined before pauses where the other take played).
        std::vector<Span> shows;
    };
    static std::optional<Seen> seen(const RodeDid::Take& by);

    // The first 8 characters of a fresh UUID, lower case: every file of one splice carries it.
    static std::string tag();

    // Whether the track needs turning: any matrix but the identity (a mirror or a skew too).
    static bool isTurned(const MediaReader::VideoTrack& track);
    // Whether the track is in other colours than the usual ones (HLG, PQ, BT.2020 or P3).
    static bool inOtherColours(const MediaReader::VideoTrack& track);

    // Writes the video track (index among the file's video tracks) again as HEVC of `size` (or in `form`, of
    // its size: another track's stored form, so the pictures join that track by copying), stood upright and
    // in the usual colours, its pictures drawn into `in` (fractions of the size, y from the top) over opaque
    // black; each picture keeps its time. `progress` gets fractions of the source's length. Throws Failure or
    // AsyncKit::CancellationError (`cancelled`, else the calling task, is asked between pictures); a failure
    // leaves no file at the destination.
    static void refit(const std::filesystem::path& source, int track, FoundationKit::Size size,
                      FoundationKit::Rect in, const std::filesystem::path& destination,
                      const std::function<void(double)>& progress, const std::function<bool()>& cancelled = {},
                      const std::optional<MediaWriter::Video>& form = std::nullopt);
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
