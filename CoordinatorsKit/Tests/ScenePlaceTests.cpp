/*
 * Checks how places and presentation slots pass their scene and occupant from one coordinator to
 * the next, and how the widgets attached to them follow. The coordinators of a test are given one
 * shared journal, so the exact order of building, showing and finishing can be compared across
 * them. A place lets a newcomer replace its occupant, while an occupied slot turns the newcomer
 * away. The later tests go through real Qt widgets and end a presentation from both sides, by
 * closing the window and by finishing the coordinator, and expect the other side to follow.
 */
#include "CoordinatorTestSupport.h"

#include <CoordinatorsKit/PlaceView.h>
#include <CoordinatorsKit/SlotPresenter.h>

#include <TestSupport.h>

#include <QDialog>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace CoordinatorTestSupport;

namespace {

// A new journal for each test, so no entry carries over; shared, so that the test can read what
// its coordinators wrote.
std::shared_ptr<Journal> placeJournal()
{
    return std::make_shared<Journal>();
}

} // namespace

TEST(ScenePlaces, PutAnswersThePreviousOccupantOnlyWhenItIsAnotherLiveCoordinator)
{
    auto log = placeJournal();
    auto first = bare("first", log);
    auto second = bare("second", log);
    struct Case {
        const char* name;
        // Brings a fresh place into the state the case starts from.
        std::function<void(ScenePlace&)> before;
        std::shared_ptr<Coordinator> by;
        // What put must return: the coordinator that was displaced, or null when there is none to
        // finish.
        std::shared_ptr<Coordinator> answer;
    };
    auto gone = bare("gone", log);
    ScenePlace goneHolder("x");
    goneHolder.put(emptyScene(), gone);
    const std::vector<Case> cases = {
        {"empty", [](ScenePlace&) {}, first, nullptr},
        {"another", [&](ScenePlace& p) { p.put(emptyScene(), first); }, second, first},
        {"the same", [&](ScenePlace& p) { p.put(emptyScene(), first); }, first, nullptr},
        {"occupant gone", [&](ScenePlace& p) {
             // The coordinator goes out of scope when this lambda returns, but its scene stays in
             // the place. The case expects a null answer, which holds only if the place does not
             // keep its occupant alive.
             auto passing = bare("passing", log);
             p.put(emptyScene(), passing);
         }, second, nullptr},
    };
    for (const auto& c : cases) {
        ScenePlace place("main");
        c.before(place);
        const HostedScene scene = emptyScene();
        // Putting the same coordinator again also answers null, so a caller that finishes whatever
        // comes back never finishes the newcomer itself.
        EXPECT_EQ(place.put(scene, c.by), c.answer) << c.name;
        // The scene must be the new one in every case, even where the occupant stays the same.
        EXPECT_EQ(place.scene(), scene) << c.name;
        EXPECT_EQ(place.occupant(), c.by) << c.name;
    }
}

TEST(ScenePlaces, VacatingAReplacedSceneLeavesTheNewerOneAndItsOccupant)
{
    auto log = placeJournal();
    auto first = bare("first", log);
    auto second = bare("second", log);
    ScenePlace place("main");
    const HostedScene older = emptyScene();
    const HostedScene newer = emptyScene();
    place.put(older, first);
    place.put(newer, second);
    // A scene is vacated by its id, so a late call for a replaced scene matches nothing and must
    // not empty the place.
    place.vacate(older.id());
    EXPECT_EQ(place.scene(), newer);
    EXPECT_EQ(place.occupant(), second);
    place.vacate(newer.id());
    EXPECT_TRUE(place.isEmpty());
    EXPECT_EQ(place.occupant(), nullptr);
}

TEST(ScenePlaces, ASecondCoordinatorReplacesTheFirstWhichFinishesAfterTheNewSceneIsIn)
{
    auto log = placeJournal();
    auto place = std::make_shared<ScenePlace>("main");
    auto root = bare("root", log);
    auto first = placing("first", log, place);
    auto second = placing("second", log, place);
    // Passing true starts the child at once: its build and shown entries appear without a call to
    // start.
    root->addChild(first, true);
    // Runs while the replacement is under way and records who holds the place at that moment. The
    // order matters: if the first ended before the new scene was in, the place would be seen
    // without its next occupant.
    first->setOnFinished([&] { log->push_back(place->occupant() == second ? "first ended, second in" : "too early"); });
    root->addChild(second, true);
    EXPECT_EQ(*log, (Journal{"build first", "shown first", "build second", "willFinish first",
                             "first ended, second in", "shown second"}));
    EXPECT_EQ(place->occupant(), second);
    // The replaced child has also left its parent, so only the second remains.
    ASSERT_EQ(root->children().size(), 1u);
}

TEST(ScenePlaces, AFinishingCoordinatorLeavesANewerSceneInItsPlace)
{
    auto log = placeJournal();
    auto place = std::make_shared<ScenePlace>("main");
    auto first = placing("first", log, place);
    first->start();
    const HostedScene newer = emptyScene();
    auto other = bare("other", log);
    place->put(newer, other); // not through the kit: the first is not finished
    // The scene now in the place is not the first's own, so finishing the first must not clear it.
    first->finish(true);
    EXPECT_EQ(place->scene(), newer);
}

TEST(ScenePlaces, AChildCannotTakeThePlaceItsParentOccupies)
{
    auto log = placeJournal();
    auto place = std::make_shared<ScenePlace>("main");
    auto parent = placing("parent", log, place);
    parent->start();
    const auto shown = place->scene();
    auto child = placing("child", log, place);
    // Replacement finishes the old occupant, which here would be the child's own parent. The child
    // is therefore built but never shown, and finishes instead, while the parent keeps its place.
    parent->addChild(child, true);
    EXPECT_EQ(*log, (Journal{"build parent", "shown parent", "build child", "willFinish child", "finished child"}));
    EXPECT_EQ(place->scene(), shown);
    EXPECT_EQ(place->occupant(), parent);
    EXPECT_TRUE(parent->isActive());
}

TEST(PresentationSlots, PresentingIntoAnOccupiedSlotIsRefusedAndTheNewcomerFinishes)
{
    auto log = placeJournal();
    auto slot = std::make_shared<PresentationSlot>("settings");
    auto shownFirst = presenting("first", log, slot);
    shownFirst->start();
    const auto scene = slot->scene();
    auto refused = presenting("second", log, slot);
    // Unlike a place, a slot keeps what it has: the second is built, never gets a shown entry, and
    // finishes itself.
    refused->start();
    EXPECT_EQ(*log, (Journal{"build first", "shown first", "build second", "willFinish second", "finished second"}));
    EXPECT_EQ(slot->scene(), scene);
    EXPECT_EQ(slot->occupant(), shownFirst);
    // Called directly, present reports the refusal by returning false and leaves the scene alone.
    EXPECT_FALSE(slot->present(emptyScene(), refused));
    EXPECT_EQ(slot->scene(), scene);
}

TEST(PresentationSlots, AUserClosingFinishesTheOccupantOnlyForTheSceneShown)
{
    auto log = placeJournal();
    auto slot = std::make_shared<PresentationSlot>("import");
    auto probe = presenting("sheet", log, slot);
    probe->start();
    // Kept as a value, because the slot has no scene to ask once the closing has gone through.
    const SceneID shown = slot->scene()->id();
    slot->closedByUser(SceneID()); // another scene's
    EXPECT_TRUE(probe->isActive());
    EXPECT_FALSE(slot->isEmpty());
    slot->closedByUser(shown);
    EXPECT_FALSE(probe->isActive());
    EXPECT_TRUE(slot->isEmpty());
    EXPECT_EQ(log->back(), "finished sheet");
}

TEST(PresentationSlots, ASlotWhoseOccupantIsGoneStaysUntilTheUserClosesIt)
{
    auto log = placeJournal();
    PresentationSlot slot("export");
    {
        // Released at the end of this block, which leaves the slot with a scene but no occupant.
        auto passing = bare("passing", log);
        ASSERT_TRUE(slot.present(emptyScene(), passing));
    }
    EXPECT_EQ(slot.occupant(), nullptr);
    EXPECT_FALSE(slot.isEmpty()); // emptiness follows the scene, not the occupant
    // There is no coordinator left to finish, yet the closing must still empty the slot, or
    // nothing could be presented in it again.
    slot.closedByUser(slot.scene()->id());
    EXPECT_TRUE(slot.isEmpty());
}

TEST(PresentationSlots, ABindingForAnOlderSceneReadsNothingAndCannotCloseTheNewer)
{
    auto log = placeJournal();
    auto slot = std::make_shared<PresentationSlot>("import");
    auto first = presenting("first", log, slot);
    first->start();
    // The binding is tied to this one scene id: it reads true while that scene is in the slot, and
    // setting it to nullopt asks for that scene to be closed.
    auto binding = slot->presented(slot->scene()->id());
    ASSERT_TRUE(binding.get());
    first->finish(true);
    auto second = presenting("second", log, slot);
    second->start();
    EXPECT_FALSE(binding.get());
    // A late close from the first scene's window must not reach the second, which now uses the
    // same slot.
    binding.set(std::nullopt);
    EXPECT_TRUE(second->isActive());
    EXPECT_FALSE(slot->isEmpty());
    slot->presented(std::nullopt).set(std::nullopt); // no identity: nothing
    EXPECT_TRUE(second->isActive());
}

TEST(PlaceViews, AnEmptyPlaceDrawsNothingAndTheViewFollowsThePlace)
{
    auto log = placeJournal();
    auto place = std::make_shared<ScenePlace>("main");
    PlaceView view(place);
    EXPECT_EQ(view.shown(), nullptr);
    auto probe = std::make_shared<Probe>("label", log, [place](Probe&) {
        return StartStrategy::sync(DisplayType::scene(HostedScene([] { return new QLabel("Hello"); }),
                                                      SceneTransitionStyle::place(place)));
    });
    probe->start();
    auto* label = qobject_cast<QLabel*>(view.shown());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parentWidget(), &view);
    probe->finish(true);
    // Checked without running the event loop, so the view has to drop its widget during finish
    // itself.
    EXPECT_EQ(view.shown(), nullptr);
}

TEST(SlotSheets, ASheetOpensForTheSlotsSceneAndItsClosingFinishesTheCoordinator)
{
    auto log = placeJournal();
    auto slot = std::make_shared<PresentationSlot>("settings");
    QWidget window;
    auto* presenter = sheet(window, slot);
    EXPECT_EQ(presenter->window(), nullptr);
    auto probe = std::make_shared<Probe>("settings", log, [slot](Probe&) {
        return StartStrategy::sync(DisplayType::scene(HostedScene([] { return new QLabel("Settings"); }),
                                                      SceneTransitionStyle::present(slot)));
    });
    probe->start();
    auto* dialog = qobject_cast<QDialog*>(presenter->window());
    ASSERT_NE(dialog, nullptr);
    // Window modality blocks the window the sheet belongs to, not the whole application.
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    ASSERT_NE(dialog->findChild<QLabel*>(), nullptr);
    dialog->reject(); // the user's Escape
    EXPECT_FALSE(probe->isActive());
    EXPECT_TRUE(slot->isEmpty());
    EXPECT_EQ(presenter->window(), nullptr);

    // A coordinator that finishes for its own reasons closes its sheet.
    auto next = std::make_shared<Probe>("next", log, [slot](Probe&) {
        return StartStrategy::sync(DisplayType::scene(HostedScene([] { return new QLabel("Next"); }),
                                                      SceneTransitionStyle::present(slot)));
    });
    next->start();
    // A QPointer turns null when its widget is deleted, so the last check can accept a sheet that
    // was destroyed as well as one that was only hidden.
    QPointer<QWidget> shown = presenter->window();
    ASSERT_TRUE(shown);
    next->finish(false);
    EXPECT_EQ(presenter->window(), nullptr);
    EXPECT_TRUE(shown.isNull() || !shown->isVisible());
}

TEST(SlotSheets, ASheetTheUserMustAnswerIgnoresEscapeAndItsCloseButton)
{
    auto log = placeJournal();
    auto slot = std::make_shared<PresentationSlot>("import");
    QWidget window;
    auto* presenter = sheet(window, slot);
    auto probe = std::make_shared<Probe>("import", log, [slot](Probe&) {
        HostedScene scene([] { return new QLabel("Question"); });
        // Set before the scene is moved into the display type, since the local scene is not to be
        // used after that.
        scene.setClosableByUser(false);
        return StartStrategy::sync(DisplayType::scene(std::move(scene), SceneTransitionStyle::present(slot)));
    });
    probe->start();
    auto* dialog = qobject_cast<QDialog*>(presenter->window());
    ASSERT_NE(dialog, nullptr);
    // Both of the user's ways out are tried, the key and the close event, and neither may hide the
    // sheet or finish its coordinator.
    QTest::keyClick(dialog, Qt::Key_Escape);
    dialog->close(); // the close button
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(probe->isActive());
    EXPECT_FALSE(slot->isEmpty());
    // Only the user is held back: the coordinator's own finish still takes the sheet away.
    probe->finish(false);
    EXPECT_EQ(presenter->window(), nullptr);
}

TEST(SlotPopovers, APopoverClosedByAClickOutsideFinishesItsCoordinator)
{
    auto log = placeJournal();
    auto slot = std::make_shared<PresentationSlot>("export");
    QWidget window;
    window.resize(400, 300);
    window.show();
    auto* presenter = popover(window, slot, ArrowEdge::top);
    auto probe = presenting("popover", log, slot);
    probe->start();
    ASSERT_NE(presenter->window(), nullptr);
    EXPECT_TRUE(presenter->window()->windowFlags() & Qt::Popup);
    presenter->window()->close(); // what Qt does on a click outside a popup
    // Closing the popup has to finish the coordinator before close returns, as no events are
    // processed in between.
    EXPECT_FALSE(probe->isActive());
    EXPECT_TRUE(slot->isEmpty());
}
