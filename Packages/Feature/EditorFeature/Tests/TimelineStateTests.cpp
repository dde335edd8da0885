/*
 * Checks two plain steps by comparing values, with no store, clock or effect running.
 * TL::State::make builds the timeline's first state from an identifier, an optional layout and an
 * optional opening script, and TimelinePartsMapper picks out of a recording what the tracks show.
 * Each test changes its input between calls, so a default and a given value are seen side by side.
 */
#include "TimelineTestSupport.h"

#include <EditorFeature/UI/Timeline/TimelineParts.h>

#include <gtest/gtest.h>

using namespace timeline_support;

namespace timeline_state_tests {

// Sets the two track numbers and leaves the rest of the script at its defaults, so a test adds
// just the fields it is about.
OpeningScript script(std::optional<double> magnified, std::optional<double> offset)
{
    OpeningScript opening;
    opening.tracksMagnified = magnified;
    opening.tracksOffset = offset;
    return opening;
}

} // namespace timeline_state_tests

TEST(TimelineState, StartsFromTheLayoutAndTheScriptAsHandedOrTheDefaults)
{
    using namespace timeline_state_tests;
    const auto plain = TL::State::make(timelineID, std::nullopt, std::nullopt);
    EXPECT_EQ(plain.layout.layout, (EditorLayout{std::nullopt, false, false, true}));
    // Kept apart from the layout itself, because a handed layout could equal the default one and
    // the values alone would not tell them apart.
    EXPECT_FALSE(plain.layout.isHandedLayout);
    EXPECT_EQ(plain.layout.zoom.magnified, 1.0);
    EXPECT_EQ(plain.layout.zoom.offset, 0.0);
    EXPECT_FALSE(plain.playback.seekOnOpen);
    EXPECT_FALSE(plain.playback.playsOnOpen);
    EXPECT_FALSE(plain.transitions.carry.scriptedCarry);
    EXPECT_FALSE(plain.picksFirstZoom);
    EXPECT_EQ(plain.playback.view.playSymbol, "play.fill");
    EXPECT_EQ(plain.playback.view.playHelp, "Play (Space)");
    EXPECT_FALSE(plain.parts);
    EXPECT_FALSE(plain.frame);
    EXPECT_EQ(plain.swap, VideoSwapReducer::State{});
    // The children share the timeline's identifier, the aim's drag included, which sits one level
    // deeper. A new child has to be added to this list by hand to be checked.
    for (const auto& id : {plain.playback.id, plain.layout.id, plain.pieces.id, plain.transitions.id, plain.zooms.id,
                           plain.zoomAim.id, plain.zoomAim.drag.id, plain.sounds.id, plain.clips.id, plain.angles.id,
                           plain.addMenu.id, plain.carrying.id, plain.keys.id})
        EXPECT_EQ(id, timelineID);

    // Three of the four values differ from the defaults above, so a layout that was dropped on the
    // way would fail the comparison.
    const EditorLayout folded{240, true, false, false};
    OpeningScript opening = script(2.5, 30);
    opening.seek = 4;
    opening.plays = true;
    opening.picksFirstZoom = true;
    opening.carry = ScriptedCarry{TransitionKind::dissolve, {10, 20}, true};
    const auto scripted = TL::State::make(timelineID, folded, opening);
    EXPECT_EQ(scripted.layout.layout, folded);
    EXPECT_TRUE(scripted.layout.isHandedLayout);
    EXPECT_EQ(scripted.layout.zoom.magnified, 2.5);
    EXPECT_EQ(scripted.layout.zoom.offset, 30);
    EXPECT_EQ(scripted.playback.seekOnOpen, 4);
    EXPECT_TRUE(scripted.playback.playsOnOpen);
    EXPECT_EQ(scripted.transitions.carry.scriptedCarry, opening.carry);
    EXPECT_TRUE(scripted.picksFirstZoom);

    // An offset alone keeps the whole recording in view.
    const auto offsetOnly = TL::State::make(timelineID, std::nullopt, script(std::nullopt, 120));
    // The 120 is stored as handed and not pulled back to 0 when the state is made.
    EXPECT_EQ(offsetOnly.layout.zoom.magnified, 1.0);
    EXPECT_EQ(offsetOnly.layout.zoom.offset, 120);

    // Equal input gives an equal state, and one changed size two levels down makes it unequal. A
    // comparison that passed over nested children would hide such a change.
    EXPECT_EQ(TL::State::make(timelineID, folded, opening), scripted);
    auto other = scripted;
    other.zoomAim.drag.aimSize = {1, 1};
    EXPECT_NE(other, scripted);
}

TEST(TimelineParts, TakeTheRecordingsAnglesSoundsAndLanesInItsOrder)
{
    auto recording = EditedRecording::preview();
    recording.videoID = "take.mov";
    recording.duration = 42;
    recording.fps = 60;
    recording.angles.clear();
    recording.sounds = {OwnSound{.kind = OwnSoundKind::microphone}};
    recording.lanes = {Uuid{{1}}, Uuid{{2}}};
    auto parts = TimelinePartsMapper{}.map(recording);
    EXPECT_EQ(parts.videoID, "take.mov");
    EXPECT_EQ(parts.duration, 42);
    EXPECT_EQ(parts.fps, 60);
    EXPECT_EQ(parts.reel, recording.reel);
    EXPECT_TRUE(parts.angleFiles.empty());
    EXPECT_EQ(parts.addMenu.angleCount, 0);
    EXPECT_EQ(parts.soundKinds, std::vector<OwnSoundKind>{OwnSoundKind::microphone});
    EXPECT_EQ(parts.lanes, recording.lanes);

    // The names are out of alphabetical order on purpose of the check: a mapper that sorted them
    // would answer a, b, c and fail.
    for (const char* file : {"c.mov", "a.mov", "b.mov"}) recording.angles.push_back(AngleLane{.file = file});
    parts = TimelinePartsMapper{}.map(recording);
    EXPECT_EQ(parts.angleFiles, (std::vector<std::string>{"c.mov", "a.mov", "b.mov"}));
    EXPECT_EQ(parts.addMenu.angleCount, 3);
}

TEST(TimelineParts, TheFirstPlacedZoomIsTheTakesFirst)
{
    auto recording = EditedRecording::preview();
    recording.zoom.placed.clear();
    EXPECT_FALSE(TimelinePartsMapper{}.map(recording).zooms.firstPlaced);
    // The first in the list starts at 9 and the second at 1. The answer is the one with 7 in its
    // identifier, so the place in the list decides and not the start time.
    recording.zoom.placed = {PlacedZoom{.id = Uuid{{7}}, .start = 9}, PlacedZoom{.id = Uuid{{8}}, .start = 1}};
    EXPECT_EQ(TimelinePartsMapper{}.map(recording).zooms.firstPlaced, Uuid{{7}});
}
