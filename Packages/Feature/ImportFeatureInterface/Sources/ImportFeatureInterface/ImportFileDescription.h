#pragma once

namespace ImportFeatureInterface {

// What the application says of one file.
struct ImportFileDescription {
    enum class Kind { video, picture };

    Kind kind = Kind::video;
    double seconds = 0;
    bool hasSound = false;

    bool operator==(const ImportFileDescription&) const = default;
};

} // namespace ImportFeatureInterface
