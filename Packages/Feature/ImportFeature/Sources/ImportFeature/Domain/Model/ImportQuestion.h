#pragma once

#include "ImportFeature/Domain/Model/FileToBringIn.h"
#include "ImportFeature/Domain/Model/QuestionVideo.h"

#include <FoundationKit/Uuid.h>

#include <cstdint>
#include <vector>

namespace ImportFeature {

// Whether several videos brought in together show one moment. Its identity is its id, new for every
// question; the answer names it.
struct ImportQuestion {
    FoundationKit::Uuid id;
    std::vector<QuestionVideo> videos; // 2 to 4, in the order they came
    std::int64_t pictures = 0;         // pictures of the same batch, brought in on their own
    std::int64_t suggestedSound = 0;   // index into videos of the one proposed to lead and give the sound

    // The user is asked about 2 to 4 videos of one batch when at least one of them has sound.
    static bool isAsked(const std::vector<FileToBringIn>& videos);
    // The longest video with sound, the earliest of equally long ones; 0 when none has sound.
    static std::int64_t suggestedSoundOf(const std::vector<QuestionVideo>& videos);

    bool operator==(const ImportQuestion&) const = default;
};

} // namespace ImportFeature
