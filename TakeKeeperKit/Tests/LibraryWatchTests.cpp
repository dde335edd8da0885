/*
 * Runs the folder watch against real temporary folders and counts how often it calls back. Calls
 * that should come are waited for with a long limit, while calls that should not come are given a
 * quiet stretch several times longer than the settling time or the step being ruled out. The event
 * loop has to run during both, so the tests wait through it.
 */
#include "KeeperTestSupport.h"

#include <TakeKeeperKit/LibraryWatch.h>

#include <QElapsedTimer>
#include <QTest>

using namespace KeeperTestSupport;
using TakeKeeperKit::LibraryWatch;
namespace fs = std::filesystem;

namespace {

// Runs the event loop for a while, so that a call that should not come has had its chance.
void quietFor(int milliseconds)
{
    QTest::qWait(milliseconds);
}

} // namespace

TEST(LibraryWatch, ABurstOfEventsGivesOneCallASettlingTimeAfterTheLast)
{
    const fs::path folder = TestSupport::makeTempFolder("watched");
    int calls = 0;
    QElapsedTimer sinceLast;
    qint64 waited = -1;
    auto watch = LibraryWatch::make(folder, 0.8, [&] {
        ++calls;
        waited = sinceLast.elapsed();
    });
    ASSERT_TRUE(watch);
    for (int i = 0; i < 5; ++i) {
        fs::create_directory(folder / ("take " + std::to_string(i)));
        // Restarted after each new folder, so the callback measures from the last one. The gaps of
        // 200 ms are shorter than the 0.8 s settling time, so each event should put the call off
        // again.
        sinceLast.start();
        quietFor(200);
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] { return calls > 0; }, 20000));
    // Longer than the settling time, so a second call still waiting would come before the count is
    // checked.
    quietFor(1200);
    EXPECT_EQ(calls, 1);
    // Allows 50 ms less than the settling time, as the clock starts only after the folder is made.
    EXPECT_GE(waited, 750);
}

TEST(LibraryWatch, SeesEntriesOfTheFolderButNotWritesInsideThem)
{
    const fs::path folder = TestSupport::makeTempFolder("watched");
    fs::create_directory(folder / "take");
    int calls = 0;
    auto watch = LibraryWatch::make(folder, 0.05, [&] { ++calls; });
    ASSERT_TRUE(watch);

    FoundationKit::writeFileAtomically(folder / "take" / "take.json", "{}");
    fs::create_directory(folder / "take" / "cursors");
    quietFor(600);
    EXPECT_EQ(calls, 0) << "a write inside a sub-folder";

    // The order matters: each change works on what the one before left, and moving the watched
    // folder comes last because its path is gone afterwards.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"added", [&] { fs::create_directory(folder / "new"); }},
        {"renamed", [&] { fs::rename(folder / "new", folder / "newer"); }},
        {"removed", [&] { fs::remove(folder / "newer"); }},
        {"the folder itself moved", [&] { fs::rename(folder, folder.string() + " moved"); }},
    };
    for (const auto& [what, change] : changes) {
        const int before = calls;
        change();
        // Waiting for the call before making the next change keeps the settling time from merging
        // two changes into one call.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return calls == before + 1; }, 20000)) << what;
    }
}

TEST(LibraryWatch, NoCallAfterTheWatchIsGone)
{
    const fs::path folder = TestSupport::makeTempFolder("watched");
    int calls = 0;
    auto watch = LibraryWatch::make(folder, 0.2, [&] { ++calls; });
    ASSERT_TRUE(watch);
    fs::create_directory(folder / "take");
    // Let the event arrive and the wait begin, then end the watch within it.
    QCoreApplication::processEvents();
    // Stays well under the 200 ms settling time, so the watch ends while its call is still due.
    QTest::qWait(20);
    watch.reset();
    quietFor(600);
    EXPECT_EQ(calls, 0);
}

TEST(LibraryWatch, MakesAMissingFolderWithItsParentsAndGivesNothingForAPathItCannotWatch)
{
    const fs::path base = TestSupport::makeTempFolder("watched");
    const fs::path missing = base / "deep" / "er" / "Vantrel";
    EXPECT_TRUE(LibraryWatch::make(missing, 1, [] {}));
    EXPECT_TRUE(fs::is_directory(missing));

    FoundationKit::writeFileAtomically(base / "plain file", "x");
    // The first path is a file, not a folder; the second lies below a file, so its folder cannot
    // be made.
    EXPECT_FALSE(LibraryWatch::make(base / "plain file", 1, [] {}));
    EXPECT_FALSE(LibraryWatch::make(base / "plain file" / "below", 1, [] {}));
}
