#pragma once

#include "EditorFeature/Domain/Model/Carrying.h"

#include <StoreKit/Fields.h>

#include <filesystem>
#include <vector>

namespace EditorFeature {

// Files dragged in from outside over the tracks. With their addresses known both lists match in length and
// order; before that `urls` is empty and `kinds` holds `unknown` once per dragged item.
struct FilesOverViewModel {
    std::vector<std::filesystem::path> urls;
    std::vector<Carried::FileKind> kinds;

    bool operator==(const FilesOverViewModel&) const = default;
    STOREKIT_FIELDS(urls, kinds)
};

} // namespace EditorFeature
