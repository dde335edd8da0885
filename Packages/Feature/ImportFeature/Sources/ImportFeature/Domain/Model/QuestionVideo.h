#pragma once

#include <string>

namespace ImportFeature {

// One video as the import question shows it.
struct QuestionVideo {
    std::string name; // without its extension
    double seconds = 0;
    bool hasSound = false;

    bool operator==(const QuestionVideo&) const = default;
};

} // namespace ImportFeature
