/*
 * Tests the judges behind the checks on camera angles: sound read alike, an angle lined up by its
 * sound, trashed and taken back, shown in the export and the player, and undone. Most tests feed
 * hand-built measures on both sides of a limit and also pin the printed detail. The last one is
 * different: it opens a library left on disk by the "angles" group in the real program, clicks a
 * recording and counts the angle rows. It needs that group to have run first, and a screen with a
 * pointer.
 */
#include "TakeRunSupport.h"

#include "VantrelApp/SelfTest/AngleChecks.h"

#include <EditorFeature/UI/Angles/AngleTrackView.h>
#include <LibraryFeature/UI/List/LibraryRecordingsView.h>
#include <RodeDid/TakeLibrary.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SelfTest = VantrelApp::SelfTest;
using EditorFeatureInterface::EditorAngleOutcome;

namespace lined_up {

// An angle as it is right after being added: matched, with a recording of its own and no pieces,
// since nothing of it is shown yet. Each call makes a new recording id.
RodeDid::Angle addedAngle(double offset)
{
    return RodeDid::Angle("angle.mov", "Drawn angle", 5.0, 1200, 900, offset, true, false, FoundationKit::Uuid::random());
}

} // namespace lined_up

// Other checks line angles up by this sound, so it must be the same in every run. Three samples
// and the count of bursts are pinned; a change in the seed or in the order of drawing numbers
// would move them.
TEST(SelfTestAngles, TheRoomSoundIsTheSeededBurstsEveryRunHears)
{
    const auto& room = SelfTest::room();
    ASSERT_EQ(room.size(), 672000u);
    EXPECT_FLOAT_EQ(room[1000], -0.016711832955479622f);
    EXPECT_FLOAT_EQ(room[36000], 0.09547588974237442f);
    EXPECT_FLOAT_EQ(room[671999], -0.005173475481569767f);
    EXPECT_EQ(SelfTest::roomBursts(), 133);
    // The same address both times: the samples are made once and then shared, not built again for
    // each caller.
    EXPECT_EQ(&SelfTest::room(), &room);
}

TEST(SelfTestAngles, TheSoundLinesPassOnlyOnSoundReadAlikeAndWhereItsFilePutsIt)
{
    const std::vector<float> six(24000, 0.25f);
    struct Twice {
        std::vector<float> first, second;
        bool passed;
        std::string detail;
    };
    auto nudged = six;
    // Stored as a float near 0.25 the sum is rounded, so the gap read back is 0.00020000339 and
    // not 0.0002. That is already too much.
    nudged[100] += 0.0002f;
    auto longer = six;
    longer.push_back(0.25f);
    // Alike is not enough: both lists must be equally long and long enough. 22000 equal samples
    // fail where 24000 pass, and two empty lists count as 1.0 apart.
    const std::vector<Twice> readings = {
        {six, six, true, "24000 samples, 0.0 apart at the most"},
        {six, longer, false, "24000 samples, 0.0 apart at the most"},  // every pair agrees, the lengths do not
        {{}, {}, false, "0 samples, 1.0 apart at the most"},
        {six, nudged, false, "24000 samples, 0.00020000339 apart at the most"},
        {std::vector<float>(22000), std::vector<float>(22000), false, "22000 samples, 0.0 apart at the most"},
    };
    for (const auto& c : readings) {
        const auto found = SelfTest::judgeReadTwice({c.first, c.second});
        EXPECT_EQ(found.passed, c.passed) << c.detail;
        EXPECT_EQ(found.detail, c.detail);
    }

    struct Delay {
        SelfTest::DelayMeasures measures;
        bool passed;
    };
    // The numbers are the click as written, the click once the file is changed, and the delay left
    // out; the flags tell whether each file was only copied. The first click must lie within 3 ms
    // of 1 s: 1.0029 passes, 1.003 fails. The second must come later by the delay, here 21.3 ms.
    const std::vector<Delay> delays = {
        {{1.0029, 1.0029 + 0.0213, 0.0213, true, true}, true},
        {{1.003, 1.003 + 0.0213, 0.0213, true, true}, false},
        {{1.0, 1.0, 0.0, true, true}, false},               // nothing left out: the delay must be above 0.02 s
        {{1.0, 1.0, 0.0213, true, true}, false},            // the file could not be changed: both clicks alike
        {{1.0, 1.0213, 0.0213, true, false}, false},
        {{1.0, 1.0213, 0.0213, false, true}, false},
        {{-1, -1, 0.0213, true, true}, false},
    };
    for (const auto& c : delays) {
        const auto found = SelfTest::judgeDelay(c.measures);
        EXPECT_EQ(found.passed, c.passed) << found.detail;
    }
    EXPECT_EQ(SelfTest::judgeDelay({1.0, 1.0213, 0.0213, true, false}).detail,
              "the click at 1.0000 s as written, 1.0213 s once the file says nothing of the 0.0213 s it left out; "
              "the first only copied, the other NOT copied");
}

TEST(SelfTestAngles, TheAngleLinesPassOnlyOnALinedUpLinkedAngleTakenBackFromTheTrash)
{
    using lined_up::addedAngle;
    // Returns fresh passing measures on each call, so every entry below starts whole and has one
    // thing wrong.
    const auto good = [] {
        SelfTest::AddedMeasures m;
        m.outcome = EditorAngleOutcome::linedUp;
        m.angles = {addedAngle(0.75)};
        m.fileThere = true;
        // Printed as whole milliseconds with the rest dropped: 70.9 ms reads as 70.
        m.seconds = 0.0709;
        return m;
    };
    EXPECT_TRUE(SelfTest::judgeAdded(good()).passed);
    EXPECT_EQ(SelfTest::judgeAdded(good()).detail, "starts 0.7500 s in, in 70 ms");
    std::vector<std::pair<std::string, SelfTest::AddedMeasures>> wrong;
    wrong.emplace_back("not lined up", good());
    wrong.back().second.outcome = EditorAngleOutcome::notLinedUp;
    wrong.emplace_back("shown already", good());
    // An angle that has just been added must not be shown anywhere, so a single piece is enough to
    // fail.
    wrong.back().second.angles.front().pieces.push_back({FoundationKit::Uuid::random(), 1, 2});
    wrong.emplace_back("a problem standing", good());
    wrong.back().second.problem = "Something went wrong.";
    wrong.emplace_back("0.01 s off", good());
    wrong.back().second.angles = {addedAngle(0.76)};
    wrong.emplace_back("no file", good());
    wrong.back().second.fileThere = false;
    wrong.emplace_back("two angles", good());
    wrong.back().second.angles.push_back(addedAngle(0.75));
    wrong.emplace_back("unmatched", good());
    wrong.back().second.angles.front().matched = false;
    for (const auto& [why, measures] : wrong) EXPECT_FALSE(SelfTest::judgeAdded(measures).passed) << why;
    SelfTest::AddedMeasures none;
    none.outcome = EditorAngleOutcome::notAdded;
    EXPECT_EQ(SelfTest::judgeAdded(none).detail, "it has none (notAdded): no reason given");

    const auto angleTake = FoundationKit::Uuid::random();
    // The same recording id has to turn up in all three places. In the next case the second is
    // empty, and the detail says so as "written nothing".
    EXPECT_TRUE(SelfTest::judgeKept({angleTake, angleTake, angleTake, true}).passed);
    const auto unwritten = SelfTest::judgeKept({angleTake, std::nullopt, angleTake, true});
    EXPECT_FALSE(unwritten.passed);
    EXPECT_EQ(unwritten.detail, "made of " + angleTake.toString().substr(0, 8) + ", written nothing");

    // Measures of an angle's recording that went to the trash and came back. The receipt and the
    // take read back must both carry the id and name that were thrown away, and the recording must
    // be listed again exactly once.
    const auto back = [&] {
        SelfTest::TrashMeasures m;
        m.id = angleTake;
        m.name = "Drawn angle";
        m.receipt = TakeKeeperKit::TrashReceipt{angleTake, "Drawn angle", 1};
        m.folderThere = false;
        m.stillListed = false;
        m.listedAgain = 1;
        m.readBack = RodeDid::Take();
        m.readBack->id = angleTake;
        m.readBack->name = "Drawn angle";
        m.linked = true;
        return m;
    };
    EXPECT_TRUE(SelfTest::judgeTrash(back()).passed);
    EXPECT_EQ(SelfTest::judgeTrash(back()).detail, "receipt 1, folder gone true, unlisted true, listed again 1, read "
                                                   "back true, linked true; no problem");
    auto twice = back();
    twice.listedAgain = 2;
    EXPECT_FALSE(SelfTest::judgeTrash(twice).passed);
    auto unlinked = back();
    unlinked.linked = false;
    EXPECT_FALSE(SelfTest::judgeTrash(unlinked).passed);
    auto otherReceipt = back();
    otherReceipt.receipt->id = FoundationKit::Uuid::random();
    EXPECT_FALSE(SelfTest::judgeTrash(otherReceipt).passed);

    // Two troubles at once: the detail has to end with the one about taking back. With a single
    // trouble the text is that one alone, and with none there is no text, which the judge prints
    // as "no problem".
    auto threw = back();
    threw.trouble = SelfTest::trashTrouble("not moved: a", "not taken back: b");
    EXPECT_FALSE(SelfTest::judgeTrash(threw).passed);
    EXPECT_TRUE(SelfTest::judgeTrash(threw).detail.ends_with("; not taken back: b")) << SelfTest::judgeTrash(threw).detail;
    EXPECT_EQ(SelfTest::trashTrouble("not moved: a", std::nullopt), "not moved: a");
    EXPECT_EQ(SelfTest::trashTrouble(std::nullopt, std::nullopt), std::nullopt);
}

namespace lined_up {

// An angle with its pieces given as start and end in seconds. The file name doubles as the name.
// The recording and the pieces get new random ids on each call, so two calls with the same
// arguments do not give the same angle.
RodeDid::Angle shownAngle(const std::string& file, double offset, std::vector<std::pair<double, double>> pieces,
                          bool matched = true)
{
    RodeDid::Angle angle(file, file, 5.0, 1600, 1000, offset, matched, false, FoundationKit::Uuid::random());
    for (const auto& [start, end] : pieces) angle.pieces.push_back({FoundationKit::Uuid::random(), start, end});
    return angle;
}

} // namespace lined_up

TEST(SelfTestAngles, TheExportAndPlayerLinesPassOnlyOnTheRightPicturesAtTheRightMoments)
{
    using lined_up::shownAngle;
    // The dark bars beside a 4:3 angle: 11 still passes both export lines, 12 fails both.
    EXPECT_TRUE(SelfTest::judgeExported({{1, 4, 1, 3, 4}, 11}).passed);
    EXPECT_FALSE(SelfTest::judgeExported({{1, 4, 1, 3, 4}, 12}).passed);
    // A reading of −1 beside the angle fails here, while judgeAcrossCut below passes with it, so
    // only the export line insists on this reading.
    EXPECT_FALSE(SelfTest::judgeExported({{1, 4, 1, 3, 4}, -1}).passed);
    EXPECT_FALSE(SelfTest::judgeExported({{1, 1, 1, 3, 4}, 0}).passed);
    EXPECT_EQ(SelfTest::judgeExported({{1, 4, 1, 3, 4}, 0}).detail,
              "screens [1, 4, 1, 3, 4] at 0.5, 2, 2.9, 3.5 and 4.5 s, 0 beside the angle");
    EXPECT_TRUE(SelfTest::judgeAcrossCut({{4, 4, 1}, 11}).passed);
    EXPECT_TRUE(SelfTest::judgeAcrossCut({{4, 4, 1}, -1}).passed);
    EXPECT_FALSE(SelfTest::judgeAcrossCut({{4, 4, 1}, 12}).passed);

    // Put in at 2 s: the shown piece split around the 2 s put in, and the rest moved on by them.
    SelfTest::JoinedMeasures joined{shownAngle("a.mov", 0.75, {{1.5, 2.0}, {4.0, 5.0}}), {{4, 4}, 0}, 3};
    // The piece was 1.5 s long. Its first 0.5 s stays before the join at 2 s, and the other 1 s
    // starts at 2 + 2 = 4 s. The spans leave the same gap from 2 to 4 s, where the recording put
    // in is seen.
    joined.angle->spans = {{0, 2.0, 0}, {4.0, 6.75, 1.25}};
    EXPECT_TRUE(SelfTest::judgeJoined(joined).passed) << SelfTest::judgeJoined(joined).detail;
    EXPECT_EQ(SelfTest::judgeJoined(joined).detail, "screens [4, 4] at 1.8 and 4.5 s, 3 at 3 s; 1.50…2.00 4.00…5.00");
    auto shiftedWhole = joined;  // moved on without being split
    // The whole 1.5 s moved on by 2 s: 1.5…3.0 becomes 3.5…5.0. The length is right, but the part
    // before the join is lost.
    shiftedWhole.angle->pieces = {{FoundationKit::Uuid::random(), 3.5, 5.0}};
    EXPECT_FALSE(SelfTest::judgeJoined(shiftedWhole).passed);
    auto over = joined;  // the angle over the put-in recording
    // 4 is the screen the angle shows at 1.8 and 4.5 s; at 3 s the put-in recording must show its
    // screen 3.
    over.atThree = 4;
    EXPECT_FALSE(SelfTest::judgeJoined(over).passed);
    EXPECT_EQ(SelfTest::judgeJoined({std::nullopt, {{4, 4}, 0}, 3}).detail, "screens [4, 4] at 1.8 and 4.5 s, 3 at 3 s; no angle");

    SelfTest::ThreeMeasures three;
    three.outcome = EditorAngleOutcome::linedUp;
    three.added = shownAngle("b.mov", -0.5, {{2.2, 3.2}});
    three.changed = true;
    // The two pieces overlap from 2.2 to 3.0 s, so the reading at 2.4 s falls where both angles
    // have one.
    three.list = {shownAngle("a.mov", 0.75, {{1.5, 3.0}}), three.added};
    three.screens = {{1, 4, 3, 2, 3, 4}, -1};
    EXPECT_TRUE(SelfTest::judgeThree(three).passed);
    EXPECT_EQ(SelfTest::judgeThree(three).detail,
              "the third starts -0.5000 s in; screens [1, 4, 3, 2, 3, 4] at 0.5, 1.8, 2.4, 3, 3.5 and 4.5 s");
    auto unsure = three;
    // Everything else is right, pictures included, yet an angle that was not lined up by its sound
    // must fail.
    unsure.outcome = EditorAngleOutcome::notLinedUp;
    EXPECT_FALSE(SelfTest::judgeThree(unsure).passed);

    // Strips of exactly 5 pictures never count as ready.
    EXPECT_FALSE(SelfTest::stripsReady({5, 5}));
    EXPECT_FALSE(SelfTest::stripsReady({6, 5}));
    EXPECT_TRUE(SelfTest::stripsReady({6, 6}));
    // The limit is 40 ms and is itself too much: 39.9 passes, 40 fails. A strip that is not ready
    // fails the line even at 10 ms.
    EXPECT_TRUE(SelfTest::judgeStill({2, 0.0399, {6, 6}}).passed);
    EXPECT_FALSE(SelfTest::judgeStill({2, 0.04, {6, 6}}).passed);
    EXPECT_FALSE(SelfTest::judgeStill({2, 0.01, {6, 5}}).passed);
    EXPECT_EQ(SelfTest::judgeStill({2, 0.0123, {6, 7}}).detail, "12 ms off at the most, [6, 7] pictures");

    // Both players run at full rate, both stand still after the stop, and the two gaps are given
    // in seconds. The changes below break the rates, the stop and the time reached one by one.
    const SelfTest::PlayingMeasures played{true, {1.0, 1.0}, {0, 0}, 0.059, 0.039, 3.3};
    EXPECT_TRUE(SelfTest::judgePlaying(played).passed);
    EXPECT_EQ(SelfTest::judgePlaying(played).detail, "59 ms apart while playing, 39 ms once stopped at 3.30 s");
    auto leftRunning = played;  // an angle player left running after the stop
    leftRunning.ratesAfter = {0, 1.0};
    EXPECT_FALSE(SelfTest::judgePlaying(leftRunning).passed);
    auto slow = played;
    slow.rates = {1.0, 0.5};
    EXPECT_FALSE(SelfTest::judgePlaying(slow).passed);
    auto early = played;
    early.time = 2.5;
    EXPECT_FALSE(SelfTest::judgePlaying(early).passed);
}

TEST(SelfTestAngles, TheUnheardAndUndoLinesPassOnlyOnAnUnmatchedAngleAndTheLastOneTakenBack)
{
    using lined_up::shownAngle;
    SelfTest::UnheardMeasures unheard;
    unheard.outcome = EditorAngleOutcome::notLinedUp;
    // Here the unmatched angle is the right result. It still has a piece, because an angle whose
    // sound was not found can be placed all the same.
    unheard.added = shownAngle("twin.mov", 0, {{0.5, 2.0}}, false);
    unheard.changed = true;
    unheard.list = {shownAngle("a.mov", 0.75, {{1.5, 3.0}}), shownAngle("b.mov", -0.5, {{2.2, 3.2}}), unheard.added};
    unheard.screens = {{1, 3, 3}, -1};
    EXPECT_TRUE(SelfTest::judgeUnheard(unheard).passed);
    EXPECT_EQ(SelfTest::judgeUnheard(unheard).detail, "matched: false, 0.50…2.00, screens [1, 3, 3] at 0.2, 1.2 and 3.5 s");
    auto found = unheard;  // a sound wrongly found for the twin
    found.outcome = EditorAngleOutcome::linedUp;
    EXPECT_FALSE(SelfTest::judgeUnheard(found).passed);

    // Built once and reused in the lists below, because a second call would give other ids and the
    // lists would no longer name the same angles.
    const auto a = shownAngle("a.mov", 0.75, {}), b = shownAngle("b.mov", -0.5, {}), c = shownAngle("c.mov", 0, {});
    EXPECT_TRUE(SelfTest::judgeUndo({a, b, c}, {a, b}, {a, b, c}).passed);
    EXPECT_EQ(SelfTest::judgeUndo({a, b, c}, {a, b}, {a, b, c}).detail, "3 angles, 2 taken back, 3 made again");
    // Counts of 3, 2 and 3, but the first angle taken back: fails.
    EXPECT_FALSE(SelfTest::judgeUndo({a, b, c}, {b, c}, {a, b, c}).passed);
    // The angles made again must stand in their old order, not just be the same three.
    EXPECT_FALSE(SelfTest::judgeUndo({a, b, c}, {a, b}, {a, c, b}).passed);
    // Nothing was taken back here. In the line after it the undo itself is right, but it starts
    // from two angles where three are needed.
    EXPECT_FALSE(SelfTest::judgeUndo({a, b, c}, {a, b, c}, {a, b, c}).passed);
    EXPECT_FALSE(SelfTest::judgeUndo({a, b}, {a}, {a, b}).passed);

    // Two pieces written in order, blank between.
    EXPECT_EQ(SelfTest::text(shownAngle("a.mov", 0, {{1.5, 2.0}, {4.0, 5.0}})), "1.50…2.00 4.00…5.00");
    EXPECT_EQ(SelfTest::text(shownAngle("a.mov", 0, {})), "");
}

// After the group "angles" (a fixture of the test command): its library opened in the program.
TEST(AfterGroup_Angles, TheHeardTakeOpenedByItsRowShowsItsThreeAngleRows)
{
    using namespace TakeRun;
    const char* group = std::getenv("VANTREL_ANGLES_FOLDER");
    ASSERT_NE(group, nullptr);
    const fs::path folder = group;
    // Read from disk for its id, by which the row is found in the list. The three angles are
    // checked first, so that a missing row later is the window's doing and not the file's.
    const auto heard = RodeDid::TakeLibrary::read(folder / "Drawn heard");
    ASSERT_TRUE(heard) << "the group left no \"Drawn heard\" in " << folder;
    ASSERT_EQ(heard->angleList().size(), 3u);
    freshUser();
    // Set before the launch, so that the program opens the group's library when it starts.
    setenv("VANTREL_LIBRARY", folder.c_str(), 1);
    auto launched = launchShown();
    QWidget* window = launched->window;
    LibraryFeature::LibraryRecordingsView* list = nullptr;
    // The list is looked up again on every try because the window may not have made it yet. The
    // row's rectangle stays empty until the recording is listed.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        list = dynamic_cast<LibraryFeature::LibraryRecordingsView*>(window->findChild<QWidget*>("libraryRecordings"));
        return list && list->isVisible() && !list->rowRect(heard->id).isEmpty();
    }, 30000));
    // The click lands wherever the pointer stands, so the pointer has to be moved first. The row's
    // rectangle belongs to the viewport and is turned into screen coordinates for that.
    movePointer(list->viewport()->mapToGlobal(list->rowRect(heard->id).center()));
    runAlong("xdotool", {"click", "1"});
    // Counts only rows that can be seen. isVisible() is also true for a row scrolled out of its
    // area, whose visible region is empty.
    const auto angleRows = [&] {
        int shown = 0;
        for (auto* row : window->findChildren<EditorFeature::AngleTrackView*>())
            if (row->isVisible() && !row->visibleRegion().isEmpty()) ++shown;
        return shown;
    };
    EXPECT_TRUE(TestSupport::waitUntil([&] { return angleRows() == 3; }, 30000)) << angleRows() << " angle rows";
    // The rows are there by now; the pause gives the window time to finish drawing before the
    // picture is taken.
    pause(500);
    grabScreen("angles", "heard");
}
