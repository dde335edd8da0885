/*
 * Runs the repository on real files: patterned sources are copied by the real folder data source
 * into a sibling folder, while the list of recordings stays a fake. FolderKeeper writes the
 * sources, turns the switch on and starts the repository in its constructor, so a test has just to
 * wait. One test lets all copies finish and compares names, bytes and notes. The other puts
 * PausingDrive in between to freeze one copy midway, then stops the repository and checks what is
 * left on disk.
 */
#include "CopyKeeperFakes.h"

#include <SettingsFeature/Data/LocalDataSource/CloudCopiesPreferenceLocalDataSource.h>
#include <SettingsFeature/Data/LocalDataSource/CloudDriveLocalDataSource.h>

#include <condition_variable>

using namespace SettingsFeature;
using namespace SettingsTests;
using SettingsFeatureInterface::SettingsCloudDrive;
namespace fs = std::filesystem;

namespace {

// Repeatable pseudo-random bytes from a xorshift generator, each byte being the low eight bits of
// the state. Another seed gives other contents, so a copy made from the wrong source shows up in
// the comparison.
std::string patterned(std::size_t bytes, unsigned seed)
{
    std::string text(bytes, '\0');
    // Xorshift never leaves zero once there. The + 1 makes seed 0 start at 1.
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& c : text) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    return text;
}

// Hidden entries are listed too, so a partial file left under a dotted name would break the
// comparison. Throws if the folder doesn't exist.
std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The real folder, except that the chosen copy pauses after its first block until it is stopped.
class PausingDrive final : public CloudDriveLocalDataSourcing {
public:
    PausingDrive(SettingsCloudDrive drive, std::string pausing) : real_(std::move(drive)), pausing_(std::move(pausing)) {}

    std::optional<fs::path> folder() const override { return real_.folder(); }
    AsyncKit::Task<CloudDriveKit::Reach> reach(fs::path folder) const override { return real_.reach(std::move(folder)); }
    AsyncKit::Task<std::optional<std::int64_t>> roomLeft() const override { return real_.roomLeft(); }
    AsyncKit::Task<Seen> look(fs::path copy) const override { return real_.look(std::move(copy)); }
    AsyncKit::Task<CopyOutcome> copy(fs::path file, std::string named, fs::path folder, std::optional<std::int64_t> room,
                                     std::stop_token stop) const override
    {
        // Every other name goes straight to the real source, so the copies before the chosen one
        // are complete.
        if (named != pausing_) return real_.copy(std::move(file), std::move(named), std::move(folder), room, stop);
        return pausedCopy(std::move(file), std::move(named), std::move(folder), room, stop);
    }

    // Guards `paused`, which the copying thread sets and the test polls.
    std::mutex mutex;
    // The _any variant, because a wait that takes a stop token exists only there.
    std::condition_variable_any wake;
    bool paused = false;

private:
    AsyncKit::Task<CopyOutcome> pausedCopy(fs::path file, std::string named, fs::path folder, std::optional<std::int64_t> room,
                                           std::stop_token stop) const
    {
        // The wait below blocks its thread, so the work first leaves the caller's executor.
        co_await AsyncKit::on(AsyncKit::utilityExecutor());
        // The interface makes this method const, while pausing has to change the members above;
        // the tests create the object non-const.
        auto* self = const_cast<PausingDrive*>(this);
        int asked = 0;
        // The copy asks this callback again and again whether to give up. Capturing `asked` by
        // reference works because the copy runs to its end inside this frame.
        co_return CloudDriveKit::CloudDrive::copy(file, named, folder, room, [self, &asked, stop] {
            if (++asked == 3) {
                std::unique_lock lock(self->mutex);
                self->paused = true;
                self->wake.notify_all();
                // The condition is never true, so a notification can't let the copy go on: a stop
                // request is the one way out, and the callback then returns true.
                self->wake.wait(lock, stop, [] { return false; });
            }
            return stop.stop_requested();
        });
    }

    CloudDriveLocalDataSource real_;
    std::string pausing_;
};

// Owns the sources, the fake recordings and the running repository. The drive passed in must write
// to root / "copies", since that is where the tests look.
struct FolderKeeper {
    fs::path sources;
    fs::path copies;
    std::shared_ptr<FakeRecordings> recordings = std::make_shared<FakeRecordings>();
    std::shared_ptr<AsyncKit::TestClock> clock = std::make_shared<AsyncKit::TestClock>();
    std::shared_ptr<CloudCopiesRepository> keeper;
    AsyncKit::TaskHandle<void> running;
    std::map<std::string, std::string> bytes;

    FolderKeeper(fs::path root, std::shared_ptr<const CloudDriveLocalDataSourcing> drive)
        : sources(root / "sources"), copies(root / "copies")
    {
        fs::create_directories(sources);
        // Two.mp4 is three whole blocks and 7 bytes, so it ends in a short block and still has
        // data left when PausingDrive freezes it. The others are 1,048,576 and 2,097,152 bytes.
        const struct {
            const char* name;
            std::size_t size;
        } files[] = {{"One.mov", 1 << 20}, {"Two.mp4", 3 * CloudDriveKit::CloudDrive::blockBytes + 7}, {"Three.mov", 2 << 20}};
        unsigned seed = 1;
        for (const auto& file : files) {
            bytes[file.name] = patterned(file.size, seed++);
            writeFile(sources / file.name, bytes[file.name]);
            auto recording = broughtIn(fs::path(file.name).stem().string());
            // Replaces the made-up path from broughtIn() with the file just written; this also
            // gives Two its .mp4 ending.
            recording.originalPath = (sources / file.name).string();
            recordings->list.push_back(recording);
        }
        // A random suite name keeps the switch stored by one fixture apart from that of another.
        const std::string suite = "app.vantrel.Vantrel.tests.keeper-" + Uuid::random().toString();
        auto preference = std::make_shared<CloudCopiesPreferenceLocalDataSource>(suite, root);
        // Set before the repository is made, so the first pass already copies.
        preference->setOn(true);
        CloudCopiesRepository::Parts parts;
        parts.drive = drive;
        parts.recordings = recordings;
        parts.preference = preference;
        parts.clock = clock;
        parts.now = [] { return 1000.0; };
        keeper = CloudCopiesRepository::make(std::move(parts));
        running = AsyncKit::spawn(AsyncKit::mainExecutor(), [k = keeper]() -> AsyncKit::Task<> { co_await k->run(); });
    }
    // The same order as in Keeper: end the run loop, then wait for the stop while the members
    // still exist.
    ~FolderKeeper()
    {
        running.cancel();
        run(keeper->stop());
    }
    // A snapshot under the lock, since notes may still be arriving while a test polls.
    std::vector<std::pair<Uuid, std::optional<std::string>>> notes() const
    {
        return recordings->with([&] { return recordings->notes; });
    }
};

} // namespace

TEST(CopyKeeperFolder, CopiesEveryBroughtInRecordingByteForByteAndNotesIt)
{
    // Left for a person: `ls -a` shows the three copies and nothing hidden, `cmp` finds each equal to its source.
    const fs::path left = fs::path(SETTINGS_COPIES_LEFT) / "keeper";
    // The results stay on disk after the test, so those of an earlier run must go first or the
    // check of names would count them.
    fs::remove_all(left);
    fs::create_directories(left);
    const auto drive = std::make_shared<CloudDriveLocalDataSource>(
        SettingsCloudDrive{SettingsCloudDrive::Folder::standIn((left / "copies").string()), std::nullopt});
    FolderKeeper k(left, drive);
    // The third note comes before the pass has ended, hence the wait for passDone() that follows.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return k.notes().size() == 3; }, 30000));
    run(k.keeper->passDone());
    EXPECT_EQ(namesIn(k.copies), (std::set<std::string>{"One.mov", "Two.mp4", "Three.mov"}));
    for (const auto& [name, bytes] : k.bytes) EXPECT_TRUE(readFile(k.copies / name) == bytes) << name;
    const auto notes = k.notes();
    // Comparing by index also checks the order: recordings are copied and noted in the order of
    // the list.
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].first, k.recordings->list[i].id);
        EXPECT_EQ(notes[i].second, fs::path(*k.recordings->list[i].originalPath).filename().string());
    }
    // Nothing is left to wait for once every copy is kept, so no look-ahead sleeps on the clock.
    EXPECT_EQ(k.clock->sleeperCount(), 0u);
}

// At the pause One.mov is complete, Two.mp4 is partly written and Three.mov hasn't been begun. The
// stop must keep the first, remove the second and not start the third.
TEST(CopyKeeperFolder, StoppingDuringACopyLeavesNoPartialFileNoNoteAndNothingRunning)
{
    const auto root = TestSupport::makeTempFolder("keeper");
    const auto drive = std::make_shared<PausingDrive>(
        SettingsCloudDrive{SettingsCloudDrive::Folder::standIn((root / "copies").string()), std::nullopt}, "Two.mp4");
    FolderKeeper k(root, drive);
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        std::lock_guard lock(drive->mutex);
        return drive->paused;
    }, 30000));
    // The copying thread is blocked at this moment, so this returns only if the stop reaches the
    // token PausingDrive waits on.
    run(k.keeper->stop());
    // Nothing runs any more: no pass, no look-ahead, and the copy was cut off within its block.
    run(k.keeper->passDone());
    EXPECT_EQ(k.clock->sleeperCount(), 0u);
    EXPECT_EQ(namesIn(k.copies), std::set<std::string>{"One.mov"});
    EXPECT_TRUE(readFile(k.copies / "One.mov") == k.bytes["One.mov"]);
    using Note = std::pair<Uuid, std::optional<std::string>>;
    EXPECT_EQ(k.notes(), (std::vector<Note>{{k.recordings->list[0].id, "One.mov"}}));
    // The sources must come through an interrupted copy unchanged.
    for (const auto& [name, bytes] : k.bytes) EXPECT_TRUE(readFile(k.sources / name) == bytes) << name;
}
