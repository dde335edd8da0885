#include "TimelineTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace timeline_support;
using StoreKit::TestStore;

namespace keys_reducer_tests {

using KR = KeysReducer;

KR::Action keys(KR::Internal action)
{
    return action;
}

struct KeysTest : testing::Test {
    TimelineFakes fakes;

    std::unique_ptr<TestStore<KR>> makeStore()
    {
        auto store = std::make_unique<TestStore<KR>>(KR::State{timelineID}, KR{},
                                                    [this](StoreKit::DependencyValues& values) { fakes.inject(values); });
        fakes.clock = &store->clock();
        return store;
    }
};

} // namespace keys_reducer_tests

using namespace keys_reducer_tests;

TEST_F(KeysTest, CutSplitsThePickOrTheRecordingAtThePlayheadReadWhenTheChangeIsMade)
{
    const Uuid id{{0x81}};
    struct Case {
        const char* name;
        std::optional<EditorSelection> selection;
        RecordingChange change;
    };
    const std::vector<Case> cases{
        {"nothing", std::nullopt, {RecordingChange::Split{12.5}}},
        {"a zoom", EditorSelection::zoom(ZoomStretchID::placed(id)), {RecordingChange::Split{12.5}}},
        {"a piece", EditorSelection::piece(2), {RecordingChange::Split{12.5}}},
        {"a clip", EditorSelection::clip(id), {RecordingChange::Clip{id, {ClipChange::Split{12.5}}}}},
        {"a sound part", EditorSelection::sound(OwnSoundKind::microphone, id),
         {RecordingChange::OwnSound{OwnSoundKind::microphone, {OwnSoundChange::Split{12.5}}}}},
        {"an angle piece", EditorSelection::angle(id), {RecordingChange::SplitAnglePiece{id, 12.5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.changes.clear();
        fakes.playhead = 3;
        auto store = makeStore();
        store->send(keys(KR::Cut{c.selection}));
        fakes.playhead = 12.5; // moved after the key, before the effect ran
        store->receive(keys(KR::CutAnswered{ChangeOutcome::done()}));
        ASSERT_EQ(fakes.changes.size(), 1u);
        EXPECT_EQ(std::get<0>(fakes.changes[0]), c.change);
        EXPECT_EQ(std::get<1>(fakes.changes[0]), timelineID);
        EXPECT_EQ(std::get<2>(fakes.changes[0]), EditStep::single());
    }
    EXPECT_TRUE(fakes.seeks.empty());
    EXPECT_EQ(fakes.refusals, 0);
}

TEST_F(KeysTest, ADeleteDoneSeeksThenClearsThePickExceptAClicksZoom)
{
    const Uuid id{{0x82}};
    struct Case {
        const char* name;
        EditorSelection selection;
        ChangeOutcome answer;
        bool clears;
        std::vector<double> seeks;
    };
    const std::vector<Case> cases{
        {"a clicks zoom: a seek, nothing cleared", EditorSelection::zoom(ZoomStretchID::clicks(4)),
         ChangeOutcome::done(std::nullopt, 4.0), false, {4}},
        {"a placed zoom", EditorSelection::zoom(ZoomStretchID::placed(id)), ChangeOutcome::done(std::nullopt, 6.0), true,
         {6}},
        {"a piece, nowhere to look: only cleared", EditorSelection::piece(1), ChangeOutcome::done(), true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.seeks.clear();
        fakes.answer = c.answer;
        auto store = makeStore();
        store->send(keys(KR::Delete{c.selection}));
        store->receive(keys(KR::DeleteAnswered{c.answer, c.clears}));
        if (c.clears) {
            store->receive(KR::Delegate{KR::PickingCleared{}});
            EXPECT_EQ(fakes.seeks, c.seeks); // the seek ended first
        }
        store->finish();
        EXPECT_EQ(fakes.seeks, c.seeks);
    }
}

TEST_F(KeysTest, ARefusalBeepsUnlessToldAndKeepsThePick)
{
    struct Case {
        ChangeRefusal refusal;
        int beeps;
    };
    for (const auto c : {Case{ChangeRefusal::noCut, 1}, Case{ChangeRefusal::nothingThere, 1}, Case{ChangeRefusal::told, 0}}) {
        fakes.refusals = 0;
        fakes.answer = ChangeOutcome::refused(c.refusal);
        auto store = makeStore();
        store->send(keys(KR::Delete{EditorSelection::piece(0)}));
        store->receive(keys(KR::DeleteAnswered{fakes.answer, true}));
        store->send(keys(KR::Cut{std::nullopt}));
        store->receive(keys(KR::CutAnswered{fakes.answer}));
        store->finish();
        EXPECT_EQ(fakes.refusals, 2 * c.beeps);
        EXPECT_TRUE(fakes.seeks.empty());
    }
}

TEST_F(KeysTest, TwoDeletesInQuickSuccessionAreTwoSingleChanges)
{
    fakes.answers = {ChangeOutcome::done(), ChangeOutcome::refused(ChangeRefusal::nothingThere)};
    auto store = makeStore();
    store->send(keys(KR::Delete{EditorSelection::piece(0)}));
    store->send(keys(KR::Delete{EditorSelection::piece(0)}));
    store->receive(keys(KR::DeleteAnswered{ChangeOutcome::done(), true}));
    store->receive(KR::Delegate{KR::PickingCleared{}});
    store->receive(keys(KR::DeleteAnswered{ChangeOutcome::refused(ChangeRefusal::nothingThere), true}));
    store->finish();
    ASSERT_EQ(fakes.changes.size(), 2u);
    for (const auto& change : fakes.changes) EXPECT_EQ(std::get<2>(change), EditStep::single());
    EXPECT_EQ(fakes.refusals, 1);
}
