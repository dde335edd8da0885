#pragma once

#include <FoundationKit/Uuid.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ImportFeature {

// One video of the question as a row picking the sound; its identity is its position in the question.
struct VideoChoiceRowViewModel {
    std::int64_t id = 0;
    std::string name;
    std::string detail;       // "01:15", or "01:15 · no sound"
    bool canBeChosen = false; // only a video with sound gives the sound

    bool operator==(const VideoChoiceRowViewModel&) const = default;
};

// What the question sheet shows of one question; its identity is the question's.
struct ImportQuestionViewModel {
    FoundationKit::Uuid id;
    std::string title;
    std::string togetherLine;
    std::string apartLine;
    std::string soundTitle;
    std::vector<VideoChoiceRowViewModel> videos;
    std::optional<std::string> picturesLine;
    std::int64_t suggestedSound = 0;

    bool operator==(const ImportQuestionViewModel&) const = default;
};

} // namespace ImportFeature
