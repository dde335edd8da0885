/*
 * Follows an export's state up to the words on its sheet. ExportStandingPartMapper first narrows
 * the app-wide standing to what one recording may show, and ExportViewModelMapper then turns that
 * part, the recording and the kept choices into chips, sentences and a standing area. Both mappers
 * are called directly on plain values, so the tests need no store, clock or window. The last test
 * covers the file name suggested when saving.
 */
#include <EditorFeature/Data/LocalDataSource/PickedFilesLocalDataSource.h>
#include <EditorFeature/UI/Export/ExportStandingPartMapper.h>
#include <EditorFeature/UI/Export/ExportViewModelMapper.h>

#include <FoundationKit/FileName.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace export_view_model_tests {

using namespace EditorFeature;
using FoundationKit::Uuid;
using Standing = ExportStandingViewModel;

// The two ids differ in their second byte alone, so a mapper has to compare the whole id to tell
// the recordings apart.
const Uuid ours{{0xE6, 0x01}};
const Uuid theirs{{0xE6, 0x02}};

template <class Value>
std::vector<std::string> titles(const std::vector<PanelChipViewModel<Value>>& chips)
{
    std::vector<std::string> result;
    for (const auto& chip : chips) result.push_back(chip.title);
    return result;
}

// Returns the title of each chosen chip, not just the first. Comparing the result with a list of
// one therefore also proves that no second chip is lit.
template <class Value>
std::vector<std::string> chosenTitles(const std::vector<PanelChipViewModel<Value>>& chips)
{
    std::vector<std::string> result;
    for (const auto& chip : chips)
        if (chip.isChosen) result.push_back(chip.title);
    return result;
}

// Leaves the rate, codec, sound and standing at their defaults, so a test sets just the choices it
// is about.
ExportViewModelInput input(std::optional<ExportRecordingPart> recording, std::optional<int> height)
{
    ExportViewModelInput in;
    in.recording = std::move(recording);
    in.height = height;
    return in;
}

TEST(ExportViewModelMapping, TheSizeChipsAndTheLineTellWhatTheFileWillBe)
{
    struct Case {
        const char* name;
        double width;
        double height;
        std::optional<int> chosen;
        std::vector<std::string> chips;
        std::string chosenChip;
        std::string goesOut;
    };
    // Worked numbers: 3024 × 1080 / 1964 is 1662.9, which ends as the even 1662. On the fractional
    // canvas 1919.6 counts as 1919 pixels, and 1919 × 720 / 1080 is 1279.3, which ends as 1278;
    // rounding the canvas up to 1920 would have told 1280. A kept height that is not offered
    // lights Original, and the line then gives the canvas's own size.
    const Case cases[] = {
        {"4K canvas: its shorter side is no more than 2160", 3840, 2160, 1080, {"Original", "1080p", "720p"}, "1080p",
         "The video will be 1920 × 1080."},
        {"odd ratio at 1080", 3024, 1964, 1080, {"Original", "1080p", "720p"}, "1080p", "The video will be 1662 × 1080."},
        {"odd ratio at 720", 3024, 1964, 720, {"Original", "1080p", "720p"}, "720p", "The video will be 1108 × 720."},
        {"portrait", 1080, 1920, 720, {"Original", "720p"}, "720p", "The video will be 720 × 1280."},
        {"720 kept on a 720 canvas", 1280, 720, 720, {"Original"}, "Original", "The video will be 1280 × 720."},
        {"4K kept where it is not offered", 1920, 1080, 2160, {"Original", "720p"}, "Original",
         "The video will be 1920 × 1080."},
        // The chips follow the canvas as it is (1080.4 is above 1080); the line counts whole pixels.
        {"fractional canvas at 720", 1919.6, 1080.4, 720, {"Original", "1080p", "720p"}, "720p",
         "The video will be 1278 × 720."},
        // What the exporter writes: sides made even (the rule without a limit would tell 1919).
        {"fractional canvas at full size", 1919.6, 1080.4, std::nullopt, {"Original", "1080p", "720p"}, "Original",
         "The video will be 1918 × 1080."},
    };
    for (const Case& c : cases) {
        const auto model = ExportViewModelMapper{}.map(input(ExportRecordingPart{"Clip", {c.width, c.height}, true}, c.chosen));
        EXPECT_EQ(titles(model.sizes), c.chips) << c.name;
        EXPECT_EQ(chosenTitles(model.sizes), std::vector<std::string>{c.chosenChip}) << c.name;
        EXPECT_EQ(model.goesOut, c.goesOut) << c.name;
    }
}

TEST(ExportViewModelMapping, RatesCodecsAndSoundFollowTheChoicesAndTheRecording)
{
    ExportViewModelInput in = input(ExportRecordingPart{"Clip", {1920, 1080}, true}, std::nullopt);
    // 24 is not among the offered rates. It must stay unlit rather than light a neighbour, unlike
    // a kept size, which falls back to Original.
    in.fps = 24;
    in.codec = ExportCodec::hevc;
    in.sound = false;
    auto model = ExportViewModelMapper{}.map(in);
    EXPECT_EQ(titles(model.frameRates), (std::vector<std::string>{"30 fps", "60 fps"}));
    EXPECT_TRUE(chosenTitles(model.frameRates).empty()) << "a kept 24 chooses neither";
    EXPECT_EQ(model.frameRates[1].value, 60);
    EXPECT_EQ(titles(model.codecs), (std::vector<std::string>{"H.264", "HEVC"}));
    EXPECT_EQ(chosenTitles(model.codecs), std::vector<std::string>{"HEVC"});
    EXPECT_EQ(titles(model.sounds), (std::vector<std::string>{"With", "Without"}));
    EXPECT_EQ(chosenTitles(model.sounds), std::vector<std::string>{"Without"});
    // Original carries no height, so choosing it stores the absence of a limit rather than the
    // canvas's present height.
    EXPECT_EQ(model.sizes[0].value, std::nullopt);
    EXPECT_EQ(model.sizes[1].value, 720);
    for (const auto& chip : model.sizes) EXPECT_EQ(chip.symbol, std::nullopt);

    // The choice is set back to true here, so the empty row can come from nothing but the
    // recording having no sound.
    in.recording->hasSound = false;
    in.sound = true;
    EXPECT_TRUE(ExportViewModelMapper{}.map(in).sounds.empty()) << "no sound row without sound";
}

// The description names the camera, the cuts, the transitions and the sound where the video holds them.
TEST(ExportViewModelMapping, TheDescriptionNamesWhatTheVideoHolds)
{
    struct Case {
        const char* name;
        ExportRecordingPart recording;
        bool soundChosen;
        std::string description;
    };
    // Sound is named when the recording has it and the user keeps it. The first case has the
    // choice without the sound, the last has the sound without the choice, and neither sentence
    // mentions it.
    const Case cases[] = {
        {"nothing more", {"A", {1920, 1080}, false, false, false, false}, true,
         "Saves a video with the cursor, the zoom, the backdrop and the trim you chose."},
        {"everything", {"A", {1920, 1080}, true, true, true, true}, true,
         "Saves a video with the cursor, the zoom, the backdrop, the camera, the cuts and transitions, the sound "
         "and the trim you chose."},
        {"cuts without transitions, sound left out", {"A", {1920, 1080}, true, false, true, false}, false,
         "Saves a video with the cursor, the zoom, the backdrop, the cuts and the trim you chose."},
    };
    for (const Case& c : cases) {
        auto in = input(c.recording, std::nullopt);
        in.sound = c.soundChosen;
        EXPECT_EQ(ExportViewModelMapper{}.map(in).description, c.description) << c.name;
    }
}

TEST(ExportViewModelMapping, TheIdleModelIsTheSheetWithoutARecording)
{
    const ExportViewModel& idle = ExportViewModel::idle();
    // The ready-made idle model has to equal what the mapper gives for an empty input. Changing a
    // default or a word in one place alone fails here.
    EXPECT_EQ(idle, ExportViewModelMapper{}.map(ExportViewModelInput{}));
    EXPECT_EQ(titles(idle.sizes), std::vector<std::string>{"Original"});
    EXPECT_TRUE(idle.sizes[0].isChosen);
    // Without a recording the size is told as 0 × 0: the minimum side of 2 that fitting otherwise
    // gives does not show up in this line.
    EXPECT_EQ(idle.goesOut, "The video will be 0 × 0.");
    EXPECT_EQ(chosenTitles(idle.frameRates), std::vector<std::string>{"60 fps"});
    EXPECT_EQ(chosenTitles(idle.codecs), std::vector<std::string>{"H.264"});
    EXPECT_TRUE(idle.sounds.empty());
    EXPECT_EQ(idle.standing, Standing{});
}

TEST(ExportViewModelMapping, TheStandingAreaSaysWhereTheExportIs)
{
    struct Case {
        ExportStandingPart part;
        Standing shown;
    };
    // The percent is taken from the part as it stands and not worked out again, while the fraction
    // passes through unrounded: 42 and 0.425 give "Exporting 42%" beside 0.425. An idle part that
    // carries a name means another recording's export is running.
    const Case cases[] = {
        {ExportStandingPart::idle(), {Standing::Idle{}}},
        {{ExportStandingPart::Idle{"Demo"}},
         {Standing::Idle{"Demo is being exported. This one can be saved as soon as that is done."}}},
        {{ExportStandingPart::Running{42, 0.425}}, {Standing::Running{0.425, "Exporting 42%"}}},
        {{ExportStandingPart::Done{"/v/Clip.mp4", "Clip.mp4"}}, {Standing::Done{"Saved Clip.mp4", "/v/Clip.mp4"}}},
        {{ExportStandingPart::Failed{"The disk is full."}}, {Standing::Failed{"The disk is full."}}},
    };
    for (const Case& c : cases) {
        ExportViewModelInput in;
        in.standing = c.part;
        EXPECT_EQ(ExportViewModelMapper{}.map(in).standing, c.shown);
    }
}

TEST(ExportStandingPartMapping, OnlyThisRecordingsRunIsToldInFullAndAnotherOnlyWhileItRuns)
{
    using Part = ExportStandingPart;
    struct Case {
        const char* name;
        ExportStanding standing;
        Part part;
    };
    // Percents are cut, not rounded, so 0.999 shows 99 and 100 is kept for a full 1.0. The 0.29
    // case guards the arithmetic: as doubles, 0.29 × 100 is slightly below 29, and a bare cast to
    // int would show 28. Another recording's run yields just its name, and its end or failure
    // yields nothing, so this sheet never shows someone else's result.
    const Case cases[] = {
        {"idle", ExportStanding::idle(), Part::idle()},
        {"ours at 0.999", {ExportStanding::Running{ours, "Clip", 0.999}}, {Part::Running{99, 0.999}}},
        {"ours at 1.0", {ExportStanding::Running{ours, "Clip", 1.0}}, {Part::Running{100, 1.0}}},
        {"ours at 0.5", {ExportStanding::Running{ours, "Clip", 0.5}}, {Part::Running{50, 0.5}}},
        {"ours at 0.29", {ExportStanding::Running{ours, "Clip", 0.29}}, {Part::Running{29, 0.29}}},
        {"ours done", {ExportStanding::Done{ours, "/Users/x/Movies/Clip.mp4"}},
         {Part::Done{"/Users/x/Movies/Clip.mp4", "Clip.mp4"}}},
        {"ours failed", {ExportStanding::Failed{ours, "No room."}}, {Part::Failed{"No room."}}},
        {"theirs running", {ExportStanding::Running{theirs, "Demo", 0.3}}, {Part::Idle{"Demo"}}},
        {"theirs done", {ExportStanding::Done{theirs, "/v/Demo.mp4"}}, Part::idle()},
        {"theirs failed", {ExportStanding::Failed{theirs, "No room."}}, Part::idle()},
    };
    for (const Case& c : cases) EXPECT_EQ(ExportStandingPartMapper{}.map({c.standing, ours}), c.part) << c.name;
}

TEST(ExportSuggestedName, IsOnePlainFileName)
{
    struct Case {
        std::string name;
        std::string suggested;
    };
    // Slashes and control characters each become one dash, while leading dots stay. The explicit
    // length 7 keeps the NUL inside the string, where a plain literal would end at it. U+0085
    // takes two bytes in UTF-8 yet gives a single dash, and the middle dot, which starts with the
    // same byte 0xC2, is kept, so the replacing has to work on characters and not on bytes.
    const Case cases[] = {
        {"Demo", "Demo"},
        {"Notes · Window", "Notes · Window"},
        {"a/b", "a-b"},
        {"../x", "..-x"},
        {"tab\there", "tab-here"},
        {std::string("nul\0end", 7), "nul-end"},
        {"line\nbreak\x7f", "line-break-"},
        {"c1\xc2\x85next", "c1-next"},
        {"", "Recording"},
    };
    for (const Case& c : cases) {
        const std::string suggested = PickedFilesLocalDataSource::suggestedName(c.name);
        EXPECT_EQ(suggested, c.suggested);
        // The name is checked with its ending added, since that is the form in which it has to be
        // a plain file name.
        EXPECT_TRUE(FoundationKit::isPlainFileName(suggested + ".mp4")) << suggested;
    }
}

} // namespace export_view_model_tests
