/*
 * Drives the real panel widgets offscreen and compares what they show with the model they were
 * given. A harness holds the store: tests put a state in, show the panel at a fixed size, click,
 * and take the recorded actions to see what was sent. Since the store also reduces those actions,
 * a click can be followed through to the changed panel. The label, note and chip rows are tested
 * alone, without a store.
 */
#include "EditorViewHarness.h"

#include <EditorFeature/UI/Panel/PanelChipsView.h>
#include <EditorFeature/UI/Panel/PanelLabelView.h>
#include <EditorFeature/UI/Panel/PanelNoteView.h>
#include <EditorFeature/UI/Panel/PanelRailView.h>
#include <EditorFeature/UI/Panel/PanelSamples.h>
#include <EditorFeature/UI/Panel/PanelView.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/Chip.h>
#include <DesignKit/DotText.h>
#include <DesignKit/KitLabel.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace EditorFeature;
using namespace editor_view_harness;

namespace panel_view_tests {

// Wraps the tap the way the views send it, so it can be compared directly with the recorded
// actions.
EditorReducer::Action tabTapped(PanelTab tab)
{
    return EditorReducer::View{EditorReducer::TabTapped{tab}};
}

// Sets the tab and the mapped model from one input, so the section and the rail agree on what is
// shown.
EditorReducer::State withPanel(PanelViewModelInput input)
{
    auto state = editorState();
    state.panelTab = input.shown;
    state.panel = PanelViewModelMapper{}.map(input);
    return state;
}

// Whether the button's top-trailing corner has its dot drawn: the dot's centre differs from the ground left of
// it, above the symbol.
bool dotDrawn(PanelRailButton& button)
{
    // Compares two pixels in the same row, one at the dot's centre and one 6 to its left, so the
    // check holds whatever colour the button's ground has. The positions are tied to the button's
    // size and the dot's place and must move with them.
    const QImage face = button.grab().toImage();
    return face.pixel(26, 6) != face.pixel(20, 6);
}

// The least a chip row needs from its items: a value to report, a title to draw and whether it is
// chosen.
struct ChoiceChip {
    int value = 0;
    std::string title;
    bool isChosen = false;
};

} // namespace panel_view_tests

using namespace panel_view_tests;

TEST(PanelView, BeforeTheFirstRecordingItShowsNoButtonsNoTitleNoResetNoPreviewAndTheCursorSection)
{
    // A freshly made state has had no recording mapped into its panel, so the view must cope with
    // a model without tabs.
    EditorHarness harness(EditorReducer::State::make(FoundationKit::Uuid::random()));
    PanelView panel(harness.view(), PanelSamples(), &harness.cameraSlot);
    showAt(panel, 333, 700);

    EXPECT_TRUE(panel.rail()->buttons().empty());
    EXPECT_TRUE(panel.title()->text().isEmpty());
    EXPECT_TRUE(panel.resetButton()->isHidden());
    EXPECT_TRUE(panel.cursorPreview()->isHidden());
    EXPECT_EQ(panel.sectionTab(), PanelTab::cursor);
    EXPECT_EQ(panel.section()->objectName(), "section.cursor");
    EXPECT_TRUE(panel.section()->isVisible());
}

TEST(PanelView, DotsShowExactlyForActiveTabsAndResetExactlyWhenItCan)
{
    struct Case {
        PanelViewModelInput input;
    };
    const Case cases[] = {
        {{PanelTab::cursor, true, true, true, true, true, true, true}},
        {{PanelTab::zoom, false, false, true, false, false, true, false}},
        {{PanelTab::backdrop, true, false, false, true, true, false, true}},
        {{PanelTab::camera, true, true, false, false, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(toString(c.input.shown)));
        EditorHarness harness(withPanel(c.input));
        PanelView panel(harness.view(), PanelSamples(), &harness.cameraSlot);
        showAt(panel, 333, 700);
        // The expectations are read from the model in the store, so this test checks the drawing
        // and leaves the rules for dots to the mapper's own tests.
        const auto& model = harness.store->state().panel;
        // Guards the indexing below, which goes through buttons and tabs side by side.
        ASSERT_EQ(panel.rail()->buttons().size(), 5u);
        for (std::size_t i = 0; i < 5; ++i) {
            PanelRailButton& button = *panel.rail()->buttons()[i];
            EXPECT_EQ(button.tab(), model.tabs[i]);
            EXPECT_EQ(dotDrawn(button), model.tabs[i].isActive) << model.tabs[i].title;
            EXPECT_EQ(button.isChecked(), model.tabs[i].isChosen);
            EXPECT_EQ(button.toolTip().toStdString(), model.tabs[i].title);
        }
        EXPECT_EQ(panel.resetButton()->isVisible(), c.input.canReset);
        EXPECT_EQ(panel.cursorPreview()->isVisible(), c.input.shown == PanelTab::cursor);
        EXPECT_EQ(panel.sectionTab(), c.input.shown);
        EXPECT_EQ(panel.title()->text().toStdString(), model.title);
    }
}

TEST(PanelView, RailButtonsSendTheirTabAlsoWhenShownAndResetSendsResetTabTapped)
{
    EditorHarness harness(editorState(PanelTab::cursor, true));
    PanelView panel(harness.view(), PanelSamples(), &harness.cameraSlot);
    showAt(panel, 333, 700);
    // Throws away whatever was recorded while the panel was built and shown, so that the next take
    // holds only what the click sent.
    harness.take();

    // The shown tab, pressed near the square's edge, away from its symbol.
    QTest::mouseClick(panel.rail()->buttons()[0], Qt::LeftButton, {}, QPoint(3, 16));
    // Compared as a whole list: pressing the tab that is already shown sends its action once and
    // nothing else.
    EXPECT_EQ(harness.take(), std::vector<EditorReducer::Action>{tabTapped(PanelTab::cursor)});

    QTest::mouseClick(panel.rail()->buttons()[1], Qt::LeftButton);
    auto taken = harness.take();
    ASSERT_FALSE(taken.empty());
    // Only the first action is compared, as switching tabs may set off further ones behind it.
    EXPECT_EQ(taken.front(), tabTapped(PanelTab::zoom));
    // The root took it: the zoom tab shows, and has nothing to reset.
    EXPECT_EQ(panel.sectionTab(), PanelTab::zoom);
    EXPECT_TRUE(panel.rail()->buttons()[1]->isChecked());
    EXPECT_FALSE(panel.rail()->buttons()[0]->isChecked());
    EXPECT_TRUE(panel.cursorPreview()->isHidden());

    // Goes back to the cursor tab, which has something to reset in this state; a hidden reset
    // button could not be clicked.
    QTest::mouseClick(panel.rail()->buttons()[0], Qt::LeftButton);
    harness.take();
    ASSERT_TRUE(panel.resetButton()->isVisible());
    QTest::mouseClick(panel.resetButton(), Qt::LeftButton);
    taken = harness.take();
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.front(), EditorReducer::Action(EditorReducer::View{EditorReducer::ResetTabTapped{}}));
    EXPECT_EQ(panel.resetButton()->toolTip(), "Restore default settings for this section");
}

TEST(PanelView, TheCursorPreviewStaysInPlaceWhileTheSectionScrolls)
{
    EditorHarness harness(editorState(PanelTab::cursor));
    PanelView panel(harness.view(), PanelSamples(), &harness.cameraSlot);
    // Much lower than in the other tests, so that the section no longer fits. The check on the
    // scroll bar below stops the test if it ever does, because nothing would scroll then.
    showAt(panel, 333, 300);
    QScrollBar* bar = panel.scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const QRect preview = panel.cursorPreview()->geometry();
    // Measured in the panel's coordinates; the section's own position is relative to its parent
    // and would not be comparable with the preview's.
    const QPoint section = panel.section()->mapTo(&panel, QPoint());
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    EXPECT_EQ(panel.cursorPreview()->geometry(), preview);
    // Scrolling to the end must lift the section by exactly the scrolled distance while the
    // preview keeps its rectangle.
    EXPECT_EQ(panel.section()->mapTo(&panel, QPoint()).y(), section.y() - bar->maximum());
}

TEST(PanelSamples, AnEmptySlotGivesNoPicturesNoLooksAndACacheOfNoFolder)
{
    PlayerSlot slot;
    const PanelSamples samples(slot);
    EXPECT_TRUE(samples.pictures.empty());
    EXPECT_TRUE(samples.looks.empty());
    // The cache must exist even when it has no folder, so that its users need no null check.
    ASSERT_NE(samples.images, nullptr);
    EXPECT_FALSE(samples.images->folder().has_value());
}

TEST(PanelRowViews, ALabelWithoutAValueShowsOnlyItsTitleAtTheLeadingEdge)
{
    PanelLabelView bare("SIZE", std::nullopt);
    PanelLabelView valued("SIZE", QString("1.6×"));
    for (PanelLabelView* label : {&bare, &valued}) showAt(*label, 260, 30);
    EXPECT_TRUE(bare.valueLabel()->isHidden());
    EXPECT_EQ(bare.titleLabel()->x(), 0);
    EXPECT_EQ(bare.titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(valued.valueLabel()->isVisible());
    // QRect's right edge is the last column inside the rectangle, so in a label 260 wide a value
    // flush with the trailing edge ends at 259.
    EXPECT_EQ(valued.valueLabel()->geometry().right(), valued.width() - 1);

    PanelNoteView note("A long note that has to wrap onto more than one line in a narrow column of the panel.",
                       DesignKit::AppColor::note());
    // The text must wrap at 120, and a narrower column may never ask for less height than a wider
    // one.
    EXPECT_GT(note.lineCountFor(120), 1);
    EXPECT_GE(note.heightForWidth(120), note.heightForWidth(400));
}

TEST(PanelRowViews, ChipsCallChosenForEveryPressAndMarkOnlyWhatTheChipsSay)
{
    // Declared before the chips because their callback holds a reference to it and must not
    // outlive it.
    std::vector<int> chosen;
    PanelChipsView<ChoiceChip> chips({{1, "ONE", true}, {2, "TWO", false}, {3, "THREE", false}},
                               DesignKit::AppControlHeight::compact, [&](const int& value) { chosen.push_back(value); });
    showAt(chips, 260, 60);
    auto* row = chips.row();
    ASSERT_EQ(row->chipCount(), 3);

    QTest::mouseClick(row->chip(0), Qt::LeftButton);
    QTest::mouseClick(row->chip(2), Qt::LeftButton);
    // The callback gets the chip's value and not its position: positions 0 and 2 report 1 and 3.
    // The first press counts although that chip was already chosen.
    EXPECT_EQ(chosen, (std::vector<int>{1, 3}));
    // Nobody changed the chips: the first is still the chosen one.
    EXPECT_EQ(row->chosenIndex(), 0);
    EXPECT_EQ(row->chip(0)->chipHeight(), 24);

    chips.setChips({{1, "ONE", false}, {2, "TWO", false}, {3, "THREE", true}});
    // When only the choice moves, the row is updated in place and the pointer taken earlier stays
    // usable. After the next call the number of chips differs, so the row is fetched again.
    EXPECT_EQ(chips.row(), row) << "the same chips keep their row";
    EXPECT_EQ(row->chosenIndex(), 2);
    chips.setChips({{1, "ONE", false}, {2, "TWO", false}});
    EXPECT_EQ(chips.row()->chipCount(), 2);
    // No chip is marked as chosen, which the row reports as -1.
    EXPECT_EQ(chips.row()->chosenIndex(), -1);
}
