#pragma once

#include <LibraryFeature/Domain/CloudCopiesSnapshot.h>
#include <LibraryFeature/Domain/Recording.h>
#include <LibraryFeature/Domain/Thumbnail.h>

#include <optional>
#include <vector>

namespace LibraryFeature {

// One row: a recording with its picture, once one is at hand, and its copy mark while copies are on.
struct ShelfRecording {
    Recording recording;
    std::optional<Thumbnail> picture;
    std::optional<CopyMark> mark;

    bool operator==(const ShelfRecording&) const = default;
};

// One top-level item of the list: a recording and the recordings it was made of that it lists.
struct ShelfEntry {
    ShelfRecording main;
    std::vector<ShelfRecording> under; // in the order of its madeOf

    bool operator==(const ShelfEntry&) const = default;
};

} // namespace LibraryFeature
