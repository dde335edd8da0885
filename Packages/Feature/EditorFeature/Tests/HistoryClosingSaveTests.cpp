// The save made when an editor closes, over a real keeper and a take folder: the coordinator drops the store
// right after telling it the scene finished, and the store cancels its effects as it goes.

#include <EditorFeature/Data/LocalDataSource/RecordingsLocalDataSource.h>
#include <EditorFeature/Domain/UseCase/SaveRecordingUseCase.h>
#include <EditorFeature/UI/History/HistoryReducer.h>

#include <AsyncKit/AsyncKit.h>
#include <FoundationKit/AtomicFile.h>
#include <FoundationKit/Json.h>
#include <RodeDid/Take.h>
#include <StoreKit/Store.h>
#include <TakeKeeperKit/TakeKeeper.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

using namespace EditorFeature;

namespace {

// The live form of the save: onto the GUI thread, then the keeper's own write of a changed take.
SaveRecordingUseCase closingSaveOverKeeper(std::shared_ptr<RecordingsLocalDataSourcing> recordings)
{
    return {[recordings](FoundationKit::Uuid id) -> AsyncKit::Task<void> {
        co_await AsyncKit::onMain();
        recordings->save(id);
    }};
}

// The trim start written in the take's folder: take.json as it is on disk.
std::optional<double> historyTrimOnDisk(const std::filesystem::path& folder)
{
    return RodeDid::Take::fromJson(FoundationKit::Json::parse(FoundationKit::readFile(folder / "take.json"))).trimStart;
}

} // namespace

TEST(HistoryClosingSave, TheLastChangeReachesTheDiskWhenTheStoreGoesInTheSameTurn)
{
    const auto library = TestSupport::makeTempFolder("history") / "Vantrel";
    std::filesystem::create_directories(library);
    TakeKeeperKit::TakeKeeper keeper(TakeKeeperKit::TakeKeeper::Environment{{"VANTREL_LIBRARY", library.string()}},
                                     TakeKeeperKit::TakeKeeper::Now{}, false);
    RodeDid::Take take;
    take.name = "Recording";
    take.duration = 20;
    take.source.pixelWidth = 640;
    take.source.pixelHeight = 480;
    take.folder = library / "Recording";
    std::filesystem::create_directories(take.folder);
    keeper.add(take, false);
    ASSERT_FALSE(historyTrimOnDisk(take.folder));

    auto recordings = std::make_shared<RecordingsLocalDataSource>(keeper);
    auto clock = std::make_shared<AsyncKit::TestClock>();
    auto store = std::make_unique<StoreKit::Store<HistoryReducer>>(
        HistoryReducer::State{take.id}, HistoryReducer{}, [&](StoreKit::DependencyValues& values) {
            values.set(StoreKit::EffectClock{clock});
            values.set(closingSaveOverKeeper(recordings));
        });

    RodeDid::Take changed = *keeper.take(take.id);
    changed.trimStart = 2.5;
    ASSERT_TRUE(keeper.replace(take.id, changed).held);
    store->send(HistoryReducer::Internal{HistoryReducer::RecordingChanged{}});
    store->send(HistoryReducer::Internal{HistoryReducer::SceneFinished{}});
    store.reset();
    // Nothing has run yet: the write can only come from what outlives the store.
    ASSERT_FALSE(historyTrimOnDisk(take.folder));

    EXPECT_TRUE(TestSupport::waitUntil([&] { return historyTrimOnDisk(take.folder) == 2.5; }));
    // The delayed save went with the store.
    AsyncKit::MainExecutor::shared().drain();
    EXPECT_EQ(clock->sleeperCount(), 0u);
}
