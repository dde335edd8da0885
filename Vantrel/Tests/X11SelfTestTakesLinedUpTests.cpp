#include "VantrelApp/SelfTest/AngleChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SelfTest = VantrelApp::SelfTest;
using EditorFeatureInterface::EditorAngleOutcome;

namespace lined_up {

RodeDid::Angle addedAngle(double offset)
{
    return RodeDid::Angle("angle.mov", "Drawn angle", 5.0, 1200, 900, offset, true, false, FoundationKit::Uuid::random());
}

} // namespace lined_up

TEST(SelfTestAngles, TheRoomSoundIsTheSeededBurstsEveryRunHears)
{
    const auto& room = SelfTest::room();
    ASSERT_EQ(room.size(), 672000u);
    EXPECT_FLOAT_EQ(room[1000], -0.016711832955479622f);
    EXPECT_FLOAT_EQ(room[36000], 0.09547588974237442f);
    EXPECT_FLOAT_EQ(room[671999], -0.005173475481569767f);
    EXPECT_EQ(SelfTest::roomBursts(), 133);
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
    nudged[100] += 0.0002f;
    auto longer = six;
    longer.push_back(0.25f);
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
    const auto good = [] {
        SelfTest::AddedMeasures m;
        m.outcome = EditorAngleOutcome::linedUp;
        m.angles = {addedAngle(0.75)};
        m.fileThere = true;
        m.seconds = 0.0709;
        return m;
    };
    EXPECT_TRUE(SelfTest::judgeAdded(good()).passed);
    EXPECT_EQ(SelfTest::judgeAdded(good()).detail, "starts 0.7500 s in, in 70 ms");
    std::vector<std::pair<std::string, SelfTest::AddedMeasures>> wrong;
    wrong.emplace_back("not lined up", good());
    wrong.back().second.outcome = EditorAngleOutcome::notLinedUp;
    wrong.emplace_back("shown already", good());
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
    EXPECT_TRUE(SelfTest::judgeKept({angleTake, angleTake, angleTake, true}).passed);
    const auto unwritten = SelfTest::judgeKept({angleTake, std::nullopt, angleTake, true});
    EXPECT_FALSE(unwritten.passed);
    EXPECT_EQ(unwritten.detail, "made of " + angleTake.toString().substr(0, 8) + ", written nothing");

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

    auto threw = back();
    threw.trouble = SelfTest::trashTrouble("not moved: a", "not taken back: b");
    EXPECT_FALSE(SelfTest::judgeTrash(threw).passed);
    EXPECT_TRUE(SelfTest::judgeTrash(threw).detail.ends_with("; not taken back: b")) << SelfTest::judgeTrash(threw).detail;
    EXPECT_EQ(SelfTest::trashTrouble("not moved: a", std::nullopt), "not moved: a");
    EXPECT_EQ(SelfTest::trashTrouble(std::nullopt, std::nullopt), std::nullopt);
}
