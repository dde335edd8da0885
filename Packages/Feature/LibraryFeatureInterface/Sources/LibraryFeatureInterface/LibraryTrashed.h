#pragma once

#include <FoundationKit/Uuid.h>

#include <string>

namespace LibraryFeatureInterface {

// A recording that was just moved to the Trash, with its name at that moment.
struct LibraryTrashed {
    FoundationKit::Uuid id;
    std::string name;

    bool operator==(const LibraryTrashed&) const = default;
};

} // namespace LibraryFeatureInterface
