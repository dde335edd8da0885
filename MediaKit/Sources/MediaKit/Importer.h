#pragma once

#include <MediaKit/MediaTime.h>
#include <MediaKit/SoundLanes.h>
#include <MediaKit/SoundShape.h>

#include <RodeDid/Take.h>

#include <FoundationKit/EnumText.h>
#include <FoundationKit/FileCopy.h>
#include <FoundationKit/Geometry.h>

#include <QImage>
#include <QLoggingCategory>

#include <array>
#include <cstdint>
#include <functional>
#include <exception>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct AVPacket;

namespace MediaKit {

namespace Upright {
class Generator;
}


// Bringing a file from outside the library in as a take. Static operations only; no state. This file holds
// what every road of the import shares: its constants, the kind of a file, its failures and its log.
class Importer {
public:
    // What a file is, as far as bringing it in goes.
    enum class Kind { video, picture };
    static constexpr std::array<Kind, 2> allKinds{Kind::video, Kind::picture};

    // The import's failures, each with the text the user reads.
    class Failure : public std::exception {
    public:
        enum class Kind { notOne, reading, writing, cancelled };
        // `name` is always the source file's last component, ending included.
        static Failure notOne(std::string name) { return {Kind::notOne, std::move(name), {}}; }
        static Failure reading(std::string name, std::string reason)
        {
            return {Kind::reading, std::move(name), std::move(reason)};
        }
        static Failure writing(std::string reason) { return {Kind::writing, {}, std::move(reason)}; }
        // A run given up by its caller.
        static Failure cancelled() { return {Kind::cancelled, {}, {}}; }

        Kind kind() const { return kind_; }
        const std::string& name() const { return name_; }
        const std::string& reason() const { return reason_; }
        const std::string& message() const { return message_; }
        const char* what() const noexcept override { return message_.c_str(); }
        bool operator==(const Failure& other) const
        {
            return kind_ == other.kind_ && name_ == other.name_ && reason_ == other.reason_;
        }

    private:
        Failure(Kind kind, std::string name, std::string reason);
        Kind kind_;
        std::string name_;
        std::string reason_;
        std::string message_;
    };

    // Seconds of the video made from a picture, and how many of them the new take keeps.
    static constexpr double stillLasts = 10;
    static constexpr double stillShows = 4;
    // Endings (in lower case) of files that may be copied whole.
    static const std::set<std::string>& copiedKinds();

    Importer() = delete;

    // The import's log, "import": one line per step, numbers with fixedText.
    static const QLoggingCategory& log();

    // The file's kind from the table of file kinds, or, when its ending is not known there, from the MIME
    // type the desktop gives it (its content, for a file without an ending). Sound files and anything
    // unreadable have no kind. Any thread; never throws.
    static std::optional<Kind> kind(const std::filesystem::path& file);

    // How much later (seconds) FFmpeg starts presenting a track's media than the file's edit list states:
    // the lateness rule below over the start of the first sample it presents less the first non-empty edit's
    // start. 0 when the file has no readable movie box, the track cannot be read or has no sample. Never throws.
    static double lateness(int trackId, const std::filesystem::path& file);
    // The rule: a difference strictly between 0.0005 and 0.2 s counts; anything else (negative, not a number,
    // too small to matter, too large to be a delay of the platform's) is 0.
    static double lateness(double difference);

    // Keeping a video's samples as they are stored, and proving the copy (ImporterKeep.cpp, ImporterProof.cpp).

    // What was kept: the upright size, seconds, whole frames a second (1 to 60), and whether sound came along.
    struct Kept {
        FoundationKit::Size size;
        double duration = 0;
        int fps = 0;
        bool sound = false;
        bool operator==(const Kept&) const = default;
    };

    // The enabled sound tracks of a file, each laid whole from the lateness on, as the export's mixer takes them.
    struct Heard {
        std::vector<SoundLanes::Track> tracks;
        double lateness = 0;
    };
    // None when the file has no enabled sound track. Throws ReaderError when the file cannot be read.
    static std::optional<Heard> hearing(const std::filesystem::path& source);

    // Frames a second of what is kept: the shape's rate rounded (halves away from zero), then held to 1...60.
    static int keptFps(double frameRate);

    // One stored picture sample: its times, exact (1/30 equals 2/60; a time the file does not give has
    // timescale 0), and a 64-bit hash of its bytes.
    struct Stamp {
        MediaTime shown;
        MediaTime decoded;
        MediaTime lasts;
        uint64_t bytes = 0;

        Stamp() = default;
        Stamp(MediaTime shown, MediaTime decoded, MediaTime lasts, uint64_t bytes);
        // A packet's stamp, its times in the stream's time base num/den; none for a packet without data.
        static std::optional<Stamp> of(const AVPacket& packet, int num, int den);

        bool operator==(const Stamp& other) const;
        // Sample by sample alike, the last one's duration aside; two empty lists are not the same.
        static bool same(const std::vector<Stamp>& written, const std::vector<Stamp>& read);
    };
    // A 64-bit hash of bytes fed in any pieces: the same bytes give the same hash however they are cut.
    using Hasher = FoundationKit::ContentHasher;
    static uint64_t hash(const uint8_t* bytes, std::size_t count);

    // The proof a kept copy must pass: (the copy, the stamps written into it, the source) -> proven. May throw.
    using Proof = std::function<bool(const std::filesystem::path& kept, const std::vector<Stamp>& written,
                                     const std::filesystem::path& source)>;
    // Copies `from` to `to` whole, checking `cancelled` between chunks; answers the hash of what was read
    // (Importer::hash of the whole file). Throws std::system_error, or AsyncKit::CancellationError.
    using Copier = std::function<uint64_t(const std::filesystem::path& from, const std::filesystem::path& to,
                                          const std::function<bool()>& cancelled)>;
    static uint64_t copyWhole(const std::filesystem::path& from, const std::filesystem::path& to,
                              const std::function<bool()>& cancelled);

    // Keeps the video at `source` unchanged at `destination`, proven; none when it was not kept (whatever was
    // written is removed then). Throws only AsyncKit::CancellationError: `cancelled` says when to stop, and
    // without it the task that calls is asked (AsyncKit::isCancelled); the same for every check below.
    static std::optional<Kept> keep(const std::filesystem::path& source, const std::filesystem::path& destination,
                                    const Proof& proving, const std::function<bool()>& cancelled = {},
                                    const Copier& copier = copyWhole);
    // The whole-file road: none when the file may not be copied whole. Throws Failure::writing when the copy
    // does not read the same, the copier's errors and the cancellation.
    static std::optional<Kept> copy(const std::filesystem::path& source, const std::filesystem::path& destination,
                                    const Kept& making, const std::function<bool()>& cancelled,
                                    const Copier& copier = copyWhole);
    // The sample road: the first video track's samples copied unchanged, its edit list after them, the enabled
    // sound tracks mixed and encoded anew (moved later by the lateness), then proven.
    static std::optional<Kept> keepSamples(const std::filesystem::path& source,
                                           const std::filesystem::path& destination, const Kept& making,
                                           const Proof& proving, const std::function<bool()>& cancelled);
    // Logs why the video was not kept, removes the destination and answers none.
    static std::optional<Kept> forget(const std::filesystem::path& destination, const std::string& reason);

    // The proof: the formats agree, every stored sample is as written, five pictures look the same.
    static bool proves(const std::filesystem::path& kept, const std::vector<Stamp>& written,
                       const std::filesystem::path& source, const std::function<bool()>& cancelled = {});
    // The stamps of every stored sample of the first video track, in file order, the edit list ignored.
    static std::vector<Stamp> storedStamps(const std::filesystem::path& file,
                                           const std::function<bool()>& cancelled = {});
    // Why the first file's video format differs from the second's, or none.
    static std::optional<std::string> frameDiffers(const std::filesystem::path& kept,
                                                   const std::filesystem::path& source);
    // The largest colour difference (0 to 255) between five pictures of each, taken at the source's times.
    static int picturesDiffer(const std::filesystem::path& kept, const std::filesystem::path& source);
    static int picturesDiffer(Upright::Generator& kept, Upright::Generator& source, double start, double duration);
    static int mostApart(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);
    // The source's five pictures for picturesDiffer, decoded on a thread of their own while its copy is made:
    // while one stands, picturesDiffer of that source takes them from it and decodes only the copy's. Stops
    // early when destroyed.
    class SourcePicturesAhead {
    public:
        explicit SourcePicturesAhead(const std::filesystem::path& source);
        ~SourcePicturesAhead();
        SourcePicturesAhead(const SourcePicturesAhead&) = delete;
        SourcePicturesAhead& operator=(const SourcePicturesAhead&) = delete;
        struct Impl;

    private:
        std::shared_ptr<Impl> impl_;
    };

    // Bringing a file in as a take (ImporterTake.cpp).

    // Writes take.json; TakeLibrary::save unless a test says otherwise.
    using Saver = std::function<void(const RodeDid::Take&)>;
    // A new take folder in `root` (the library's when empty) holding "screen.mov" and take.json, for a video or a
    // picture. Throws Failure, the file system's error when the folder cannot be made, or
    // AsyncKit::CancellationError; whatever fails or is cancelled leaves no folder behind. `progress` is told
    // fractions from this thread, ending with 1.
    // `proving` unset: Importer::proves.
    static RodeDid::Take take(const std::filesystem::path& source, const std::function<void(double)>& progress,
                              const Proof& proving = {}, const std::filesystem::path& root = {},
                              const Saver& saver = {});
    // Why the file may not be copied whole (its ending, then its sound), or none.
    static std::optional<std::string> whyNotCopied(const std::filesystem::path& source,
                                                   const std::optional<SoundShape>& sound);
    // A new, empty folder in `root` named after `name` ("/" and ":" as "-", "Imported" when empty, " 2", " 3"...
    // while the name is taken). Made exclusively, so two imports of one name never share it. Throws
    // std::filesystem::filesystem_error.
    static std::filesystem::path newFolder(const std::string& name, const std::filesystem::path& root);
    // The still video of a picture: stood as it is meant to be seen, at most 3840 pixels on its longer side,
    // transparency on black, lasting `stillLasts`. Answers its pixel size. Throws Failure or Splicer::Failure.
    static FoundationKit::Size picture(const std::filesystem::path& source, const std::filesystem::path& destination);
    // The picture of a file read as the still video shows it: upright, the longer side at most 3840 pixels. None
    // when it cannot be read. HEIC and HEIF through libheif, everything else through Qt.
    static std::optional<QImage> readPicture(const std::filesystem::path& source);

    // Writing a video again (ImporterVideo.cpp): decoded, stood upright, in the usual colours, HEVC at a
    // constant rate, its sound encoded anew. Throws Failure or AsyncKit::CancellationError; a failure leaves no
    // file at the destination. `progress` never passes 0.98.
    static Kept video(const std::filesystem::path& source, const std::filesystem::path& destination,
                      const std::function<void(double)>& progress, const std::function<bool()>& cancelled = {});
    // The size written for a render size: sides cut to whole numbers, made even, at least 2; then at least the
    // 16 pixels the HEVC encoder needs.
    static FoundationKit::Size writtenSize(FoundationKit::Size render);
    // The average bit rate of a video written again: fps × pixels × 0.07, held to 8 to 80 Mbit/s.
    static int64_t bitRate(int fps, int width, int height);

    // A decoded picture: rows top to bottom, RGBA, premultiplied, sRGB.
    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> bytes;
        bool operator==(const Pixels&) const = default;
    };
    static std::optional<Pixels> pixels(const std::filesystem::path& file, double seconds);
    static std::optional<Pixels> pixels(Upright::Generator& generator, double seconds);
};

std::string_view toString(Importer::Kind kind);
std::optional<Importer::Kind> fromString(FoundationKit::EnumTag<Importer::Kind>, std::string_view text);

} // namespace MediaKit
