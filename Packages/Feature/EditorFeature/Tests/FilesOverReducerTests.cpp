/*
 * Drives the reducer that follows files dragged over the tracks, from their arrival to their being
 * taken, leaving or being let go. Arriving files start a watch that keeps asking whether the mouse
 * button is still down, and leaving starts a timer during which the last files can still be let
 * go. Files whose addresses are not yet known wait in a separate state until someone has read
 * them. The tests move a test clock by hand and list the state changes and the actions sent
 * upwards in their exact order.
 */
#include <EditorFeature/Domain/UseCase/IsMouseDownUseCase.h>
#include <EditorFeature/UI/Carrying/FilesOverReducer.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <memory>

using namespace EditorFeature;
using FoundationKit::Point;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using Files = FilesOverReducer;
using K = Carried::FileKind;
using FilePaths = std::vector<std::filesystem::path>;

namespace files_over_reducer_tests {

// The points differ, so a test notices when an earlier position is told in place of the latest.
const Point here{120, 80};
const Point there{300, 90};
const FilePaths three{"/home/me/take.mov", "/home/me/still.png", "/home/me/song.mp3"};
const FilePaths two{"/home/me/a.mov", "/home/me/b.mov"};

// The count travels apart from the addresses, because a drag can announce files before their
// addresses can be read: no addresses with a count of 2 means two files still unknown.
Files::Action over(Point point, FilePaths urls, int fileCount, bool hasRecording = false)
{
    return Files::Internal{Files::Over{point, std::move(urls), fileCount, hasRecording}};
}

Files::Action overPoint(Point point)
{
    return Files::Delegate{Files::OverPoint{point}};
}

const Files::Action carryingChanged = Files::Delegate{Files::CarryingChanged{}};

// The button starts as held, as it is during a drag. Both values are shared pointers, so a test
// can change or read them after the store has been built.
struct FilesOverReducerTest : testing::Test {
    // The primary button as the stand-in reports it.
    std::shared_ptr<bool> down = std::make_shared<bool>(true);
    // How often the button was asked about. It runs on across stores made within the same test.
    std::shared_ptr<int> asked = std::make_shared<int>(0);

    std::unique_ptr<TestStore<Files>> makeStore()
    {
        return std::make_unique<TestStore<Files>>(Files::State{}, Files{}, [down = down, asked = asked](DependencyValues& values) {
            values.set(IsMouseDownUseCase{[down, asked]() -> AsyncKit::Task<bool> {
                ++*asked;
                co_return *down;
            }});
        });
    }

    // Files with their addresses arrive over the tracks.
    void arrive(TestStore<Files>& store, const FilePaths& urls)
    {
        // Expects the kinds that Carried::files gives for these addresses, so this helper does not
        // test the sorting into kinds; the first test spells those out.
        store.send(over(here, urls, int(urls.size())), [&](auto& state) {
            state.isWatchingFiles = true;
            state.filesOver = FilesOverViewModel{urls, Carried::files(urls, 0)};
        });
        // The change in what is carried is told before the point, and the tests rely on this
        // order.
        store.receive(carryingChanged);
        store.receive(overPoint(here));
    }

    // Ends the watch, which would otherwise go on asking as long as the button is held. What is
    // known of the files stays in the state.
    static void finish(TestStore<Files>& store)
    {
        store.send(Files::Internal{Files::SceneFinished{}}, [](auto& state) { state.isWatchingFiles = false; });
    }
};

} // namespace files_over_reducer_tests

using namespace files_over_reducer_tests;

TEST_F(FilesOverReducerTest, FilesArrivingWithTheirAddressesAreToldByTheirNames)
{
    struct Case {
        const char* name;
        FilePaths urls;
        std::vector<K> kinds;
    };
    // A missing or unfamiliar ending makes a file unreadable. That differs from unknown, which
    // stands for a file whose address has not been read yet.
    const Case cases[] = {
        {"a video, a picture and a sound", three, {K::video, K::picture, K::sound}},
        {"no ending and an ending nobody knows", {"/home/me/notes", "/home/me/thing.qqqzz"}, {K::unreadable, K::unreadable}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = makeStore();
        store->send(over(here, c.urls, int(c.urls.size())), [&](auto& state) {
            state.isWatchingFiles = true;
            state.filesOver = FilesOverViewModel{c.urls, c.kinds};
        });
        store->receive(carryingChanged);
        store->receive(overPoint(here));

        // Later moves only say where; even addresses they bring are not looked at again.
        store->send(over(there, two, 2));
        store->receive(overPoint(there));
        // Taking the files ends the watch and clears them without telling anything upwards.
        store->send(Files::Internal{Files::Taken{}}, [](auto& state) {
            state.isWatchingFiles = false;
            state.filesOver.reset();
        });
    }
}

TEST_F(FilesOverReducerTest, ARecordingOnTheDragOrNoFileItemsCarryNoFiles)
{
    auto store = makeStore();
    // The recording flag outweighs the three addresses: the point is told, but the state stays as
    // it was and no watch begins.
    store->send(over(here, three, 3, true));
    store->receive(overPoint(here));
    // A count of 0 has the same effect without the flag.
    store->send(over(there, {}, 0));
    store->receive(overPoint(there));
    EXPECT_EQ(*asked, 0);
}

TEST_F(FilesOverReducerTest, FilesWithoutAddressesWaitToBeLookedAt)
{
    auto store = makeStore();
    // The count alone makes the placeholders, one unknown kind for each of the two files, and sets
    // the wait that asks for a reading.
    store->send(over(here, {}, 2), [](auto& state) {
        state.isWatchingFiles = true;
        state.filesOver = FilesOverViewModel{{}, {K::unknown, K::unknown}};
        state.awaitingFiles = AwaitingFiles::whileOver();
    });
    store->receive(carryingChanged);
    store->receive(overPoint(here));
    EXPECT_TRUE(store->state().wantsLookedAt());
    // Marking the reading as begun turns wantsLookedAt off while the wait itself stays, so the
    // same files are not read twice at once.
    store->send(Files::Internal{Files::LookingAt{}}, [](auto& state) { state.isLookingAtFiles = true; });
    EXPECT_FALSE(store->state().wantsLookedAt());

    // The addresses replace the placeholders and end the wait. Known is told here rather than
    // CarryingChanged, since the same files are still being carried.
    store->send(Files::Internal{Files::LookedAt{two}}, [](auto& state) {
        state.isLookingAtFiles = false;
        state.awaitingFiles.reset();
        state.filesOver = FilesOverViewModel{two, {K::video, K::video}};
    });
    store->receive(Files::Delegate{Files::Known{}});
    finish(*store);
}

TEST_F(FilesOverReducerTest, AddressesReadEmptyOrAfterTheFilesLeftOnlyEndTheWait)
{
    // Nothing could be read: the kinds stay unknown and nobody is asked to read again.
    auto store = makeStore();
    store->send(over(here, {}, 2), [](auto& state) {
        state.isWatchingFiles = true;
        state.filesOver = FilesOverViewModel{{}, {K::unknown, K::unknown}};
        state.awaitingFiles = AwaitingFiles::whileOver();
    });
    store->receive(carryingChanged);
    store->receive(overPoint(here));
    // An empty answer clears the wait but keeps both placeholders, and Known is not told.
    store->send(Files::Internal{Files::LookedAt{{}}}, [](auto& state) { state.awaitingFiles.reset(); });
    EXPECT_FALSE(store->state().wantsLookedAt());
    finish(*store);

    // Read once the files had left.
    store = makeStore();
    store->send(over(here, {}, 2), [](auto& state) {
        state.isWatchingFiles = true;
        state.filesOver = FilesOverViewModel{{}, {K::unknown, K::unknown}};
        state.awaitingFiles = AwaitingFiles::whileOver();
    });
    store->receive(carryingChanged);
    store->receive(overPoint(here));
    // Leaving moves the files to lastFiles but does not clear awaitingFiles, so a reading can
    // still begin and end afterwards.
    store->send(Files::Internal{Files::Left{}}, [](auto& state) {
        state.lastFiles = state.filesOver;
        state.filesOver.reset();
        state.isLastFilesRecent = true;
    });
    store->send(Files::Internal{Files::LookingAt{}}, [](auto& state) { state.isLookingAtFiles = true; });
    // The late addresses are dropped: neither filesOver nor lastFiles takes them, and nothing is
    // told.
    store->send(Files::Internal{Files::LookedAt{two}}, [](auto& state) {
        state.isLookingAtFiles = false;
        state.awaitingFiles.reset();
    });
    finish(*store);
}

TEST_F(FilesOverReducerTest, AddressesOfFilesLetGoEarlierGoUpWithTheirPoint)
{
    auto store = makeStore();
    // The wait itself keeps the point, because no files are over the tracks that could give it
    // later.
    store->send(Files::Internal{Files::AwaitLetGo{there}},
                [](auto& state) { state.awaitingFiles = AwaitingFiles::letGo(there); });
    EXPECT_TRUE(store->state().wantsLookedAt());
    store->send(Files::Internal{Files::LookedAt{two}}, [](auto& state) { state.awaitingFiles.reset(); });
    // The addresses go up together with the kept point and are not stored in the state.
    store->receive(Files::Delegate{Files::LookedAfterLetGo{there, two}});
}

TEST_F(FilesOverReducerTest, TheButtonUpJustAfterLeavingLetsTheLastFilesGo)
{
    struct Case {
        double upAfter;
        bool stillKnown;
    };
    // The two times lie on either side of the moment when the last files go stale: 0.3 s after
    // leaving they still count, 0.7 s after it they do not.
    for (const Case& c : {Case{0.3, true}, Case{0.7, false}}) {
        SCOPED_TRACE(c.upAfter);
        *down = true;
        auto store = makeStore();
        arrive(*store, three);
        store->clock().advance(0.1);
        const FilesOverViewModel files = *store->state().filesOver;
        store->send(Files::Internal{Files::Left{}}, [&](auto& state) {
            state.lastFiles = files;
            state.filesOver.reset();
            state.isLastFilesRecent = true;
        });
        // Stops 0.02 s short of the chosen time and then steps 0.05 s past it. With the button
        // asked about every 0.03 s, at least one asking falls into that step and finds it up.
        store->clock().advance(c.upAfter - 0.02);
        if (!c.stillKnown) {
            store->receive(Files::Internal{Files::LastFilesStale{}}, [](auto& state) {
                state.lastFiles.reset();
                state.isLastFilesRecent = false;
            });
        }
        *down = false;
        store->clock().advance(0.05);
        store->receive(Files::Internal{Files::MouseUp{}}, [](auto& state) { state.isWatchingFiles = false; });
        // Letting go is told even when the files have gone stale, then with an empty list.
        store->receive(Files::Delegate{Files::MouseLetGo{c.stillKnown ? three : FilePaths{}}});
        if (c.stillKnown) {
            // The button going up does not stop the stale timer, so the last files are still
            // cleared by it afterwards.
            store->clock().advance(0.6);
            store->receive(Files::Internal{Files::LastFilesStale{}}, [](auto& state) {
                state.lastFiles.reset();
                state.isLastFilesRecent = false;
            });
        }
    }
}

TEST_F(FilesOverReducerTest, TheButtonUpOverTheTracksLetsTheFilesOverGo)
{
    auto store = makeStore();
    arrive(*store, two);
    // The first asking comes at 0.03 s: none by 0.025 s, one by 0.035 s. The button then goes up,
    // the asking at 0.06 s finds it so, and the count stays at 2 through the whole second that
    // follows because the watch has ended.
    store->clock().advance(0.025);
    EXPECT_EQ(*asked, 0);
    store->clock().advance(0.01);
    EXPECT_EQ(*asked, 1);
    *down = false;
    store->clock().advance(0.03);
    store->receive(Files::Internal{Files::MouseUp{}}, [](auto& state) {
        state.isWatchingFiles = false;
        state.filesOver.reset();
    });
    store->receive(Files::Delegate{Files::MouseLetGo{two}});
    store->clock().advance(1);
    EXPECT_EQ(*asked, 2);
}

TEST_F(FilesOverReducerTest, FilesBackWithinTheirTimeKeepTheLastOnesUntilItEnds)
{
    auto store = makeStore();
    arrive(*store, three);
    store->send(Files::Internal{Files::Left{}}, [](auto& state) {
        state.lastFiles = state.filesOver;
        state.filesOver.reset();
        state.isLastFilesRecent = true;
    });
    // 0.2 s here and 0.45 s below make 0.65 s since the files left, which is enough for the timer
    // even though other files have come in between.
    store->clock().advance(0.2);
    // The watch still runs, so none starts again.
    store->send(over(there, two, 2), [](auto& state) { state.filesOver = FilesOverViewModel{two, {K::video, K::video}}; });
    store->receive(carryingChanged);
    store->receive(overPoint(there));
    store->clock().advance(0.45);
    // The timer clears the last files alone. The two that are over the tracks now have to survive
    // it.
    store->receive(Files::Internal{Files::LastFilesStale{}}, [](auto& state) {
        state.lastFiles.reset();
        state.isLastFilesRecent = false;
    });
    EXPECT_EQ(store->state().filesOver->urls, two);
    finish(*store);
}

TEST_F(FilesOverReducerTest, TakenOrTheSceneEndStopsTheWatchAndTheTimer)
{
    auto store = makeStore();
    arrive(*store, three);
    // Files that were taken must not be let go as well. The button goes up afterwards, and no
    // action is expected in the second that follows.
    store->send(Files::Internal{Files::Taken{}}, [](auto& state) {
        state.isWatchingFiles = false;
        state.filesOver.reset();
    });
    *down = false;
    store->clock().advance(1);

    *down = true;
    store = makeStore();
    arrive(*store, three);
    // With the files gone, both the watch and the stale timer are running. The scene's end has to
    // stop both, so neither MouseUp nor LastFilesStale is expected although the button goes up and
    // a second passes.
    store->send(Files::Internal{Files::Left{}}, [](auto& state) {
        state.lastFiles = state.filesOver;
        state.filesOver.reset();
        state.isLastFilesRecent = true;
    });
    finish(*store);
    *down = false;
    store->clock().advance(1);
}
