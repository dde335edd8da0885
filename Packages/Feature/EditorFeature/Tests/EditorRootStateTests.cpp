/*
 * Checks the editor root's starting state and the mappers that turn an edited recording, or the
 * work under way, into what the editor's children show. No store or effect runs here: a test
 * builds a value, calls a mapper or a state's `make`, and compares the result. Many recordings
 * start from `EditedRecording::preview()` with a few fields changed, so some expectations lean on
 * what that preview holds. Mappers that judge work take the open recording's id beside the work,
 * which is why a second id is needed.
 */
#include <EditorFeature/Data/Mapper/BackdropMapper.h>
#include <EditorFeature/Data/Mapper/CursorStyleMapper.h>
#include <EditorFeature/UI/Editor/EditorReducer.h>
#include <EditorFeature/UI/Editor/EditorViewModelsMapper.h>
#include <EditorFeature/UI/Timeline/EditorWorkViewModel.h>

#include <TestLocales.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;

namespace {

// The two ids differ in their second byte alone, which is enough for a work's host to be either
// the open recording or another one.
const Uuid rootStateRecording{{0x90, 0x01}};
const Uuid rootStateOther{{0x90, 0x02}};

// Maps afresh on each call, so comparing two results also shows that equal input gives equal
// parts.
EditorParts rootStateParts()
{
    return EditorViewModelsMapper{}.map(EditedRecording::preview());
}

} // namespace

// The state is made from an id, a layout and an opening script, with no recording yet. Whatever
// depends on the recording has to be absent or at its start, while the id has to reach the
// children.
TEST(EditorRootState, ANewStateWaitsForItsFirstRecording)
{
    EditorLayout layout{.tracks = 240, .folded = true, .alone = false, .remembers = false};
    OpeningScript opening{.seek = 4, .picksFirstZoom = true, .plays = true};
    const auto state = EditorReducer::State::make(rootStateRecording, layout, opening);

    EXPECT_EQ(state.id, rootStateRecording);
    // Without parts there are no tabs to list and no section to reset, which the panel checks
    // below rely on.
    EXPECT_FALSE(state.parts);
    EXPECT_EQ(state.panelTab, PanelTab::cursor);
    EXPECT_TRUE(state.panel.tabs.empty());
    EXPECT_EQ(state.panel.resetTitle, "Reset");
    EXPECT_EQ(state.panel.resetHelp, "Restore default settings for this section");
    EXPECT_FALSE(state.panel.canReset);
    // This is 16 / 9, which has no exact double, so the check allows the few last-place units that
    // `EXPECT_DOUBLE_EQ` accepts.
    EXPECT_DOUBLE_EQ(state.stage.aspect, 1.7777777777777777);
    EXPECT_EQ(state.stage.cameraHelp, "Drag it to where you want it. Its size and shape are under Camera.");
    EXPECT_EQ(state.stage.aimHint, "Drag the picture to choose what this zoom shows");
    EXPECT_EQ(state.work, EditorWorkViewModel::idle());
    EXPECT_FALSE(state.isObserving);
    EXPECT_FALSE(state.isFinished);

    // Every child for the same recording, each as it starts.
    EXPECT_EQ(state.header, HeaderReducer::State{.id = rootStateRecording});
    EXPECT_EQ(state.header.view, HeaderViewModel::empty());
    // Only the id is named, so the other fields take their defaults, and a `make` that set one of
    // them differently would fail here.
    EXPECT_EQ(state.looks, LooksReducer::State{.id = rootStateRecording});
    EXPECT_EQ(state.looks.part, LooksPart::initial());
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(state.history, (HistoryReducer::State{rootStateRecording, false}));
    const auto& capture = state.cameraCapture;
    EXPECT_EQ(capture.id, rootStateRecording);
    EXPECT_TRUE(capture.devices.empty());
    EXPECT_EQ(capture.target, CameraCaptureTarget::overlay);
    EXPECT_TRUE(capture.recordMicrophone);
    EXPECT_EQ(capture.permissions.camera, EditorFeatureInterface::EditorPermissionStatus::unasked);
    EXPECT_EQ(capture.permissions.microphone, EditorFeatureInterface::EditorPermissionStatus::unasked);
    EXPECT_TRUE(capture.canAddVideoTrack);
    EXPECT_EQ(capture.duration, 0);
    // A duration of 0 still gives a full minutes and seconds reading, not a blank.
    EXPECT_EQ(capture.view.liveIndicatorTitle, "REC · 00:00");

    // The opening script only reaches the timeline.
    EXPECT_EQ(state.timeline.id, rootStateRecording);
    EXPECT_FALSE(state.timeline.parts);
    // The script's `seek` of 4 and its `plays` flag arrive under other names, as values the
    // timeline holds until it opens.
    EXPECT_EQ(state.timeline.playback.seekOnOpen, 4);
    EXPECT_TRUE(state.timeline.playback.playsOnOpen);
    EXPECT_TRUE(state.timeline.picksFirstZoom);
    // Leaving out the layout and the script must equal passing the timeline two empty optionals.
    EXPECT_EQ(EditorReducer::State::make(rootStateRecording).timeline,
              TimelineReducer::State::make(rootStateRecording, std::nullopt, std::nullopt));
    // Two states made alike must be equal, so nothing created anew on each call, such as a random
    // id, may enter the state.
    EXPECT_EQ(EditorReducer::State::make(rootStateRecording), EditorReducer::State::make(rootStateRecording));
}

// Renaming counts as typing whatever the work is, and so does a put-in, even one whose host is
// another recording. Adding an angle does not count by itself.
TEST(EditorRootState, TypingWhileTheNameIsOpenOrAnythingIsPutIn)
{
    const PutInWork elsewhere{.host = rootStateOther, .guest = std::nullopt, .name = "Guest"};
    const PutInWork here{.host = rootStateRecording, .guest = rootStateOther, .name = "Guest"};
    const AngleWork angle{.host = rootStateRecording, .name = "Side"};
    struct Case {
        const char* name;
        bool isRenaming;
        EditWork work;
        bool isTyping;
    };
    const std::vector<Case> cases{
        {"nothing", false, EditWork::idle(), false},
        {"renaming with no work", true, EditWork::idle(), true},
        {"putting into this recording", false, EditWork{here, std::nullopt}, true},
        {"putting into another recording", false, EditWork{elsewhere, std::nullopt}, true},
        {"renaming while putting in", true, EditWork{elsewhere, std::nullopt}, true},
        {"an angle being added", false, EditWork{std::nullopt, angle}, false},
    };
    for (const auto& c : cases) {
        auto state = EditorReducer::State::make(rootStateRecording);
        state.header.isRenaming = c.isRenaming;
        // `isTyping` is tested on the mapped model, so this table covers the mapper's put-in flag
        // as well as the state's own rule.
        state.work = EditorWorkViewModelMapper{}.map({c.work, rootStateRecording});
        EXPECT_EQ(state.isTyping(), c.isTyping) << c.name;
    }
}

TEST(EditorRootState, PartsDifferingInOneFieldAreUnequal)
{
    // Each copy below changes a single field, so an equality that left that field out would be
    // caught.
    const auto parts = rootStateParts();
    auto wider = parts;
    wider.canvas.width += 1;
    auto taller = parts;
    // This works only while the preview's height is not already 0; otherwise the copy would equal
    // the original.
    taller.canvas.height = 0;
    auto otherVideo = parts;
    otherVideo.videoID = "";
    EXPECT_NE(parts, wider);
    EXPECT_NE(parts, taller);
    EXPECT_NE(parts, otherVideo);
    EXPECT_EQ(parts, rootStateParts());
}

TEST(EditorRootState, TheRecordingMapsIntoEveryChildsPart)
{
    auto recording = EditedRecording::preview();
    recording.videoID = "";
    // The files are out of alphabetical order on purpose of the check below: the lanes' order must
    // survive, so a mapper that sorted them would fail.
    recording.angles = {AngleLane{.file = "angle-b.mov"}, AngleLane{.file = "angle-a.mov"}};
    const auto parts = EditorViewModelsMapper{}.map(recording);

    EXPECT_EQ(parts.videoID, "");
    EXPECT_EQ(parts.hasPointer, recording.hasPointer);
    EXPECT_EQ(parts.hasCamera, recording.hasCamera);
    EXPECT_EQ(parts.canvas, recording.canvas);
    EXPECT_EQ(parts.header, HeaderPartMapper{}.map(recording));
    EXPECT_EQ(parts.looks, LooksPartMapper{}.map(recording));
    EXPECT_EQ(parts.timeline.duration, recording.duration);
    EXPECT_EQ(parts.timeline.angleFiles, (std::vector<std::string>{"angle-b.mov", "angle-a.mov"}));
    // An assert, not an expect, because the next line indexes the mapped list and must not run if
    // the sizes differ. The preview itself needs at least two stretches for index 1 to exist.
    ASSERT_EQ(parts.timeline.zooms.stretches.size(), recording.zoom.stretches.size());
    EXPECT_EQ(parts.timeline.zooms.stretches[1].placed, recording.zoom.stretches[1].placed);
    EXPECT_TRUE(parts.timeline.zooms.anyOn());
    recording.angles.clear();
    EXPECT_TRUE(EditorViewModelsMapper{}.map(recording).timeline.angleFiles.empty());
}

// An empty part is off, and so is one whose only stretch is off. Adding a second stretch that
// plays turns the answer to true, though the first stays off.
TEST(EditorRootState, ZoomsAreOnWhileAnyStretchPlays)
{
    ZoomsPart part;
    EXPECT_FALSE(part.anyOn());
    part.stretches = {{.id = ZoomStretchID::clicks(1), .isOff = true}};
    EXPECT_FALSE(part.anyOn());
    part.stretches.push_back({.id = ZoomStretchID::clicks(4), .isOff = false});
    EXPECT_TRUE(part.anyOn());
}

TEST(EditorRootState, TheHeaderLineReadsTitleKindPixelsLengthAndSound)
{
    auto recording = EditedRecording::preview();
    recording.name = "Notes";
    recording.source = {.kind = RecordingSourceKind::window, .title = "Notes", .pixelWidth = 1440, .pixelHeight = 900};
    // The length is the sum of the pieces, not the end of the last one: 20 - 0 plus 75 - 30 is 65
    // seconds, shown as 01:05. The cut from 20 to 30 does not count, and the second piece sits at
    // 20, where the first ends.
    recording.reel.pieces = {ReelPiece{.from = 0, .to = 20, .at = 0}, ReelPiece{.from = 30, .to = 75, .at = 20}};
    recording.hasSound = true;
    recording.canUndo = true;
    recording.canRedo = false;
    EXPECT_EQ(HeaderPartMapper{}.map(recording),
              (HeaderPart{"Notes", "Notes · Window · 1440 × 900 · 01:05 · with sound", true, false}));

    // Untouched by the user's locale.
    const TestSupport::ScopedLocale german("de_DE.UTF-8", LC_NUMERIC);
    // German groups thousands with a dot, so a width formatted through the locale could read
    // 1.440; the expected text keeps 1440.
    recording.source.title = "";
    recording.reel.pieces.clear();
    recording.hasSound = false;
    // No pieces add up to 00:00, and without sound the last part goes together with its separator.
    EXPECT_EQ(HeaderPartMapper{}.map(recording).subtitle, " · Window · 1440 × 900 · 00:00");
}

// Each look is compared with a default, with some slack for its numbers. The test steps just
// inside and clearly outside that slack, and flips switches, which have none.
TEST(EditorRootState, EachLookIsModifiedOnlyBeyondItsTolerance)
{
    LooksPartMapper mapper;
    const CursorLook cursor = CursorStyleMapper::map(RodeDid::CursorStyle{});
    const BackdropLook backdrop = BackdropMapper::map(RodeDid::Backdrop{});
    // Written out by hand, unlike the cursor and backdrop defaults, so it has to follow the
    // mapper's camera default if that changes.
    const CameraLook camera{.isOn = true, .shape = CameraShape::circle, .size = 0.18, .x = 1, .y = 1, .mirrored = true};
    EXPECT_FALSE(mapper.cursor(cursor, true).isModified);
    EXPECT_FALSE(mapper.backdrop(backdrop).isModified);
    EXPECT_FALSE(mapper.camera(camera, true).isModified);

    auto cursorWithin = cursor;
    // A size 0.015 off still counts as unmodified. The picture's path and centring are changed
    // too, and neither may mark the cursor as modified.
    cursorWithin.size += 0.015;
    cursorWithin.imagePath = "/kept/pointer.png";
    cursorWithin.imageCentred = !cursor.imageCentred;
    auto cursorBeyond = cursor;
    // A smoothing 0.03 off is already too far, so its tolerance has to be smaller than that.
    cursorBeyond.smoothing += 0.03;
    auto hidden = cursor;
    hidden.isVisible = false;
    EXPECT_FALSE(mapper.cursor(cursorWithin, true).isModified);
    EXPECT_TRUE(mapper.cursor(cursorBeyond, true).isModified);
    // The second argument passes through as `hasPointer`; the look is judged modified even when
    // there is no pointer to show.
    const auto hiddenModel = mapper.cursor(hidden, false);
    EXPECT_FALSE(hiddenModel.hasPointer);
    EXPECT_FALSE(hiddenModel.isVisible);
    EXPECT_TRUE(hiddenModel.isModified);

    auto margin = backdrop;
    // An absolute value, not an offset like the cursor's, so it stays within tolerance only while
    // the default margin is close to 0.074.
    margin.margin = 0.074;
    auto rounding = backdrop;
    rounding.rounding = 0.025;
    auto on = backdrop;
    on.isOn = true;
    EXPECT_FALSE(mapper.backdrop(margin).isModified);
    EXPECT_TRUE(mapper.backdrop(rounding).isModified);
    EXPECT_TRUE(mapper.backdrop(on).isOn);
    EXPECT_TRUE(mapper.backdrop(on).isModified);

    auto sliderDefault = camera;
    // 0.22 is 0.04 away from the 0.18 above, which must count as modified.
    sliderDefault.size = 0.22;
    auto unmirrored = camera;
    unmirrored.mirrored = false;
    EXPECT_TRUE(mapper.camera(sliderDefault, true).isModified);
    const auto unmirroredModel = mapper.camera(unmirrored, false);
    EXPECT_FALSE(unmirroredModel.hasCamera);
    EXPECT_TRUE(unmirroredModel.isOn);
    EXPECT_FALSE(unmirroredModel.isMirrored);
    EXPECT_TRUE(unmirroredModel.isModified);

    auto recording = EditedRecording::preview();
    recording.cursor.imagePath = "/kept/pointer.png";
    // The two picture flags follow whether a path is set: the cursor has one here, the backdrop
    // has none.
    recording.backdrop.imagePath.reset();
    const auto part = mapper.map(recording);
    EXPECT_TRUE(part.cursorHasPicture);
    EXPECT_FALSE(part.groundHasPicture);
    EXPECT_EQ(part.preview.imagePath, recording.cursor.imagePath);
    EXPECT_EQ(part.preview.size, recording.cursor.size);
    // The initial part has to equal the mapped preview, so a change to the preview's looks needs
    // the same change in `LooksPart::initial()`.
    EXPECT_EQ(LooksPart::initial(), mapper.map(EditedRecording::preview()));
}

// The two flags say whether a put-in or an angle is under way anywhere, while the detailed models
// are filled only when the host is the open recording. Work elsewhere therefore gives a true flag
// and no details.
TEST(EditorRootState, WorkIsSeenFromTheOpenRecording)
{
    struct Case {
        const char* name;
        EditWork work;
        EditorWorkViewModel model;
    };
    // Percents are cut down, not rounded: 0.4567 gives 45 and 0.999 gives 99, so unfinished work
    // does not read 100. Plain truncation is not enough, since 0.29 * 100 is slightly under 29 in
    // doubles and would give 28. NaN has to be caught before the conversion, because turning it
    // into an integer is undefined in C++.
    const std::vector<Case> cases{
        {"nothing under way", EditWork::idle(), EditorWorkViewModel::idle()},
        {"a put-in elsewhere",
         {PutInWork{.host = rootStateOther, .name = "Guest", .progress = 0.5}, std::nullopt},
         {true, false, std::nullopt, std::nullopt}},
        {"an angle elsewhere",
         {std::nullopt, AngleWork{.host = rootStateOther, .name = "Side", .progress = 0.5}},
         {false, true, std::nullopt, std::nullopt}},
        {"0.29 reads 29, not the product's 28.99…",
         {PutInWork{.host = rootStateRecording, .guest = rootStateOther, .name = "Guest", .importing = true,
                    .progress = 0.29},
          std::nullopt},
         {true, false, PutInWorkViewModel{rootStateOther, "Guest", true, 29}, std::nullopt}},
        {"0.4567 without a guest yet",
         {PutInWork{.host = rootStateRecording, .name = "Clip", .progress = 0.4567}, std::nullopt},
         {true, false, PutInWorkViewModel{std::nullopt, "Clip", false, 45}, std::nullopt}},
        {"both here, 1.0 and 0",
         {PutInWork{.host = rootStateRecording, .name = "Guest", .progress = 1.0},
          AngleWork{.host = rootStateRecording, .name = "Side", .importing = true, .progress = 0}},
         {true, true, PutInWorkViewModel{std::nullopt, "Guest", false, 100}, AngleWorkViewModel{"Side", true, 0}}},
        {"0.999 shows 99",
         {std::nullopt, AngleWork{.host = rootStateRecording, .name = "Side", .progress = 0.999}},
         {false, true, std::nullopt, AngleWorkViewModel{"Side", false, 99}}},
        {"a progress that is no number shows 0",
         {std::nullopt, AngleWork{.host = rootStateRecording, .name = "Side", .progress = std::nan("")}},
         {false, true, std::nullopt, AngleWorkViewModel{"Side", false, 0}}},
    };
    for (const auto& c : cases) EXPECT_EQ(EditorWorkViewModelMapper{}.map({c.work, rootStateRecording}), c.model) << c.name;
}
