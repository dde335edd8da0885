/*
 * Sorts files into video, picture and sound by name. A name's ending is looked up in a fixed table
 * first, and only when that gives nothing is Qt's MIME database asked, with its answer reduced to
 * the same three kinds.
 */
#include "FoundationKit/FileKinds.h"

#include <QMimeDatabase>
#include <QMimeType>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace FoundationKit {

namespace {

using Kind = FileKinds::Kind;

// Endings are lower case and without a dot, since lookups compare against lowered text. The size
// must match the number of rows: a larger one would add rows with an empty ending that count as
// video.
constexpr std::array<std::pair<std::string_view, Kind>, 35> table = {{
    {"mov", Kind::video},   {"mp4", Kind::video},    {"m4v", Kind::video},   {"mkv", Kind::video},
    {"webm", Kind::video},  {"avi", Kind::video},    {"mpg", Kind::video},   {"mpeg", Kind::video},
    {"m2ts", Kind::video},  {"mts", Kind::video},    {"ts", Kind::video},    {"3gp", Kind::video},
    {"ogv", Kind::video},   {"flv", Kind::video},    {"wmv", Kind::video},
    {"png", Kind::picture}, {"jpg", Kind::picture},  {"jpeg", Kind::picture}, {"heic", Kind::picture},
    {"heif", Kind::picture}, {"gif", Kind::picture}, {"tif", Kind::picture}, {"tiff", Kind::picture},
    {"bmp", Kind::picture}, {"webp", Kind::picture},
    {"mp3", Kind::sound},   {"m4a", Kind::sound},    {"aac", Kind::sound},   {"wav", Kind::sound},
    {"aif", Kind::sound},   {"aiff", Kind::sound},   {"flac", Kind::sound},  {"ogg", Kind::sound},
    {"opus", Kind::sound},  {"caf", Kind::sound},
}};

} // namespace

std::optional<FileKinds::Kind> FileKinds::ofEnding(std::string_view ending)
{
    std::string lower(ending);
    // The parameter is an unsigned char because tolower is undefined for negative values, which
    // bytes beyond ASCII can be as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const auto& [known, kind] : table) {
        if (known == lower) return kind;
    }
    return std::nullopt;
}

std::vector<std::string_view> FileKinds::endings(Kind kind)
{
    std::vector<std::string_view> found;
    for (const auto& [ending, known] : table) {
        if (known == kind) found.push_back(ending);
    }
    return found;
}

std::optional<FileKinds::Kind> FileKinds::ofType(const QMimeType& type)
{
    if (!type.isValid()) return std::nullopt;
    const QString name = type.name();
    if (name.startsWith("video/")) return Kind::video;
    if (name.startsWith("image/")) return Kind::picture;
    if (name.startsWith("audio/")) return Kind::sound;
    return std::nullopt;
}

std::optional<FileKinds::Kind> FileKinds::ofName(const std::filesystem::path& path)
{
    const std::string extension = path.extension().string();
    // The extension includes its dot, so "clip.MOV" is looked up as "MOV" and found as video. A
    // name ending in a bare dot gives just "." and skips the table.
    if (extension.size() > 1) {
        if (auto kind = ofEnding(std::string_view(extension).substr(1))) return kind;
    }
    return ofType(QMimeDatabase().mimeTypeForFile(QString::fromStdString(path.string()), QMimeDatabase::MatchExtension));
}

} // namespace FoundationKit
