#pragma once

#include "RecordingFeature/Domain/UseCase/UseCaseDefaults.h"

#include <AsyncKit/Task.h>
#include <FoundationKit/Geometry.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace RecordingFeature {

using PickedArea = std::optional<FoundationKit::Rect>;

// Lets the user draw an area on the display, starting from the current one; none when cancelled or while
// anything is under way.
struct PickRegionUseCase {
    std::function<AsyncKit::Task<PickedArea>(std::uint32_t display, PickedArea current)> execute;

    static PickRegionUseCase liveValue() { UseCaseDefaults::madeByModule("PickRegionUseCase"); }
    static PickRegionUseCase testValue()
    {
        return {[](std::uint32_t, PickedArea) -> AsyncKit::Task<PickedArea> {
            UseCaseDefaults::usedWithoutOverride("PickRegionUseCase");
            co_return std::nullopt;
        }};
    }
};

} // namespace RecordingFeature
