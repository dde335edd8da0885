#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace MediaKit {

// MediaKit's one reader of the boxes of ISO and QuickTime movies (mp4, mov): what FFmpeg does not tell of a
// track (its whole edit list, its sample descriptions with their child boxes, its header's flags and matrix),
// read straight from the file's bytes. Only the movie box is read: at the top level 16 bytes a box until it
// is found, so the media data is skipped however long it is. Every field is read within its own box and the
// bytes read, and the movie box is refused when it claims more than is left of the file or 2^28 bytes or
// more. Static operations only; any thread.
class MovieBoxes {
public:
    MovieBoxes() = delete;

    // A box's size and the length of its header (8, or 16 with a 64-bit size).
    struct Header {
        uint64_t size = 0;
        uint32_t length = 0;
        bool operator==(const Header&) const = default;
    };
    // The header rule every box reader shares: `bytes` holds the header's first 8 bytes and as many more as are
    // at hand (a 64-bit size needs 16), `room` the bytes from the box's start to its container's end. Size 0
    // runs to that end; 1 takes the 64-bit size. None when the header is cut short, the size is below the
    // header or it runs past the room.
    static std::optional<Header> header(std::span<const uint8_t> bytes, uint64_t room);

    // One box found by a walk; offsets count from the start of the walked bytes.
    struct Box {
        std::string type;
        std::size_t body = 0;  // first content byte, after the header
        std::size_t end = 0;   // just past the box
        bool operator==(const Box&) const = default;
    };
    // The boxes side by side from `from` to `to` within `bytes`, in order; the walk stops quietly at the first
    // header or size that does not fit, answering what it found before.
    static std::vector<Box> boxes(std::span<const uint8_t> bytes, std::size_t from, std::size_t to);

    // The unsigned big-endian number of `count` bytes (0 to 8) at `at`; 0 when they are not all in `bytes`.
    static uint64_t number(std::span<const uint8_t> bytes, std::size_t at, int count);
    // The four bytes at `at` as text (UTF-8, invalid bytes replaced); empty when they are not all there.
    static std::string type(std::span<const uint8_t> bytes, std::size_t at);

    // The AudioSpecificConfig in an "esds" box's content when its stream is MPEG-4 audio, or none.
    static std::optional<std::vector<uint8_t>> audioSpecificConfig(std::span<const uint8_t> esds);

    // The first movie box of a file, its content read whole.
    struct Movie {
        std::vector<uint8_t> content;
        uint64_t at = 0;        // where the content starts in the file
        uint64_t boxAt = 0;     // where the box's header starts
        uint64_t fileSize = 0;
        bool last = false;      // nothing follows it in the file
        bool fragmented = false;  // movie fragments follow, or it says they may ("mvex")
    };
    // Reads up to `into.size()` bytes at `at` and answers how many it read (fewer at the end or on a failure).
    using ReadAt = std::function<std::size_t(uint64_t at, std::span<uint8_t> into)>;
    static std::optional<Movie> movie(const ReadAt& read, uint64_t fileSize);
    static std::optional<Movie> movie(const std::filesystem::path& file);

    // Where a track's first non-empty edit starts in its media.
    struct Edit {
        int64_t mediaTime = 0;           // in `timescale` units; 0 when the track states no edit
        int32_t timescale = 1;           // the media's, from "mdhd", at least 1
        std::optional<uint64_t> at;      // the file offset of that entry's media time; none without an edit
        bool wide = false;               // the field at `at` is 8 bytes (version 1), else 4
        bool operator==(const Edit&) const = default;
    };
    // None when the file cannot be read as a movie, no track has the id, or its media time scale is below 1
    // (as a signed number); the no-edit answer when the track has no edit list or only empty edits (also when
    // the entry count promises more than the box holds and none of those it holds is non-empty).
    static std::optional<Edit> edit(int32_t ofTrack, const std::filesystem::path& in);

    // One entry of an edit list.
    struct EditEntry {
        uint64_t duration = 0;  // in the movie's time scale
        int64_t mediaTime = 0;  // in the media's time scale; -1 for an empty edit
        int32_t rate = 0x10000; // 16.16 fixed point
        bool operator==(const EditEntry&) const = default;
    };

    // One sample description ("stsd" entry) with the boxes that follow its fixed fields.
    struct SampleEntry {
        std::string type;  // "avc1", "hvc1", "mp4a" …
        std::vector<std::pair<std::string, std::vector<uint8_t>>> boxes;  // each box's type and content
        // The content of the first child box of that type, or null.
        const std::vector<uint8_t>* box(std::string_view type) const;
        bool operator==(const SampleEntry&) const = default;
    };

    // A stretch of a track's presentation, in seconds.
    struct Segment {
        bool empty = false;
        double targetStart = 0;
        double targetDuration = 0;
        double sourceStart = 0;
        double sourceDuration = 0;
        bool operator==(const Segment&) const = default;
    };

    // What the boxes say of one track.
    struct Track {
        uint32_t id = 0;
        uint32_t flags = 0;                 // "tkhd" flags: 1 enabled
        std::array<int32_t, 9> matrix{};    // "tkhd" matrix: a b u c d v x y w (16.16, the u v w 2.30)
        uint32_t movieTimescale = 0;        // "mvhd"; 0 when missing
        int32_t timescale = 0;              // "mdhd"; 0 when missing
        std::string handler;                // "hdlr" handler type: "vide", "soun" …
        std::optional<std::vector<EditEntry>> edits;  // none when there is no edit list
        bool editsWhole = true;             // the list holds every entry its count promises
        std::vector<SampleEntry> descriptions;
        bool fragmented = false;            // the movie's samples follow in fragments

        bool enabled() const { return (flags & 1) != 0; }
        // The edit list as segments; none without a list or time scales, or when the list is cut short.
        std::optional<std::vector<Segment>> segments() const;
        bool operator==(const Track&) const = default;
    };
    // The track with that "tkhd" id in the file, or none.
    static std::optional<Track> track(int32_t id, const std::filesystem::path& file);

    // Gives a track of a finished movie these edits, replacing its edit list (or adding one), and mends the
    // sizes of the boxes around it and the track's and movie's durations. The new movie box is written after
    // the old one, which then becomes free space, so the file plays at every step and a failure loses nothing.
    // Refused, leaving the file unchanged, unless the movie box is the file's last box and the movie is not
    // fragmented (an index before the media would move the media). Answers none when done, else why not.
    static std::optional<std::string> replaceEdits(const std::filesystem::path& file, int32_t track,
                                                   const std::vector<EditEntry>& edits);
};

} // namespace MediaKit
