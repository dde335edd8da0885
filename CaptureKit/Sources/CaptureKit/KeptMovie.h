#pragma once

#include <RodeDid/Sound.h>

namespace CaptureKit {

// A movie whose recording failed to end, kept as its fragments were written.
struct KeptMovie {
    double start = 0;     // host-clock seconds of the movie's time 0
    RodeDid::Sound sound; // the sound tracks it holds
    bool operator==(const KeptMovie&) const = default;
};

} // namespace CaptureKit
