/*
 * Checks how OptionsViewModelMapper turns an OptionsInput into the rows of chips, notes and
 * refusals that the options step shows, without building any widget. Each test starts from the
 * initial input, changes a few fields, maps it and compares the result, mostly through tables of
 * cases. The tests are parameterised by locale while the expected texts stay the same English
 * ones, so the result must not depend on the locale.
 */
#include "RecordingTestSupport.h"

#include <RecordingFeature/UI/Choices/OptionsViewModelMapper.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace RecordingFeature;

namespace {

// Keeps the order of the row, so comparing the titles checks the order of the chips as well.
template <class Value>
std::vector<std::string> chipTitles(const OptionRowViewModel<Value>& row)
{
    std::vector<std::string> titles;
    for (const auto& chip : row.chips) titles.push_back(chip.title);
    return titles;
}

// Returns a list rather than a single title, so that a row with no chosen chip, or with two by
// mistake, shows up in the comparison.
template <class Value>
std::vector<std::string> chosenTitles(const OptionRowViewModel<Value>& row)
{
    std::vector<std::string> titles;
    for (const auto& chip : row.chips)
        if (chip.isChosen) titles.push_back(chip.title);
    return titles;
}

// Mind the order: the parameters end with refused, then unasked, while the model takes the
// camera's unasked flag before its refused one. Both are bools, so swapping them would still
// compile.
PermissionsViewModel permissions(bool microphoneRefused, bool cameraRefused, bool cameraUnasked = false)
{
    return {false, microphoneRefused, cameraUnasked, cameraRefused, std::nullopt};
}

const CameraViewModel deskModel{"cam-1", "Desk Camera", "External"};

// Holds the sentence, the button's label and the permission the button is about. The whole value
// is compared, so a refusal in the wrong row fails even where the label is the same.
const RefusalViewModel microphoneRefusal{
    "The microphone is switched off for Vantrel in Settings, so your voice will not be recorded.", "Open Settings",
    PermissionKind::microphone};
const RefusalViewModel cameraRefusal{"The camera is switched off for Vantrel in Settings, so it will not be recorded.",
                                     "Open Settings", PermissionKind::camera};

// Makes a new mapper for each call, so no case can depend on one mapped before it.
OptionsViewModel mapped(const OptionsInput& input)
{
    return OptionsViewModelMapper{}.map(input);
}

} // namespace

class Options : public RecordingTests::UnderLocale {};
// The TEST_P bodies below run once for each locale in this list, and without this line they would
// not run at all.
INSTANTIATE_TEST_SUITE_P(Locales, Options, RecordingTests::locales());

TEST_P(Options, TheInitialModelIsSilentWithoutACameraCountingThreeAtSixty)
{
    const auto& model = OptionsViewModel::initial();
    EXPECT_EQ(model.sound.title, "Sound");
    // A chip lists its id, title, value and whether it is chosen. The initial input cannot record
    // a microphone, so the two chips that need one are absent.
    EXPECT_EQ(model.sound.chips, (std::vector<ChipViewModel<SoundChoice>>{
                                     {"No sound", "No sound", SoundChoice::none, true},
                                     {"Computer", "Computer", SoundChoice::computer, false}}));
    EXPECT_EQ(model.sound.note, "The video will be silent.");
    EXPECT_EQ(model.camera.title, "Camera");
    // The chip for no camera has no device id to use, so it carries the fixed id "none" beside an
    // empty value.
    EXPECT_EQ(model.camera.chips, (std::vector<ChipViewModel<std::optional<std::string>>>{
                                      {"none", "No camera", std::nullopt, true}}));
    EXPECT_EQ(model.camera.note, "Only the screen.");
    EXPECT_EQ(model.countdown, (OptionRowViewModel<int>{"Countdown", "Time to get ready before it starts.",
                                                        {{"None", "None", 0, false}, {"3 seconds", "3 seconds", 3, true}},
                                                        std::nullopt}));
    EXPECT_EQ(model.frameRate, (OptionRowViewModel<int>{"Frame rate", "60 looks smoother. 30 makes smaller files.",
                                                        {{"30 fps", "30 fps", 30, false}, {"60 fps", "60 fps", 60, true}},
                                                        std::nullopt}));
    EXPECT_EQ(model.sound.refusal, std::nullopt);
    EXPECT_EQ(model.camera.refusal, std::nullopt);
    EXPECT_FALSE(model.isCameraOnly);
    EXPECT_EQ(model.previewCameraID, std::nullopt);
    // The initial model must equal what the mapper makes of a default input, so a change to one
    // without the other fails here.
    EXPECT_EQ(model, mapped(OptionsInput{}));
}

TEST_P(Options, ACountdownOrRateWithoutAChipChoosesNoChip)
{
    auto input = OptionsInput::initial();
    // Chips exist for 0 and 3 seconds and for 30 and 60 fps. A value between or below them marks
    // no chip, rather than the nearest one.
    input.countdown = 5;
    input.fps = 24;
    const auto model = mapped(input);
    EXPECT_TRUE(chosenTitles(model.countdown).empty());
    EXPECT_TRUE(chosenTitles(model.frameRate).empty());
}

TEST_P(Options, TheSoundRowFollowsTheMicrophoneAndTheCameraOnlyMode)
{
    struct Case {
        const char* name;
        SoundChoice sound;
        bool canRecordMicrophone;
        bool isCameraOnly;
        std::optional<PermissionsViewModel> permissions;
        std::vector<std::string> chips;
        std::vector<std::string> chosen;
        std::string note;
        std::optional<RefusalViewModel> refusal;
    };
    // The three sets of chips a sound row can have. Camera only leaves out everything with
    // computer sound, and a microphone that cannot be recorded leaves out everything with a voice.
    const std::vector<std::string> all = {"No sound", "Computer", "Microphone", "Both"};
    const std::vector<std::string> screenOnly = {"No sound", "Computer"};
    const std::vector<std::string> cameraOnly = {"No sound", "Microphone"};
    // Camera only narrows the choice before the row is built: computer becomes no sound, and both
    // becomes the microphone, with chip, note and refusal following the narrowed choice. It offers
    // the microphone even when canRecordMicrophone is false. Outside that mode, a microphone
    // choice that cannot be recorded keeps its note but has no chip to mark and shows no refusal.
    const std::vector<Case> cases = {
        {"computer sound", SoundChoice::computer, true, false, std::nullopt, all, {"Computer"},
         "What the computer plays: videos, music, alerts.", std::nullopt},
        {"both with a refused microphone", SoundChoice::both, true, false, permissions(true, false), all, {"Both"},
         "What the computer plays, and your voice.", microphoneRefusal},
        {"the microphone where it cannot be recorded", SoundChoice::microphone, false, false, permissions(true, false),
         screenOnly, {}, "Your voice, through the computer's microphone.", std::nullopt},
        {"the microphone allowed", SoundChoice::microphone, true, false, permissions(false, false), all,
         {"Microphone"}, "Your voice, through the computer's microphone.", std::nullopt},
        {"permissions not known yet", SoundChoice::microphone, true, false, std::nullopt, all, {"Microphone"},
         "Your voice, through the computer's microphone.", std::nullopt},
        {"camera only with computer sound", SoundChoice::computer, true, true, std::nullopt, cameraOnly, {"No sound"},
         "The video will be silent.", std::nullopt},
        {"camera only with both and a refused microphone", SoundChoice::both, false, true, permissions(true, false),
         cameraOnly, {"Microphone"}, "Your voice, through the computer's microphone.", microphoneRefusal},
        {"camera only without sound", SoundChoice::none, true, true, permissions(true, false), cameraOnly,
         {"No sound"}, "The video will be silent.", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts afresh from the initial input, so the four fields set here are the only ones that
        // differ between cases.
        auto input = OptionsInput::initial();
        input.sound = c.sound;
        input.canRecordMicrophone = c.canRecordMicrophone;
        input.isCameraOnly = c.isCameraOnly;
        input.permissions = c.permissions;
        const auto model = mapped(input);
        EXPECT_EQ(chipTitles(model.sound), c.chips);
        EXPECT_EQ(chosenTitles(model.sound), c.chosen);
        EXPECT_EQ(model.sound.note, c.note);
        EXPECT_EQ(model.sound.refusal, c.refusal);
        // The flag is passed through to the model unchanged.
        EXPECT_EQ(model.isCameraOnly, c.isCameraOnly);
    }
}

TEST_P(Options, TheCameraRowAndItsPreviewFollowTheChosenCameraAndItsPermission)
{
    struct Case {
        const char* name;
        std::optional<std::string> cameraID;
        std::optional<PermissionsViewModel> permissions;
        bool isCameraOnly;
        std::vector<std::string> chosen;
        std::string note;
        std::optional<RefusalViewModel> refusal;
        std::optional<std::string> preview;
    };
    const std::string there =
        "You, in a small frame on the screen as you record: drag it to where you want it in the video.";
    const std::string missing = "That camera is not there right now: without it, only the screen is recorded.";
    // Note, refusal and preview follow separate rules. The note depends on whether the chosen
    // camera is connected, the refusal on a camera being chosen and refused, so a missing, refused
    // camera gets both messages. The preview needs a connected camera, neither refused nor
    // unasked, outside camera only; unknown permissions let it through. With no camera chosen, a
    // refusal is not mentioned.
    const std::vector<Case> cases = {
        {"no camera", std::nullopt, permissions(false, true), false, {"No camera"}, "Only the screen.", std::nullopt,
         std::nullopt},
        {"a connected camera, permissions unknown", "cam-1", std::nullopt, false, {"Desk Camera"}, there, std::nullopt,
         "cam-1"},
        {"a connected camera allowed", "cam-1", permissions(false, false), false, {"Desk Camera"}, there,
         std::nullopt, "cam-1"},
        {"a camera never asked for", "cam-1", permissions(false, false, true), false, {"Desk Camera"}, there,
         std::nullopt, std::nullopt},
        {"a refused camera", "cam-1", permissions(false, true), false, {"Desk Camera"}, there, cameraRefusal,
         std::nullopt},
        {"a missing camera, refused", "cam-9", permissions(false, true), false, {}, missing, cameraRefusal,
         std::nullopt},
        {"a missing camera, allowed", "cam-9", permissions(false, false), false, {}, missing, std::nullopt,
         std::nullopt},
        {"camera only keeps the row but shows no preview", "cam-1", permissions(false, false), true,
         {"Desk Camera"}, there, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto input = OptionsInput::initial();
        input.cameras = {deskModel};
        input.cameraID = c.cameraID;
        input.permissions = c.permissions;
        input.isCameraOnly = c.isCameraOnly;
        const auto model = mapped(input);
        // The same two chips in all cases: "cam-9" is chosen but not connected, and it gets no
        // chip of its own. Its row therefore has nothing marked.
        EXPECT_EQ(chipTitles(model.camera), (std::vector<std::string>{"No camera", "Desk Camera"}));
        EXPECT_EQ(chosenTitles(model.camera), c.chosen);
        EXPECT_EQ(model.camera.note, c.note);
        EXPECT_EQ(model.camera.refusal, c.refusal);
        EXPECT_EQ(model.previewCameraID, c.preview);
    }
    auto input = OptionsInput::initial();
    input.cameras = {deskModel};
    // Taken as a copy, because the mapped model is a temporary that ends with this statement.
    // Index 1 is the first real camera, after the chip for none.
    const auto chip = mapped(input).camera.chips.at(1);
    // For a real camera the device id serves both as the chip's id and as the value it chooses. No
    // camera is chosen in this input, so the chip is unmarked.
    EXPECT_EQ(chip, (ChipViewModel<std::optional<std::string>>{"cam-1", "Desk Camera", "cam-1", false}));
}
