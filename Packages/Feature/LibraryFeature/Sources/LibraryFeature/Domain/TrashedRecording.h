#pragma once

#include <FoundationKit/Uuid.h>

#include <string>

namespace LibraryFeature {

// The receipt of a recording just moved to the Trash, with its name at that moment.
struct TrashedRecording {
    FoundationKit::Uuid id;
    std::string name;

    bool operator==(const TrashedRecording&) const = default;
};

} // namespace LibraryFeature
