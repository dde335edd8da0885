/*
 * Checks how LooksPartMapper turns stored looks into what the looks panel shows: texts, chosen
 * chips, ranges, notes and the modified marks. Most tests start from a default or preset look,
 * change a few fields, map it and compare the model, often through tables whose rows sit on either
 * side of a limit. The helpers chosenOf and listOf reduce rows of chips to plain lists so that one
 * comparison covers both content and order. The whole suite runs once per locale, so number texts
 * must not depend on the process's locale.
 */
#include <EditorFeature/Data/Mapper/BackdropMapper.h>
#include <EditorFeature/Data/Mapper/CursorStyleMapper.h>
#include <EditorFeature/UI/Looks/LooksPartMapper.h>

#include <RodeDid/CursorStylePresets.h>

#include <QLocale>

#include <TestLocales.h>

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>
#include <vector>

using namespace EditorFeature;

namespace looks_part_mapper_tests {

// Mapped from the record's default rather than written out, so these tests follow the record if
// its default changes.
CursorLook defaultPointer()
{
    return CursorStyleMapper::map(RodeDid::CursorStyle{});
}

CursorLook presetPointer(RodeDid::CursorStyle::Preset preset)
{
    return CursorStyleMapper::map(RodeDid::style(preset));
}

BackdropLook defaultBackdrop()
{
    return BackdropMapper::map(RodeDid::Backdrop{});
}

// Spelled out by hand, unlike the other defaults. The modified checks rely on these values
// agreeing with the mapper's idea of an untouched camera.
CameraLook defaultCamera()
{
    return CameraLook{.isOn = true, .shape = CameraShape::circle, .size = 0.18, .x = 1, .y = 1, .mirrored = true};
}

// Returns the values of the marked chips in display order. A list rather than a single value lets
// a test see that nothing is chosen, or that two chips are chosen by mistake.
template <class Value>
std::vector<Value> chosenOf(const std::vector<PanelChipViewModel<Value>>& chips)
{
    std::vector<Value> chosen;
    for (const auto& chip : chips)
        if (chip.isChosen) chosen.push_back(chip.value);
    return chosen;
}

template <class Item, class Read>
auto listOf(const std::vector<Item>& items, Read read)
{
    // The call inside decltype is never run, so an empty list is fine. The reader must return by
    // value, since a vector cannot hold references.
    std::vector<decltype(read(items.front()))> values;
    for (const auto& item : items) values.push_back(read(item));
    return values;
}

// Every text of the looks runs in the C locale and in German (Qt's and the C library's): no "1,6×".
class LooksPartMapperTest : public TestSupport::LocaleTest {
protected:
    LooksPartMapper mapper;
};

} // namespace looks_part_mapper_tests

using namespace looks_part_mapper_tests;
using Preset = RodeDid::CursorStyle::Preset;

TEST_P(LooksPartMapperTest, APointerLookChoosesAtMostOnePresetAndSaysWhetherItIsModified)
{
    struct Row {
        const char* name;
        CursorLook look;
        std::vector<CursorPreset> presets;
        bool isModified;
    };
    // Two hidden pointers with different styles underneath: visibility alone decides for the
    // hidden preset, and no second preset may be chosen beside it.
    auto invisible = defaultPointer();
    invisible.isVisible = false;
    auto invisibleOther = presetPointer(Preset::focus);
    invisibleOther.isVisible = false;
    // Shrinking on press is not part of the match, so this pointer still counts as showcase.
    // Hiding when idle is part of it, so the next one matches nothing.
    auto showcaseNotShrinking = presetPointer(Preset::showcase);
    showcaseNotShrinking.shrinksOnPress = false;
    auto showcaseNotHiding = presetPointer(Preset::showcase);
    showcaseNotHiding.hidesWhenIdle = false;
    // Size and smoothing may each drift a little: 1.8 becomes 1.849 and 0.6 becomes 0.551, and
    // showcase is still chosen. A picture path does not matter either. With the size a full 0.05
    // off, at 1.85, the match is lost.
    auto showcaseNear = presetPointer(Preset::showcase);
    showcaseNear.size += 0.049;
    showcaseNear.smoothing -= 0.049;
    showcaseNear.imagePath = "/kept/pointer.png";
    auto showcaseOff = presetPointer(Preset::showcase);
    showcaseOff.size += 0.05;
    // The modified mark compares with the default pointer and not with the presets, so a pointer
    // that matches a preset exactly is still marked as modified.
    const std::vector<Row> rows{
        // The showcase preset is an arrow too, but 1.8 and 0.6.
        {"the default pointer", defaultPointer(), {}, false},
        {"invisible", invisible, {CursorPreset::hidden}, true},
        {"invisible, whatever else", invisibleOther, {CursorPreset::hidden}, true},
        {"clean", presetPointer(Preset::clean), {CursorPreset::clean}, true},
        {"showcase", presetPointer(Preset::showcase), {CursorPreset::showcase}, true},
        {"minimal", presetPointer(Preset::minimal), {CursorPreset::minimal}, true},
        {"focus", presetPointer(Preset::focus), {CursorPreset::focus}, true},
        {"hidden", presetPointer(Preset::hidden), {CursorPreset::hidden}, true},
        {"showcase without shrinking", showcaseNotShrinking, {CursorPreset::showcase}, true},
        {"showcase without hiding", showcaseNotHiding, {}, true},
        {"showcase within the steps, with a picture", showcaseNear, {CursorPreset::showcase}, true},
        {"showcase a step too large", showcaseOff, {}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto model = mapper.cursor(row.look, true);
        EXPECT_EQ(chosenOf(model.presets), row.presets);
        EXPECT_EQ(model.isModified, row.isModified);
        // The chips are indexed by the enum's number, so they must stand in the enum's order. The
        // loop also keeps matches() and the chips in agreement for every preset, chosen or not.
        for (const CursorPreset preset : RodeDid::CaseList<CursorPreset>::values)
            EXPECT_EQ(mapper.matches(row.look, preset), model.presets[std::size_t(preset)].isChosen);
    }
}

TEST_P(LooksPartMapperTest, SmoothingReadsAsAWholePercentAndFallsIntoItsMotion)
{
    struct Row {
        double smoothing;
        const char* text;
        CursorMotionPreset motion;
    };
    // The percent is cut off, not rounded: 0.457 reads 45%. In binary floating point 0.29, 0.57
    // and 0.58 times 100 land just below 29, 57 and 58, so a bare truncation would show one
    // percent too little. Below 0.02 the text is Off, while 0.02 itself reads 2% and still falls
    // into the off motion.
    for (const Row& row : {Row{0, "Off", CursorMotionPreset::off}, Row{0.0199, "Off", CursorMotionPreset::off},
                           Row{0.02, "2%", CursorMotionPreset::off}, Row{0.08, "8%", CursorMotionPreset::snappy},
                           Row{0.29, "29%", CursorMotionPreset::snappy}, Row{0.45, "45%", CursorMotionPreset::smooth},
                           Row{0.457, "45%", CursorMotionPreset::smooth}, Row{0.57, "57%", CursorMotionPreset::smooth},
                           Row{0.58, "58%", CursorMotionPreset::smooth},
                           Row{0.72, "72%", CursorMotionPreset::cinematic}, Row{1, "100%", CursorMotionPreset::cinematic}}) {
        auto look = defaultPointer();
        look.smoothing = row.smoothing;
        const auto model = mapper.cursor(look, true);
        EXPECT_EQ(model.smoothingText, row.text) << row.smoothing;
        EXPECT_EQ(model.motionPreset, row.motion) << row.smoothing;
        // The model carries the exact value beside the shortened text, so 0.457 stays 0.457
        // although it reads 45%.
        EXPECT_EQ(model.smoothing, row.smoothing);
        EXPECT_EQ(model.defaultSmoothing, 0.45);
    }
}

TEST_P(LooksPartMapperTest, SizeReadsWithOneDecimalAndChoosesANearQuickSize)
{
    struct Row {
        double size;
        const char* text;
        std::vector<bool> steps;
    };
    // Text and quick size are worked out separately: 1.55 reads 1.6× but marks the 1.5 step. A
    // step is marked when the size is less than 0.08 away, so 1.421 marks 1.5 and 1.42 does not.
    // As a double, 2.05 lies slightly under its decimal value, which is why it reads 2.0×.
    for (const Row& row : {Row{1.6, "1.6×", {false, false, false}}, Row{1.55, "1.6×", {false, true, false}},
                           Row{1.421, "1.4×", {false, true, false}}, Row{1.42, "1.4×", {false, false, false}},
                           Row{0.6, "0.6×", {false, false, false}}, Row{2.05, "2.0×", {false, false, true}}}) {
        auto look = defaultPointer();
        look.size = row.size;
        const auto model = mapper.cursor(look, true);
        EXPECT_EQ(model.sizeText, row.text) << row.size;
        EXPECT_EQ(listOf(model.sizeSteps, [](const auto& s) { return s.isChosen; }), row.steps) << row.size;
        // The offered steps are fixed. Only the marks depend on the current size.
        EXPECT_EQ(listOf(model.sizeSteps, [](const auto& s) { return s.title; }),
                  (std::vector<std::string>{"1.0×", "1.5×", "2.0×"}));
        EXPECT_EQ(listOf(model.sizeSteps, [](const auto& s) { return s.size; }), (std::vector<double>{1, 1.5, 2}));
    }
}

// The rows of chips in the sections' order, with the words this platform uses for the system's pointers.
TEST_P(LooksPartMapperTest, ThePointerSectionOffersEveryChoiceWithTheCurrentOneMarked)
{
    // A preset with another tint, so the marked tint has to come from the look itself and not from
    // the preset it started as.
    auto look = presetPointer(Preset::minimal);
    look.tint = CursorTint::green;
    // The second argument says whether the recording has a pointer. It only shows up in hasPointer
    // here: the pointer still counts as visible and all choices are still filled in.
    const auto model = mapper.cursor(look, false);
    EXPECT_FALSE(model.hasPointer);
    EXPECT_TRUE(model.isVisible);
    EXPECT_EQ(listOf(model.presets, [](const auto& c) { return c.title; }),
              (std::vector<std::string>{"Clean", "Showcase", "Minimal", "Focus", "Hidden"}));
    // Title and symbol are joined with a space, and a dash would stand for a missing symbol. The
    // last entry is therefore the title "Your own" with the symbol "photo".
    EXPECT_EQ(listOf(model.shapes, [](const auto& c) { return c.title + " " + c.symbol.value_or("-"); }),
              (std::vector<std::string>{"System cursorarrow", "Arrow location.north.fill", "Dot circle.fill",
                                        "Ring circle", "Your own photo"}));
    EXPECT_EQ(chosenOf(model.shapes), std::vector<CursorShape>{CursorShape::dot});
    EXPECT_EQ(model.shapeNote, "A dot. A bar over text, a ring around it over a link.");
    EXPECT_EQ(listOf(model.tints, [](const auto& t) { return t.title; }),
              (std::vector<std::string>{"Ink", "Black", "Warm", "Amber", "Green", "Blue", "Pink"}));
    // Two entries are compared in full, one unmarked and one marked, so the chosen flag is checked
    // in both states.
    EXPECT_EQ(model.tints[2], (CursorTintViewModel{CursorTint::warm, "Warm", 1.0, 0.45, 0.30, false}));
    EXPECT_EQ(model.tints[4], (CursorTintViewModel{CursorTint::green, "Green", 0.38, 0.84, 0.54, true}));
    EXPECT_TRUE(model.tintsAreEnabled);
    EXPECT_EQ(listOf(model.clicks, [](const auto& c) { return c.title + " " + c.symbol.value_or("-"); }),
              (std::vector<std::string>{"None nosign", "Ripple dot.radiowaves.left.and.right",
                                        "Pulse circle.inset.filled"}));
    EXPECT_EQ(chosenOf(model.clicks), std::vector<ClickEffect>{ClickEffect::pulse});
    // These chips have a bool as their value, namely whether the picture is centred. Corner stands
    // for false and is marked because this look does not centre its picture.
    EXPECT_EQ(model.anchors, (std::vector<PanelChipViewModel<bool>>{{false, "Corner", std::nullopt, true},
                                                                    {true, "Centre", std::nullopt, false}}));
    EXPECT_EQ(model.sizeRange, (RodeDid::ClosedRange{0.6, 4.0}));
    EXPECT_EQ(model.defaultSize, 1.6);
    EXPECT_TRUE(model.hidesWhenIdle);
    EXPECT_TRUE(model.shrinksOnPress);
    EXPECT_FALSE(model.trail);

    // The system shape turns the tints off. The dot above leaves them on.
    look.shape = CursorShape::system;
    EXPECT_EQ(mapper.cursor(look, true).shapeNote,
              "The cursors the system showed while you recorded, redrawn at any size.");
    EXPECT_FALSE(mapper.cursor(look, true).tintsAreEnabled);
}

TEST_P(LooksPartMapperTest, AKeptPointerPictureStaysKnownWhenTheShapeChangesAway)
{
    auto recording = EditedRecording::preview();
    recording.cursor.shape = CursorShape::image;
    recording.cursor.imagePath = "/kept/pointer.png";
    recording.cursor.imageCentred = true;
    // Two separate facts are checked: showsPicture follows the current shape, while
    // cursorHasPicture follows the stored path.
    auto part = mapper.map(recording);
    EXPECT_TRUE(part.cursor.showsPicture);
    EXPECT_FALSE(part.cursor.tintsAreEnabled);
    EXPECT_TRUE(part.cursorHasPicture);
    EXPECT_EQ(chosenOf(part.cursor.anchors), std::vector<bool>{true});
    EXPECT_EQ(part.cursor.shapeNote, "A picture of your own.");

    // Only the shape changes. The path stays in the recording, so the preview still carries it and
    // the user can return to the picture without picking it again.
    recording.cursor.shape = CursorShape::arrow;
    part = mapper.map(recording);
    EXPECT_FALSE(part.cursor.showsPicture);
    EXPECT_TRUE(part.cursor.tintsAreEnabled);
    EXPECT_TRUE(part.cursorHasPicture);
    EXPECT_EQ(part.preview.imagePath, "/kept/pointer.png");

    // The reverse case: the shape asks for a picture but no path is stored, so the picture
    // controls show with nothing in them.
    recording.cursor.shape = CursorShape::image;
    recording.cursor.imagePath.reset();
    part = mapper.map(recording);
    EXPECT_TRUE(part.cursor.showsPicture);
    EXPECT_FALSE(part.cursorHasPicture);
}

TEST_P(LooksPartMapperTest, EachBackdropPresetIsChosenOnlyByItsRule)
{
    struct Row {
        const char* name;
        bool isOn;
        BackdropGround ground;
        BackdropShape shape;
        std::vector<BackdropPreset> presets;
    };
    // Clean needs the backdrop off and the source shape. Dark Grid and Light Paper need it on,
    // wide, and with their own ground. Vertical needs it on and tall but accepts other grounds, as
    // the picture and pink rows show. A combination outside these rules chooses nothing.
    const std::vector<Row> rows{
        {"off, as recorded", false, BackdropGround::dots, BackdropShape::source, {BackdropPreset::clean}},
        {"off, wide", false, BackdropGround::dots, BackdropShape::wide, {}},
        {"on, as recorded", true, BackdropGround::dots, BackdropShape::source, {}},
        {"on, dots, wide", true, BackdropGround::dots, BackdropShape::wide, {BackdropPreset::darkGrid}},
        {"on, paper, wide", true, BackdropGround::paper, BackdropShape::wide, {BackdropPreset::lightPaper}},
        {"on, picture, wide", true, BackdropGround::image, BackdropShape::wide, {}},
        {"on, picture, tall", true, BackdropGround::image, BackdropShape::tall, {BackdropPreset::vertical}},
        {"on, pink, tall", true, BackdropGround::pink, BackdropShape::tall, {BackdropPreset::vertical}},
        {"off, tall", false, BackdropGround::dots, BackdropShape::tall, {}},
    };
    for (const Row& row : rows) {
        auto look = defaultBackdrop();
        look.isOn = row.isOn;
        look.ground = row.ground;
        look.shape = row.shape;
        const auto model = mapper.backdrop(look);
        EXPECT_EQ(chosenOf(model.presets), row.presets) << row.name;
        // The shape chips mark exactly the current shape even when no preset fits or the backdrop
        // is off.
        EXPECT_EQ(chosenOf(model.shapes), std::vector<BackdropShape>{row.shape}) << row.name;
    }
    EXPECT_EQ(listOf(mapper.backdrop(defaultBackdrop()).presets, [](const auto& c) { return c.title; }),
              (std::vector<std::string>{"Clean", "Dark Grid", "Light Paper", "9:16"}));
}

TEST_P(LooksPartMapperTest, BackdropValuesReadInPixelsAndPercents)
{
    struct Row {
        double margin, rounding, shadow;
        const char *marginText, *roundingText, *shadowText;
        bool isModified;
    };
    // Percents round here, with halves going up: 0.125 reads 13%. Rounding counts about 600 pixels
    // to the unit, so 0.022 gives 13.2 and reads 13 px. The smallest values are cut to nothing:
    // 0.0009 reads 0 px though it would give 0.54, while 0.001 reads 1 px. A shadow of 0.019 reads
    // None and 0.02 reads 2%. The last row is slightly off in all three values and still counts as
    // unmodified.
    for (const Row& row : {Row{0.07, 0.022, 0.6, "7%", "13 px", "60%", false},
                           Row{0.074, 0.0009, 0.619, "7%", "0 px", "62%", true},
                           Row{0.2, 0.001, 0.019, "20%", "1 px", "None", true},
                           Row{0, 0.08, 0.02, "0%", "48 px", "2%", true},
                           Row{0.125, 0.0235, 0.005, "13%", "14 px", "None", true},
                           Row{0.0749, 0.0239, 0.59, "7%", "14 px", "59%", false}}) {
        auto look = defaultBackdrop();
        look.margin = row.margin;
        look.rounding = row.rounding;
        look.shadow = row.shadow;
        const auto model = mapper.backdrop(look);
        SCOPED_TRACE(testing::Message() << row.margin << " " << row.rounding << " " << row.shadow);
        EXPECT_EQ(model.marginText, row.marginText);
        EXPECT_EQ(model.roundingText, row.roundingText);
        EXPECT_EQ(model.shadowText, row.shadowText);
        EXPECT_EQ(model.isModified, row.isModified);
        // The raw numbers pass through untouched, so a slider keeps its exact position whatever
        // the text shows.
        EXPECT_EQ(model.margin, row.margin);
        EXPECT_EQ(model.rounding, row.rounding);
        EXPECT_EQ(model.shadow, row.shadow);
    }
    const auto standard = mapper.backdrop(defaultBackdrop());
    EXPECT_EQ(standard.marginRange, (RodeDid::ClosedRange{0, 0.2}));
    EXPECT_EQ(standard.roundingRange, (RodeDid::ClosedRange{0, 0.08}));
    EXPECT_EQ(standard.defaultMargin, 0.07);
    EXPECT_EQ(standard.defaultRounding, 0.022);
    EXPECT_EQ(standard.defaultShadow, 0.6);
    EXPECT_EQ(standard.shapeNote, "The same shape as what you recorded.");
}

TEST_P(LooksPartMapperTest, TheBackdropGroundsAndTheKeptPicture)
{
    auto look = defaultBackdrop();
    look.ground = BackdropGround::image;
    // The image ground is chosen without a stored path: the picture controls show, the path is
    // empty, and the look counts as modified because the ground is no longer dots.
    auto model = mapper.backdrop(look);
    EXPECT_EQ(listOf(model.grounds, [](const auto& g) { return g.help; }),
              (std::vector<std::string>{"Dots", "Paper", "Black", "White", "Warm", "Amber", "Green", "Blue", "Pink",
                                        "A picture of your own"}));
    EXPECT_EQ(listOf(model.grounds, [](const auto& g) { return g.isChosen; }),
              (std::vector<bool>{false, false, false, false, false, false, false, false, false, true}));
    EXPECT_TRUE(model.showsPicture);
    EXPECT_EQ(model.picturePath, std::nullopt);
    EXPECT_TRUE(model.isModified);

    // The picture alone is no change from the default; the part still knows it is kept.
    auto recording = EditedRecording::preview();
    recording.backdrop = defaultBackdrop();
    // The ground stays at dots here and only a path is stored.
    recording.backdrop.imagePath = "/kept/ground.jpg";
    const auto part = mapper.map(recording);
    EXPECT_FALSE(part.backdrop.isModified);
    EXPECT_FALSE(part.backdrop.showsPicture);
    EXPECT_EQ(part.backdrop.picturePath, "/kept/ground.jpg");
    EXPECT_TRUE(part.groundHasPicture);
}

TEST_P(LooksPartMapperTest, TheCameraSitsInACornerOnlyExactly)
{
    struct Row {
        const char* name;
        CameraLook look;
        const char* sizeText;
        std::vector<std::string> corners;
        bool isModified;
    };
    // The slider's own default size is 0.22 while an untouched camera has 0.18, so moving the
    // slider to its default marks the camera as modified.
    auto atSliderDefault = defaultCamera();
    atSliderDefault.size = 0.22;
    // The two checks differ in strictness: at 0.999 no corner is marked any more, yet the camera
    // still counts as unmodified.
    auto nearRight = defaultCamera();
    nearRight.x = 0.999;
    auto eighth = defaultCamera();
    // An eighth is 12.5 percent and reads 13%, so halves round up as they do for the backdrop.
    eighth.size = 0.125;
    eighth.x = 0;
    eighth.y = 0;
    auto off = defaultCamera();
    off.isOn = false;
    auto square = defaultCamera();
    square.shape = CameraShape::square;
    square.mirrored = false;
    const std::vector<Row> rows{
        {"the default", defaultCamera(), "18%", {"Bottom right"}, false},
        {"the slider's default size", atSliderDefault, "22%", {"Bottom right"}, true},
        {"a hair from the right", nearRight, "18%", {}, false},
        {"an eighth, top left", eighth, "13%", {"Top left"}, true},
        {"off", off, "18%", {"Bottom right"}, true},
        {"square, not mirrored", square, "18%", {"Bottom right"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto model = mapper.camera(row.look, true);
        EXPECT_EQ(model.sizeText, row.sizeText);
        // Titles are collected instead of a single match, so an empty list can stand for a camera
        // that sits in no corner.
        std::vector<std::string> corners;
        for (const auto& corner : model.corners)
            if (corner.isChosen) corners.push_back(corner.title);
        EXPECT_EQ(corners, row.corners);
        EXPECT_EQ(model.isModified, row.isModified);
        EXPECT_EQ(model.isOn, row.look.isOn);
        EXPECT_EQ(model.isMirrored, row.look.mirrored);
        EXPECT_EQ(chosenOf(model.shapes), std::vector<CameraShape>{row.look.shape});
    }
    const auto model = mapper.camera(defaultCamera(), false);
    EXPECT_FALSE(model.hasCamera);
    // Packs each corner's position into one number, across as tens and down as units. The list 0,
    // 10, 1, 11 therefore means the top row from left to right, then the bottom row.
    EXPECT_EQ(listOf(model.corners, [](const auto& c) { return c.across * 10 + c.down; }),
              (std::vector<double>{0, 10, 1, 11}));
    EXPECT_EQ(listOf(model.shapes, [](const auto& c) { return c.title + " " + c.symbol.value_or("-"); }),
              (std::vector<std::string>{"Circle circle", "Squircle app", "Square square", "16:9 rectangle",
                                        "4:5 rectangle.portrait"}));
    // This is the slider's default and not the 0.18 of an untouched camera look.
    EXPECT_EQ(model.defaultSize, 0.22);
    EXPECT_EQ(model.sizeRange, (RodeDid::ClosedRange{0.08, 0.5}));
}

// Each test above runs under both names. German writes a decimal comma, so a text formatted
// through the current locale would give 1,6× and fail against the expected 1.6×.
INSTANTIATE_TEST_SUITE_P(Locales, LooksPartMapperTest, testing::Values("C", "de_DE.UTF-8"));
