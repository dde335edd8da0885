// What the edit engine streams to the screens: the edited recording, angle candidates, stills, work and
// notices, on a real keeper over a temporary library.
#include "EditsRepositoryFixture.h"

#include <EditorFeature/Data/Mapper/AngleCandidatesMapper.h>
#include <EditorFeature/Data/Mapper/EditorRecordingMapper.h>

#include <FoundationKit/AtomicFile.h>
#include <MediaKit/MediaWriter.h>
#include <RodeDid/CursorTrack.h>

#include <QImage>
#include <QPainter>

using namespace EditorFeature;
using namespace EditsFixture;
using C = RecordingChange;

namespace {

// The list is held by shared pointer so that the reader filling it and the test checking it can
// both keep it. Its size counts the values sent so far.
template <class T>
std::shared_ptr<std::vector<T>> seen()
{
    return std::make_shared<std::vector<T>>();
}

// Pointer files summarised only when the test lets the gate's clock move; every file asked is listed.
struct GatedTracks : PointerTracksLocalDataSourcing {
    // Each gated double has a clock of its own, so advancing it releases the reads waiting here
    // and moves no other time in the test.
    AsyncKit::TestClock gate;
    std::vector<fs::path> asked;
    // Read after the gate opens, not when the file is asked for, so a test may still set it while
    // a read is waiting.
    PointerTrackDataModel answer{false, {}, {}};

    AsyncKit::Task<std::optional<PointerTrackDataModel>> pointer(fs::path file) override
    {
        // Noted before the wait, so a test can count the reads that have started while none has
        // finished.
        asked.push_back(file);
        (void)co_await gate.sleep(1);
        co_return answer;
    }
};

// Stills made only when the test lets the gate's clock move; every video and moment asked is listed.
struct GatedPictures : PicturesLocalDataSourcing {
    AsyncKit::TestClock gate;
    std::vector<std::pair<fs::path, double>> asked;

    AsyncKit::Task<std::optional<Picture>> picture(fs::path video, double at) override
    {
        asked.emplace_back(video, at);
        (void)co_await gate.sleep(1);
        // A new image for each call: two callers holding the same image pointer must have shared
        // one task, and a still made again would show as a different pointer.
        co_return Picture{std::make_shared<const QImage>(8, 8, QImage::Format_ARGB32_Premultiplied)};
    }
};

// Waits on the GUI thread for a task of the main executor.
template <class T>
T result(AsyncKit::TaskHandle<T> task)
{
    // EXPECT and not ASSERT, because gtest's fatal assertions need a function that returns void
    // and this one returns the task's result.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return task.isFinished(); }, 20000));
    return task.result();
}

} // namespace

class RecordingReaders : public EditsTest {
protected:
    // The same object as the fixture's `tracks`, kept under its own type so that tests can reach
    // the gate, the list and the answer. Null until gateTracks() has run, so readSummaries() needs
    // that call first.
    std::shared_ptr<GatedTracks> gatedTracks;

    // Pointer summaries then arrive only when the test says.
    void gateTracks()
    {
        gatedTracks = std::make_shared<GatedTracks>();
        tracks = gatedTracks;
        // The engine is made again after `tracks` is replaced, so that it reads through the gated
        // source. With the two steps swapped, the new source would come too late for it.
        makeEdits(&toyCompute);
    }

    // The value a reader should hold at this moment, put together from the keeper's take, the
    // summary read so far and whether the history has steps before and after. It follows the
    // present state, so call it after settle(), once the reader has caught up.
    EditedRecording mapped(const Uuid& id) const
    {
        const Take take = current(id);
        return EditorRecordingMapper::map(take, edits->summary(take), !edits->before(id).empty(),
                                          !edits->after(id).empty());
    }

    void readSummaries()
    {
        // Opening the gate lets the waiting reads answer. The settling after it carries the
        // summaries through the engine to the readers, so a test can check their lists straight
        // away.
        gatedTracks->gate.advance(1);
        settle();
    }
};

TEST_F(RecordingReaders, TheFirstValueIsTheRecordingNowAndTheKeepersFirstTakeIsNotSentAgain)
{
    gateTracks();
    const Take take = add("take");
    auto values = seen<std::optional<EditedRecording>>();
    auto reader = readInto(edits->recording(take.id), values);
    settle();
    ASSERT_EQ(values->size(), 1u);
    EXPECT_EQ(values->front(), mapped(take.id));
    EXPECT_TRUE(values->front()->hasPointer) << "a screen recording without a summary yet has a pointer";
    auto unknown = seen<std::optional<EditedRecording>>();
    auto nobody = readInto(edits->recording(Uuid::random()), unknown);
    settle();
    // An unknown id is answered with one empty value and not with silence, so a screen can tell
    // that there is no such recording.
    EXPECT_EQ(*unknown, std::vector<std::optional<EditedRecording>>{std::nullopt});
    stop(reader);
    stop(nobody);
}

TEST_F(RecordingReaders, TwoReadersAreFedApartAndEndingOneLeavesTheOtherFed)
{
    gateTracks();
    const Take take = add("take");
    auto first = seen<std::optional<EditedRecording>>();
    auto second = seen<std::optional<EditedRecording>>();
    auto a = readInto(edits->recording(take.id), first);
    auto b = readInto(edits->recording(take.id), second);
    settle();
    // The first reader is ended and settled before the edit, so its list must stay at the one
    // opening value while the second list grows to two.
    stop(a);
    settle();
    edits->apply(C{C::TrimStart{2}}, take.id, EditStep::single());
    settle();
    EXPECT_EQ(first->size(), 1u);
    ASSERT_EQ(second->size(), 2u);
    EXPECT_EQ(second->back(), mapped(take.id));
    stop(b);
}

TEST_F(RecordingReaders, UndoAndRedoAvailabilityFollowTheHistory)
{
    gateTracks();
    const Take take = add("take");
    auto values = seen<std::optional<EditedRecording>>();
    auto reader = readInto(edits->recording(take.id), values);
    settle();
    EXPECT_FALSE(values->back()->canUndo);
    edits->apply(C{C::TrimStart{2}}, take.id, EditStep::single());
    settle();
    EXPECT_TRUE(values->back()->canUndo);
    EXPECT_FALSE(values->back()->canRedo);
    ASSERT_TRUE(edits->undo(take.id));
    settle();
    EXPECT_FALSE(values->back()->canUndo);
    EXPECT_TRUE(values->back()->canRedo);
    // The opening value, the edit and the undo: one value for each. A fourth would mean that the
    // take and its history were announced apart for the same step.
    EXPECT_EQ(values->size(), 3u);
    stop(reader);
}

// A gesture that ends where it began leaves the take as the step before it, so undoing the step changes no
// take: the keeper tells nobody, and the buttons must still move.
TEST_F(RecordingReaders, AnUndoThatLeavesTheTakeAsItWasStillMovesTheButtons)
{
    gateTracks();
    const Take take = add("take");
    // Set through the keeper and not as an edit, so it adds no step to the history. With the start
    // already at 0, the drag below, 0 to 2 and back to 0, ends on a take equal to this one.
    keeper->change(take.id, [](Take& stored) { stored.trimStart = 0; });
    auto values = seen<std::optional<EditedRecording>>();
    auto reader = readInto(edits->recording(take.id), values);
    // Both changes carry the same step, so they join into one entry of the history. That is why a
    // single undo below leaves nothing more to undo, although two changes were applied.
    const EditStep drag{Uuid::random()};
    edits->apply(C{C::TrimStart{2}}, take.id, drag);
    edits->apply(C{C::TrimStart{0}}, take.id, drag);
    settle();
    const Take back = current(take.id);
    ASSERT_TRUE(values->back()->canUndo);
    ASSERT_TRUE(edits->undo(take.id));
    settle();
    // The undo brought no different take, so the values checked next can't come from a change of
    // the take; the move in the history itself must have sent them.
    EXPECT_EQ(current(take.id), back);
    EXPECT_FALSE(values->back()->canUndo);
    EXPECT_TRUE(values->back()->canRedo);
    ASSERT_TRUE(edits->redo(take.id));
    settle();
    EXPECT_TRUE(values->back()->canUndo);
    EXPECT_FALSE(values->back()->canRedo);
    EXPECT_EQ(values->back(), mapped(take.id));
    stop(reader);
}

TEST_F(RecordingReaders, ASummaryIsReadOnceAndSentOnlyWhenItChangesTheRecording)
{
    gateTracks();
    const Take screen = add("screen");
    Take camera = add("camera");
    // Done before the readers start, so the camera recording's opening value already has no
    // pointer, and an empty summary later leaves that value as it is.
    keeper->change(camera.id, [](Take& take) { take.source.kind = Take::Source::Kind::camera; });
    // A pointer file that turns out empty: the screen recording loses its pointer, the camera one had none.
    gatedTracks->answer = PointerTrackDataModel{};
    auto screens = seen<std::optional<EditedRecording>>();
    auto again = seen<std::optional<EditedRecording>>();
    auto cameras = seen<std::optional<EditedRecording>>();
    auto a = readInto(edits->recording(screen.id), screens);
    auto b = readInto(edits->recording(screen.id), again);
    auto c = readInto(edits->recording(camera.id), cameras);
    settle();
    // Three readers but two takes, so two reads. The gate is still shut here, so the second reader
    // of the screen recording has to join a read under way, as there is no finished summary to
    // find.
    EXPECT_EQ(gatedTracks->asked, (std::vector<fs::path>{screen.trackURL(), camera.trackURL()}))
        << "a second reader of the take starts no second read";
    EXPECT_FALSE(edits->summary(screen));
    readSummaries();
    EXPECT_EQ(edits->summary(screen), PointerTrackDataModel{});
    // Both readers of the screen recording see the same two values: a pointer is assumed while the
    // file is unread, then withdrawn once the summary proves empty.
    for (const auto& values : {screens, again}) {
        ASSERT_EQ(values->size(), 2u);
        EXPECT_TRUE(values->front()->hasPointer);
        EXPECT_FALSE(values->back()->hasPointer);
        EXPECT_EQ(values->back(), mapped(screen.id));
    }
    EXPECT_EQ(cameras->size(), 1u) << "a summary that changes nothing sends nothing";
    auto later = seen<std::optional<EditedRecording>>();
    auto d = readInto(edits->recording(screen.id), later);
    settle();
    EXPECT_EQ(gatedTracks->asked.size(), 2u) << "a summary read is kept";
    // A reader that comes after the summary gets it within its opening value, so it never sees the
    // assumed pointer and needs no second value.
    EXPECT_EQ(*later, std::vector<std::optional<EditedRecording>>{mapped(screen.id)});
    for (auto* reader : {&a, &b, &c, &d}) stop(*reader);
}

TEST_F(RecordingReaders, AMissingPointerFileIsSummarisedAsEmpty)
{
    // No gate here: the fixture's own source does the reading in its own time, hence the wait on a
    // condition below in place of settle().
    const Take take = add("take");
    auto values = seen<std::optional<EditedRecording>>();
    auto reader = readInto(edits->recording(take.id), values);
    // A reader slower than the pool may find only the newest value.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !values->empty() && !values->back()->hasPointer; }, 20000));
    // The summary ends as an empty value and not as none. None means not read yet, and the
    // recording would then go on claiming a pointer.
    EXPECT_EQ(edits->summary(take), PointerTrackDataModel{});
    EXPECT_EQ(values->back(), mapped(take.id));
    stop(reader);
}

TEST_F(RecordingReaders, ARecordingMovedToTheTrashSendsNoneOnce)
{
    gateTracks();
    const Take take = add("take");
    const Take other = add("other");
    auto values = seen<std::optional<EditedRecording>>();
    auto reader = readInto(edits->recording(take.id), values);
    settle();
    edits->trash(take.id);
    settle();
    // Changes to another recording after the trashing. The reader must hold two values at the end,
    // its opening one and a single none, so neither the trashing nor these changes may send a
    // further none.
    edits->apply(C{C::TrimStart{2}}, other.id, EditStep::single());
    keeper->rename(other.id, "renamed");
    settle();
    ASSERT_EQ(values->size(), 2u);
    EXPECT_EQ(values->back(), std::nullopt);
    stop(reader);
}

TEST_F(RecordingReaders, StillsAreTakenHalfWayUpToOneSecondAndSharedByEveryCaller)
{
    auto gated = std::make_shared<GatedPictures>();
    // As with the tracks, the source is replaced before makeEdits() so that the new engine takes
    // its stills from it.
    pictures = gated;
    makeEdits(&toyCompute);
    const Take brief = add("brief", 0.8);
    const Take longer = add("longer", 10);
    // Two calls for one recording and one for another, all started before the gate opens, so the
    // first pair overlaps while its still is being made.
    auto one = AsyncKit::spawn(AsyncKit::mainExecutor(), edits->picture(brief.id));
    auto two = AsyncKit::spawn(AsyncKit::mainExecutor(), edits->picture(brief.id));
    auto three = AsyncKit::spawn(AsyncKit::mainExecutor(), edits->picture(longer.id));
    settle();
    ASSERT_EQ(gated->asked.size(), 2u) << "two callers while the still is made share one task";
    // Half of 0.8 is 0.4, below the limit of one second. Half of 10 would be 5, so the longer
    // video is asked at 1.0.
    EXPECT_EQ(gated->asked[0], std::pair(brief.videoURL(), 0.4));
    EXPECT_EQ(gated->asked[1], std::pair(longer.videoURL(), 1.0));
    gated->gate.advance(1);
    const auto first = result(one);
    ASSERT_TRUE(first && first->image);
    EXPECT_EQ(result(two), first);
    EXPECT_NE(result(three), first);
    // The gate's clock does not move again, so a call that started a new still would wait in the
    // gate and never finish. That it answers at all shows that the first still was kept.
    const auto later = result(AsyncKit::spawn(AsyncKit::mainExecutor(), edits->picture(brief.id)));
    EXPECT_EQ(later->image.get(), first->image.get()) << "a later call answers the same image";
    EXPECT_EQ(gated->asked.size(), 2u);
    EXPECT_EQ(result(AsyncKit::spawn(AsyncKit::mainExecutor(), edits->picture(Uuid::random()))), std::nullopt);
}

TEST_F(RecordingReaders, AVideoThatGivesNoStillAnswersNoneEveryTime)
{
    const Take take = add("take");
    EXPECT_EQ(result(AsyncKit::spawn(AsyncKit::mainExecutor(), edits->picture(take.id))), std::nullopt);
    // Asked twice, so that a failed first attempt is seen to leave nothing behind that a second
    // call could take for a still.
    EXPECT_EQ(result(AsyncKit::spawn(AsyncKit::mainExecutor(), edits->picture(take.id))), std::nullopt);
}

TEST_F(RecordingReaders, ANewNoticeReaderGetsOnlyLaterNotices)
{
    const EditNotice early{EditNotice::NotMade{"early"}};
    const EditNotice late{EditNotice::NotMade{"late"}};
    // Told while nobody reads. Unlike the recording stream, which opens with the present value,
    // the notice stream must not replay this one to the reader that comes next.
    edits->tell(early);
    auto notices = seen<EditNotice>();
    auto reader = readInto(edits->notices(), notices);
    settle();
    EXPECT_TRUE(notices->empty());
    edits->tell(late);
    settle();
    EXPECT_EQ(*notices, std::vector<EditNotice>{late});
    stop(reader);
}

namespace {

// An angle of `host` made from the recording `guest`.
RodeDid::Angle angleOf(const Take& guest)
{
    // The file name takes the first eight characters of the guest's id, which keeps the names of
    // two angles apart. The full id goes last and ties the angle to its recording.
    return RodeDid::Angle("angle-" + guest.id.toString().substr(0, 8) + ".mov", guest.name, guest.duration, 640, 480,
                          0, false, false, guest.id);
}

} // namespace

TEST_F(RecordingReaders, CandidatesAreTheOtherRecordingsAndAreSentAgainOnlyWhenTheyChange)
{
    const Take open = add("open");
    const Take first = add("first");
    const Take second = add("second", 30);
    const Take plain = add("plain");
    // These changes are made before the reader starts, so they are all part of the first list and
    // the counts below begin at one.
    keeper->change(open.id, [&](Take& take) { take.angles = std::vector<RodeDid::Angle>{angleOf(first), angleOf(second)}; });
    keeper->change(second.id, [](Take& take) {
        take.sound = RodeDid::Sound{false, true};
        take.source.origin = Take::Source::Origin::video;
    });
    auto lists = seen<std::vector<AngleCandidate>>();
    auto reader = readInto(edits->candidates(open.id), lists);
    settle();
    ASSERT_EQ(lists->size(), 1u);
    std::vector<Uuid> ids;
    for (const AngleCandidate& candidate : lists->back()) ids.push_back(candidate.id);
    // Newest first, as the keeper lists them; never the open recording.
    EXPECT_EQ(ids, (std::vector<Uuid>{plain.id, second.id, first.id}));
    // A reference into the newest list, which lives in a growing vector. Don't use it after the
    // next settle(), since an added list may move the storage.
    const AngleCandidate& secondAngle = lists->back()[1];
    // The key is the angle's place in the open recording's list, counted from 2: `first` stands at
    // the front and gets 2, `second` comes next and gets 3. A recording that is no angle, such as
    // `plain`, has none.
    EXPECT_EQ(secondAngle.carried.angleKey, 3);
    EXPECT_EQ(lists->back()[2].carried.angleKey, 2);
    EXPECT_EQ(lists->back()[0].carried.angleKey, std::nullopt);
    EXPECT_EQ(secondAngle.name, "second");
    EXPECT_EQ(secondAngle.duration, 30);
    EXPECT_EQ(secondAngle.origin, RecordingOrigin::video);
    EXPECT_TRUE(secondAngle.hasSound);
    EXPECT_FALSE(lists->back()[0].hasSound);

    // Changes no candidate shows (the open recording's own edits and name), then one that changes a candidate.
    edits->apply(C{C::TrimStart{2}}, open.id, EditStep::single());
    edits->rename(open.id, "open again");
    settle();
    EXPECT_EQ(lists->size(), 1u);
    edits->rename(plain.id, "renamed");
    settle();
    ASSERT_EQ(lists->size(), 2u);
    EXPECT_EQ(lists->back()[0].name, "renamed");
    EXPECT_EQ(lists->back()[1].name, "second");
    // The open recording's angles change what each other recording carries.
    keeper->change(open.id, [&](Take& take) { take.angles = std::vector<RodeDid::Angle>{angleOf(first)}; });
    settle();
    ASSERT_EQ(lists->size(), 3u);
    // With `second` taken out of the angles it stays a candidate but loses its key, while `first`
    // keeps 2 because it is still at the front.
    EXPECT_EQ(lists->back()[1].carried.angleKey, std::nullopt);
    EXPECT_EQ(lists->back()[2].carried.angleKey, 2);
    keeper->trash(open.id);
    settle();
    ASSERT_EQ(lists->size(), 4u);
    EXPECT_TRUE(lists->back().empty()) << "no open recording, no candidates";
    stop(reader);
}

TEST(AngleCandidatesMapping, AddedClipsAreNoSoundAndAPictureIsCarriedAsOne)
{
    Take open;
    Take picture;
    picture.source.origin = Take::Source::Origin::picture;
    picture.source.kind = Take::Source::Kind::region;
    RodeDid::Mix mix;
    // The clip is the one thing here that could be heard. `hasSound` must stay false with it, as
    // it speaks of the recording's own sound and not of clips added to it.
    mix.clips.push_back(RodeDid::Mix::Clip{});
    picture.mix = mix;
    const auto candidates = AngleCandidatesMapper::map(std::vector<Take>{open, picture}, open);
    // Two takes go in and one comes out, as the open recording is left out of its own candidates.
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_FALSE(candidates[0].hasSound);
    EXPECT_TRUE(candidates[0].carried.isPicture);
    EXPECT_FALSE(candidates[0].carried.isOpen);
    EXPECT_EQ(candidates[0].kind, RecordingSourceKind::region);
    EXPECT_EQ(candidates[0].origin, RecordingOrigin::picture);
}

namespace {

// A 1920 × 1080 screen video of `seconds` at 10 frames a second, written by MediaKit's writer.
void writeVideo(const fs::path& path, double seconds)
{
    MediaKit::MediaWriter::Settings settings;
    // The video settings are optional, so they have to be created before their fields can be set
    // through the pointer.
    settings.video = MediaKit::MediaWriter::Video{};
    settings.video->width = 1920;
    settings.video->height = 1080;
    settings.video->bitRate = 2'000'000;
    settings.video->expectedFrameRate = 10;
    MediaKit::MediaWriter writer(path, settings);
    writer.startSession(0.0);
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    // For 2 seconds this gives 20 frames, at 0.0 to 1.9. The shade changes with each frame, so the
    // picture is not a still one.
    for (int i = 0; i < int(seconds * 10); ++i) {
        image.fill(QColor(i * 10 % 256, 80, 160));
        ASSERT_TRUE(writer.appendVideo(MediaKit::Frame::fromImage(image), i / 10.0));
    }
    // Ends the session at the full length and not at the last frame's time: with 2 seconds the
    // last frame starts at 1.9 and lasts until 2.0.
    writer.endSession(seconds);
    writer.finish();
}

} // namespace

TEST_F(RecordingReaders, ARealTakeFolderGivesAFittedStillAndItsPointerFile)
{
    const Take take = add("real", 2);
    writeVideo(take.videoURL(), 2);
    RodeDid::CursorTrack track;
    track.t = {0, 0.5, 1, 1.5};
    track.x = {10, 20, 30, 40};
    track.y = {5, 6, 7, 8};
    track.clicks = {RodeDid::CursorTrack::Click{0.5, 0.6, 0, 20, 6}, RodeDid::CursorTrack::Click{1.2, 1.3, 1, 35, 7}};
    track.breaks = std::vector<double>{0.9};
    track.write(take.trackURL());

    const auto still = result(AsyncKit::spawn(AsyncKit::mainExecutor(), edits->picture(take.id)));
    ASSERT_TRUE(still && still->image);
    // The still is scaled to fit with its shape kept: 1920 × 1080 divided by 8 is 240 × 135.
    EXPECT_EQ(still->image->size(), QSize(240, 135));

    auto values = seen<std::optional<EditedRecording>>();
    auto reader = readInto(edits->recording(take.id), values);
    // The file is read in the background, so wait for the summary first. settle() then lets the
    // value made from it reach the reader before the list is checked.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return edits->summary(take).has_value(); }, 20000));
    settle();
    const PointerTrackDataModel expected{false, track.clicks, {0.9}};
    EXPECT_EQ(edits->summary(take), expected);
    EXPECT_EQ(values->back(), mapped(take.id));
    EXPECT_TRUE(values->back()->hasPointer);
    stop(reader);
}

TEST(PointerTracksSource, BreaksAsTheFileHasThemAndNoneForAnUnreadableFile)
{
    const fs::path folder = TestSupport::makeTempFolder("tracks");
    RodeDid::CursorTrack withoutBreaks;
    withoutBreaks.t = {0, 1};
    withoutBreaks.x = {1, 2};
    withoutBreaks.y = {3, 4};
    withoutBreaks.write(folder / "plain.json");
    // A copy that differs in its breaks alone, set in falling order so that a source which sorted
    // them would fail the case below.
    RodeDid::CursorTrack unordered = withoutBreaks;
    unordered.breaks = std::vector<double>{0.8, 0.2};
    unordered.write(folder / "breaks.json");
    FoundationKit::writeFileAtomically(folder / "broken.json", "{");
    struct Case {
        const char* name;
        const char* file;
        std::optional<PointerTrackDataModel> expected;
    };
    const Case cases[] = {
        {"no breaks", "plain.json", PointerTrackDataModel{false, {}, {}}},
        {"breaks kept as read", "breaks.json", PointerTrackDataModel{false, {}, {0.8, 0.2}}},
        {"damaged", "broken.json", std::nullopt},
        {"missing", "missing.json", std::nullopt},
    };
    PointerTracksLocalDataSource source;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Damaged and missing files both give none, while a readable file without breaks gives a
        // summary with an empty list. The caller can so tell "nothing in it" from "could not be
        // read".
        EXPECT_EQ(result(AsyncKit::spawn(AsyncKit::mainExecutor(), source.pointer(folder / c.file))), c.expected);
    }
}
