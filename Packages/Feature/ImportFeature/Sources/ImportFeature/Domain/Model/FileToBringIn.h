#pragma once

#include <filesystem>
#include <string>

namespace ImportFeature {

// One file that was described and will be brought in. Its identity is its url; equality compares every field.
struct FileToBringIn {
    enum class Kind { video, picture };

    std::filesystem::path url;
    std::string name; // the last path component without its extension
    Kind kind = Kind::video;
    double seconds = 0;
    bool hasSound = false;

    const std::filesystem::path& id() const { return url; }

    bool operator==(const FileToBringIn&) const = default;
};

} // namespace ImportFeature
