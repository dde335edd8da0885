#pragma once

#include <FoundationKit/EnumText.h>

#include <array>

namespace RecordingFeature {

// What a recording is made of, as the kind tiles offer it; the take's source kind and the interface's
// RecordingSourceKind have the same cases in the same order.
enum class SourceKind { display, window, region, camera };

constexpr std::array<SourceKind, 4> allCases(FoundationKit::EnumTag<SourceKind>)
{
    return {SourceKind::display, SourceKind::window, SourceKind::region, SourceKind::camera};
}

} // namespace RecordingFeature
