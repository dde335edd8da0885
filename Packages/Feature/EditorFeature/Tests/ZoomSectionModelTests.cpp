/*
 * Feeds hand-made zoom data to ZoomSectionViewModelMapper and checks the texts, switches, levels
 * and optional parts it returns. sectionPart supplies a fixed set of five stretches, a test that
 * needs other data alters its own copy, and sectionOf runs the mapper on the result together with
 * a selection. The larger tests are tables: a row holds input and expected output, and
 * SCOPED_TRACE puts the row's name or level into a failure message. The tests share nothing but
 * constants and helper functions, so they can run in any order.
 */
#include <EditorFeature/EditorStrings.h>
#include <EditorFeature/UI/Zooms/ZoomSectionViewModel.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;

namespace zoom_section_model_tests {

const Uuid sectionOwn{{0x5A}};
const Uuid sectionGone{{0x5B}};

ZoomStretchPart sectionClick(double start, bool isOff = false)
{
    return {ZoomStretchID::clicks(start), start, start + 2, isOff, std::nullopt};
}

// Clicks at 1, 5 and 9 s, a placed zoom at 12 s of level 2.5, and a stretch naming a zoom that is gone.
ZoomsPart sectionPart(bool isOn = true, bool hasPointer = true)
{
    ZoomsPart part;
    part.isOn = isOn;
    part.level = 2;
    part.levelText = "2.0\u00D7";
    // The order matters to the stepper test: the click at 5 s is the second of five, which is
    // where its "2 / 5" comes from. That same click is the one switched off by itself, while the
    // others depend on isOn alone.
    part.stretches = {sectionClick(1), sectionClick(5, true), sectionClick(9),
                      {ZoomStretchID::placed(sectionOwn), 12, 15.5, false, sectionOwn},
                      {ZoomStretchID::placed(sectionGone), 20, 21, false, sectionGone}};
    // Only sectionOwn gets an entry here. The stretch for sectionGone therefore carries an id that
    // a lookup in placed can't find, and the expected count of own zooms is 1 although two
    // stretches have a placed id.
    part.placed = {{sectionOwn, 12, 15.5, 2.5, "2.5\u00D7", {10, 20}}};
    part.hasPointer = hasPointer;
    part.clicks = 3;
    return part;
}

ZoomSectionViewModel sectionOf(const ZoomsPart& part, std::optional<EditorSelection> selection)
{
    return ZoomSectionViewModelMapper{}.map({part, std::move(selection)});
}

EditorSelection pickedZoom(ZoomStretchID id)
{
    return EditorSelection::zoom(id);
}

} // namespace zoom_section_model_tests

using namespace zoom_section_model_tests;

TEST(ZoomSectionViewModelMapperTest, StepperByTable)
{
    ZoomsPart one = sectionPart();
    // Keeps just the click at 1 s, so the picked id in the "1 / 1" row has to be clicks(1).
    one.stretches.erase(one.stretches.begin() + 1, one.stretches.end());
    ZoomsPart four = sectionPart();
    four.stretches.pop_back();
    struct Row {
        const char* name;
        ZoomsPart part;
        std::optional<EditorSelection> selection;
        std::optional<ZoomStepperViewModel> stepper;
        bool hasNote;
    };
    const std::vector<Row> rows{
        {"no stretches, a zoom selected", ZoomsPart::empty(), pickedZoom(ZoomStretchID::clicks(1)), std::nullopt, false},
        {"four, nothing picked", four, std::nullopt, ZoomStepperViewModel{"4 zooms", true}, true},
        {"four, a clip picked", four, EditorSelection::clip(sectionOwn), ZoomStepperViewModel{"4 zooms", true}, true},
        {"four, a piece picked", four, EditorSelection::piece(0), ZoomStepperViewModel{"4 zooms", true}, true},
        {"one, nothing picked", one, std::nullopt, ZoomStepperViewModel{"1 zoom", true}, true},
        {"the only one picked", one, pickedZoom(ZoomStretchID::clicks(1)), ZoomStepperViewModel{"1 / 1", false}, false},
        {"second of five", sectionPart(), pickedZoom(ZoomStretchID::clicks(5)), ZoomStepperViewModel{"2 / 5", true}, false},
        {"a start a hair off picks nothing", sectionPart(), pickedZoom(ZoomStretchID::clicks(std::nextafter(5.0, 6.0))),
         ZoomStepperViewModel{"5 zooms", true}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ZoomSectionViewModel section = sectionOf(row.part, row.selection);
        EXPECT_EQ(section.stepper, row.stepper);
        EXPECT_EQ(section.pickNote.has_value(), row.hasNote);
        // With stretches present, exactly one of the note and the picked zoom is shown. Without
        // stretches both are missing, even if the selection still names a zoom, as in the first
        // row.
        EXPECT_EQ(section.picked.has_value(), !row.hasNote && row.stepper.has_value());
        if (row.hasNote) EXPECT_EQ(section.pickNote, "Click a zoom on its track to change it.");
    }
}

TEST(ZoomSectionViewModelMapperTest, PickedByTable)
{
    const ZoomSwitchViewModel hereOn{"Zoom in here", "Off leaves this part of the recording as it was, without zooming.", true};
    ZoomSwitchViewModel hereOff = hereOn;
    hereOff.isOn = false;
    struct Row {
        const char* name;
        ZoomsPart part;
        ZoomStretchID picked;
        std::string title;
        std::string span;
        std::optional<Uuid> placed;
        // Filled when the picked zoom is handled by its start, not by a placed entry. The row with
        // the missing zoom shows the fallback: the title still says "yours" because the id is a
        // placed one, but placed is empty, clickStart is 20 and the switch of a click zoom
        // appears.
        std::optional<double> clickStart;
        std::optional<ZoomSwitchViewModel> here;
        std::optional<std::string> levelText;
    };
    const std::string click = "This zoom \u00B7 on a click";
    const std::string yours = "This zoom \u00B7 yours";
    const std::vector<Row> rows{
        {"a click zoom", sectionPart(), ZoomStretchID::clicks(1), click, "00:01.0 \u2013 00:03.0", std::nullopt, 1.0,
         hereOn, std::nullopt},
        {"a click zoom switched off", sectionPart(), ZoomStretchID::clicks(5), click, "00:05.0 \u2013 00:07.0",
         std::nullopt, 5.0, hereOff, std::nullopt},
        {"all click zooms off", sectionPart(false), ZoomStretchID::clicks(1), click, "00:01.0 \u2013 00:03.0",
         std::nullopt, 1.0, hereOff, std::nullopt},
        {"a placed zoom with its own level", sectionPart(), ZoomStretchID::placed(sectionOwn), yours,
         "00:12.0 \u2013 00:15.5", sectionOwn, std::nullopt, std::nullopt, "2.5\u00D7"},
        {"a placed id whose zoom is gone", sectionPart(), ZoomStretchID::placed(sectionGone), yours,
         "00:20.0 \u2013 00:21.0", std::nullopt, 20.0, hereOn, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto section = sectionOf(row.part, pickedZoom(row.picked));
        // Stops the test here if nothing was picked, since the next line dereferences the
        // optional.
        ASSERT_TRUE(section.picked);
        const PickedZoomViewModel& picked = *section.picked;
        EXPECT_EQ(picked.title, row.title);
        EXPECT_EQ(picked.spanText, row.span);
        EXPECT_EQ(picked.placed, row.placed);
        EXPECT_EQ(picked.clickStart, row.clickStart);
        EXPECT_EQ(picked.hereSwitch, row.here);
        EXPECT_EQ(picked.level ? std::optional(picked.level->levelText) : std::nullopt, row.levelText);
        EXPECT_EQ(picked.removeTitle, "Remove this zoom");
        EXPECT_EQ(picked.removeHelp, "Remove this zoom (Delete)");
    }
}

TEST(ZoomSectionViewModelMapperTest, QuickLevelsChooseWithinReach)
{
    struct Row {
        double level;
        std::vector<bool> chosen;
    };
    const std::vector<Row> rows{
        {2.05, {false, true, false}},
        {2.08, {false, false, false}},
        {1.2, {false, false, false}},
        {1.5, {true, false, false}},
        {2.55, {false, false, true}},
        {std::numeric_limits<double>::quiet_NaN(), {false, false, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        const ZoomLevelViewModel model = ZoomSectionViewModelMapper::levelViewModel("x", row.level);
        EXPECT_EQ(model.title, "Zoom level");
        EXPECT_EQ(model.defaultLevel, 2.0);
        // The outer parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(model.range, (RodeDid::ClosedRange{1.2, 3.0}));
        ASSERT_EQ(model.quickLevels.size(), 3u);
        const std::vector<std::string> titles{"1.5\u00D7", "2.0\u00D7", "2.5\u00D7"};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(model.quickLevels[i].title, titles[i]);
            EXPECT_EQ(model.quickLevels[i].isChosen, row.chosen[i]) << i;
        }
    }
}

TEST(ZoomSectionViewModelMapperTest, ClickZoomsAndOwnZooms)
{
    const auto section = sectionOf(sectionPart(), std::nullopt);
    ASSERT_TRUE(section.clicksSwitch);
    EXPECT_EQ(section.clicksSwitch->title, "Zoom in on my clicks");
    EXPECT_EQ(section.clicksSwitch->detail, EditorStrings::Zooms::clicksDetail(3));
    EXPECT_TRUE(section.clicksSwitch->isOn);
    ASSERT_TRUE(section.clicksLevel);
    EXPECT_EQ(section.clicksLevel->levelText, "2.0\u00D7");
    EXPECT_EQ(section.ownCount, "1");

    // Without a pointer there is nothing to zoom in on, whatever the switch says.
    const auto pointerless = sectionOf(sectionPart(true, false), std::nullopt);
    EXPECT_EQ(pointerless.clicksSwitch, std::nullopt);
    EXPECT_EQ(pointerless.clicksLevel, std::nullopt);

    ZoomsPart noClicks = sectionPart();
    // The click stretches stay in the part, so this shows that the level control goes by the
    // clicks count. The switch remains even with no clicks, and an empty placed list gives no
    // count at all instead of "0".
    noClicks.clicks = 0;
    noClicks.placed.clear();
    const auto bare = sectionOf(noClicks, std::nullopt);
    ASSERT_TRUE(bare.clicksSwitch);
    EXPECT_TRUE(bare.clicksSwitch->isOn);
    EXPECT_EQ(bare.clicksLevel, std::nullopt);
    EXPECT_EQ(bare.ownCount, std::nullopt);

    EXPECT_EQ(sectionOf(sectionPart(false), std::nullopt).clicksLevel, std::nullopt);

    ZoomsPart three = sectionPart();
    // Fills up with copies of the first entry. All three share one id and still count as 3, so
    // entries are counted, not distinct ids.
    three.placed.resize(3, three.placed.front());
    EXPECT_EQ(sectionOf(three, std::nullopt).ownCount, "3");

    // The empty model already carries its fixed titles and notes, so the section has its wording
    // before any data arrives.
    const ZoomSectionViewModel empty = ZoomSectionViewModel::empty();
    EXPECT_EQ(empty.ownTitle, "Zooms of your own");
    EXPECT_EQ(empty.addTitle, "Add a zoom here");
    EXPECT_EQ(empty.addHelp, "Add a zoom where the playhead is (Z)");
    EXPECT_EQ(empty.ownNote, section.ownNote);
    EXPECT_EQ(empty.stepper, std::nullopt);
    EXPECT_EQ(empty.clicksSwitch, std::nullopt);
}
