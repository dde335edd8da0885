/*
 * Exercises the library on real temporary folders, one folder per take holding take.json beside
 * its media. The helpers build and save small takes; the tests then follow them through saving,
 * reading, listing, trashing and putting back, and compare both the returned takes and the files
 * left on disk. Linking of angles is tested on plain lists in memory. Several tests check that
 * reading writes nothing.
 */
#include "RecordSamples.h"

#include "RodeDid/TakeLibrary.h"

#include "TestSupport.h"

#include <FoundationKit/AtomicFile.h>
#include <FoundationKit/Log.h>

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>

using namespace RodeDid;
using namespace RecordSamples;
namespace fs = std::filesystem;
using FoundationKit::Date;
using FoundationKit::Uuid;

namespace {

// Writes real content, so a file already there is replaced. The word "video" is enough for a
// screen video because reading a take asks that the file exists and does not decode it.
void touch(const fs::path& file)
{
    FoundationKit::writeFileAtomically(file, "video");
}

// A saved take with its screen video, in a folder of its own inside the library.
Take savedTake(const fs::path& library, const std::string& folderName, double created = 1714555800)
{
    Take take = minimalTake();
    take.created = Date{created};
    // The folder must be set before videoURL is asked for, since that path is built from it, and
    // must exist before save, which does not create it.
    take.folder = library / folderName;
    fs::create_directories(take.folder);
    touch(take.videoURL());
    TakeLibrary::save(take);
    return take;
}

// Names are relative to the folder and sorted by the set, so two snapshots can be compared
// whatever order the file system lists them in.
std::set<std::string> entriesOf(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.insert(fs::relative(entry.path(), folder).string());
    }
    return names;
}

Take takeWithAngle(const std::string& name, double duration, Angle angle)
{
    Take take = minimalTake();
    take.name = name;
    take.duration = duration;
    take.source.pixelWidth = 1920;
    take.source.pixelHeight = 1080;
    // An angle with an empty file name stands for none, so callers pass Angle{} to get a plain
    // take.
    if (!angle.file.empty()) take.angles = std::vector<Angle>{angle};
    return take;
}

// The recording is left unset, which is what makes the angle a candidate for linking. The pixel
// size equals that of takeWithAngle, so name and duration decide the match.
Angle unlinkedAngle(const std::string& name, double duration)
{
    Angle angle;
    angle.file = "angle.mov";
    angle.name = name;
    angle.duration = duration;
    angle.pixelWidth = 1920;
    angle.pixelHeight = 1080;
    angle.spans = {{0, duration, 0}};
    return angle;
}

} // namespace

TEST(TakeLibrary, RootFollowsTheEnvironment)
{
    using Env = std::map<std::string, std::string>;
    const fs::path standard =
        fs::path(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation).toStdString()) / "Vantrel";
    // The variables are passed in as a map, so these cases do not depend on the environment of the
    // test process. VANTREL_LIBRARY goes before VANTREL_SELFTEST, and an empty value counts as
    // unset.
    EXPECT_EQ(TakeLibrary::root(Env{}), standard);
    EXPECT_EQ(TakeLibrary::root(Env{{"VANTREL_LIBRARY", "/a"}, {"VANTREL_SELFTEST", "/b"}}), "/a");
    EXPECT_EQ(TakeLibrary::root(Env{{"VANTREL_SELFTEST", "/b"}}), "/b");
    EXPECT_EQ(TakeLibrary::root(Env{{"VANTREL_LIBRARY", ""}, {"VANTREL_SELFTEST", "/b"}}), "/b");
    EXPECT_EQ(TakeLibrary::root(Env{{"VANTREL_LIBRARY", ""}}), standard);
}

// The zone is set to UTC before the first folder is made, so that the expected names do not depend
// on the machine.
TEST(TakeLibrary, NewFoldersAreNamedByDateAndNeverShared)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // Neither of the last two folders exists yet, so newFolder has to create the parents as well.
    const fs::path root = TestSupport::makeTempFolder() / "fresh" / "Vantrel";
    // The fraction is dropped and not rounded up: 0.75 s past the half hour still gives 09.30.00.
    const Date date{1714555800.75};

    const auto first = TakeLibrary::newFolder(date, root);
    EXPECT_EQ(first.name, "Recording 2024-05-01 at 09.30.00");
    EXPECT_EQ(first.url, root / first.name);
    EXPECT_TRUE(fs::is_directory(first.url / "cursors"));

    const auto second = TakeLibrary::newFolder(date, root);
    EXPECT_EQ(second.name, "Recording 2024-05-01 at 09.30.00 2");
    EXPECT_TRUE(fs::is_directory(second.url / "cursors"));

    // Something that is not a folder also holds its name.
    touch(root / "Recording 2024-05-01 at 09.30.00 3");
    EXPECT_EQ(TakeLibrary::newFolder(date, root).name, "Recording 2024-05-01 at 09.30.00 4");
}

TEST(TakeLibrary, SavedTakesReadBackEqualWithStableBytes)
{
    const fs::path library = TestSupport::makeTempFolder();
    Take take = fullTake();
    // Reading moves a former angle into the list, so a take that still had one would not come back
    // equal.
    take.formerAngle.reset();
    // An angle that already has a recording is left alone by linking, so listing the library
    // cannot alter it.
    take.angles->front().recording = Uuid::random();
    take.folder = TakeLibrary::newFolder(take.created, library).url;
    touch(take.videoURL());
    TakeLibrary::save(take);

    const std::string bytes = FoundationKit::readFile(take.folder / "take.json");
    EXPECT_EQ(bytes, TakeLibrary::encoded(take));
    EXPECT_EQ(TakeLibrary::read(take.folder), take);
    EXPECT_EQ(TakeLibrary::load(library), std::vector<Take>{take});

    // Saving what was just read must give the same bytes, or opening and saving a take would
    // change its file for no reason.
    TakeLibrary::save(*TakeLibrary::read(take.folder));
    EXPECT_EQ(FoundationKit::readFile(take.folder / "take.json"), bytes);
}

TEST(TakeLibrary, ListingLeavesOutBadFoldersAndTouchesNothing)
{
    const fs::path library = TestSupport::makeTempFolder();
    const Take good = savedTake(library, "Good");

    fs::create_directories(library / "Damaged");
    // The video is present, so the cut-off JSON is what keeps this folder out of the list.
    touch(library / "Damaged" / "screen.mov");
    FoundationKit::writeFileAtomically(library / "Damaged" / "take.json", "{\"id\": ");

    Take escaping = minimalTake();
    escaping.folder = library / "Escaping";
    fs::create_directories(escaping.folder);
    touch(escaping.folder / "screen.mov");
    auto document = escaping.toJson();
    // The file this path leads to is created below, so the take is refused for the path itself and
    // not for a missing video.
    document["media"] = "../x";
    FoundationKit::writeFileAtomically(escaping.folder / "take.json",
                                       FoundationKit::Json::write(document, FoundationKit::Json::Style::pretty));
    touch(library / "x");

    fs::create_directories(library / "Just a folder");
    touch(library / "projects.json");

    std::map<std::string, std::string> before;
    for (const auto& name : entriesOf(library)) {
        if (fs::is_regular_file(library / name)) before[name] = FoundationKit::readFile(library / name);
    }

    // The capture has to exist before load runs, or the messages would be missed.
    FoundationKit::LogCapture log;
    EXPECT_EQ(TakeLibrary::load(library), std::vector<Take>{good});
    EXPECT_TRUE(log.contains("app.vantrel.Vantrel.library", (library / "Damaged").string()));
    EXPECT_TRUE(log.contains("app.vantrel.Vantrel.library", (library / "Escaping").string()));
    EXPECT_TRUE(log.contains("app.vantrel.Vantrel.library", "../x"));
    // A folder without take.json is passed over silently; a warning is for a take that is there
    // but cannot be read.
    EXPECT_FALSE(log.contains("app.vantrel.Vantrel.library", "Just a folder"));

    std::map<std::string, std::string> after;
    for (const auto& name : entriesOf(library)) {
        if (fs::is_regular_file(library / name)) after[name] = FoundationKit::readFile(library / name);
    }
    EXPECT_EQ(after, before);
}

TEST(TakeLibrary, MissingOrEmptyLibrariesListNothing)
{
    const fs::path library = TestSupport::makeTempFolder();
    EXPECT_TRUE(TakeLibrary::load(library).empty());
    EXPECT_TRUE(TakeLibrary::load(library / "missing").empty());
}

TEST(TakeLibrary, ReadingNeedsTheScreenVideo)
{
    const fs::path library = TestSupport::makeTempFolder();
    Take take = savedTake(library, "Take");
    // A missing video makes read return nullopt instead of throwing, and load skips the folder.
    fs::remove(take.videoURL());
    EXPECT_EQ(TakeLibrary::read(take.folder), std::nullopt);
    EXPECT_TRUE(TakeLibrary::load(library).empty());

    // With media set only that file counts.
    take.media = "joined.mov";
    // Saving does not ask for the video, so a take can be written before the file it names exists.
    TakeLibrary::save(take);
    EXPECT_EQ(TakeLibrary::read(take.folder), std::nullopt);
    touch(take.folder / "joined.mov");
    EXPECT_EQ(TakeLibrary::read(take.folder), take);
}

TEST(TakeLibrary, ReadingRepairsIdsAndFormerAnglesInMemoryOnly)
{
    const fs::path library = TestSupport::makeTempFolder();
    Take take = savedTake(library, "Take");
    const Uuid shared = Uuid::random();
    take.zoom = ZoomStyle{};
    // Three placed zooms share one id. The first keeps it and the later ones get new ids that also
    // differ from each other, while their times stay as they were.
    for (double start : {1.0, 3.0, 5.0}) take.zoom->placed.push_back({shared, start, start + 1});
    take.formerAngle = sampleAngle("old.mov", "Old");
    take.angles = std::vector<Angle>{sampleAngle("a.mov", "A"), sampleAngle("b.mov", "B")};
    TakeLibrary::save(take);
    const std::string bytes = FoundationKit::readFile(take.folder / "take.json");

    const auto back = TakeLibrary::read(take.folder);
    ASSERT_TRUE(back);
    const auto& placed = back->zoom->placed;
    EXPECT_EQ(placed[0].id, shared);
    EXPECT_NE(placed[1].id, shared);
    EXPECT_NE(placed[2].id, shared);
    EXPECT_NE(placed[1].id, placed[2].id);
    EXPECT_EQ(placed[2].start, 5);

    EXPECT_FALSE(back->formerAngle);
    // The former angle goes to the front: one former and two listed make three.
    ASSERT_EQ(back->angles->size(), 3u);
    EXPECT_EQ((*back->angles)[0].file, "old.mov");
    EXPECT_EQ((*back->angles)[1].file, "a.mov");
    EXPECT_EQ((*back->angles)[2].file, "b.mov");
    // The file still holds the repeated ids and the former angle; the repair reaches the disk when
    // the take is next saved.
    EXPECT_EQ(FoundationKit::readFile(take.folder / "take.json"), bytes);
}

TEST(TakeLibrary, NewestFirstWithTiesInListingOrder)
{
    const fs::path library = TestSupport::makeTempFolder();
    savedTake(library, "Old", 1000);
    savedTake(library, "New", 3000);
    savedTake(library, "TieA", 2000);
    savedTake(library, "TieB", 2000);
    std::vector<std::string> listing;
    // The order of directory_iterator is unspecified, so the test records it and expects the two
    // equal dates in that same order, which calls for a stable sort.
    for (const auto& entry : fs::directory_iterator(library)) {
        if (entry.path().filename().string().starts_with("Tie")) listing.push_back(entry.path().filename());
    }

    const auto takes = TakeLibrary::load(library);
    ASSERT_EQ(takes.size(), 4u);
    EXPECT_EQ(takes[0].folder.filename(), "New");
    EXPECT_EQ(takes[1].folder.filename(), listing[0]);
    EXPECT_EQ(takes[2].folder.filename(), listing[1]);
    EXPECT_EQ(takes[3].folder.filename(), "Old");

    Take tie = minimalTake();
    tie.created = Date{2000};
    // place gives the index at which a take belongs. With dates 3000, 2000, 2000, 1000, a take
    // dated 2000 goes after its equals, at 3; one dated 10 goes to the end, at 4.
    EXPECT_EQ(TakeLibrary::place(tie, takes), 3u);
    tie.created = Date{10};
    EXPECT_EQ(TakeLibrary::place(tie, takes), 4u);
    tie.created = Date{5000};
    EXPECT_EQ(TakeLibrary::place(tie, takes), 0u);
    EXPECT_EQ(TakeLibrary::place(tie, {}), 0u);
}

TEST(TakeLibrary, SavingReportsFailureAndKeepsTheOldFile)
{
    const fs::path library = TestSupport::makeTempFolder();
    Take take = savedTake(library, "Take");
    const std::string bytes = FoundationKit::readFile(take.folder / "take.json");

    Take broken = take;
    // An infinite duration cannot be encoded. encoded throws Json::Error for such numbers, but
    // save reports FileError, the same type as for a missing folder.
    broken.duration = std::numeric_limits<double>::infinity();
    EXPECT_THROW(TakeLibrary::save(broken), FoundationKit::FileError);
    EXPECT_EQ(FoundationKit::readFile(take.folder / "take.json"), bytes);

    Take gone = take;
    gone.folder = library / "Gone";
    EXPECT_THROW(TakeLibrary::save(gone), FoundationKit::FileError);
    EXPECT_FALSE(fs::exists(gone.folder)) << "saving never makes the folder";
}

TEST(TakeLibrary, TrashAndPutBack)
{
    const fs::path library = TestSupport::makeTempFolder();
    const Take take = savedTake(library, "Recording 1");
    // The result is the new path inside the trash, and putBack needs it later.
    const auto place = TakeLibrary::trash(take);
    ASSERT_TRUE(place);
    EXPECT_FALSE(fs::exists(take.folder));
    EXPECT_TRUE(fs::exists(*place / "take.json"));
    // Trashed items lie in one folder and their notes in "info" beside it, hence two steps up. The
    // note is named after the trashed item, not after the take's old folder.
    const fs::path note = place->parent_path().parent_path() / "info" / (place->filename().string() + ".trashinfo");
    EXPECT_TRUE(fs::exists(note));

    // Something new at the old place: nothing moves.
    fs::create_directories(take.folder);
    try {
        TakeLibrary::putBack(*place, take.folder);
        // FAIL leaves the test at once, so reaching this line skips the checks below.
        FAIL() << "the place is taken";
    } catch (const TakeLibrary::Failure& failure) {
        EXPECT_EQ(failure.kind(), TakeLibrary::Failure::Kind::placeTaken);
        EXPECT_EQ(failure.message(), "there is something else called Recording 1 where it was");
    }
    EXPECT_TRUE(fs::exists(*place / "take.json"));
    EXPECT_TRUE(fs::is_empty(take.folder));
    // The old place must be free again before the second attempt.
    fs::remove(take.folder);

    // Putting back returns the take as read from its old folder and removes the trash note along
    // with the item.
    EXPECT_EQ(TakeLibrary::putBack(*place, take.folder), take);
    EXPECT_FALSE(fs::exists(*place));
    EXPECT_FALSE(fs::exists(note));

    Take missing = take;
    missing.folder = library / "Missing";
    // A folder that does not exist is an exception, not an empty result.
    EXPECT_THROW(TakeLibrary::trash(missing), fs::filesystem_error);
}

TEST(TakeLibrary, PuttingBackADamagedTakeLeavesItBack)
{
    const fs::path library = TestSupport::makeTempFolder();
    const Take take = savedTake(library, "Damaged");
    const auto place = TakeLibrary::trash(take);
    ASSERT_TRUE(place);
    // Damaged while in the trash, so the move itself can succeed and the reading after it fails.
    FoundationKit::writeFileAtomically(*place / "take.json", "not json");
    try {
        TakeLibrary::putBack(*place, take.folder);
        FAIL() << "the take cannot be read";
    } catch (const TakeLibrary::Failure& failure) {
        EXPECT_EQ(failure.kind(), TakeLibrary::Failure::Kind::unreadable);
        EXPECT_EQ(failure.message(), "Damaged is back where it was, but cannot be read");
    }
    // The move is not undone on this failure, so after unreadable the take is at its old place,
    // whereas after placeTaken it is still in the trash.
    EXPECT_TRUE(fs::exists(take.folder / "take.json"));
    EXPECT_FALSE(fs::exists(*place));
}

TEST(TakeLibrary, AnglesAreLinkedOnlyToTheOneFittingTake)
{
    struct Case {
        const char* name;
        std::vector<double> otherDurations;
        double angleDuration;
        bool linked;
    };
    const std::vector<Case> cases = {
        {"one fitting take", {10}, 10, true},
        {"two fitting takes", {10, 10.02}, 10, false},
        {"0.04 s apart", {10.04}, 10, true},
        {"0.06 s apart", {10.06}, 10, false},
        {"no other take", {}, 10, false},
    };
    for (const auto& c : cases) {
        // The take with the angle is put first, so its candidates start at index 1 and a link must
        // name takes[1].
        std::vector<Take> takes{takeWithAngle("Main", 10, unlinkedAngle("Phone", c.angleDuration))};
        for (double duration : c.otherDurations) takes.push_back(takeWithAngle("Phone", duration, Angle{}));
        const auto linked = TakeLibrary::linkingAngles(takes);
        const auto& recording = linked[0].angles->front().recording;
        EXPECT_EQ(recording.has_value(), c.linked) << c.name;
        if (c.linked) EXPECT_EQ(*recording, takes[1].id) << c.name;
        // The order is kept and the takes without angles come back unchanged.
        for (std::size_t i = 1; i < takes.size(); ++i) EXPECT_EQ(linked[i], takes[i]) << c.name;
    }

    // The take holding the angle is never its own candidate, even with the same name.
    std::vector<Take> self{takeWithAngle("Phone", 10, unlinkedAngle("Phone", 10))};
    EXPECT_FALSE(TakeLibrary::linkingAngles(self)[0].angles->front().recording);

    // "é" written precomposed and decomposed is one name.
    std::vector<Take> spelled{takeWithAngle("Main", 10, unlinkedAngle("Caf\u00e9", 10)),
                              takeWithAngle("Cafe\u0301", 10, Angle{})};
    // The two spellings differ in their bytes, so names have to be normalized before they are
    // compared.
    EXPECT_EQ(TakeLibrary::linkingAngles(spelled)[0].angles->front().recording, spelled[1].id);

    // An angle that is linked stays as it is.
    Angle linkedAngle = unlinkedAngle("Phone", 10);
    linkedAngle.recording = Uuid::random();
    // The second take would fit by name and duration, so an unchanged result shows that the
    // existing link wins, even though its id belongs to neither take here.
    std::vector<Take> kept{takeWithAngle("Main", 10, linkedAngle), takeWithAngle("Phone", 10, Angle{})};
    EXPECT_EQ(TakeLibrary::linkingAngles(kept), kept);
}
