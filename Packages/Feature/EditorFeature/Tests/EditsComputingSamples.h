#pragma once

#include <EditorFeature/Data/Repository/EditsComputing.h>

#include <RodeDid/Take.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// Takes made by hand for the change computation and the mapping, and a call that checks the purity promise.
namespace EditsComputingSamples {

using namespace EditorFeature;
using RodeDid::Take;

// A screen recording of that length, untrimmed and uncut, at 60 frames a second.
inline Take screenTake(double duration)
{
    Take take;
    take.name = "Sample";
    take.duration = duration;
    take.source = {Take::Source::Kind::display, "Display", 1280, 720, 1280, 720, std::nullopt};
    return take;
}

inline RodeDid::Cut cutAt(double start, double end, std::optional<RodeDid::Transition> transition = std::nullopt)
{
    return RodeDid::Cut{FoundationKit::Uuid::random(), start, end, transition};
}

inline RodeDid::CursorTrack::Click clickAt(double down)
{
    return RodeDid::CursorTrack::Click{down, down + 0.05, 0, 0.5, 0.5};
}

inline PointerTrackDataModel pointerWith(std::vector<RodeDid::CursorTrack::Click> clicks,
                                         std::vector<double> breaks = {})
{
    return PointerTrackDataModel{false, std::move(clicks), std::move(breaks)};
}

// The computation, checked to leave the given take as it was.
inline EditsComputing::Computed computed(const RecordingChange& change, const Take& take,
                                         const std::optional<PointerTrackDataModel>& pointer = std::nullopt)
{
    const Take before = take;
    EditsComputing::Computed result = EditsComputing::compute(change, take, pointer);
    EXPECT_EQ(take, before);
    return result;
}

// The changed answer's parts; a refusal fails the test.
inline const EditsComputing::Computed::Changed& changed(const EditsComputing::Computed& result)
{
    static const EditsComputing::Computed::Changed none{};
    const auto* changed = std::get_if<EditsComputing::Computed::Changed>(&result.value);
    EXPECT_NE(changed, nullptr) << "refused";
    return changed ? *changed : none;
}

inline std::optional<ChangeRefusal> refusal(const EditsComputing::Computed& result)
{
    if (const auto* refused = std::get_if<EditsComputing::Computed::Refused>(&result.value)) return refused->refusal;
    return std::nullopt;
}

// The changed take; a refusal fails the test and gives an empty take.
inline Take newTake(const EditsComputing::Computed& result)
{
    return changed(result).take;
}

} // namespace EditsComputingSamples
