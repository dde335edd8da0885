/*
 * Checks the mapper that turns listed sources, a kind and a choice into kind tiles, cards, a
 * prompt and a headline, without a store or a widget. Small builders make the inputs, mapped()
 * runs the mapper, and the tests compare whole view models or walk through tables of cases. The
 * suite is repeated for the values that locales() gives, and the expected English texts and number
 * formats are the same for all of them.
 */
#include "RecordingTestSupport.h"

#include <RecordingFeature/UI/Sources/SourceCardsViewModelMapper.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace RecordingFeature;
using FoundationKit::Rect;

namespace {

SourceItemViewModel display(std::uint32_t number, std::string title, FoundationKit::Size frame = {1920, 1080},
                            std::shared_ptr<const QImage> picture = nullptr)
{
    // The detail text stays "1920 × 1080" whatever frame is passed. The frame matters to the area
    // test, where a drawn area is turned into fractions of it.
    return {"display " + std::to_string(number), SourceID::display(number), std::move(title), "1920 × 1080", frame,
            std::move(picture)};
}

SourceItemViewModel window(std::uint32_t number, std::string title)
{
    return {"window " + std::to_string(number), SourceID::window(number), std::move(title), "800 × 600", {800, 600},
            nullptr};
}

// With isLoaded true by default, an empty list means that nothing was found. The case for a list
// still being read passes false itself.
SourcesViewModel listed(std::vector<SourceItemViewModel> displays, std::vector<SourceItemViewModel> windows = {},
                        std::vector<CameraViewModel> cameras = {}, bool isLoaded = true)
{
    return {std::move(displays), std::move(windows), std::move(cameras), isLoaded, std::nullopt};
}

// The choice goes in unchecked, so a test can pair a kind with a source of another kind or with
// one that is not listed.
SourceCardsViewModel mapped(SourcesViewModel sources, SourceKind kind, std::optional<SourceID> chosen = std::nullopt)
{
    return SourceCardsViewModelMapper{}.map({std::move(sources), kind, std::move(chosen)});
}

// Keeps the order of the cards, so comparing the result checks their order and number as well as
// their texts.
std::vector<std::string> titles(const SourceCardsViewModel& model)
{
    std::vector<std::string> titles;
    for (const auto& card : model.cards) titles.push_back(card.title);
    return titles;
}

// The third text comes out as the detail line of the camera's card.
const CameraViewModel facetime{"cam-1", "Desk Camera", "External"};
const CameraViewModel laptop{"cam-2", "Built-in Camera", "Built-in"};

} // namespace

class SourceCards : public RecordingTests::UnderLocale {};
// No test body reads the parameter; it can act only through the fixture.
INSTANTIATE_TEST_SUITE_P(Locales, SourceCards, RecordingTests::locales());

TEST_P(SourceCards, TheFourKindTilesAlwaysShowInOrderWithTheChosenOneMarked)
{
    // Maps an empty listing, which shows that the tiles do not depend on any source being there.
    // The region kind is used so that the marked tile is neither the first nor the one initial()
    // marks.
    const auto model = mapped(SourcesViewModel::empty(), SourceKind::region);
    const std::vector<KindTileViewModel> expected = {
        {SourceKind::display, "display", "Whole screen", "Everything on a display", false},
        {SourceKind::window, "macwindow", "One window", "Just one app's window", false},
        {SourceKind::region, "rectangle.dashed", "Part of the screen", "An area you draw", true},
        {SourceKind::camera, "video", "Camera", "Your webcam, full screen", false},
    };
    EXPECT_EQ(model.kinds, expected);
    // The model a screen begins with has to equal what the mapper gives for the display kind with
    // nothing listed; otherwise the first real mapping would change the picture without new data.
    EXPECT_EQ(SourceCardsViewModel::initial(), mapped(SourcesViewModel::empty(), SourceKind::display));
    EXPECT_TRUE(SourceCardsViewModel::initial().kinds[0].isChosen);
}

// The prompt depends on the kind and on what is listed: displays and cameras ask only when there
// are two to pick from, a missing camera gets advice, and windows and areas prompt even when one
// is already chosen. The headline depends on whether the chosen source is still listed.
TEST_P(SourceCards, PromptsCardsAndHeadlinesFollowTheKindAndTheChoice)
{
    struct Case {
        const char* name;
        SourcesViewModel sources;
        SourceKind kind;
        std::optional<SourceID> chosen;
        std::optional<std::string> prompt;
        std::vector<std::string> cardTitles;
        // The second value of a headline is true for the form that asks for a choice and false
        // once a source is ready.
        HeadlineViewModel headline;
    };
    // Used by the cases that need a second display: the "which" prompt and the area cases, where
    // display 2 is found and display 3 is not.
    const auto twoDisplays = listed({display(1, "Built-in Display"), display(2, "Display 2")});
    // Two cases guard the lookup. With display 4 and window 4 both listed and window 4 chosen
    // under the display kind, the card is "D" but the headline names "W": the choice's own type
    // decides, not the shared number or the open tile. An area on display 3, where only 1 and 2
    // are listed, counts as no area at all and asks for one to be drawn.
    const std::vector<Case> cases = {
        {"the display kind with no displays", listed({}), SourceKind::display, std::nullopt, std::nullopt, {},
         {"Choose a screen first.", true}},
        {"one display chosen", listed({display(1, "Built-in Display")}), SourceKind::display, SourceID::display(1),
         std::nullopt, {"Built-in Display"}, {"Ready to record: Built-in Display", false}},
        {"two displays ask which", twoDisplays, SourceKind::display, std::nullopt, "Which screen?",
         {"Built-in Display", "Display 2"}, {"Choose a screen first.", true}},
        {"a chosen window no longer listed", listed({display(1, "D")}, {window(4, "Mail — Inbox")}),
         SourceKind::window, SourceID::window(9), "Which window?", {"Mail — Inbox"},
         {"Choose a window first.", true}},
        {"a listed window chosen", listed({}, {window(4, "Mail — Inbox")}), SourceKind::window, SourceID::window(4),
         "Which window?", {"Mail — Inbox"}, {"Ready to record: Mail — Inbox", false}},
        {"no windows before the list loaded", listed({}, {}, {}, false), SourceKind::window, std::nullopt,
         "Which window?", {}, {"Choose a window first.", true}},
        {"no windows after the list loaded", listed({}), SourceKind::window, std::nullopt,
         "No windows found. Open the app you want to record, then press the arrow on the right to look again.", {},
         {"Choose a window first.", true}},
        {"a display number is not a window's", listed({display(4, "D")}, {window(4, "W")}), SourceKind::display,
         SourceID::window(4), std::nullopt, {"D"}, {"Ready to record: W", false}},
        {"the region kind always prompts", twoDisplays, SourceKind::region, SourceID::region(2, Rect(0, 0, 10, 10)),
         "Click the screen below, then drag over the part you want.", {"Built-in Display", "Display 2"},
         {"Ready to record: Area of Display 2", false}},
        {"an area on a display no longer listed", twoDisplays, SourceKind::region,
         SourceID::region(3, Rect(0, 0, 10, 10)), "Click the screen below, then drag over the part you want.",
         {"Built-in Display", "Display 2"}, {"Draw the area first.", true}},
        {"no camera", listed({}), SourceKind::camera, std::nullopt,
         "No camera found. Connect a webcam — Vantrel detects it automatically.", {},
         {"Choose a camera first.", true}},
        {"one camera", listed({}, {}, {facetime}), SourceKind::camera, SourceID::camera("cam-1"), std::nullopt,
         {"Desk Camera"}, {"Ready to record: Desk Camera", false}},
        {"two cameras ask which", listed({}, {}, {facetime, laptop}), SourceKind::camera, SourceID::camera("gone"),
         "Which camera?", {"Desk Camera", "Built-in Camera"}, {"Choose a camera first.", true}},
    };
    for (const auto& c : cases) {
        // Adds the case name to a failure message; as the checks below are EXPECTs, one failing
        // case does not hide the others.
        SCOPED_TRACE(c.name);
        const auto model = mapped(c.sources, c.kind, c.chosen);
        EXPECT_EQ(model.prompt, c.prompt);
        EXPECT_EQ(titles(model), c.cardTitles);
        EXPECT_EQ(model.headline, c.headline);
    }
}

TEST_P(SourceCards, DisplayWindowAndCameraCardsChooseTheirSource)
{
    // The input and the expected card hold the same pointer, so the match holds whether pictures
    // are compared by address or by content.
    auto picture = std::make_shared<const QImage>(4, 4, QImage::Format_ARGB32_Premultiplied);
    const auto sources = listed({display(1, "Built-in Display", {1920, 1080}, picture)}, {window(4, "Mail — Inbox")},
                                {facetime, laptop});

    const auto displays = mapped(sources, SourceKind::display, SourceID::display(1));
    // Stops the test before cards[0] is read, which would be undefined on an empty vector.
    ASSERT_EQ(displays.cards.size(), 1u);
    EXPECT_EQ(displays.cards[0], (SourceCardViewModel{"display 1", SourceCardTarget::choose(SourceID::display(1)),
                                                      "Built-in Display", "1920 × 1080", "display", picture, true,
                                                      std::nullopt}));

    // No choice is passed here, so the card is unmarked, and its missing picture stays null rather
    // than being replaced by the mapper.
    const auto windows = mapped(sources, SourceKind::window);
    ASSERT_EQ(windows.cards.size(), 1u);
    EXPECT_EQ(windows.cards[0], (SourceCardViewModel{"window 4", SourceCardTarget::choose(SourceID::window(4)),
                                                     "Mail — Inbox", "800 × 600", "macwindow", nullptr, false,
                                                     std::nullopt}));

    // Display and window cards keep the id of their item, while a camera card builds its own by
    // putting "camera-" before the device id. Only the second camera is chosen, so a mark put on
    // both or on the first would show.
    const auto cameras = mapped(sources, SourceKind::camera, SourceID::camera("cam-2"));
    const std::vector<SourceCardViewModel> expected = {
        {"camera-cam-1", SourceCardTarget::choose(SourceID::camera("cam-1")), "Desk Camera", "External", "video",
         nullptr, false, std::nullopt},
        {"camera-cam-2", SourceCardTarget::choose(SourceID::camera("cam-2")), "Built-in Camera", "Built-in", "video",
         nullptr, true, std::nullopt},
    };
    EXPECT_EQ(cameras.cards, expected);
}

TEST_P(SourceCards, AnAreaMarksOnlyTheCardOfItsOwnDisplay)
{
    // The displays have different sizes, so an area divided by the wrong one gives other
    // fractions. The third has a width of 0, by which nothing can be divided.
    const auto sources = listed({display(1, "Built-in Display", {1000, 500}), display(2, "Display 2", {1920, 1080}),
                                 display(3, "Projector", {0, 768})});
    struct Case {
        const char* name;
        std::optional<SourceID> chosen;
        std::vector<bool> isChosen;
        std::vector<std::string> details;
        std::vector<std::optional<Rect>> areas;
    };
    const std::string draw = "Click to draw the area";
    // Areas are fractions of their display: x 480 of 1920 is 0.25 and width 960 of 1920 is 0.5.
    // They are not cut at 1: 1280.5 of 1000 stays 1.2805 and 720 of 500 stays 1.44. The text drops
    // decimals instead of rounding, so 300.9 reads 300. On the display of width 0 the card is
    // still chosen and still shows the size, but has no area to mark.
    const std::vector<Case> cases = {
        {"nothing chosen", std::nullopt, {false, false, false}, {draw, draw, draw}, {std::nullopt, std::nullopt, std::nullopt}},
        {"a display chosen, not an area", SourceID::display(2), {false, false, false}, {draw, draw, draw},
         {std::nullopt, std::nullopt, std::nullopt}},
        {"an area on display 2", SourceID::region(2, Rect(480, 270, 960, 540)), {false, true, false},
         {draw, "960 × 540 · click to draw again", draw}, {std::nullopt, Rect(0.25, 0.25, 0.5, 0.5), std::nullopt}},
        {"fractions dropped toward zero", SourceID::region(1, Rect(0, 0, 1280.5, 720)), {true, false, false},
         {"1280 × 720 · click to draw again", draw, draw}, {Rect(0, 0, 1.2805, 1.44), std::nullopt, std::nullopt}},
        {"a display without a width keeps the size but marks nothing", SourceID::region(3, Rect(10, 20, 300.9, 200.2)),
         {false, false, true}, {draw, draw, "300 × 200 · click to draw again"}, {std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto model = mapped(sources, SourceKind::region, c.chosen);
        // The expected values are indexed alongside the cards below, so both have to be three
        // long.
        ASSERT_EQ(model.cards.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            const auto& card = model.cards[i];
            EXPECT_EQ(card.isChosen, c.isChosen[i]) << i;
            EXPECT_EQ(card.detail, c.details[i]) << i;
            EXPECT_EQ(card.area, c.areas[i]) << i;
            EXPECT_EQ(card.symbol, "rectangle.dashed");
            // Works because the displays are numbered 1 to 3 in listing order, so the card at
            // index 0 belongs to display 1. The target is to draw an area even on a card already
            // chosen, which is how an area gets drawn again.
            EXPECT_EQ(card.target, SourceCardTarget::drawArea(std::uint32_t(i + 1)));
        }
    }
}
