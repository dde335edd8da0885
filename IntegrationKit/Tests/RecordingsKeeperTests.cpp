/*
 * Runs the adapter against a real take keeper over a temporary library folder, with takes written
 * to disk before the keeper is made. Actions on the keeper, such as trash, putBack, reread and
 * add, produce facts; the adapter translates them and a recording listener collects the results.
 * The tests also check the list itself, both at the moment a change is heard and when nobody
 * listens.
 */
#include <IntegrationKit/RecordingsKeeper.h>

#include <FoundationKit/AtomicFile.h>
#include <RodeDid/TakeLibrary.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <filesystem>

using namespace IntegrationKit;
namespace fs = std::filesystem;

namespace {

// Writes a take as it lies in a library: a folder with a video file and the saved description. The
// creation time decides its place in the list, newest first.
RodeDid::Take savedTake(const fs::path& library, const std::string& folderName, double created)
{
    RodeDid::Take take;
    take.name = folderName;
    take.created = FoundationKit::Date{created};
    take.duration = 5;
    take.source.pixelWidth = 640;
    take.source.pixelHeight = 480;
    take.folder = library / folderName;
    // The folder must exist before the video and the description are written into it.
    fs::create_directories(take.folder);
    FoundationKit::writeFileAtomically(take.videoURL(), "video");
    RodeDid::TakeLibrary::save(take);
    return take;
}

struct Listener : RecordingsListening {
    std::vector<RecordingsChange> changes;
    // Runs inside the callback, so a test can look at the adapter's state while the change is
    // being reported.
    std::function<void()> during;
    void recordingsDidChange(const RecordingsChange& change) override
    {
        changes.push_back(change);
        if (during) during();
    }
};

class RecordingsKeeperTests : public ::testing::Test {
protected:
    fs::path library = TestSupport::makeTempFolder("library") / "Vantrel";
    void SetUp() override { fs::create_directories(library); }
    // Points the keeper at this test's library through the environment it is given, so the
    // process's own environment stays untouched.
    std::shared_ptr<TakeKeeperKit::TakeKeeper> makeKeeper()
    {
        return std::make_shared<TakeKeeperKit::TakeKeeper>(TakeKeeperKit::TakeKeeper::Environment{
                                                               {"VANTREL_LIBRARY", library.string()}},
                                                           &FoundationKit::Date::now, false);
    }
};

} // namespace

TEST_F(RecordingsKeeperTests, AnEmptyLibraryListsNothingAndTheAdapterListensToTheKeeper)
{
    auto keeper = makeKeeper();
    auto recordings = RecordingsKeeper::make(keeper);
    EXPECT_TRUE(recordings->listedRecordings().empty());
    EXPECT_EQ(keeper->listener(), recordings);
}

TEST_F(RecordingsKeeperTests, TrashPutBackAndRereadArePassedOnButAddedTakesAreNot)
{
    const auto oldest = savedTake(library, "c", 100);
    const auto middle = savedTake(library, "b", 200);
    const auto newest = savedTake(library, "a", 300);
    auto keeper = makeKeeper();
    auto recordings = RecordingsKeeper::make(keeper);
    // Created at 300, 200 and 100, so the list is newest, middle, oldest and the oldest stands at
    // index 2.
    ASSERT_EQ(recordings->listedRecordings(), (std::vector{newest.id, middle.id, oldest.id}));
    auto listener = std::make_shared<Listener>();
    recordings->setListener(listener);
    std::vector<FoundationKit::Uuid> listedDuring;
    listener->during = [&] { listedDuring = recordings->listedRecordings(); };

    keeper->trash(oldest.id);
    // The take has left the list by the time the listener hears of it, so a listener may read the
    // new list at once. That is why the change carries the old index, which can no longer be
    // looked up.
    EXPECT_EQ(listedDuring, (std::vector{newest.id, middle.id}));
    keeper->putBack(oldest.id);
    keeper->reread();
    RodeDid::Take added = savedTake(library, "d", 400);
    keeper->add(added, false);
    // A fresh id makes the second add a different take. Both adds, with either value of the flag,
    // must leave the listener's changes as they were.
    added.id = FoundationKit::Uuid::random();
    keeper->add(added, true);
    EXPECT_EQ(listener->changes, (std::vector<RecordingsChange>{{RecordingsChange::Trashed{oldest.id, 2}},
                                                                {RecordingsChange::PutBack{oldest.id}},
                                                                {RecordingsChange::Reread{}}}));
}

TEST_F(RecordingsKeeperTests, FactsWithoutAListenerAreDropped)
{
    const auto take = savedTake(library, "a", 300);
    auto keeper = makeKeeper();
    auto recordings = RecordingsKeeper::make(keeper);
    // No listener has been set yet, so this fact finds nobody and must do no harm.
    keeper->reread();
    {
        auto passing = std::make_shared<Listener>();
        // The adapter keeps only a weak pointer, so the listener dies with this block and the next
        // fact meets an expired one.
        recordings->setListener(passing);
    }
    keeper->trash(take.id);
    EXPECT_EQ(recordings->listener(), nullptr);
    // The take was trashed although nobody heard of it; the list is read from the keeper, not
    // built from facts.
    EXPECT_TRUE(recordings->listedRecordings().empty());
}
