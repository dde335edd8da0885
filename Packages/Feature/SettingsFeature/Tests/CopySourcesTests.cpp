/*
 * Checks which file a cloud copy is made from, what it weighs, where it goes, how its outcome is
 * turned into a state, and how the switch for copies is stored. The file tests put real files in
 * folders of their own and hand recordings to a CopyMaker built over a drive description. The
 * choice made by source() is the common thread: it gives the name of the copy, and weight() and
 * copy() work on the file it picks. The mapper test compares plain values and touches no file. The
 * last test clears its folder at the start, not at the end, so its results stay on disk after the
 * run.
 */
#include "SettingsTestSupport.h"

#include <SettingsFeature/Data/CopyMaker.h>
#include <SettingsFeature/Data/LocalDataSource/CloudCopiesPreferenceLocalDataSource.h>
#include <SettingsFeature/Data/LocalDataSource/CloudDriveLocalDataSource.h>
#include <SettingsFeature/Data/Mapper/CloudCopiesStatusMapper.h>
#include <SettingsFeature/Data/Mapper/CloudCopyMapper.h>

#include <FoundationKit/DefaultsSuite.h>

#include <sys/stat.h>

using namespace SettingsFeature;
using namespace SettingsTests;
using CloudDriveKit::CopyOutcome;
using CloudDriveKit::Seen;
using CloudDriveKit::Standing;
using FoundationKit::Uuid;
using SettingsFeatureInterface::SettingsCloudCopiesStatus;
using SettingsFeatureInterface::SettingsCloudDrive;
namespace fs = std::filesystem;

namespace {

// A fresh id each time keeps two recordings apart even when they are built from the same
// arguments. With no original, originalPath stays unset while isBroughtIn is still true, so these
// tests reach the fallback to the made video through the path alone.
CopyRecording recordingOf(std::string name, std::optional<fs::path> original, fs::path made)
{
    CopyRecording recording;
    recording.id = Uuid::random();
    recording.name = std::move(name);
    recording.isBroughtIn = true;
    if (original) recording.originalPath = original->string();
    recording.madeVideoPath = made.string();
    return recording;
}

// Only the drive differs between makers. source() and weight() answer even over a drive without a
// folder, and copy() is told its target folder and room by the caller.
CopyMaker makerOver(SettingsCloudDrive drive)
{
    return CopyMaker(std::make_shared<CloudDriveLocalDataSource>(std::move(drive)));
}

} // namespace

// When the original is taken, the copy keeps that file's own name, including the case of its
// extension: "Holiday.MP4" stays so although the recording is called "Trip". When the made video
// is taken, the name comes from the recording: "Trip" gives "Trip.mov", "a/b:c" gives "a-b-c.mov",
// and an empty name falls back to "Video.mov".
TEST(CopySource, TakesTheBroughtInFileOnlyWhileItIsARegularFileThatOpens)
{
    const auto root = TestSupport::makeTempFolder("source");
    const auto made = root / "take" / "screen.mov";
    fs::create_directories(made.parent_path());
    writeFile(made, "made");
    writeFile(root / "Holiday.MP4", "original");
    fs::create_directories(root / "a folder.mov");
    // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
    // does here. The file type must therefore be looked at before any open, or this test would
    // hang instead of failing.
    ASSERT_EQ(::mkfifo((root / "pipe.mov").c_str(), 0644), 0);
    // A link is judged by what it points to but named after itself: link.mov passes as a regular
    // file and the copy is called "link.mov", not "Holiday.MP4".
    fs::create_symlink(root / "Holiday.MP4", root / "link.mov");
    // The link itself exists, but following it finds no file, so it counts as an absent original.
    fs::create_symlink(root / "nowhere.mov", root / "dangling.mov");

    const struct {
        const char* what;
        std::string name;
        std::optional<fs::path> original;
        CopyMaker::Source expected;
    } cases[] = {
        {"a readable original beside the made video", "Trip", root / "Holiday.MP4", {root / "Holiday.MP4", "Holiday.MP4"}},
        {"a link to a readable original", "Trip", root / "link.mov", {root / "link.mov", "link.mov"}},
        {"an absent original", "Trip", root / "gone.mov", {made, "Trip.mov"}},
        {"a link to nothing", "Trip", root / "dangling.mov", {made, "Trip.mov"}},
        {"no original", "Trip", std::nullopt, {made, "Trip.mov"}},
        {"slashes and colons", "a/b:c", std::nullopt, {made, "a-b-c.mov"}},
        {"an empty name", "", std::nullopt, {made, "Video.mov"}},
        {"a folder as original", "Trip", root / "a folder.mov", {made, "Trip.mov"}},
        {"a pipe as original, never opened", "Trip", root / "pipe.mov", {made, "Trip.mov"}},
    };
    // Neither a folder nor a room figure is needed to choose a source, so the emptiest drive will
    // do.
    const auto maker = makerOver({SettingsCloudDrive::Folder::none(), std::nullopt});
    for (const auto& c : cases) EXPECT_EQ(maker.source(recordingOf(c.name, c.original, made)), c.expected) << c.what;
}

// The weight is the sum of the sizes of the files that would be picked as sources. Where the
// original is usable, the 7 bytes of the made video are not added: ten and twenty give 10 + 20 =
// 30, not 44.
TEST(CopySource, WeighsTheFilesThatWouldBeCopied)
{
    const auto root = TestSupport::makeTempFolder("weight");
    writeFile(root / "ten.mov", std::string(10, 'x'));
    writeFile(root / "twenty.mov", std::string(20, 'y'));
    writeFile(root / "made.mov", std::string(7, 'z'));
    ASSERT_EQ(::mkfifo((root / "pipe.mov").c_str(), 0644), 0);
    const auto ten = recordingOf("a", root / "ten.mov", root / "made.mov");
    const auto twenty = recordingOf("b", root / "twenty.mov", root / "made.mov");
    // Both paths are absent, so even the fallback has no size. It adds 0 and the sum goes on: 10 +
    // 0 + 20 = 30.
    const auto unsizable = recordingOf("c", root / "gone.mov", root / "gone too.mov");
    // The original exists but is no regular file, so the weight falls back in the same way as
    // source() does, to the 7 bytes of made.mov.
    const auto pipe = recordingOf("d", root / "pipe.mov", root / "made.mov");
    const struct {
        const char* what;
        std::vector<CopyRecording> recordings;
        std::int64_t weight;
    } cases[] = {
        {"none", {}, 0},
        {"10 and 20 bytes", {ten, twenty}, 30},
        {"an unsizable source adds 0", {ten, unsizable, twenty}, 30},
        {"a pipe weighs as the made video", {pipe}, 7},
    };
    const auto maker = makerOver({SettingsCloudDrive::Folder::none(), std::nullopt});
    for (const auto& c : cases) EXPECT_EQ(run(maker.weight(c.recordings)), c.weight) << c.what;
}

// A kept outcome takes its state from the standing that was seen, not from the fact that a copy
// was made: kept with a gone standing maps to gone. A refused outcome maps to no state at all,
// because refusal is told for all copies together through the trouble field.
TEST(CopyMappers, TurnOutcomesAndStandingsIntoStates)
{
    // The second value is the same in each row, so the Seen values differ in their standing alone.
    const auto seen = [](Standing standing) { return Seen{std::move(standing), 5}; };
    const struct {
        const char* what;
        CopyOutcome outcome;
        std::optional<CopyState> state;
    } cases[] = {
        {"kept, stuck", CopyOutcome::kept("a.mov", seen(Standing::stuck("upload error")), true), CopyState::stuck("upload error")},
        {"kept, rising", CopyOutcome::kept("a.mov", seen(Standing::rising()), true), CopyState::rising()},
        {"kept, kept", CopyOutcome::kept("a.mov", seen(Standing::kept()), false), CopyState::kept()},
        {"kept, no room", CopyOutcome::kept("a.mov", seen(Standing::noRoom()), true), CopyState::noRoom()},
        {"kept, gone", CopyOutcome::kept("a.mov", seen(Standing::gone()), true), CopyState::gone()},
        {"no room", CopyOutcome::noRoom(10), CopyState::noRoom()},
        {"failed", CopyOutcome::failed("a.mov can no longer be read."), CopyState::failed("a.mov can no longer be read.")},
        {"refused", CopyOutcome::refused(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(CloudCopyMapper::map(c.outcome), c.state) << c.what;

    // One id for each state below. Seven states become six kinds of status, since copying and
    // rising both turn into onItsWay; the texts of stuck and failed must come through unchanged.
    const Uuid a = Uuid::random(), b = Uuid::random(), c = Uuid::random(), d = Uuid::random(), e = Uuid::random(),
               f = Uuid::random(), g = Uuid::random();
    CloudCopies copies;
    copies.isOn = true;
    copies.roomLeft = 1234;
    copies.trouble = CopiesTrouble::refused;
    copies.states = {{a, CopyState::copying()},       {b, CopyState::rising()}, {c, CopyState::stuck("why")},
                     {d, CopyState::failed("broke")}, {e, CopyState::kept()},   {f, CopyState::noRoom()},
                     {g, CopyState::gone()}};
    // The counts are carried over in order and not worked out again from the states: the first is
    // 9, although the map holds only seven entries.
    copies.counts = {9, 1, 2, 1, 2, 1};
    copies.weight = 99;
    copies.folder = CopiesFolder{"/copies", true};
    using Copy = SettingsCloudCopiesStatus::Copy;
    const SettingsCloudCopiesStatus expected{
        true,
        1234,
        SettingsCloudCopiesStatus::Trouble::refused,
        {{a, Copy::onItsWay()}, {b, Copy::onItsWay()}, {c, Copy::stuck("why")}, {d, Copy::failed("broke")},
         {e, Copy::kept()}, {f, Copy::noRoom()}, {g, Copy::gone()}},
        {9, 1, 2, 1, 2, 1}};
    EXPECT_EQ(CloudCopiesStatusMapper::map(copies), expected);
    // Weight and folder never reach the status.
    CloudCopies other = copies;
    other.weight.reset();
    other.folder.reset();
    EXPECT_EQ(CloudCopiesStatusMapper::map(other), expected);
    // Only the trouble changes from here on, so these checks look at that one field. An absent
    // trouble must stay absent and not turn into some default.
    copies.trouble = CopiesTrouble::noCloudDrive;
    EXPECT_EQ(CloudCopiesStatusMapper::map(copies).trouble, SettingsCloudCopiesStatus::Trouble::noCloudDrive);
    copies.trouble.reset();
    EXPECT_EQ(CloudCopiesStatusMapper::map(copies).trouble, std::nullopt);
}

TEST(CopyDriveSource, GivesTheFolderAndRoomOfTheLaunch)
{
    const struct {
        const char* what;
        SettingsCloudDrive drive;
        std::optional<fs::path> folder;
        std::optional<std::int64_t> room;
    } cases[] = {
        {"stand-in with room 0", {SettingsCloudDrive::Folder::standIn("/copies/here"), 0}, fs::path("/copies/here"), 0},
        {"stand-in without a room figure", {SettingsCloudDrive::Folder::standIn("/copies/here"), std::nullopt},
         fs::path("/copies/here"), std::nullopt},
        {"none", {SettingsCloudDrive::Folder::none(), std::nullopt}, std::nullopt, std::nullopt},
        {"none with a room figure", {SettingsCloudDrive::Folder::none(), 5}, std::nullopt, 5},
        {"the account drive", {SettingsCloudDrive::Folder::iCloudDrive(), std::nullopt}, std::nullopt, std::nullopt},
        {"the account drive with a room figure", {SettingsCloudDrive::Folder::iCloudDrive(), 77}, std::nullopt, 77},
    };
    for (const auto& c : cases) {
        const CloudDriveLocalDataSource source(c.drive);
        EXPECT_EQ(source.folder(), c.folder) << c.what;
        EXPECT_EQ(run(source.roomLeft()), c.room) << c.what;
    }

    // Room 0 leaves a non-empty file without a copy.
    const auto root = TestSupport::makeTempFolder("room");
    writeFile(root / "clip.mov", "bytes");
    const auto maker = makerOver({SettingsCloudDrive::Folder::standIn((root / "copies").string()), 0});
    // Built from the same description as the maker's own drive, because the room has to be read
    // from a drive source first and then passed to copy().
    const CloudDriveLocalDataSource drive({SettingsCloudDrive::Folder::standIn((root / "copies").string()), 0});
    const auto room = run(drive.roomLeft());
    // The original holds the 5 characters of "bytes". With room 0 they do not fit, and the outcome
    // carries the size that was needed, hence noRoom(5). Without a room figure copy() is not held
    // back, as the last test shows.
    EXPECT_EQ(run(maker.copy(recordingOf("Clip", root / "clip.mov", root / "made.mov"), root / "copies", room)),
              CopyOutcome::noRoom(5));
}

TEST(CopySwitch, IsOffUntilSwitchedOnInItsOwnSuite)
{
    const auto folder = TestSupport::makeTempFolder("suites");
    // Random suite names keep a value stored by an earlier run from answering the first check, and
    // two names in one folder show that the switch belongs to its suite.
    const std::string name = "app.vantrel.Vantrel.tests.switch-" + Uuid::random().toString();
    const std::string other = "app.vantrel.Vantrel.tests.other-" + Uuid::random().toString();
    const CloudCopiesPreferenceLocalDataSource mine(name, folder);
    const CloudCopiesPreferenceLocalDataSource theirs(other, folder);
    EXPECT_FALSE(mine.isOn());
    mine.setOn(true);
    EXPECT_TRUE(mine.isOn());
    EXPECT_FALSE(theirs.isOn());
    // The suite's one object writes every key it holds: a later write of another key keeps the switch.
    EXPECT_TRUE(FoundationKit::DefaultsSuite::named(name, folder).set("another", std::int64_t(3)));
    // A second object over the same name and folder must read the switch as on, so the value lives
    // in the suite and not in the object that set it.
    EXPECT_TRUE(CloudCopiesPreferenceLocalDataSource(name, folder).isOn());
    // The suite is stored as its name plus ".json" in the given folder. The key is looked for in
    // the raw text, so renaming it fails here; a renamed key would also make stored switches read
    // as off.
    EXPECT_NE(readFile(folder / (name + ".json")).find("cloudCopies"), std::string::npos);
    mine.setOn(false);
    EXPECT_FALSE(mine.isOn());
}

TEST(CopySwitch, ASuiteThatCannotBeWrittenReadsOff)
{
    const auto folder = TestSupport::makeTempFolder("suites");
    // A plain file where the suite's folder should be: nothing can be written beneath it.
    writeFile(folder / "blocked", "");
    const CloudCopiesPreferenceLocalDataSource blocked("app.vantrel.Vantrel.tests.blocked-" + Uuid::random().toString(),
                                                       folder / "blocked");
    // The failed write must neither throw nor leave the new value in memory: the same object still
    // reads off afterwards, so the switch never claims more than was stored.
    blocked.setOn(true);
    EXPECT_FALSE(blocked.isOn());
}

TEST(CopyMakerCopy, MakesAByteIdenticalCopyUnderTheNameItsSourceGave)
{
    // Left for a person: `cmp` the copy with its source, `cat` the suite's file.
    // A folder of its own: the keeper's test leaves its copies beside it, at the same time.
    const fs::path left = fs::path(SETTINGS_COPIES_LEFT) / "maker";
    // Everything from an earlier run goes first, so the files found here afterwards come from this
    // run and no old copy holds the name this one needs.
    fs::remove_all(left);
    fs::create_directories(left / "sources");
    // 3 << 20 is 3,145,728 bytes, or 3 MiB.
    std::string bytes(3 << 20, '\0');
    // A fixed pattern gives the same file on each run. Byte 0 is 0 and byte 1 is 187 (2654435761
    // >> 13 is 324027, cut to its low 8 bits). Changing bytes make a shift inside the copy
    // visible, which a file of equal bytes would hide.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 2654435761u) >> 13);
    writeFile(left / "sources" / "Brought In.mov", bytes);
    const std::string suite = "app.vantrel.Vantrel.tests.copymaker";
    fs::remove(left / (suite + ".json"));
    const CloudCopiesPreferenceLocalDataSource switched(suite, left);
    switched.setOn(true);

    // screen.mov is never written. The original is readable, so the path of the made video is not
    // needed.
    const auto recording = recordingOf("Trip", left / "sources" / "Brought In.mov", left / "sources" / "screen.mov");
    const auto maker = makerOver({SettingsCloudDrive::Folder::standIn((left / "copies").string()), std::nullopt});
    const auto outcome = run(maker.copy(recording, left / "copies", std::nullopt));
    // Must stop the test on failure: std::get below throws when the outcome holds another
    // alternative.
    ASSERT_TRUE(std::holds_alternative<CopyOutcome::Kept>(outcome.value));
    const auto& kept = std::get<CopyOutcome::Kept>(outcome.value);
    // The name is asked of source() again, so the test holds the two methods to the same answer,
    // here "Brought In.mov".
    EXPECT_EQ(kept.name, maker.source(recording).name);
    EXPECT_TRUE(kept.made);
    EXPECT_EQ(readFile(left / "copies" / kept.name), bytes);
    // The suite's file lies in the same folder as the copies folder, and making a copy must leave
    // the switch as it was.
    EXPECT_TRUE(switched.isOn());
}
