/*
 * Checks RecordingModule over an in-memory repository and data sources that answer with nothing.
 * Wired builds the module and collects the texts it shows; a test then sets the repository's
 * fields, calls the module's use cases or coordinators, and compares what comes out. Notices
 * travel from the repository's start through the stream the module reads to the shown texts, which
 * takes turns of the event loop, so tests wait for them and do not look at once.
 */
#include "RecordingFakes.h"
#include "RecordingTestSupport.h"

#include <RecordingFeature/Data/LocalDataSource/CaptureChoicesLocalDataSourcing.h>
#include <RecordingFeature/Data/LocalDataSource/PermissionsLocalDataSourcing.h>
#include <RecordingFeature/Data/LocalDataSource/SourcesLocalDataSourcing.h>
#include <RecordingFeature/Data/Repository/CaptureRepositoring.h>
#include <RecordingFeature/RecordingModule.h>
#include <RecordingFeature/UI/NewRecording/NewRecordingCoordinator.h>

#include <AsyncKit/Executor.h>
#include <CoordinatorsKit/ScenePlace.h>

#include <QApplication>

#include <gtest/gtest.h>

using namespace RecordingFeature;
using RecordingFeatureInterface::RecordingHost;
using RecordingFeatureInterface::RecordingSourceKind;
using RecordingFeatureInterface::RecordingStanding;
using RecordingTests::firstOf;
using RecordingTests::run;
using AsyncKit::AsyncStream;
using AsyncKit::Task;

namespace {

// Keeps the source choice in memory, tells the notices a start is told to, and streams a standing set by
// the test.
class Repository : public CaptureRepositoring {
public:
    // Any standing but idle counts as recording here, a countdown or a finishing one included.
    bool isRecording() const override { return !(standingNow == CaptureStanding::idle()); }
    Task<void> start(CaptureRequest) override
    {
        // A notice with no reader yet would be lost.
        for (const auto& notice : toTell) {
            // notices_ is empty until notices() has been called, and a notice met in that state is
            // dropped. A start that overtook the module's reader would therefore show up as
            // missing texts in the test.
            if (notices_) notices_->yield(notice);
        }
        ++starts;
        co_return;
    }
    Task<void> stop(bool) override { co_return; }
    Task<AsyncStream<CaptureStanding>> standing() override
    {
        // The present standing is yielded before the stream is handed over; the one-place buffer
        // keeps it until the reader asks, so a reader starts with a value and not with a wait for
        // the next change.
        auto [stream, continuation] = AsyncStream<CaptureStanding>::makeStream(AsyncKit::BufferingPolicy::newest(1));
        continuation.yield(standingNow);
        standings.push_back(continuation);
        co_return std::move(stream);
    }
    Task<AsyncStream<FoundationKit::Uuid>> made() override { co_return UseCaseDefaults::finishedStream<FoundationKit::Uuid>(); }
    Task<AsyncStream<CaptureNotice>> notices() override
    {
        // Unbounded, because start() yields its notices in one loop without pausing: with room for
        // one, the first two of three could be lost before the reader had a turn.
        auto [stream, continuation] = AsyncStream<CaptureNotice>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        // A later call replaces this continuation, so notices go to the latest reader.
        notices_ = continuation;
        co_return std::move(stream);
    }
    Task<void> finishBeforeQuitting() override { co_return; }
    Task<std::optional<FoundationKit::Rect>> pickRegion(std::uint32_t, std::optional<FoundationKit::Rect>) override
    {
        co_return std::nullopt;
    }
    Task<SourceChoice> sourceChoice() override { co_return kept; }
    Task<void> keepSourceChoice(SourceChoice choice) override
    {
        // Visible to the next sourceChoice(), which is how a kept kind gets back to a reader.
        kept = std::move(choice);
        co_return;
    }

    std::vector<CaptureNotice> toTell;
    int starts = 0;
    CaptureStanding standingNow = CaptureStanding::idle();
    std::vector<AsyncStream<CaptureStanding>::Continuation> standings;
    SourceChoice kept;
    std::optional<AsyncStream<CaptureNotice>::Continuation> notices_;
};

// Answers with an empty listing and a camera stream that has already ended, so a module reading it
// has nothing to wait for.
class NoSources : public SourcesLocalDataSourcing {
public:
    Task<void> refresh() override { co_return; }
    SourcesDataModel listing() override { return {}; }
    std::vector<CameraDataModel> cameras() override { return {}; }
    AsyncStream<std::vector<CameraDataModel>> cameraStream() override
    {
        return UseCaseDefaults::finishedStream<std::vector<CameraDataModel>>();
    }
};

class NoChoices : public CaptureChoicesLocalDataSourcing {
public:
    CaptureChoicesDataModel choices() override { return {}; }
    void keep(CaptureChoice) override {}
};

class NoPermissions : public PermissionsLocalDataSourcing {
public:
    CapturePermissionsDataModel current() override { return {}; }
    AsyncStream<CapturePermissionsDataModel> standings() override
    {
        return UseCaseDefaults::finishedStream<CapturePermissionsDataModel>();
    }
    void request(PermissionKind) override {}
    void openSettings(PermissionKind) override {}
};

// The repository and the shown texts are shared with the test, so both can still be used after the
// module has been reset.
struct Wired {
    std::shared_ptr<Repository> repository = std::make_shared<Repository>();
    std::shared_ptr<std::vector<std::string>> shown = std::make_shared<std::vector<std::string>>();
    std::unique_ptr<RecordingModule> module;

    explicit Wired(std::optional<RecordingSourceKind> kind = std::nullopt, bool scriptedStart = false)
    {
        // The module takes the scripted start before the kind, the reverse of this constructor's
        // own order. The closure holds its own share of the text list and nothing of Wired, so a
        // text told late still has a place to go.
        module = std::make_unique<RecordingModule>(repository, std::make_shared<NoSources>(), std::make_shared<NoChoices>(),
                                                   std::make_shared<NoPermissions>(), scriptedStart, kind,
                                                   [shown = shown](std::string text) { shown->push_back(std::move(text)); });
    }
};

} // namespace

// Three notices of different kinds go through one start. The failure is shown word for word, the
// early end gets a lead-in before its reason, and the loss is worded from its two numbers, 48 of
// 1209.
TEST(RecordingModule, AFailedBeginIsToldByItsOwnMessageAndAnInterruptionAsEndedEarly)
{
    Wired wired;
    wired.repository->toTell = {CaptureNotice::failed("The screen could not be recorded."),
                                CaptureNotice::endedEarly("The display was disconnected."),
                                CaptureNotice::picturesLost(48, 1209)};
    // Started at once, before the module's own first steps ran: the start waits for the notice reader.
    run(wired.module->useCases().startRecording.execute(CaptureRequest{SourceID::display(1), 30, 0, SoundChoice::none, std::nullopt}));
    // Had the start run ahead of the reader, this would still be 1; the texts below are what prove
    // the order.
    EXPECT_EQ(wired.repository->starts, 1);
    // The start is over once the notices are yielded, while showing them is the reader's work. An
    // ASSERT, so a missing text ends the test here.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return wired.shown->size() == 3; }));
    EXPECT_EQ(*wired.shown, (std::vector<std::string>{"The screen could not be recorded.",
                                                      "The recording ended early: The display was disconnected.",
                                                      "The computer was too busy to keep up: 48 of 1209 pictures of "
                                                      "the recording could not be kept."}));
}

TEST(RecordingModule, ReleasingTheModuleStopsTellingNotices)
{
    Wired wired;
    // The module subscribes some time after it is built. Without this wait the optional could be
    // empty and the yield further down would have no continuation to use.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return wired.repository->notices_.has_value(); }));
    // Gives work already queued a turn while the module is still there.
    QApplication::processEvents();
    wired.module.reset();
    wired.repository->notices_->yield(CaptureNotice::failed("late"));
    // That nothing happens cannot be waited for, so a few turns of the loop give a stray text its
    // chance to appear.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(wired.shown->empty());
}

TEST(RecordingModule, TheFirstSourceChoiceReadHasTheScriptedKindEvenBeforeTheKeepingRan)
{
    // The repository starts with a default choice, so window and camera can come only from the
    // scripted kind; with no kind given the default, display, must come through unchanged.
    const std::vector<std::pair<std::optional<RecordingSourceKind>, SourceKind>> cases = {
        {RecordingSourceKind::window, SourceKind::window},
        {RecordingSourceKind::camera, SourceKind::camera},
        {std::nullopt, SourceKind::display},
    };
    for (const auto& [scripted, expected] : cases) {
        Wired wired(scripted);
        // The read is the first thing asked of a fresh module, with no wait in between. An answer
        // of display in the first two cases would mean that the read got ahead of the scripted
        // kind being kept.
        EXPECT_EQ(run(wired.module->useCases().getSourceChoice.execute()), (SourceChoice{expected, std::nullopt}));
    }
}

TEST(RecordingModule, EachCallGivesANewCoordinatorWithTheModulesScriptedStart)
{
    // Both values are tried, so a coordinator that ignored the flag would fail one of the rounds.
    for (bool scripted : {false, true}) {
        Wired wired(std::nullopt, scripted);
        auto place = std::make_shared<CoordinatorsKit::ScenePlace>("main");
        auto first = wired.module->getNewRecordingCoordinator(place, RecordingHost{});
        auto second = wired.module->getNewRecordingCoordinator(place, RecordingHost{});
        ASSERT_NE(first, nullptr);
        EXPECT_NE(first, second);
        // The module's return type does not give the store, so the cast goes to the concrete
        // coordinator; the assert below guards the dereference.
        auto made = std::dynamic_pointer_cast<NewRecordingCoordinator>(first);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->store().state().scriptedStart, scripted);
    }
}

TEST(RecordingModule, AStandingReaderFirstGetsThePresentStandingMapped)
{
    Wired wired;
    // Set before the stream is asked for, since the repository yields the standing it has at that
    // moment. The quarter second is exact in binary, so a plain equality holds if the fraction is
    // carried over.
    wired.repository->standingNow = CaptureStanding::recording({1700000000.25});
    EXPECT_TRUE(wired.module->getIsRecordingUseCase()());
    auto stream = run(wired.module->getStreamRecordingStandingUseCase()());
    EXPECT_EQ(run(firstOf(std::move(stream))), RecordingStanding::recording({1700000000.25}));

    // The same module is asked again after the change, so an answer remembered from the first call
    // would fail.
    wired.repository->standingNow = CaptureStanding::idle();
    EXPECT_FALSE(wired.module->getIsRecordingUseCase()());
}

TEST(RecordingModule, EveryCaptureStandingBecomesTheSameCaseWithTheSamePayload)
{
    // The payloads differ from zero, so a case mapped rightly but with its number dropped is
    // caught too. Needs no module, as the mapping is called on the class.
    const std::vector<std::pair<CaptureStanding, RecordingStanding>> cases = {
        {CaptureStanding::countingDown(3), RecordingStanding::countingDown(3)},
        {CaptureStanding::recording({12.5}), RecordingStanding::recording({12.5})},
        {CaptureStanding::idle(), RecordingStanding::idle()},
        {CaptureStanding::starting(), RecordingStanding::starting()},
        {CaptureStanding::finishing(), RecordingStanding::finishing()},
    };
    for (const auto& [feature, application] : cases) EXPECT_EQ(RecordingModule::standing(feature), application);
}
