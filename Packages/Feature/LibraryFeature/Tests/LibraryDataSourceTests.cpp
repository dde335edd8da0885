/*
 * Runs the library's data sources against real surroundings: videos made by ffmpeg in a temporary
 * folder, cache and project files on disk, a defaults suite, and callbacks and streams fed by
 * hand. The thumbnail tests work out with cacheFile which name a picture should be kept under, ask
 * for the picture through pictureOf, and then look at the folder itself. The project tests write a
 * file first and read it through the source, once with a whole repository around it. Asynchronous
 * calls go through resultOf, so a test carries on with a finished answer.
 */
#include "RepositoryFakes.h"

#include <LibraryFeature/Data/LocalDataSource/CarryingLocalDataSource.h>
#include <LibraryFeature/Data/LocalDataSource/IncomingFilesLocalDataSource.h>
#include <LibraryFeature/Data/LocalDataSource/LibraryGroupingLocalDataSource.h>
#include <LibraryFeature/Data/LocalDataSource/ProjectsLocalDataSource.h>
#include <LibraryFeature/Data/LocalDataSource/RecordingsLocalDataSource.h>
#include <LibraryFeature/Data/LocalDataSource/ThumbnailsLocalDataSource.h>

#include <FoundationKit/AtomicFile.h>
#include <FoundationKit/Log.h>
#include <MediaKit/MediaCache.h>

#include <QProcess>

#include <gtest/gtest.h>

#include <fstream>

using namespace LibraryFeatureTests;
using LibraryFeatureInterface::LibraryBringIn;
using LibraryFeatureInterface::LibraryRecording;
namespace fs = std::filesystem;

namespace {

// Blocks until ffmpeg is done. The answer is false when it cannot be started, runs longer than 120
// seconds, crashes or ends with a code other than 0. The -y lets it write over an existing file
// and -nostdin keeps it from waiting for input.
bool ffmpeg(QStringList args)
{
    QProcess process;
    process.start("ffmpeg", QStringList{"-v", "error", "-y", "-nostdin"} + args);
    // The exit status is asked before the code, since a crashed process has no meaningful exit
    // code.
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString q(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// A 2-second video of one colour at 320×180.
fs::path colourVideo(const fs::path& folder, const char* name, const char* colour)
{
    const auto file = folder / name;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
    // function that returns a path.
    EXPECT_TRUE(ffmpeg({"-f", "lavfi", "-i", QString("color=c=%1:size=320x180:rate=10").arg(colour), "-t", "2",
                        "-c:v", "libx264", "-pix_fmt", "yuv420p", q(file)}));
    return file;
}

// The path a kept picture should have, built from the video's fingerprint together with the key of
// the moment. Replacing the video changes the result, so call it again after a swap. The
// fingerprint is dereferenced at once, so the video must already be in place.
fs::path cacheFile(const fs::path& root, const fs::path& video, double moment)
{
    return root / "thumbnails" / (*MediaKit::MediaCache::fingerprint(video, ThumbnailsLocalDataSource::momentKey(moment)) + ".jpg");
}

// Waits for the picture. A null pointer is the answer for a video that gives none, not an
// exception.
std::shared_ptr<const QImage> pictureOf(const ThumbnailsLocalDataSource& source, const fs::path& video, double moment = 0.5)
{
    return resultOf(source.picture(video.string(), moment));
}

// Lists the direct entries, folders included, in no particular order. A missing folder counts as
// empty, because directory_iterator would throw for it.
std::vector<fs::path> filesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    return files;
}

} // namespace

TEST(ThumbnailsLocalDataSource, MomentsAreKeyedInHundredthsHalvesAwayFromZero)
{
    // In hundredths, 0.505 and 12.345 are 50.5 and 1234.5. Rounding halves to even would give 50
    // and 1234, so these two cases tell the rules apart, while 0.504 and 0.501 show ordinary
    // rounding down.
    const std::vector<std::pair<double, std::string>> cases{
        {0.504, "50"}, {0.505, "51"}, {0.5, "50"}, {0.501, "50"}, {0, "0"}, {12.345, "1235"}};
    for (const auto& [moment, key] : cases) EXPECT_EQ(ThumbnailsLocalDataSource::momentKey(moment), key) << moment;
    // The cache names are the two fingerprints of the key side by side.
    EXPECT_EQ(MediaKit::MediaCache::fnv1aHex("abc"), "e71fa2190541574b3524c4f6890f427a");
}

TEST(ThumbnailsLocalDataSource, APictureIsMadeOnceKeptAndMadeAfreshForAReplacedVideo)
{
    const auto folder = TestSupport::makeTempFolder("thumbs");
    const auto root = folder / "cache";
    const ThumbnailsLocalDataSource source(root);
    const auto video = colourVideo(folder, "take.mp4", "red");

    const auto made = pictureOf(source, video);
    ASSERT_TRUE(made);
    // 320×180 scaled by 0.75, so the shape of the video is kept.
    EXPECT_EQ(made->size(), QSize(240, 135));
    // A threshold instead of an exact red, since both the video and the JPEG are lossy.
    EXPECT_GT(qRed(made->pixel(120, 60)), 200);
    ASSERT_TRUE(fs::exists(cacheFile(root, video, 0.5)));
    // 0.501 shares the file; the second answer comes from it.
    const auto cached = pictureOf(source, video, 0.501);
    ASSERT_TRUE(cached);
    EXPECT_EQ(filesIn(root / "thumbnails").size(), 1u);

    // Replaced by another video at the same path: a new name and a new picture; the old file stays.
    const auto other = colourVideo(folder, "other.mp4", "blue");
    // The rename puts the blue video over the red one, so the path stays the same and only the
    // file behind it differs.
    fs::rename(other, video);
    const auto fresh = pictureOf(source, video);
    ASSERT_TRUE(fresh);
    EXPECT_GT(qBlue(fresh->pixel(120, 60)), 200);
    // One file for the red video and one for the blue: a replaced video does not clear away its
    // earlier picture.
    EXPECT_EQ(filesIn(root / "thumbnails").size(), 2u);
}

TEST(ThumbnailsLocalDataSource, ARotatedVideoGivesAnUprightPictureAndUnreadableFilesGiveNone)
{
    const auto folder = TestSupport::makeTempFolder("thumbs");
    const ThumbnailsLocalDataSource source(folder / "cache");
    const auto flat = colourVideo(folder, "flat.mov", "green"), side = folder / "side.mov";
    // The frames are copied as they are and only the rotation is noted in the file, so they are
    // still stored as 320×180. An upright 135×240 picture therefore shows that the note was
    // followed.
    ASSERT_TRUE(ffmpeg({"-i", q(flat), "-c", "copy", "-metadata:s:v:0", "rotate=90", q(side)}));
    const auto upright = pictureOf(source, side);
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->size(), QSize(135, 240));

    const auto sound = folder / "sound.m4a";
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-c:a", "aac", q(sound)}));
    // The sound file exists but has no video in it, and the next one does not exist at all. Both
    // give no picture.
    EXPECT_FALSE(pictureOf(source, sound));
    EXPECT_FALSE(pictureOf(source, folder / "missing.mov"));
}

TEST(ThumbnailsLocalDataSource, WithoutACacheFolderEachPictureIsMadeAndNothingKept)
{
    const auto folder = TestSupport::makeTempFolder("thumbs");
    // The program's cache folder is this test's own, so what it holds afterwards is this test's doing.
    const auto cache = folder / "xdg-cache";
    fs::create_directories(cache);
    const QByteArray before = qgetenv("XDG_CACHE_HOME");
    // The variable is changed just around the first call of root() and put back right after it, so
    // the ffmpeg runs below see the former value.
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(cache.string()));
    const auto root = MediaKit::MediaCache::root();
    qputenv("XDG_CACHE_HOME", before);
    ASSERT_TRUE(root);
    // The cache root is worked out once, at its first use: run this test in a process of its own (as ctest does).
    ASSERT_EQ(root->parent_path(), cache);

    // No folder is given here, which must not make the source fall back to the program's own cache
    // folder.
    const ThumbnailsLocalDataSource source(std::nullopt);
    const auto video = colourVideo(folder, "take.mp4", "red");
    EXPECT_TRUE(pictureOf(source, video));
    EXPECT_TRUE(pictureOf(source, video));
    EXPECT_FALSE(fs::exists(cacheFile(*root, video, 0.5)));
    // Stricter than the check before it: not even an empty subfolder may have been made here.
    EXPECT_TRUE(fs::is_empty(cache)) << "nothing was kept in the cache folder";
}

TEST(ThumbnailsLocalDataSource, ADamagedCacheFileIsReplacedAndAFailedRenameLeavesNoFileUnderTheName)
{
    const auto folder = TestSupport::makeTempFolder("thumbs");
    const auto root = folder / "cache";
    const ThumbnailsLocalDataSource source(root);
    const auto video = colourVideo(folder, "take.mp4", "red");
    const auto file = cacheFile(root, video, 0.5);
    // The source has not written anything yet, so the folder has to be made by hand before the
    // damaged file can go in.
    fs::create_directories(file.parent_path());
    // The file has the right name but holds no picture that can be decoded, so finding it is not
    // enough: the source has to notice that and make the picture again.
    FoundationKit::writeFileAtomically(file, "\xff\xd8\xff half a picture");
    const auto made = pictureOf(source, video);
    ASSERT_TRUE(made);
    // Loaded from the disk, because the answer in made could be right while the damaged file was
    // still there.
    QImage stored(QString::fromStdString(file.string()));
    EXPECT_EQ(stored.size(), QSize(240, 135)) << "the damaged file was written anew";

    // A folder in the way makes the rename into place fail: the picture is answered, no half file stays.
    const auto blocked = cacheFile(root, video, 1.0);
    // With something inside it the folder cannot be replaced by a file, so the rename is sure to
    // fail.
    fs::create_directories(blocked / "inside");
    EXPECT_TRUE(pictureOf(source, video, 1.0));
    EXPECT_TRUE(fs::is_directory(blocked));
    // Anything other than the good file and the blocking folder would be a leftover of the failed
    // write, such as a temporary file.
    for (const auto& path : filesIn(root / "thumbnails")) {
        EXPECT_TRUE(path == file || path == blocked) << path;
    }
}

TEST(ProjectsLocalDataSource, AssignmentsToUnknownProjectsAreDroppedAndARepeatedIdentityIsUnavailable)
{
    const auto folder = TestSupport::makeTempFolder("projects");
    const RodeDid::TakeProjectsFile file(folder);
    RodeDid::TakeProjectsFile::Contents contents;
    contents.projects = {{id(90), "Trips"}};
    // Of these three, the assignment of 2 names project 99, which is not in the list, and is
    // dropped. Recording 77 is kept although nothing here says that it is listed, because only the
    // project has to be known.
    contents.assignments = {{id(1), id(90)}, {id(2), id(99)}, {id(77), id(90)}};
    file.write(contents);
    const ProjectsLocalDataSource source(file);

    const auto catalog = source.read();
    EXPECT_EQ(catalog.assignments.size(), 2u);
    EXPECT_TRUE(catalog.assignments.contains(id(77))) << "a recording in the Trash keeps its project";
    source.write(catalog);
    // Reading alone leaves the file as it was; writing the catalog back is what takes the dropped
    // assignment out of it.
    EXPECT_EQ(file.read().assignments.size(), 2u);

    // The same identity under another name, so it is the identity that counts as repeated, not the
    // name.
    contents.projects.push_back({id(90), "Walks"});
    file.write(contents);
    try {
        source.read();
        // Reached only when read() does not throw. FAIL leaves the test at once.
        FAIL() << "read a catalog that repeats a project";
    } catch (const ProjectCatalogMapper::Error& error) {
        EXPECT_EQ(error.failure, ProjectFailure::unavailable);
    }
    // A folder without a projects file reads as an empty catalog, unlike a file that is there but
    // cannot be used.
    EXPECT_TRUE(ProjectsLocalDataSource(RodeDid::TakeProjectsFile(folder / "none")).read().projects.empty());
}

TEST(ProjectsLocalDataSource, ADamagedProjectsFileIsNeverOverwrittenAndTheRecordingsStayListed)
{
    const auto folder = TestSupport::makeTempFolder("projects");
    const auto path = folder / "projects.json";
    // JSON that breaks off in the middle, so it cannot be parsed.
    const std::string damaged = "{\"projects\": [ {\"id\": ";
    {
        // The inner scope closes the stream, so the bytes are in the file before the repository
        // reads it.
        std::ofstream out(path, std::ios::binary);
        out << damaged;
    }
    RepositoryBed bed;
    // Just the projects source is a real one reading the folder; the other sources come from the
    // bed.
    auto repository = LibraryRepository::make(bed.recordings, bed.incoming, bed.copies, bed.thumbnails,
                                              std::make_shared<ProjectsLocalDataSource>(RodeDid::TakeProjectsFile(folder)));
    ShelfReader reader(repository);
    bed.recordings->lists.feed.yield(recordings(3));
    ASSERT_TRUE(reader.waitFor(1));
    EXPECT_EQ(reader.last().entries.size(), 3u);
    EXPECT_TRUE(reader.last().isCatalogUnavailable);
    // Creating, assigning and removing are each refused. A change let through would start from an
    // empty catalog and write that over the user's file.
    for (const auto& change : {ProjectChange::create(id(90), "Trips"), ProjectChange::assign(id(1), std::nullopt),
                               ProjectChange::remove(id(90))}) {
        EXPECT_EQ(resultOf(repository->updateProjects(change)), ProjectFailure::unavailable);
    }
    // Compared byte for byte, so even a rewrite with the same meaning would be noticed.
    EXPECT_EQ(FoundationKit::readFile(path), damaged);
}

TEST(LibraryGroupingLocalDataSource, OnlyTheExactTextByProjectReadsAsByProject)
{
    FoundationKit::DefaultsSuite suite("grouping", TestSupport::makeTempFolder("defaults"));
    const LibraryGroupingLocalDataSource source(suite, "libraryGrouping");
    EXPECT_EQ(source.grouping(), LibraryGrouping::byDate) << "nothing stored";
    // The comparison is exact, letter case included, and a text that is not recognised falls back
    // to grouping by date.
    const std::vector<std::pair<std::string, LibraryGrouping>> cases{{"byProject", LibraryGrouping::byProject},
                                                                     {"byDate", LibraryGrouping::byDate},
                                                                     {"byproject", LibraryGrouping::byDate},
                                                                     {"BYPROJECT", LibraryGrouping::byDate},
                                                                     {"", LibraryGrouping::byDate}};
    for (const auto& [text, grouping] : cases) {
        suite.set("libraryGrouping", text);
        EXPECT_EQ(source.grouping(), grouping) << text;
    }
    source.setGrouping(LibraryGrouping::byProject);
    // The stored text is checked directly, since it has to be the very text that grouping()
    // recognises at the next start.
    EXPECT_EQ(suite.string("libraryGrouping"), "byProject");
    source.setGrouping(LibraryGrouping::byDate);
    EXPECT_EQ(suite.string("libraryGrouping"), "byDate");
}

TEST(CarryingLocalDataSource, CarryingIsLoggedAndLettingGoIsCarriedAsNothing)
{
    FoundationKit::LogCapture log;
    auto [editor, carried] = AsyncStream<std::optional<Uuid>>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    // Held by a shared pointer so that the lambda below can be copied. It moves the one stream
    // out, so carried() has a stream to give just once.
    auto shared = std::make_shared<AsyncStream<std::optional<Uuid>>>(std::move(editor));
    std::vector<Uuid> taken;
    const CarryingLocalDataSource source([&](Uuid recording) { taken.push_back(recording); },
                                         [shared] { return std::move(*shared); });
    const auto recording = *Uuid::parse("0A1B2C3D-0000-0000-0000-000000000001");
    source.carry(recording);
    EXPECT_EQ(taken, std::vector<Uuid>{recording});
    // The log shows the first eight characters of the identity, not all of it.
    EXPECT_TRUE(log.contains("app.vantrel.Vantrel.drag", "list: taken out 0A1B2C3D"));

    auto stream = source.carried();
    // Sent and finished before anyone reads. The unbounded buffer keeps the value, and finishing
    // is what lets the loop below end.
    carried.yield(std::nullopt);
    carried.finish();
    // The stream is a parameter and not a capture, because a coroutine's parameters live in its
    // own frame while the captures go with the temporary lambda. next() wraps the value in another
    // optional: an empty outer one ends the loop, an empty inner one is a value meaning that
    // nothing is carried.
    auto values = resultOf([](AsyncStream<std::optional<Uuid>> stream) -> Task<std::vector<std::optional<Uuid>>> {
        std::vector<std::optional<Uuid>> got;
        while (auto value = co_await stream.next()) got.push_back(*value);
        co_return got;
    }(std::move(stream)));
    // One element that is empty, not an empty list: letting go has to arrive as a value.
    EXPECT_EQ(values, (std::vector<std::optional<Uuid>>{std::nullopt}));
    EXPECT_TRUE(log.contains("app.vantrel.Vantrel.drag", "list: carried nothing"));
}

TEST(LibraryDataSources, BringingInPassesFilesOnEvenEmptyAndRecordingsBecomeTheLibrarysOwn)
{
    std::vector<LibraryBringIn> asked;
    const IncomingFilesLocalDataSource incoming(
        [&](LibraryBringIn bringIn) -> Task<void> {
            asked.push_back(std::move(bringIn));
            co_return;
        },
        {}, {});
    // The source goes in as a pointer parameter for the coroutine's sake; it outlives the call
    // because resultOf waits for the end.
    resultOf([](const IncomingFilesLocalDataSource* source) -> Task<bool> {
        co_await source->bringIn({});
        co_await source->choose();
        co_return true;
    }(&incoming));
    // An empty list of files is still handed on and not swallowed, and choose() arrives as a
    // request of its own kind, in the order of the calls.
    EXPECT_EQ(asked, (std::vector<LibraryBringIn>{LibraryBringIn::files({}), LibraryBringIn::choosing()}));

    LibraryRecording given{id(3), "Demo", 12.5, LibraryRecording::Kind::area, "Display 1", FoundationKit::Date{100},
                           "/library/3", "/library/3/screen.mov", 2.5, 2, {id(1)}};
    const auto made = RecordingsLocalDataSource::recording(given);
    // The path of the video and the 2.5 after it come together in one VideoFile; the other values
    // keep their places, with the kind turned into the library's own type.
    EXPECT_EQ(made, (Recording{id(3), "Demo", 12.5, RecordingKind::area, "Display 1", FoundationKit::Date{100},
                               "/library/3", VideoFile{"/library/3/screen.mov", 2.5}, 2, {id(1)}}));
}
