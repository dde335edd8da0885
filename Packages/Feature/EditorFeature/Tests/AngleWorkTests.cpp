#include "StandInMedia.h"

#include <EditorFeature/Data/Mapper/EditorRecordingMapper.h>
#include <EditorFeature/UI/Angles/AnglesPart.h>

#include <FoundationKit/Log.h>

using namespace EditorFeature;
using namespace EditsFixture;

namespace {

// Keeps one log category, so a test can compare the whole list of messages and also catch an extra
// line, without being disturbed by what other parts log meanwhile.
std::vector<std::string> dragLines(const FoundationKit::LogCapture& capture)
{
    std::vector<std::string> lines;
    for (const auto& line : capture.lines())
        if (line.category == "app.vantrel.Vantrel.drag") lines.push_back(line.message);
    return lines;
}

RodeDid::Angle angleIn(const std::string& file, double offset = 0)
{
    return RodeDid::Angle(file, "Angle " + file, 10, 320, 240, offset, false, false, std::nullopt);
}

// The drag log lines name recordings by the first 8 characters of their identifier, so expected
// messages are built with the same cut.
std::string shortId(const Uuid& id)
{
    return id.toString().substr(0, 8);
}

} // namespace

class AngleWorkTest : public EditsTest {
protected:
    // The same object as media, kept under its own type so that tests can set matches, failures
    // and holds on it.
    std::shared_ptr<StandInMedia> stand;
    fs::path outside;

    void SetUp() override
    {
        EditsTest::SetUp();
        stand = std::make_shared<StandInMedia>(library);
        media = stand;
        makeEdits(&toyCompute);
        outside = TestSupport::makeTempFolder("outside");
    }

    // Makes the recording that receives angles. The angles are entries named angle-0.mov,
    // angle-1.mov and so on, each at offset 0, and no video files are written for them here. The
    // recording is read back after the change, so the caller holds what is stored.
    Take host(double seconds = 30, int angles = 0, const std::string& name = "host")
    {
        Take take = add(name, seconds);
        someVideo(take.folder, "screen.mov");
        if (angles > 0) {
            std::vector<RodeDid::Angle> list;
            for (int i = 0; i < angles; ++i) list.push_back(angleIn("angle-" + std::to_string(i) + ".mov"));
            take.angles = list;
            recordings->change(take.id, take);
        }
        return current(take.id);
    }
    Take guest(const std::string& name = "guest", double seconds = 20)
    {
        Take take = add(name, seconds);
        someVideo(take.folder, "screen.mov");
        return take;
    }

    AngleOutcome addAngle(Guest from, const Uuid& to, std::optional<double> at = std::nullopt, bool show = false)
    {
        return finished(AsyncKit::spawn(AsyncKit::mainExecutor(), edits->addAngle(std::move(from), to, at, show)));
    }
    void lineUp(const std::string& file, const Uuid& of)
    {
        finished(AsyncKit::spawn(AsyncKit::mainExecutor(), edits->lineUp(file, of)));
    }
};

// Added after the angle already there, so it is video track 3 as the log says, and the older one stays 2.
TEST_F(AngleWorkTest, ARecordingBecomesTheLastAngleAsOneUndoStep)
{
    const Take to = host(30, 1);
    const Take from = guest();
    // Taken before the addition, to show later that one undo restores the recording exactly.
    const std::string before = encoded(to.id);
    WorkJournal journal(*edits);
    FoundationKit::LogCapture capture;
    EXPECT_EQ(addAngle(Guest::recording(from.id), to.id, 4.0), AngleOutcome::notLinedUp);
    const Take now = current(to.id);
    ASSERT_EQ(now.angleList().size(), 2u);
    EXPECT_EQ(now.angleList().front(), to.angleList().front());
    const RodeDid::Angle added = now.angleList().back();
    // The test's identifiers count from 1.
    EXPECT_EQ(added.file, "angle-00000000.mov");
    EXPECT_EQ(added.name, "guest");
    EXPECT_EQ(added.recording, from.id);
    EXPECT_EQ(added.offset(), 4.0);
    EXPECT_FALSE(added.matched);
    EXPECT_EQ(FoundationKit::readFile(to.folder / "angle-00000000.mov"), "video of screen.mov");
    // A recording from the library has no bringing-in stage, so there is one entry with the flag
    // off and no progress, then nothing once the work is over.
    EXPECT_EQ(journal.angling(), (std::vector<std::optional<AngleWork>>{AngleWork{to.id, "guest", false, 0}, std::nullopt}));
    EXPECT_EQ(dragLines(capture), (std::vector<std::string>{"making " + shortId(from.id) + " an angle of " + shortId(to.id),
                                                            "angle added as angle 3 of " + shortId(to.id) +
                                                                ": its sound could not be matched"}));
    EXPECT_EQ(RodeDid::TakeLibrary::read(to.folder)->angleList().size(), 2u) << "written at once";
    // Its track is named as its drop mark named it, above the older one.
    const AnglesPart tracks = AnglesPartMapper{}.map(EditorRecordingMapper::map(now, std::nullopt, true, false));
    ASSERT_EQ(tracks.lanes.size(), 2u);
    EXPECT_EQ(tracks.lanes[0].title, "Video 2");
    EXPECT_EQ(tracks.lanes[1].file, added.file);
    EXPECT_EQ(tracks.lanes[1].title, "Video 3");

    const std::string after = encoded(to.id);
    // A single undo must take back the whole addition, and a redo must give the same encoded form,
    // including the made file name.
    ASSERT_TRUE(edits->undo(to.id));
    EXPECT_EQ(encoded(to.id), before);
    ASSERT_TRUE(edits->redo(to.id));
    EXPECT_EQ(encoded(to.id), after);
}

TEST_F(AngleWorkTest, TheOffsetIsTheMatchElseTheDropPoint)
{
    struct Case {
        const char* what;
        double hostSeconds;
        std::optional<double> at;
        std::optional<SoundMatchDataModel> match;
        double offset;
        AngleOutcome outcome;
    };
    // Without a match the drop point is kept between 0 and 0.1 s before the host's end: 40 on a 30
    // s host becomes 29.9. For a host of 0.05 s that upper limit would be -0.05, so 0 wins. A
    // match replaces the drop point and may be negative, as -2.5 shows.
    const std::vector<Case> cases = {
        {"no drop point", 30, std::nullopt, std::nullopt, 0, AngleOutcome::notLinedUp},
        {"before the start", 30, -3.0, std::nullopt, 0, AngleOutcome::notLinedUp},
        {"past the end", 30, 40.0, std::nullopt, 29.9, AngleOutcome::notLinedUp},
        {"a host under 0.1 s", 0.05, 1.0, std::nullopt, 0, AngleOutcome::notLinedUp},
        {"a weak match still lines up", 30, 5.0, SoundMatchDataModel{-2.5, 9.99}, -2.5, AngleOutcome::linedUp},
    };
    for (const Case& c : cases) {
        SetUp();
        const Take to = host(c.hostSeconds);
        const Take from = guest();
        stand->match = c.match;
        FoundationKit::LogCapture capture;
        EXPECT_EQ(addAngle(Guest::recording(from.id), to.id, c.at), c.outcome) << c.what;
        ASSERT_EQ(current(to.id).angleList().size(), 1u) << c.what;
        EXPECT_EQ(current(to.id).angleList().front().offset(), c.offset) << c.what;
        EXPECT_EQ(current(to.id).angleList().front().matched, c.match.has_value()) << c.what;
        // A sureness of 9.99 is not rounded up to 10 in the log.
        if (c.match) {
            EXPECT_TRUE(capture.contains("app.vantrel.Vantrel.drag", ": lined up by sound, sureness 9")) << c.what;
        }
    }
}

TEST_F(AngleWorkTest, AFifthAngleIsAngleSixAndASixthIsRefused)
{
    // Angle numbers start at 2, so with four angles present the next one is 2 + 4 = 6.
    const Take to = host(30, 4);
    const Take from = guest();
    FoundationKit::LogCapture capture;
    EXPECT_EQ(addAngle(Guest::recording(from.id), to.id), AngleOutcome::notLinedUp);
    EXPECT_TRUE(capture.contains("app.vantrel.Vantrel.drag", "angle added as angle 6 of " + shortId(to.id)));
    // A second capture holds just the lines logged from here on, which shows that a refusal writes
    // its reason and no "making" line before it.
    FoundationKit::LogCapture refusal;
    EXPECT_EQ(addAngle(Guest::recording(from.id), to.id), AngleOutcome::notAdded);
    EXPECT_EQ(dragLines(refusal),
              std::vector<std::string>{"not made an angle: one of the two is gone, or it has all its angles"});
    EXPECT_EQ(current(to.id).angleList().size(), 5u);
}

TEST_F(AngleWorkTest, APictureIsNotAVideoAndTouchesNoWork)
{
    const Take to = host();
    const fs::path picture = someVideo(outside, "holiday photo.png");
    auto notices = std::make_shared<std::vector<EditNotice>>();
    auto reader = readInto(edits->notices(), notices);
    WorkJournal journal(*edits);
    EXPECT_EQ(addAngle(Guest::file(picture), to.id), AngleOutcome::notAdded);
    EXPECT_TRUE(journal.angling().empty());
    // The notice carries the full file name with its extension, while angle work on a file names
    // it without one.
    EXPECT_EQ(*notices, std::vector<EditNotice>{EditNotice{EditNotice::NotAVideo{"holiday photo.png"}}});
    EXPECT_TRUE(stand->calls.empty());
    stop(reader);
}

TEST_F(AngleWorkTest, AFileIsBroughtInWithItsProgressThenAdded)
{
    const Take to = host();
    const fs::path file = someVideo(outside, "second camera.mov");
    // Stops the bringing in partway, so that progress can be reported by hand before the release.
    stand->holds = true;
    WorkJournal journal(*edits);
    auto adding = AsyncKit::spawn(AsyncKit::mainExecutor(), edits->addAngle(Guest::file(file), to.id, 2.0, false));
    settle();
    stand->progress(0.424);
    stand->release();
    EXPECT_EQ(finished(adding), AngleOutcome::notLinedUp);
    // The flag is on while the file is brought in and off while it is lined up. Progress is kept
    // to hundredths, so 0.424 reads 0.42, and that value stays through the second stage.
    const std::vector<std::optional<AngleWork>> expected = {
        AngleWork{to.id, "second camera", true, 0},
        AngleWork{to.id, "second camera", true, 0.42},
        AngleWork{to.id, "second camera", false, 0.42},
        std::nullopt,
    };
    EXPECT_EQ(journal.angling(), expected);
    EXPECT_EQ(current(to.id).angleList().front().name, "second camera");
    EXPECT_EQ(keeper->takes().size(), 2u) << "the file became a recording of its own";
}

TEST_F(AngleWorkTest, ShowingImmediatelyShowsTheAngleOverItsWholeReach)
{
    for (bool show : {false, true}) {
        SetUp();
        const Take to = host(30);
        const Take from = guest("guest", 10);
        EXPECT_EQ(addAngle(Guest::recording(from.id), to.id, 5.0, show), AngleOutcome::notLinedUp);
        const RodeDid::Angle added = current(to.id).angleList().front();
        if (!show) {
            EXPECT_TRUE(added.pieces.empty());
        } else {
            ASSERT_EQ(added.pieces.size(), 1u);
            // The guest lasts 10 s and is placed at 5, so its one piece runs from 5 to 5 + 10 =
            // 15, well inside the 30 s host.
            EXPECT_EQ(added.pieces[0].start, 5);
            EXPECT_EQ(added.pieces[0].end, 15);
        }
    }
}

TEST_F(AngleWorkTest, AFailedCopyTellsWhyAndChangesNothing)
{
    const Take to = host();
    const Take from = guest();
    const std::string json = encoded(to.id);
    stand->copyFailure = std::make_exception_ptr(std::runtime_error("No room left."));
    auto notices = std::make_shared<std::vector<EditNotice>>();
    auto reader = readInto(edits->notices(), notices);
    EXPECT_EQ(addAngle(Guest::recording(from.id), to.id), AngleOutcome::notAdded);
    // Gives the reader of the notices its turn before the list is compared.
    settle();
    EXPECT_EQ(*notices, (std::vector<EditNotice>{EditNotice{EditNotice::AngleNotCopied{"guest", "No room left."}}}));
    EXPECT_EQ(encoded(to.id), json);
    // A failed addition leaves no undo step, and the work is idle again so that later work isn't
    // blocked.
    EXPECT_TRUE(edits->before(to.id).empty());
    EXPECT_EQ(edits->busy(), EditWork::idle());
    stop(reader);
}

TEST_F(AngleWorkTest, LiningUpMovesTheAngleAsOneStepAndOnlyWhenItChanges)
{
    const Take to = host(30, 2);
    stand->match = SoundMatchDataModel{3, 20};
    const std::string before = encoded(to.id);
    lineUp("angle-1.mov", to.id);
    // The angle's own file is matched against the host's screen video.
    EXPECT_EQ(stand->calls, std::vector<std::string>{"match angle-1.mov in screen.mov"});
    const RodeDid::Angle moved = current(to.id).angleList()[1];
    EXPECT_EQ(moved.offset(), 3);
    EXPECT_TRUE(moved.matched);
    EXPECT_EQ(edits->before(to.id).size(), 1u);
    const std::string after = encoded(to.id);
    ASSERT_TRUE(edits->undo(to.id));
    EXPECT_EQ(encoded(to.id), before);
    ASSERT_TRUE(edits->redo(to.id));
    EXPECT_EQ(encoded(to.id), after);

    // The match is still 3 and the angle already sits there, so the count of steps stays at 1.
    lineUp("angle-1.mov", to.id);
    EXPECT_EQ(edits->before(to.id).size(), 1u) << "a line-up that changes nothing makes no step";

    stand->match.reset();
    auto notices = std::make_shared<std::vector<EditNotice>>();
    auto reader = readInto(edits->notices(), notices);
    lineUp("angle-0.mov", to.id);
    settle();
    // The notice uses the angle's name, which differs from its file name, and the recording stays
    // as it was.
    EXPECT_EQ(*notices, std::vector<EditNotice>{EditNotice{EditNotice::NotLinedUp{"Angle angle-0.mov"}}});
    EXPECT_EQ(encoded(to.id), after);
    stop(reader);
}

TEST_F(AngleWorkTest, LiningUpDoesNothingDuringOtherAngleWork)
{
    const Take to = host(30, 2);
    const Take from = guest();
    // Holds the addition at its sound match, so that angle work is still going on when the next
    // calls come.
    stand->holdsMatch = true;
    auto adding = AsyncKit::spawn(AsyncKit::mainExecutor(), edits->addAngle(Guest::recording(from.id), to.id, 1.0, false));
    settle();
    // The held addition has made its own calls already, so the list is compared with this state
    // and not with an empty one.
    const auto calls = stand->calls;
    lineUp("angle-1.mov", to.id);
    EXPECT_EQ(stand->calls, calls) << "nothing at all";
    FoundationKit::LogCapture refusal;
    EXPECT_EQ(addAngle(Guest::recording(from.id), to.id), AngleOutcome::notAdded);
    EXPECT_EQ(dragLines(refusal), std::vector<std::string>{"not made an angle: another is being lined up"});
    stand->release();
    EXPECT_EQ(finished(adding), AngleOutcome::notLinedUp);
}

TEST_F(AngleWorkTest, LiningUpWaitsForAPutInIntoTheSameRecordingOnly)
{
    const Take to = host(30, 1);
    const Take other = host(30, 1, "other");
    // Holds the putting in but not the sound match, so a line-up that is let through can finish
    // meanwhile.
    stand->holds = true;
    stand->match = SoundMatchDataModel{2, 20};
    auto putting = AsyncKit::spawn(AsyncKit::mainExecutor(), edits->putIn(Guest::recording(other.id), to.id, 5));
    settle();
    FoundationKit::LogCapture capture;
    lineUp("angle-0.mov", to.id);
    EXPECT_EQ(dragLines(capture), std::vector<std::string>{"not lined up: a recording is being put into it"});
    lineUp("angle-0.mov", other.id);
    EXPECT_EQ(current(other.id).angleList().front().offset(), 2) << "another recording is lined up";
    FoundationKit::LogCapture refusal;
    // Adding an angle is stricter than lining up: it is refused here even though this recording is
    // not the one being put into.
    EXPECT_EQ(addAngle(Guest::recording(other.id), other.id), AngleOutcome::notAdded);
    EXPECT_EQ(dragLines(refusal), std::vector<std::string>{"not made an angle: a recording is being put in"});
    stand->release();
    // The 30 s recording went in at 5, so it covers 5 to 5 + 30 = 35.
    EXPECT_EQ(finished(putting), PutInOutcome::joined(5, 35));
    // The refused line-up is dropped, not kept for later: the offset is still 0 after the release,
    // not 2.
    EXPECT_EQ(current(to.id).angleList().front().offset(), 0);
}
