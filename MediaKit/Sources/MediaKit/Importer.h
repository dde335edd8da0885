#pragma once

#include <FoundationKit/EnumText.h>

#include <QLoggingCategory>

#include <array>
#include <exception>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace MediaKit {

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
};

std::string_view toString(Importer::Kind kind);
std::optional<Importer::Kind> fromString(FoundationKit::EnumTag<Importer::Kind>, std::string_view text);

} // namespace MediaKit
