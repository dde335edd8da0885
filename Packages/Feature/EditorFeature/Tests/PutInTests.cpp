#include "MediaCommands.h"
#include "StandInMedia.h"

#include <FoundationKit/AtomicFile.h>
#include <FoundationKit/Log.h>
#include <MediaKit/KeptVersions.h>

#include <algorithm>

using namespace EditorFeature;
using namespace EditsFixture;

namespace {

// Keeps only the drag category, in order, so that tests can compare the complete list without
// lines logged by other parts getting in.
std::vector<std::string> dragLines(const FoundationKit::LogCapture& capture)
{
    std::vector<std::string> lines;
    for (const auto& line : capture.lines())
        if (line.category == "app.vantrel.Vantrel.drag") lines.push_back(line.message);
    return lines;
}

// Lists folders as well as files, by path only. Comparing two such sets shows what was added or
// removed, not a changed content.
std::set<fs::path> filesUnder(const fs::path& folder)
{
    std::set<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) files.insert(entry.path());
    return files;
}

} // namespace

class PutIn : public EditsTest {
protected:
    std::shared_ptr<StandInMedia> stand;
    fs::path outside;

    void SetUp() override
    {
        EditsTest::SetUp();
        stand = std::make_shared<StandInMedia>(library);
        media = stand;
        makeEdits(&toyCompute);
        // Lies apart from the library, so a video placed here is a file still to be brought in and
        // not a recording already.
        outside = TestSupport::makeTempFolder("outside");
    }

    // Only starts the call. The test drains with settle() to look at it midway, or uses finished()
    // to get the outcome.
    AsyncKit::TaskHandle<PutInOutcome> putIn(Guest guest, const Uuid& host, double at)
    {
        return AsyncKit::spawn(AsyncKit::mainExecutor(), edits->putIn(std::move(guest), host, at));
    }
};

TEST_F(PutIn, ARecordingIntoAnotherPublishesItsWorkAndJoinsAsOneUndoStep)
{
    const Take host = add("host", 60);
    // A folder without its screen video does not read as a take.
    someVideo(host.folder, "screen.mov");
    const Take guest = add("guest", 12.5);
    const std::string before = encoded(host.id);
    stand->holds = true;
    WorkJournal journal(*edits);
    auto running = putIn(Guest::recording(guest.id), host.id, 10);
    settle();
    EXPECT_TRUE(keeper->isHeld());
    // 0.004 rounds to 0, the value already told; the others all round to 0.01.
    for (double fraction : {0.004, 0.005, 0.006, 0.0149}) stand->progress(fraction);
    stand->release();
    // The outcome tells where the guest now lies in the host: from 10 to 10 + 12.5 = 22.5. The
    // host itself grows to 60 + 12.5 = 72.5.
    EXPECT_EQ(finished(running), PutInOutcome::joined(10, 22.5));
    const PutInWork work{host.id, guest.id, "guest", false, 0};
    PutInWork tenth = work;
    tenth.progress = 0.01;
    // Progress is told in hundredths and only when it changes. The four reports thus add a single
    // entry of 0.01 between the start and the closing empty one.
    EXPECT_EQ(journal.puttingIn(), (std::vector<std::optional<PutInWork>>{work, tenth, std::nullopt}));
    EXPECT_EQ(current(host.id).duration, 72.5);
    EXPECT_EQ(current(host.id).name, "host");
    // Read back from the folder without asking the keeper to save, which shows that a put-in does
    // not wait for a later save.
    const std::optional<Take> written = RodeDid::TakeLibrary::read(host.folder);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->duration, 72.5) << "written at once";
    EXPECT_FALSE(keeper->isHeld());

    // The encoded text is compared whole, so undo and redo must restore every encoded field and
    // not just the length.
    const std::string after = encoded(host.id);
    ASSERT_TRUE(edits->undo(host.id));
    EXPECT_EQ(encoded(host.id), before);
    ASSERT_TRUE(edits->redo(host.id));
    EXPECT_EQ(encoded(host.id), after);
}

TEST_F(PutIn, ARecordingPutIntoItselfIsNotRefused)
{
    const Take host = add("host", 60);
    FoundationKit::LogCapture capture;
    // The guest's 60 seconds go in at 30 and end at 90, and the host, counted twice, becomes 120
    // seconds long.
    EXPECT_EQ(finished(putIn(Guest::recording(host.id), host.id, 30)), PutInOutcome::joined(30, 90));
    EXPECT_EQ(dragLines(capture), (std::vector<std::string>{"putting " + host.id.toString().substr(0, 8) + " into " +
                                                                host.id.toString().substr(0, 8) + " at 30.000000 s",
                                                            "put in: now 120.000000 s long"}));
}

TEST_F(PutIn, AFileIsBroughtInFirstWithItsOwnProgressThenSpliced)
{
    const Take host = add("host", 60);
    const fs::path file = someVideo(outside, "clip.take.mov");
    stand->holds = true;
    WorkJournal journal(*edits);
    auto running = putIn(Guest::file(file), host.id, 10);
    settle();
    const auto importing = stand->progress;
    importing(0.5);
    settle();
    stand->release(); // brought in
    settle();
    // This report must leave no trace: the expected list has no 0.75 and shows the splice counting
    // from 0 again.
    importing(0.75); // late: the import is over
    stand->progress(0.3);
    settle();
    stand->release(); // spliced
    EXPECT_EQ(finished(running), PutInOutcome::joined(10, 22.5));
    const Take brought = keeper->takes().front();
    // Only the last extension is dropped from the file name, so the inner ".take" stays.
    EXPECT_EQ(brought.name, "clip.take");
    // The steps follow one another: the import starts at 0 and reaches 0.5, the new recording's id
    // is filled in, the importing flag goes off, and only then does progress return to 0 for the
    // splice.
    const std::vector<std::optional<PutInWork>> expected = {
        PutInWork{host.id, std::nullopt, "clip.take", true, 0},
        PutInWork{host.id, std::nullopt, "clip.take", true, 0.5},
        PutInWork{host.id, brought.id, "clip.take", true, 0.5},
        PutInWork{host.id, brought.id, "clip.take", false, 0.5},
        PutInWork{host.id, brought.id, "clip.take", false, 0},
        PutInWork{host.id, brought.id, "clip.take", false, 0.3},
        std::nullopt,
    };
    EXPECT_EQ(journal.puttingIn(), expected);
}

TEST_F(PutIn, RefusalsAreLoggedWithTheirReasonAndChangeNothing)
{
    const Take host = add("host", 60);
    const Take other = add("other", 60);
    stand->holds = true;
    auto first = putIn(Guest::recording(other.id), host.id, 10);
    settle();
    // Created after the first put-in has started, so that one's own opening line is not among
    // those compared.
    FoundationKit::LogCapture capture;
    // One put-in at a time is the rule for all recordings: this one has a different host from the
    // one running and is refused all the same.
    EXPECT_EQ(finished(putIn(Guest::recording(other.id), other.id, 1)), PutInOutcome::notPutIn());
    EXPECT_EQ(dragLines(capture), std::vector<std::string>{"not put in: another is being put in"});
    stand->release();
    EXPECT_EQ(finished(first), PutInOutcome::joined(10, 70)) << "the first goes on unchanged";

    struct Case {
        const char* what;
        Guest guest;
        Uuid host;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"a guest that is gone", Guest::recording(Uuid::random()), host.id, "not put in: one of the two is gone"},
        {"a host that is gone", Guest::recording(other.id), Uuid::random(), "not put in: one of the two is gone"},
    };
    for (const Case& c : cases) {
        FoundationKit::LogCapture refusal;
        // The single expected line also shows that a refused call does not log that it is putting
        // anything in.
        EXPECT_EQ(finished(putIn(c.guest, c.host, 1)), PutInOutcome::notPutIn()) << c.what;
        EXPECT_EQ(dragLines(refusal), std::vector<std::string>{c.line}) << c.what;
    }
}

TEST_F(PutIn, AnAngleBeingLinedUpBlocksOnlyItsOwnRecording)
{
    const Take host = add("host", 60);
    const Take other = add("other", 60);
    Take angled = host;
    angled.angles = std::vector<RodeDid::Angle>{RodeDid::Angle("angle-a.mov", "A", 10, 320, 240, 0, false, false, std::nullopt)};
    recordings->change(host.id, angled);
    // Holds the matching of the angle, so that the line-up is still going on when the put-ins are
    // tried.
    stand->holdsMatch = true;
    auto lining = AsyncKit::spawn(AsyncKit::mainExecutor(), edits->lineUp("angle-a.mov", host.id));
    settle();
    ASSERT_TRUE(edits->busy().angling);
    FoundationKit::LogCapture capture;
    EXPECT_EQ(finished(putIn(Guest::recording(other.id), host.id, 1)), PutInOutcome::notPutIn());
    EXPECT_EQ(dragLines(capture), std::vector<std::string>{"not put in: an angle of it is being lined up"});
    // Here the recording with the busy angle is the guest, which is allowed, since only the host
    // is changed. The 60 seconds put in at 1 end at 61.
    EXPECT_EQ(finished(putIn(Guest::recording(host.id), other.id, 1)), PutInOutcome::joined(1, 61));
    stand->release();
    finished(lining);
}

TEST_F(PutIn, AFileTheImporterRefusesFailsWithItsNoticeAndLeavesTheWorkAsItWas)
{
    const Take host = add("host", 60);
    const fs::path file = someVideo(outside, "clip.mov");
    stand->importFailure = std::make_exception_ptr(std::runtime_error("The file has no picture."));
    auto notices = std::make_shared<std::vector<EditNotice>>();
    auto reader = readInto(edits->notices(), notices);
    EXPECT_EQ(finished(putIn(Guest::file(file), host.id, 10)), PutInOutcome::failed());
    settle();
    EXPECT_EQ(*notices, std::vector<EditNotice>{EditNotice{EditNotice::NotMade{"The file has no picture."}}});
    EXPECT_EQ(edits->busy(), EditWork::idle());
    // Only the host is there: a failed import leaves no half-made recording behind.
    EXPECT_EQ(keeper->takes().size(), 1u);
    stop(reader);
}

TEST_F(PutIn, AFailedSpliceTellsWhyAndLeavesTheHostItsHistoryAndEveryFile)
{
    const Take host = add("host", 60);
    const Take guest = add("guest", 5);
    someVideo(host.folder, "screen.mov");
    // Gives the host one step of history, so that the check below can tell an untouched history
    // from one that was emptied or added to.
    edits->apply(RecordingChange{RecordingChange::Split{20}}, host.id, EditStep::single());
    // Writes the split out before the file is read. A save still waiting could otherwise change
    // take.json later and look like the work of the failed splice.
    keeper->saveNow();
    const std::string json = FoundationKit::readFile(host.folder / "take.json");
    const auto files = filesUnder(library);
    stand->spliceFailure = std::make_exception_ptr(std::runtime_error("The disk is full."));
    auto notices = std::make_shared<std::vector<EditNotice>>();
    auto reader = readInto(edits->notices(), notices);
    FoundationKit::LogCapture capture;
    EXPECT_EQ(finished(putIn(Guest::recording(guest.id), host.id, 10)), PutInOutcome::failed());
    settle();
    EXPECT_EQ(*notices, (std::vector<EditNotice>{EditNotice{EditNotice::NotPutIn{"guest", "The disk is full."}}}));
    EXPECT_TRUE(capture.contains("app.vantrel.Vantrel.drag", "could not be put in: The disk is full."));
    EXPECT_EQ(FoundationKit::readFile(host.folder / "take.json"), json);
    EXPECT_EQ(edits->before(host.id).size(), 1u);
    EXPECT_EQ(filesUnder(library), files);
    EXPECT_EQ(edits->busy(), EditWork::idle());
    stop(reader);
}

TEST_F(PutIn, AHostRemovedDuringTheSpliceIsNotPutInAndMakesNoStep)
{
    const Take host = add("host", 60);
    const Take guest = add("guest", 5);
    stand->holds = true;
    auto running = putIn(Guest::recording(guest.id), host.id, 10);
    settle();
    // The host was there when the put-in was accepted and goes while the splice is held. The
    // result must not bring it back, so it has to be looked up again once the media work is done.
    keeper->trash(host.id);
    stand->release();
    EXPECT_EQ(finished(running), PutInOutcome::notPutIn());
    EXPECT_FALSE(keeper->take(host.id));
    EXPECT_TRUE(edits->before(host.id).empty());
}

TEST_F(PutIn, UndoWaitsWhileAPutInRuns)
{
    const Take host = add("host", 60);
    // Without this step there would be nothing to undo, and the refusal below would not show that
    // the running put-in is its cause.
    edits->apply(RecordingChange{RecordingChange::Split{20}}, host.id, EditStep::single());
    stand->holds = true;
    auto running = putIn(Guest::recording(host.id), host.id, 10);
    settle();
    EXPECT_FALSE(edits->undo(host.id));
    stand->release();
    finished(running);
    EXPECT_TRUE(edits->undo(host.id));
}

TEST_F(PutIn, TheLiveMediaSourceBringsAFileInAndSplicesIt)
{
    media = std::make_shared<MediaLocalDataSource>(library);
    makeEdits(&toyCompute);
    const Take host = add("host", 2);
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=640x480:rate=30:duration=2", "-c:v", "libx264", "-pix_fmt",
                        "yuv420p", arg(host.videoURL())}));
    const Take broken = add("broken", 1);  // no video in its folder
    const fs::path file = outside / "clip.mov";
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x64:rate=30:duration=1", "-c:v", "libx264", "-pix_fmt",
                        "yuv420p", arg(file)}));
    const std::string json = encoded(host.id);
    const auto hostFiles = filesUnder(host.folder);
    auto notices = std::make_shared<std::vector<EditNotice>>();
    auto reader = readInto(edits->notices(), notices);

    // A recording whose video is gone fails and leaves the host as it was.
    EXPECT_EQ(finished(putIn(Guest::recording(broken.id), host.id, 1)), PutInOutcome::failed());
    settle();
    ASSERT_EQ(notices->size(), 1u);
    EXPECT_TRUE(std::holds_alternative<EditNotice::NotPutIn>((*notices)[0].value));
    EXPECT_EQ(encoded(host.id), json);
    EXPECT_EQ(filesUnder(host.folder), hostFiles);

    // The file becomes a recording of its own in the library, then goes into the host.
    const WorkJournal journal(*edits);
    const PutInOutcome outcome = finishedWhileTelling(putIn(Guest::file(file), host.id, 1), journal);
    ASSERT_TRUE(std::holds_alternative<PutInOutcome::Joined>(outcome.value));
    EXPECT_EQ(std::get<PutInOutcome::Joined>(outcome.value).from, 1);
    // The clip of about one second goes in at 1 and ends near 2. The lengths come from real video,
    // so they are compared with some room.
    EXPECT_NEAR(std::get<PutInOutcome::Joined>(outcome.value).to, 2, 0.05);
    const auto takes = keeper->takes();
    const auto brought = std::find_if(takes.begin(), takes.end(), [](const Take& take) { return take.name == "clip"; });
    ASSERT_NE(brought, takes.end());
    EXPECT_EQ(brought->folder, library / "clip");
    const Take joined = current(host.id);
    EXPECT_NEAR(joined.duration, 3, 0.05);
    ASSERT_TRUE(joined.media);
    // The joined movie gets a file name of its own and the recording points to it, so it does not
    // take the place of the host's first movie under the same name.
    EXPECT_EQ(joined.media->rfind("screen-", 0), 0u);
    EXPECT_TRUE(fs::exists(joined.videoURL()));
    EXPECT_TRUE(fs::exists(joined.trackURL()));
    EXPECT_EQ(RodeDid::TakeLibrary::read(host.folder)->media, joined.media) << "saved";
    // One step for the put-in that worked; the failed one before it added none.
    EXPECT_EQ(edits->before(host.id).size(), 1u);
    stop(reader);
}

namespace {

std::string bytesOf(const fs::path& file)
{
    return FoundationKit::readFile(file);
}

} // namespace

// Real splicing, twice: the movie each put-in replaces, whose samples the joined one copied, is kept for undo as
// stretches of that one; undo writes each out again byte for byte, and redo finds the later ones as they were.
TEST_F(EditsTest, APutInKeepsTheMovieItReplacesAsStretchesOfTheNewOneAndUndoBringsItBack)
{
    Take host = add("host", 2);
    const Take guest = add("guest", 1);
    // Both put-ins copy the host's samples, so each replaced movie is kept as stretches of the next.
    for (const auto& [take, seconds] : {std::pair{host, 2}, std::pair{guest, 1}})
        ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=640x480:rate=30:duration=" + QString::number(seconds),
                            "-c:v", "libx264", "-pix_fmt", "yuv420p", arg(take.videoURL())}));
    // The three lists run side by side: index 0 is the state before any put-in, and index 1 and 2
    // are those after the first and second.
    std::vector<std::string> takes{encoded(host.id)};
    std::vector<fs::path> movies{host.videoURL()};
    std::vector<std::string> bytes{bytesOf(host.videoURL())};
    for (const double at : {1.0, 0.5}) {
        SCOPED_TRACE(at);
        // A new capture for each round, so the line waited for cannot be the one from the round
        // before.
        FoundationKit::LogCapture capture;
        auto running = AsyncKit::spawn(AsyncKit::mainExecutor(), edits->putIn(Guest::recording(guest.id), host.id, at));
        ASSERT_TRUE(std::holds_alternative<PutInOutcome::Joined>(finished(running).value));
        // The outcome can arrive before the replaced movie has been stored as stretches, so the
        // test waits for the log line before it looks at the files.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return capture.contains("app.vantrel.Vantrel.drag", "kept for undo"); }, 20000));
        movies.push_back(current(host.id).videoURL());
        bytes.push_back(bytesOf(movies.back()));
        takes.push_back(encoded(host.id));
        // The newest movie was just appended, so the one it replaced is the last but one.
        const fs::path replaced = movies[movies.size() - 2];
        EXPECT_FALSE(fs::exists(replaced));
        EXPECT_TRUE(fs::exists(MediaKit::KeptVersions::listOf(replaced)));
        EXPECT_TRUE(capture.contains("app.vantrel.Vantrel.drag", "kept for undo as stretches of " +
                                                                     movies.back().filename().string() + ": " +
                                                                     replaced.filename().string()));
    }
    // Undo goes from the newest back. Movie 1 must be written out before movie 0, because movie 0
    // is kept as stretches of movie 1.
    for (int back = 1; back >= 0; --back) {
        ASSERT_TRUE(edits->undo(host.id));
        EXPECT_EQ(encoded(host.id), takes[back]);
        EXPECT_EQ(bytesOf(movies[back]), bytes[back]) << movies[back];
    }
    for (int on = 1; on <= 2; ++on) {
        ASSERT_TRUE(edits->redo(host.id));
        EXPECT_EQ(bytesOf(movies[on]), bytes[on]) << movies[on];
    }
}
