#pragma once

#include <FoundationKit/EnumText.h>

#include <array>

namespace RecordingFeature {

// Which sounds a recording takes: none, the computer's, the microphone, or both.
enum class SoundChoice { none, computer, microphone, both };

constexpr std::array<SoundChoice, 4> allCases(FoundationKit::EnumTag<SoundChoice>)
{
    return {SoundChoice::none, SoundChoice::computer, SoundChoice::microphone, SoundChoice::both};
}

} // namespace RecordingFeature
