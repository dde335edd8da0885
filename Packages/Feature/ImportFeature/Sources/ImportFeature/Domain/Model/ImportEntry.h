#pragma once

#include "ImportFeature/Domain/Model/ImportStage.h"

#include <FoundationKit/Uuid.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ImportFeature {

// One queued import; its identity is its id. Only stage and made change while it is worked.
struct ImportEntry {
    FoundationKit::Uuid id;
    std::string name;         // of its file, or of the leading video when several come together
    std::int64_t cameras = 1; // the number of files that become this one recording
    ImportStage stage = ImportStage::waiting();
    std::vector<FoundationKit::Uuid> made; // the recordings made so far, in order

    bool operator==(const ImportEntry&) const = default;
};

} // namespace ImportFeature
