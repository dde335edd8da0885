/*
 * Checks two pure mappings, from plain flags to the side panel's model and from a canvas size to
 * the stage's model. Each test builds an input, maps it with a fresh mapper and compares the
 * resulting fields, so no widget or store is needed. The shared rail order and the all-on input
 * are the baselines that the panel tests vary one thing at a time.
 */
#include <EditorFeature/UI/Panel/PanelViewModelMapper.h>
#include <EditorFeature/UI/Stage/StageViewModelMapper.h>

#include <DesignKit/Symbols.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace EditorFeature;

namespace {

// Expected order of the buttons from first to last. The dot tables below are written in this
// order, so a change here means reordering their columns as well.
const std::vector<PanelTab> panelRailOrder = {PanelTab::cursor, PanelTab::zoom, PanelTab::backdrop, PanelTab::audio,
                                              PanelTab::camera};

// Which buttons show a dot, in rail order.
std::vector<bool> panelDots(const PanelViewModel& model)
{
    std::vector<bool> dots;
    for (const auto& tab : model.tabs) dots.push_back(tab.isActive);
    return dots;
}

// Turns on both sources and the four looks that have a switch. Audio has none here, which is why
// its dot stays off even with everything on; the shown tab and the reset flag keep their defaults.
PanelViewModelInput panelEverythingOn()
{
    PanelViewModelInput input;
    input.hasPointer = input.hasCamera = true;
    input.cursorActive = input.zoomActive = input.backdropActive = input.cameraActive = true;
    return input;
}

} // namespace

TEST(PanelViewModel, TheRailAlwaysHasItsFiveButtonsWithTheirTitlesAndSymbols)
{
    const std::vector<std::pair<std::string, std::string>> buttons = {{"Cursor", "cursorarrow"},
                                                                      {"Zoom", "plus.magnifyingglass"},
                                                                      {"Backdrop", "rectangle.inset.filled"},
                                                                      {"Audio", "waveform"},
                                                                      {"Camera", "person.crop.circle"}};
    // Goes through all four combinations of pointer and camera, because a missing source must not
    // remove its button or move the others.
    for (bool hasPointer : {false, true}) {
        for (bool hasCamera : {false, true}) {
            PanelViewModelInput input;
            input.hasPointer = hasPointer;
            input.hasCamera = hasCamera;
            const PanelViewModel model = PanelViewModelMapper{}.map(input);
            // Stops the test here on a wrong count, since the loop below indexes the tabs without
            // a bounds check.
            ASSERT_EQ(model.tabs.size(), 5u);
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                EXPECT_EQ(model.tabs[i].tab, panelRailOrder[i]);
                EXPECT_EQ(model.tabs[i].id(), toString(panelRailOrder[i]));
                EXPECT_EQ(model.tabs[i].title, buttons[i].first);
                EXPECT_EQ(model.tabs[i].symbol, buttons[i].second);
                // The rail draws every symbol it names.
                EXPECT_NE(DesignKit::Symbols::sourceOf(QString::fromStdString(model.tabs[i].symbol)),
                          DesignKit::Symbols::Source::none);
            }
        }
    }
}

TEST(PanelViewModel, ADotNeedsItsLookOnAndWhatItWorksOn)
{
    struct Row {
        const char* name;
        PanelViewModelInput input;
        std::vector<bool> dots; // cursor, zoom, backdrop, audio, camera
    };
    // Each call changes its own copy of the baseline, so one row's change cannot leak into the
    // next.
    auto with = [](auto change) {
        PanelViewModelInput input = panelEverythingOn();
        change(input);
        return input;
    };
    // A dot for cursor or camera needs two things at once: the look switched on and its source
    // present. With no recorded pointer the cursor look is still on, yet the row expects false in
    // the first place and leaves the other four as they were. Zoom and backdrop depend on their
    // own switch only.
    const std::vector<Row> rows = {
        {"everything on", panelEverythingOn(), {true, true, true, false, true}},
        {"nothing on", PanelViewModelInput{}, {false, false, false, false, false}},
        {"no recorded pointer", with([](auto& i) { i.hasPointer = false; }), {false, true, true, false, true}},
        {"pointer hidden", with([](auto& i) { i.cursorActive = false; }), {false, true, true, false, true}},
        {"no camera picture", with([](auto& i) { i.hasCamera = false; }), {true, true, true, false, false}},
        {"camera off", with([](auto& i) { i.cameraActive = false; }), {true, true, true, false, false}},
        // The root reports a zoom stretch on; none, or all off, reads false.
        {"no zoom on", with([](auto& i) { i.zoomActive = false; }), {true, false, true, false, true}},
        {"backdrop off", with([](auto& i) { i.backdropActive = false; }), {true, true, false, false, true}},
        {"only what is on, no pointer or camera",
         with([](auto& i) { i.hasPointer = i.hasCamera = false; }),
         {false, true, true, false, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(panelDots(PanelViewModelMapper{}.map(row.input)), row.dots);
    }
}

TEST(PanelViewModel, TheShownTabIsChosenTitledAndAloneInShowingThePreview)
{
    // Each tab is shown once with and once without a reset, ten runs in all, to prove that the
    // reset flag is passed through whatever tab is shown.
    for (PanelTab shown : panelRailOrder) {
        for (bool canReset : {false, true}) {
            SCOPED_TRACE(std::string(toString(shown)) + (canReset ? " resettable" : ""));
            PanelViewModelInput input = panelEverythingOn();
            input.shown = shown;
            input.canReset = canReset;
            const PanelViewModel model = PanelViewModelMapper{}.map(input);
            EXPECT_EQ(model.shown, shown);
            // Exactly the shown tab may be chosen; comparing the two conditions on every button
            // catches both a missing and a second choice.
            for (const auto& tab : model.tabs) EXPECT_EQ(tab.isChosen, tab.tab == shown);
            // Uses the enum's number as a position in the rail, so the enum's cases must stay in
            // rail order. For the audio tab this reads position 3, whose title is "Audio".
            EXPECT_EQ(model.title, model.tabs[std::size_t(shown)].title);
            EXPECT_EQ(model.showsCursorPreview, shown == PanelTab::cursor);
            EXPECT_EQ(model.canReset, canReset);
            EXPECT_EQ(model.resetTitle, "Reset");
            EXPECT_EQ(model.resetHelp, "Restore default settings for this section");
            // Mapping the same input again must give an equal model, so the mapper may not carry
            // anything over between calls.
            EXPECT_EQ(PanelViewModelMapper{}.map(input), model);
        }
    }
}

TEST(PanelViewModel, TheEmptyPanelHasNoButtonsTitleResetOrPreview)
{
    // The empty model still names a shown tab and keeps its reset texts; only the buttons, the
    // title and the flags are blank.
    const PanelViewModel& empty = PanelViewModel::empty();
    EXPECT_TRUE(empty.tabs.empty());
    EXPECT_EQ(empty.shown, PanelTab::cursor);
    EXPECT_EQ(empty.title, "");
    EXPECT_FALSE(empty.showsCursorPreview);
    EXPECT_FALSE(empty.canReset);
    EXPECT_EQ(empty.resetTitle, "Reset");
    EXPECT_EQ(empty.resetHelp, "Restore default settings for this section");
}

TEST(StageViewModel, TheAspectFollowsTheCanvasAndFallsBackToSixteenByNine)
{
    // Neither value can be caught by a plain check for zero: NaN fails every ordered comparison,
    // and infinity passes a test for being positive.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double endless = std::numeric_limits<double>::infinity();
    struct Row {
        const char* name;
        FoundationKit::Size canvas;
        double aspect;
    };
    // Aspects are compared exactly, not within a tolerance. 1920/1080 and 16/9 round to the same
    // double, so the full HD row looks just like the fallback; the portrait row, at 0.5625, is the
    // one that shows the canvas being used.
    for (const Row& row : {Row{"no canvas yet", {0, 0}, 1.7777777777777777},
                           Row{"no height", {1920, 0}, 16.0 / 9.0},
                           Row{"full HD", {1920, 1080}, 1920.0 / 1080.0},
                           Row{"portrait", {1080, 1920}, 1080.0 / 1920.0},
                           // Proportions a stage cannot be laid out from are taken as unknown.
                           Row{"no width", {0, 1080}, 16.0 / 9.0}, Row{"negative height", {1920, -1080}, 16.0 / 9.0},
                           Row{"not a number", {nan, 1080}, 16.0 / 9.0}, Row{"endless", {endless, 1080}, 16.0 / 9.0}}) {
        SCOPED_TRACE(row.name);
        const StageViewModel model = StageViewModelMapper{}.map(row.canvas);
        EXPECT_EQ(model.aspect, row.aspect);
        EXPECT_EQ(model.cameraHelp, "Drag it to where you want it. Its size and shape are under Camera.");
        EXPECT_EQ(model.aimHint, "Drag the picture to choose what this zoom shows");
    }
    // The model holds the proportion and not the size, so two canvases of 16 to 9 map to equal
    // models. 1280 by 1024 gives 1.25, which differs from the fallback of an unknown canvas.
    EXPECT_EQ(StageViewModelMapper{}.map({1920, 1080}), StageViewModelMapper{}.map({3840, 2160}));
    EXPECT_NE(StageViewModelMapper{}.map({1280, 1024}), StageViewModelMapper{}.map({0, 0}));
}
