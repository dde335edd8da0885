/*
 * Builders for small test values, and a way to read a shelf back as plain numbers. A single number
 * n runs through them: it becomes the identity and the paths of a recording, and layout() turns
 * the identity back into n, so expectations can be written as rows of integers.
 */
#pragma once

#include <LibraryFeature/Domain/Shelf.h>

#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace LibraryFeatureTests {

using LibraryFeature::Recording;
using FoundationKit::Uuid;

// A readable identity: id(7) is 00000000-0000-0000-0000-000000000007.
inline Uuid id(std::uint8_t n)
{
    Uuid made;
    // Only the last byte is set, so 256 distinct identities can be made.
    made.bytes[15] = n;
    return made;
}

inline Recording recording(std::uint8_t n, std::string name, double created = 0,
                           std::vector<Uuid> madeOf = {}, std::int64_t cameras = 1)
{
    Recording made;
    made.id = id(n);
    made.name = std::move(name);
    made.seconds = 10;
    made.created = FoundationKit::Date{created};
    // The path follows n, so recordings with different numbers have different videos: 7 gives
    // /library/7/screen.mov.
    made.folderPath = "/library/" + std::to_string(n);
    made.video = {made.folderPath + "/screen.mov", 1.5};
    made.cameras = cameras;
    made.madeOf = std::move(madeOf);
    return made;
}

inline LibraryFeature::Thumbnail picture()
{
    // A new image object on every call; keep the result when two places must share one picture.
    return {std::make_shared<const QImage>(4, 4, QImage::Format_ARGB32_Premultiplied)};
}

inline LibraryFeature::Shelf assemble(const std::vector<Recording>& recordings,
                                      std::vector<LibraryFeature::IncomingFile> incoming = {})
{
    return LibraryFeature::Shelf(recordings, std::move(incoming), std::nullopt, {}, {}, false);
}

// Each entry as its main recording's number followed by the numbers under it: {{3, 1, 2}, {4}}.
inline std::vector<std::vector<int>> layout(const LibraryFeature::Shelf& shelf)
{
    std::vector<std::vector<int>> rows;
    for (const auto& entry : shelf.entries) {
        // Reads the last byte alone, so it suits only identities made by id().
        std::vector<int> line{entry.main.recording.id.bytes[15]};
        for (const auto& under : entry.under) line.push_back(under.recording.id.bytes[15]);
        rows.push_back(line);
    }
    return rows;
}

} // namespace LibraryFeatureTests
