#pragma once

#include <string>

namespace SettingsFeature {

struct CopiesFolder {
    std::string path;
    bool isThere = false; // the folder could be listed when the keeper last asked

    bool operator==(const CopiesFolder&) const = default;
};

} // namespace SettingsFeature
