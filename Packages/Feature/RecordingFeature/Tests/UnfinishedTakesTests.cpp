/*
 * Runs the recovery of unfinished takes on real temporary folders, with movies made by ffmpeg,
 * which must be on the path. A test lays out what a recording leaves behind, calls the recovery
 * with the camera cache folder, and checks the count, the saved take and which files moved,
 * vanished or stayed. The value returned when a note is written holds that note: resetting it
 * stands for a recorder that died, keeping it for one that still runs.
 */
#include <RecordingFeature/Data/LocalDataSource/NewTakesLocalDataSource.h>
#include <RecordingFeature/Data/LocalDataSource/UnfinishedTakes.h>

#include <CaptureKit/PointerJournal.h>
#include <FoundationKit/Log.h>
#include <RodeDid/CursorTrack.h>
#include <RodeDid/TakeLibrary.h>
#include <TakeKeeperKit/TakeKeeper.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QProcess>

#include <fstream>

using namespace RecordingFeature;
namespace fs = std::filesystem;

namespace {

// A movie fragmented as the recorders write theirs.
void fragmentedMovie(const fs::path& to, double seconds)
{
    // The flags put an empty header first and start a fragment at key frames, so the part already
    // written can be read even if the recorder never closed the file. An ordinary movie gets its
    // index at the end and would be unreadable after a kill.
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                            QString("testsrc2=size=160x90:rate=30:duration=%1").arg(seconds), "-c:v", "libx264",
                            "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-movflags", "frag_keyframe+empty_moov",
                            QString::fromStdString(to.string())});
    // These assertions need a function that returns void, and a failure leaves just this helper:
    // the calling test is marked as failed but runs on.
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
}

// The duration is not set, as a recording under way does not know it; recovery has to take it from
// the movie. The size matches the 160 by 90 test movie.
RodeDid::Take underWay(const fs::path& folder, bool camera)
{
    RodeDid::Take take;
    take.name = folder.filename().string();
    take.folder = folder;
    take.source.kind = RodeDid::Take::Source::Kind::display;
    take.source.width = take.source.pixelWidth = 160;
    take.source.height = take.source.pixelHeight = 90;
    take.sound = RodeDid::Sound{true, true};
    if (camera) {
        take.webcam = RodeDid::Webcam{"camera.mov", 0};
        take.webcamLook = RodeDid::WebcamLook{};
    }
    return take;
}

// The library comes before the keeper because members are initialised in order and the keeper's
// environment uses its path. The camera cache is a subfolder of its temporary folder, which leaves
// room beside it for a file outside the cache.
struct UnfinishedLibrary {
    fs::path library = TestSupport::makeTempFolder("library");
    fs::path cameras = TestSupport::makeTempFolder("cameras") / "camera";
    std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper = std::make_shared<TakeKeeperKit::TakeKeeper>(
        TakeKeeperKit::TakeKeeper::Environment{{"VANTREL_LIBRARY", library.string()}}, &FoundationKit::Date::now, false);

    fs::path folder(const std::string& name)
    {
        const auto made = library / name;
        fs::create_directories(made / "cursors");
        return made;
    }

    UnfinishedLibrary() { fs::create_directories(cameras); }
};

} // namespace

// What a killed recording leaves (the note, the screen movie, the camera file in the cache, the pointer's journal)
// is listed at the next start as a take that ended early, with its camera and pointer; what cannot be read back,
// or still records, is left exactly as it is.
TEST(UnfinishedTakes, WhatAKilledRecordingLeftIsListedAtTheNextStart)
{
    UnfinishedLibrary at;

    // Killed: everything a recording writes as it goes.
    const auto killed = at.folder("Recording 2026-12-28 at 01.00.00");
    fragmentedMovie(killed / "screen.mov", 2.0);
    fragmentedMovie(at.cameras / "vantrel-camera-1.mov", 2.0);
    const auto noted = underWay(killed, true);
    UnfinishedTakes::write(noted, "vantrel-camera-1.mov").reset();
    {
        // The journal notes a start at 500.0, so the points at 500.5 and 501.5 lie 0.5 and 1.5
        // seconds into the take. The block closes the journal before recovery reads it.
        CaptureKit::PointerRecord record;
        record.append({0.25, 0.5}, 500.5);
        record.append({0.75, 0.5}, 501.5);
        CaptureKit::PointerJournal journal(killed / UnfinishedTakes::journalName);
        journal.noteStart(500.0);
        journal.append(record);
    }

    // Still recording in another instance: its note is held.
    const auto live = at.folder("Recording 2026-12-28 at 02.00.00");
    fragmentedMovie(live / "screen.mov", 1.0);
    // The result must stay in a named variable until recovery has run. Dropped at once, the note
    // would be free and this folder would look like the killed one.
    const auto held = UnfinishedTakes::write(underWay(live, false), std::nullopt);

    // Finished after all: only the note was left behind.
    const auto finished = at.folder("Recording 2026-12-28 at 03.00.00");
    fragmentedMovie(finished / "screen.mov", 1.0);
    auto done = underWay(finished, false);
    done.duration = 1.0;
    // The take is saved before its note is written, so the folder holds both. Recovery must then
    // leave the take alone and clear away the note.
    RodeDid::TakeLibrary::save(done);
    UnfinishedTakes::write(done, std::nullopt).reset();

    // Nothing readable: a damaged note, and a note without its movie.
    const auto damaged = at.folder("Recording 2026-12-28 at 04.00.00");
    fragmentedMovie(damaged / "screen.mov", 1.0);
    // The note's JSON breaks off in the middle of a value, so it cannot be parsed although the
    // movie beside it is fine.
    std::ofstream(damaged / UnfinishedTakes::noteName) << R"({"take": {"name": )";
    const auto empty = at.folder("Recording 2026-12-28 at 05.00.00");
    UnfinishedTakes::write(underWay(empty, false), std::nullopt).reset();

    // Capturing starts before recovery, so its messages about the folders it leaves alone can be
    // searched below.
    FoundationKit::LogCapture log;
    NewTakesLocalDataSource takes(at.keeper);
    // Of the five folders only the killed one counts; the finished take was already in the
    // library.
    EXPECT_EQ(takes.recoverUnfinished(at.cameras), 1);

    const auto listed = RodeDid::TakeLibrary::read(killed);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->name, "Recording 2026-12-28 at 01.00.00 (ended early)");
    EXPECT_NEAR(listed->duration, 2.0, 0.05);
    EXPECT_EQ(listed->sound, (RodeDid::Sound{true, true}));
    // The camera file is moved out of the cache and takes the name that the note gave to the
    // webcam.
    EXPECT_EQ(listed->webcam, (RodeDid::Webcam{"camera.mov", 0}));
    EXPECT_TRUE(fs::exists(killed / "camera.mov"));
    EXPECT_FALSE(fs::exists(at.cameras / "vantrel-camera-1.mov"));
    const auto pointer = RodeDid::CursorTrack::read(killed / "cursor.json");
    ASSERT_TRUE(pointer);
    ASSERT_FALSE(pointer->t.empty());
    // The last point is at 501.5 minus the start at 500.0, so times are counted from the start of
    // the take.
    EXPECT_NEAR(pointer->t.back(), 1.5, 1e-3);
    EXPECT_NEAR(pointer->x.back(), 0.75, 1e-4);
    EXPECT_FALSE(fs::exists(killed / UnfinishedTakes::noteName));
    EXPECT_FALSE(fs::exists(killed / UnfinishedTakes::journalName));
    ASSERT_FALSE(at.keeper->takes().empty());
    // The keeper was built before the recovery and must show the new take without being built
    // again.
    EXPECT_EQ(at.keeper->takes().front().id, listed->id);

    EXPECT_FALSE(fs::exists(live / "take.json"));
    EXPECT_TRUE(fs::exists(live / UnfinishedTakes::noteName));
    const auto kept = RodeDid::TakeLibrary::read(finished);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->id, done.id);
    EXPECT_EQ(kept->name, done.name);
    EXPECT_FALSE(fs::exists(finished / UnfinishedTakes::noteName));
    // A folder that cannot be recovered keeps its note and gets no take, and some log line must
    // name its path so that the loss does not pass silently.
    for (const auto& left : {damaged, empty}) {
        EXPECT_FALSE(fs::exists(left / "take.json")) << left;
        EXPECT_TRUE(fs::exists(left / UnfinishedTakes::noteName)) << left;
        bool told = false;
        for (const auto& line : log.lines()) told = told || line.message.find(left.string()) != std::string::npos;
        EXPECT_TRUE(told) << left;
    }
}

// A camera file that is gone leaves the take without its camera rather than pointing at nothing.
TEST(UnfinishedTakes, ACameraFileThatIsGoneLeavesTheTakeWithoutItsCamera)
{
    UnfinishedLibrary at;
    const auto killed = at.folder("Recording 2026-12-28 at 06.00.00");
    fragmentedMovie(killed / "screen.mov", 1.0);
    std::ofstream(at.cameras.parent_path() / "elsewhere.mov") << "not a camera file";
    // The first name lies in the cache folder but has no file. The second leads to a file that
    // exists outside the cache, which must not be taken as the camera.
    for (const char* camera : {"vantrel-camera-gone.mov", "../elsewhere.mov"}) {
        SCOPED_TRACE(camera);
        // The take saved in the first round would make the folder count as finished in the second,
        // and the recovery would return 0. In the first round there is nothing to remove, which is
        // no error.
        fs::remove(killed / "take.json");
        UnfinishedTakes::write(underWay(killed, true), std::string(camera)).reset();
        NewTakesLocalDataSource takes(at.keeper);
        EXPECT_EQ(takes.recoverUnfinished(at.cameras), 1);
        const auto listed = RodeDid::TakeLibrary::read(killed);
        ASSERT_TRUE(listed);
        // The look goes together with the webcam, since it has no meaning without one.
        EXPECT_FALSE(listed->webcam);
        EXPECT_FALSE(listed->webcamLook);
        // No pointer journal: an empty track, as a take without a pointer has.
        EXPECT_TRUE(fs::exists(killed / "cursor.json"));
    }
    // The file outside the cache must be neither moved nor renamed to the webcam's name beside it.
    EXPECT_TRUE(fs::exists(at.cameras.parent_path() / "elsewhere.mov"));
    EXPECT_FALSE(fs::exists(at.cameras.parent_path() / "camera.mov"));
}
