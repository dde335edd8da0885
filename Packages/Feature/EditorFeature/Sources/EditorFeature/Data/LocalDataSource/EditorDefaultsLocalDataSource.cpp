/*
 * Reads and writes the editor's settings through a defaults suite that is looked up on each call,
 * so no value is cached here. Missing or unusable values read as a default or as nothing, not as
 * an error.
 */
#include "EditorFeature/Data/LocalDataSource/EditorDefaultsLocalDataSource.h"

#include <FoundationKit/FileName.h>

#include <cmath>
#include <system_error>

namespace EditorFeature {

namespace {

constexpr const char* tracksHeightKey = "tracksHeight";
constexpr const char* tracksFoldedKey = "tracksFolded";
constexpr const char* exportFolderKey = "exportFolder";

} // namespace

FoundationKit::DefaultsSuite& EditorDefaultsLocalDataSource::suite() const
{
    // A name that cannot be a suite's file falls back to the standard suite.
    if (suiteName && FoundationKit::isPlainFileName(*suiteName)) return FoundationKit::DefaultsSuite::named(*suiteName);
    return FoundationKit::DefaultsSuite::named(FoundationKit::DefaultsSuite::bundleIdentifier);
}

EditorLayoutDataModel EditorDefaultsLocalDataSource::layout() const
{
    auto& defaults = suite();
    EditorLayoutDataModel layout;
    // A height written as a whole number is still a height.
    if (auto value = defaults.value(tracksHeightKey)) {
        // A stored whole 240 gives 240.0; a value of another type leaves the height as the model
        // initialises it.
        if (const auto* height = std::get_if<double>(&*value)) layout.tracks = *height;
        else if (const auto* whole = std::get_if<std::int64_t>(&*value)) layout.tracks = double(*whole);
    }
    layout.folded = defaults.boolValue(tracksFoldedKey).value_or(false);
    return layout;
}

std::optional<std::filesystem::path> EditorDefaultsLocalDataSource::exportFolder() const
{
    auto path = suite().string(exportFolderKey);
    if (!path || path->empty()) return std::nullopt;
    std::error_code error;
    // A check that fails with an error also counts as no folder. The stored path stays, so a
    // folder that comes back is found again.
    if (!std::filesystem::exists(*path, error)) return std::nullopt;
    return std::filesystem::path(*path);
}

void EditorDefaultsLocalDataSource::keepLayout(const EditorLayout& layout)
{
    if (!layout.remembers) return;
    auto& defaults = suite();
    // Without a finite height the key is removed, so the next read does not bring back an older
    // one.
    if (layout.tracks && std::isfinite(*layout.tracks)) defaults.set(tracksHeightKey, *layout.tracks);
    else defaults.remove(tracksHeightKey);
    defaults.set(tracksFoldedKey, layout.folded);
}

void EditorDefaultsLocalDataSource::keepExportFolder(const std::filesystem::path& chosenFile)
{
    // "/Movies/take.mp4" keeps "/Movies"; a bare file name keeps an empty text, which exportFolder
    // reads as none.
    suite().set(exportFolderKey, chosenFile.parent_path().string());
}

} // namespace EditorFeature
