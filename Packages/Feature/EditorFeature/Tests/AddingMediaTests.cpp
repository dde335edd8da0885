// Sounds and camera clips copied into a recording, on a real keeper and real files.
#include "MediaCommands.h"
#include "StandInMedia.h"

#include <FoundationKit/AtomicFile.h>

#include <atomic>
#include <cerrno>
#include <future>
#include <system_error>

using namespace EditorFeature;
using namespace EditsFixture;

namespace {

// The n-th identifier of the repository's counting maker.
Uuid numbered(std::uint64_t n)
{
    // n fills bytes 8 to 15, lowest byte last: 258 puts 1 in byte 14 and 2 in byte 15. The tests
    // count on the order in which identifiers are made, so an extra one made on the way shifts the
    // numbers they expect.
    Uuid id;
    for (int i = 15; i >= 8; --i, n >>= 8) id.bytes[i] = std::uint8_t(n & 0xff);
    return id;
}

// Media files made once for the whole program.
struct MediaFiles {
    fs::path folder;
    fs::path tone;      // 3 s of sound
    fs::path song;      // "Song.MP3", 1 s
    fs::path bare;      // "voice", a sound without an extension
    fs::path blip;      // 0.04 s of sound
    fs::path silent;    // a video without sound
    fs::path notes;     // text
    fs::path movie;     // stands for a camera movie: only copied
    fs::path voice;     // 2 s, a camera clip's voice

    // The local static runs make() on the first call and keeps the result until the program ends,
    // so ffmpeg runs once for all the tests. They share these files and may only read or copy
    // them.
    static const MediaFiles& shared()
    {
        static const MediaFiles files = make();
        return files;
    }

private:
    // ASSERT needs a function that returns nothing, so a failing ffmpeg is reported by EXPECT in
    // the test that asked first, and the paths are returned all the same.
    static MediaFiles make()
    {
        MediaFiles f;
        f.folder = TestSupport::makeTempFolder("media");
        f.tone = f.folder / "tone.wav";
        f.song = f.folder / "Song.MP3";
        f.bare = f.folder / "voice";
        f.blip = f.folder / "blip.wav";
        f.silent = f.folder / "silent.mp4";
        f.notes = f.folder / "notes.txt";
        f.movie = f.folder / "vantrel-edcam-0a1b2c3d.mov";
        f.voice = f.folder / "vantrel-edmic-0a1b2c3d.m4a";
        // lavfi generates its input, so no media has to be kept beside the tests. The list serves
        // the test picture below as well, despite its name.
        const QStringList sine{"-f", "lavfi", "-i"};
        EXPECT_TRUE(ffmpeg(sine + QStringList{"sine=frequency=440:sample_rate=48000:duration=3", arg(f.tone)}));
        EXPECT_TRUE(ffmpeg(sine + QStringList{"sine=duration=1", "-c:a", "libmp3lame", "-f", "mp3", arg(f.song)}));
        // Without an extension ffmpeg cannot tell the format from the name, so it is given.
        EXPECT_TRUE(ffmpeg(sine + QStringList{"sine=duration=1", "-f", "wav", arg(f.bare)}));
        // 1920 samples at 48000 a second: a proper sound file, but too short to be accepted.
        EXPECT_TRUE(ffmpeg(sine + QStringList{"sine=sample_rate=48000:duration=0.04", arg(f.blip)}));
        // testsrc gives pictures only, so this is a valid movie with no sound in it.
        EXPECT_TRUE(ffmpeg(sine + QStringList{"testsrc=size=64x64:rate=30:duration=1", "-c:v", "libx264", "-preset",
                                              "ultrafast", "-pix_fmt", "yuv420p", arg(f.silent)}));
        EXPECT_TRUE(ffmpeg(sine + QStringList{"sine=sample_rate=48000:duration=2", "-ac", "1", "-c:a", "aac",
                                              arg(f.voice)}));
        FoundationKit::writeFileAtomically(f.notes, "not a sound");
        // Text will do, because a clip's size and length come from RecordedCameraClip and not from
        // the file. It also makes a copy easy to compare.
        FoundationKit::writeFileAtomically(f.movie, "camera movie");
        return f;
    }
};

// Every notice sent while it lives.
class Notices {
public:
    // The list is shared with the reading task, which appends to it. seen_ has to be declared
    // before reader_, since members are initialised in that order and the reader is started with
    // it. Tests make a Notices after SetUp() or makeEdits(), so that it listens to the repository
    // then in use.
    explicit Notices(EditsRepository& edits)
        : seen_(std::make_shared<std::vector<EditNotice>>()), reader_(readInto(edits.notices(), seen_))
    {
    }
    ~Notices() { stop(reader_); }
    // Settles first, so that notices already sent have reached the list before it is copied.
    std::vector<EditNotice> values() const
    {
        settle();
        return *seen_;
    }

private:
    std::shared_ptr<std::vector<EditNotice>> seen_;
    AsyncKit::TaskHandle<void> reader_;
};

// Sorted, because a directory is listed in no particular order. Through the error code a folder
// that does not exist gives an empty list instead of an exception.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(folder, missing)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// An angle that is already on the recording before a test adds its own. Only the entry is made; no
// file is written for it.
RodeDid::Angle addingAngle(const std::string& file)
{
    return RodeDid::Angle(file, "Angle " + file, 10, 320, 240, 0, false, false, std::nullopt);
}

// The media source whose file copies wait, on the pool, until the test opens them.
class HeldCopies final : public MediaLocalDataSourcing {
public:
    // Set on the pool's thread and polled from the test's, hence atomic.
    std::atomic<bool> copying = false;
    // Copies first and then waits, so the test acts between the copy and what follows it.
    bool copyBeforeWaiting = false;

    // Can be called once, as a promise takes one value. The shared future then stays ready, so
    // later copies pass without waiting.
    void open() { gate_.set_value(); }

    // This and the other overrides up to copyFile go straight to a real data source; copyFile
    // alone is held.
    AsyncKit::Task<Take> makeRecording(fs::path file, std::function<void(double)> progress) override
    {
        return plain_.makeRecording(std::move(file), std::move(progress));
    }
    AsyncKit::Task<Take> splice(Take guest, Take host, double at, std::function<void(double)> progress) override
    {
        return plain_.splice(std::move(guest), std::move(host), at, std::move(progress));
    }
    AsyncKit::Task<std::optional<SoundMatchDataModel>> matchSound(fs::path of, fs::path in) override
    {
        return plain_.matchSound(std::move(of), std::move(in));
    }
    void copyVideo(const Take& take, const fs::path& to) override { plain_.copyVideo(take, to); }
    void copyFile(const fs::path& from, const fs::path& to) override
    {
        // `copying` is raised after the early copy and before the wait. A test that sees it
        // therefore knows that the file is there with copyBeforeWaiting, and not yet there without
        // it.
        if (copyBeforeWaiting) plain_.copyFile(from, to);
        copying = true;
        // Blocks the thread it runs on until open(), so the test has to call open() on every path
        // or the copy never ends.
        opened_.wait();
        if (!copyBeforeWaiting) plain_.copyFile(from, to);
    }

private:
    MediaLocalDataSource plain_;
    std::promise<void> gate_;
    // Declared after gate_, because its initialiser takes the future from it.
    std::shared_future<void> opened_ = gate_.get_future().share();
};

} // namespace

class AddingMediaTest : public EditsTest {
protected:
    const MediaFiles& files = MediaFiles::shared();

    // Runs the coroutine on the main executor to its end and returns the outcome, so a test can
    // call it like a plain function. The two helpers below do the same; a test that has to act in
    // the middle spawns the call itself.
    ChangeOutcome addSound(const fs::path& file, const Uuid& to, double at)
    {
        return finished(AsyncKit::spawn(AsyncKit::mainExecutor(), edits->addSound(file, to, at)));
    }
    bool attachWebcam(const RecordedCameraClip& clip, const Uuid& to)
    {
        return finished(AsyncKit::spawn(AsyncKit::mainExecutor(), edits->attachRecordedWebcam(clip, to)));
    }
    AngleOutcome attachAngle(const RecordedCameraClip& clip, const Uuid& to, const std::string& name = "Camera")
    {
        return finished(AsyncKit::spawn(AsyncKit::mainExecutor(), edits->attachRecordedAngle(clip, name, to)));
    }
    // A voiced clip says that its voice lasts as long as the camera, whatever the file holds:
    // clip(2, 0.02, true) claims 0.02 s for a file of 2 s.
    RecordedCameraClip clip(double offset = 2, double duration = 5, bool voiced = false) const
    {
        RecordedCameraClip made{files.movie, duration, 1280, 720, offset, std::nullopt, std::nullopt};
        if (voiced) {
            made.voiceoverURL = files.voice;
            made.voiceoverDuration = duration;
        }
        return made;
    }
    // Replaces the whole list with `count` angles, angle-old0.mov onwards, through the library and
    // not through the edits. The take passed in stays as it was, so use the one returned.
    Take withAngles(const Take& take, int count)
    {
        Take next = take;
        std::vector<RodeDid::Angle> list;
        for (int i = 0; i < count; ++i) list.push_back(addingAngle("angle-old" + std::to_string(i) + ".mov"));
        next.angles = list;
        recordings->change(take.id, next);
        return current(take.id);
    }
};

TEST_F(AddingMediaTest, ASoundStartsAtThePlayheadUnlessItIsInTheLastHalfSecond)
{
    struct Case {
        double at;
        double start;
    };
    // In a recording of 10 s the last half second begins at 9.5: 4 is kept, while 9.6, 12 and -1
    // all start the sound at 0.
    for (const Case c : {Case{0, 0}, Case{4, 4}, Case{9.6, 0}, Case{12, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.at);
        // Called again in each round for a fresh library and repository. The identifiers start
        // over with it, which is why every round can expect the same number.
        SetUp();
        const Take take = add("ten", 10);
        // The first identifier names the copied file and the second is the clip's own.
        EXPECT_EQ(addSound(files.tone, take.id, c.at), ChangeOutcome::done(Placed{Placed::Clip{numbered(2)}}));
        const auto clips = current(take.id).levels().clips;
        ASSERT_EQ(clips.size(), 1u);
        EXPECT_EQ(clips[0].start, c.start);
    }
}

TEST_F(AddingMediaTest, ASoundIsCopiedIntoTheAudioFolderAsAClipOfItsOwnLaneLeavingTheLevelsAndEarlierClips)
{
    Take take = add("ten", 10);
    // Levels that differ from the defaults and an earlier clip, so that anything the adding resets
    // or drops shows up.
    RodeDid::Mix mix;
    mix.system.volume = 0.4;
    mix.microphone.muted = true;
    RodeDid::Mix::Clip earlier;
    earlier.file = "earlier.m4a";
    earlier.name = "Earlier";
    earlier.start = 1;
    earlier.duration = 2;
    mix.clips = {earlier};
    take.mix = mix;
    recordings->change(take.id, take);
    // The whole recording as text, so the undo below is compared in everything and not only in its
    // clips.
    const std::string before = encoded(take.id);

    ASSERT_EQ(addSound(files.tone, take.id, 4), ChangeOutcome::done(Placed{Placed::Clip{numbered(2)}}));
    const RodeDid::Mix now = current(take.id).levels();
    EXPECT_EQ(now.system, mix.system);
    EXPECT_EQ(now.microphone, mix.microphone);
    ASSERT_EQ(now.clips.size(), 2u);
    EXPECT_EQ(now.clips[0], earlier);
    // Fields not set here keep their defaults, so the comparison also shows that nothing else was
    // given to the new clip.
    RodeDid::Mix::Clip added;
    added.id = numbered(2);
    added.file = numbered(1).toString() + ".wav";
    added.name = "tone";
    added.start = 4;
    // Taken from the result, because a measured length need not be exactly 3; the tolerance below
    // checks it.
    added.duration = now.clips[1].duration;
    EXPECT_EQ(now.clips[1], added) << "whole, at full volume, on a lane of its own";
    EXPECT_NEAR(now.clips[1].duration, 3, 0.001);
    EXPECT_EQ(FoundationKit::readFile(take.soundsURL() / added.file), FoundationKit::readFile(files.tone));
    EXPECT_FALSE(keeper->isHeld());

    ASSERT_TRUE(edits->undo(take.id));
    EXPECT_EQ(encoded(take.id), before);
    EXPECT_TRUE(fs::exists(take.soundsURL() / added.file)) << "the copy stays for redo";
}

TEST_F(AddingMediaTest, ACopyKeepsTheExtensionAsWrittenAndNamesTheClipAfterTheFile)
{
    struct Case {
        fs::path file;
        std::string extension;
        std::string name;
    };
    // A name without an extension gets .m4a, although this file holds WAV data: the content is not
    // what decides.
    for (const Case& c : {Case{files.song, ".MP3", "Song"}, Case{files.bare, ".m4a", "voice"}}) {
        SCOPED_TRACE(c.file.filename().string());
        SetUp();
        const Take take = add("ten", 10);
        ASSERT_EQ(addSound(c.file, take.id, 1), ChangeOutcome::done(Placed{Placed::Clip{numbered(2)}}));
        const auto clip = current(take.id).levels().clips.at(0);
        EXPECT_EQ(clip.file, numbered(1).toString() + c.extension);
        EXPECT_EQ(clip.name, c.name);
        // The one file in the folder, so no partial or second copy is left beside it.
        EXPECT_EQ(namesIn(take.soundsURL()), std::vector<std::string>{clip.file});
    }
}

TEST_F(AddingMediaTest, WhatIsNoSoundIsToldAndNothingIsCopied)
{
    // In turn: a sound that is too short, a movie without sound, a file that is no media, and a
    // path where there is nothing.
    for (const fs::path& file : {files.blip, files.silent, files.notes, files.folder / "missing.wav"}) {
        SCOPED_TRACE(file.filename().string());
        SetUp();
        const Take take = add("ten", 10);
        const std::string before = encoded(take.id);
        Notices notices(*edits);
        EXPECT_EQ(addSound(file, take.id, 1), ChangeOutcome::refused(ChangeRefusal::told));
        EXPECT_EQ(notices.values(), std::vector<EditNotice>{EditNotice{EditNotice::NotASound{file.filename().string()}}});
        // Not even the folder is made, so the file is judged before anything is written. The empty
        // undo list below shows that a refusal leaves no step either.
        EXPECT_FALSE(fs::exists(take.soundsURL()));
        EXPECT_EQ(encoded(take.id), before);
        EXPECT_TRUE(edits->before(take.id).empty());
    }
}

TEST_F(AddingMediaTest, ASoundThatCannotBeCopiedOrWhoseRecordingIsGoneIsRefused)
{
    // An unknown recording answers nothingThere, while a failed copy further down answers `told`
    // and sends a notice with the reason.
    EXPECT_EQ(addSound(files.tone, Uuid::random(), 1), ChangeOutcome::refused(ChangeRefusal::nothingThere));

    // A file where the audio folder should be.
    const Take take = add("ten", 10);
    FoundationKit::writeFileAtomically(take.soundsURL(), "in the way");
    Notices notices(*edits);
    EXPECT_EQ(addSound(files.tone, take.id, 1), ChangeOutcome::refused(ChangeRefusal::told));
    const auto sent = notices.values();
    ASSERT_EQ(sent.size(), 1u);
    const auto* told = std::get_if<EditNotice::SoundNotAdded>(&sent[0].value);
    ASSERT_TRUE(told);
    EXPECT_EQ(told->file, "tone.wav");
    // The reason's wording is left open; the test only asks that there is one.
    EXPECT_FALSE(told->reason.empty());
    EXPECT_TRUE(current(take.id).levels().clips.empty());
}

TEST_F(AddingMediaTest, ACameraClipStartsAtItsOffsetKeptWithinTheRecording)
{
    struct Case {
        const char* what;
        double seconds;
        double offset;
        double start;
    };
    // The start is held between 0 and 0.1 s before the end: an offset of 30 in 10 s becomes 9.9.
    // In a recording of 0.05 s that upper limit would be negative, and the start is 0.
    const std::vector<Case> cases = {
        {"inside", 10, 4, 4},
        {"past the end", 10, 30, 9.9},
        {"negative", 10, -2, 0},
        {"a recording of 0.05 s", 0.05, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const Take take = add("host", c.seconds);
        someVideo(take.folder, "screen.mov");
        ASSERT_TRUE(attachWebcam(clip(c.offset), take.id));
        const Take now = current(take.id);
        ASSERT_TRUE(now.webcam);
        // The zeros are the front of an identifier whose count sits in its last bytes, so the name
        // is the same in each round.
        EXPECT_EQ(now.webcam->file, "camera-00000000.mov");
        EXPECT_EQ(now.webcam->offset, c.start);
        EXPECT_EQ(FoundationKit::readFile(take.folder / "camera-00000000.mov"), "camera movie");
        // Read back from the folder, so it shows what is on disk and not what the repository has
        // in memory.
        const auto written = RodeDid::TakeLibrary::read(take.folder);
        ASSERT_TRUE(written);
        EXPECT_EQ(written->webcam, now.webcam) << "written at once";

        // Starts afresh, so the same offset is tried as an angle on a recording without the camera
        // attached above.
        SetUp();
        const Take host = add("host", c.seconds);
        ASSERT_EQ(attachAngle(clip(c.offset), host.id), AngleOutcome::linedUp);
        EXPECT_EQ(current(host.id).angleList().at(0).offset(), c.start);
    }
}

TEST_F(AddingMediaTest, ACameraVoiceBecomesAClipAtTheCameraWhenItLastsLongerThanAFrame)
{
    struct Case {
        const char* what;
        std::optional<fs::path> voice;
        std::optional<double> duration;
        bool added;
    };
    // The file lasts 2 s in each case that has one. The length stated with the clip comes first,
    // so 0.03 leaves the voice out although the file is longer; the file is read only when no
    // length is stated.
    const std::vector<Case> cases = {
        {"no voice", std::nullopt, std::nullopt, false},
        {"a voice of 0.03 s", files.voice, 0.03, false},
        {"a voice of 2 s", files.voice, 2.0, true},
        {"a voice of unknown length, read from the file", files.voice, std::nullopt, true},
    };
    // A voice too short for a clip is told, never left out in silence.
    const auto expectedNotices = [&](const Case& c) {
        // The notice names the voice by its full path, unlike the notices about sounds, which give
        // the file name only.
        if (c.voice && !c.added) return std::vector<EditNotice>{EditNotice{EditNotice::VoiceLeftOut{c.voice->string()}}};
        return std::vector<EditNotice>{};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const Take take = add("host", 10);
        RecordedCameraClip recorded = clip(3, 2);
        recorded.voiceoverURL = c.voice;
        recorded.voiceoverDuration = c.duration;
        Notices notices(*edits);
        ASSERT_TRUE(attachWebcam(recorded, take.id));
        const auto clips = current(take.id).levels().clips;
        EXPECT_EQ(notices.values(), expectedNotices(c));
        // The voice is copied and not moved, so the recorded file is still there.
        EXPECT_TRUE(fs::exists(files.voice));
        ASSERT_EQ(clips.size(), c.added ? 1u : 0u);
        if (!c.added) continue;
        EXPECT_EQ(clips[0].name, "Camera Voice");
        EXPECT_EQ(clips[0].start, 3);
        // AAC stores whole frames of 1024 samples, about 0.021 s at 48000 a second, so the length
        // can be slightly off 2 s.
        EXPECT_NEAR(clips[0].duration, 2, 0.03);
        EXPECT_FALSE(clips[0].track);
        // The camera's own file took the first identifier.
        EXPECT_EQ(clips[0].file, numbered(2).toString() + ".m4a");
        EXPECT_EQ(FoundationKit::readFile(take.soundsURL() / clips[0].file), FoundationKit::readFile(files.voice));
    }
}

TEST_F(AddingMediaTest, TheCameraLookIsSwitchedOnAsItWasAndRemembered)
{
    // Every value is set by hand, so a look that was reset instead of switched on would differ
    // from `shown` in more than isOn.
    RodeDid::WebcamLook off;
    off.isOn = false;
    off.shape = RodeDid::WebcamLook::Shape::square;
    off.size = 0.3;
    off.x = 0.2;
    off.y = 0.1;
    off.mirrored = false;
    RodeDid::WebcamLook shown = off;
    shown.isOn = true;
    struct Case {
        const char* what;
        std::optional<RodeDid::WebcamLook> look;
        RodeDid::WebcamLook after;
    };
    // Without an earlier look the default one is used.
    for (const Case& c : {Case{"switched off", off, shown}, Case{"none yet", std::nullopt, RodeDid::WebcamLook{}}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        Take take = add("host", 10);
        take.webcamLook = c.look;
        recordings->change(take.id, take);
        ASSERT_TRUE(attachWebcam(clip(), take.id));
        EXPECT_EQ(current(take.id).webcamLook, c.after);
        // Exactly one look is remembered for each attached camera, and it is the one now on the
        // recording.
        EXPECT_EQ(looks->webcams, std::vector<RodeDid::WebcamLook>{c.after});
    }
}

TEST_F(AddingMediaTest, OneUndoTakesBackTheCameraItsLookAndItsVoice)
{
    Take take = add("host", 10);
    RodeDid::WebcamLook off;
    off.isOn = false;
    take.webcamLook = off;
    take.webcam = RodeDid::Webcam{"camera.mov", 0};
    // Set up through the library, so it adds no step to undo; the second undo below relies on
    // that.
    recordings->change(take.id, take);
    const std::string before = encoded(take.id);
    ASSERT_TRUE(attachWebcam(clip(1, 2, true), take.id));
    const std::string after = encoded(take.id);
    EXPECT_EQ(current(take.id).webcam->file, "camera-00000000.mov") << "the earlier camera is replaced";
    EXPECT_EQ(current(take.id).levels().clips.size(), 1u);
    ASSERT_TRUE(edits->undo(take.id));
    EXPECT_EQ(encoded(take.id), before);
    // There is nothing more to undo, so the camera, its look and its voice were one step. Had they
    // been separate, this would return true.
    EXPECT_FALSE(edits->undo(take.id));
    ASSERT_TRUE(edits->redo(take.id));
    EXPECT_EQ(encoded(take.id), after);
}

TEST_F(AddingMediaTest, ACameraClipBecomesTheFirstAngleShownWhereverItReaches)
{
    const Take take = withAngles(add("host", 10), 1);
    someVideo(take.folder, "screen.mov");
    Notices notices(*edits);
    // The voice claims the clip's 0.02 s, so it is left out with a notice while the angle itself
    // is still added.
    ASSERT_EQ(attachAngle(clip(2, 0.02, true), take.id, "Face"), AngleOutcome::linedUp);
    EXPECT_EQ(notices.values(), std::vector<EditNotice>{EditNotice{EditNotice::VoiceLeftOut{files.voice.string()}}});
    const Take now = current(take.id);
    ASSERT_EQ(now.angleList().size(), 2u);
    const RodeDid::Angle added = now.angleList()[0];
    EXPECT_EQ(added.file, "angle-00000000.mov");
    EXPECT_EQ(added.name, "Face");
    // A shorter clip is raised to 0.1 s, and the length of its single piece follows: from 2 to 2 +
    // 0.1. The sum is not exact in floating point, hence the tolerance there.
    EXPECT_EQ(added.duration, 0.1) << "a clip of 0.02 s";
    EXPECT_EQ(added.pixelWidth, 1280);
    EXPECT_EQ(added.pixelHeight, 720);
    // The offset is the clip's own and no sound was compared, so `matched` stays false.
    EXPECT_EQ(added.offset(), 2);
    EXPECT_FALSE(added.matched);
    EXPECT_FALSE(added.recording);
    ASSERT_EQ(added.pieces.size(), 1u);
    EXPECT_EQ(added.pieces[0].start, 2);
    EXPECT_NEAR(added.pieces[0].end, 2.1, 1e-9);
    // The new angle goes in front and the older one moves back unchanged.
    EXPECT_EQ(now.angleList()[1], take.angleList()[0]);
    EXPECT_TRUE(now.levels().clips.empty()) << "a voice of 0.02 s is no clip";
    EXPECT_EQ(FoundationKit::readFile(take.folder / added.file), "camera movie");
    const auto written = RodeDid::TakeLibrary::read(take.folder);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->angleList().size(), 2u) << "written at once";
}

TEST_F(AddingMediaTest, ASixthAngleIsRefusedAndOneFilledUpDuringTheCopyKeepsItsCopy)
{
    const Take full = withAngles(add("full", 10), 5);
    {
        Notices notices(*edits);
        EXPECT_EQ(attachAngle(clip(), full.id, "Face"), AngleOutcome::notAdded);
        EXPECT_EQ(notices.values(), std::vector<EditNotice>{EditNotice{EditNotice::AnglesFull{"Face"}}});
        // The limit is checked before the copy, so the folder holds only the recording's own file.
        EXPECT_EQ(namesIn(full.folder), std::vector<std::string>{"take.json"}) << "nothing copied";
    }

    SetUp();
    auto held = std::make_shared<HeldCopies>();
    // The media source has to be replaced before makeEdits(), which builds the repository that
    // will use it.
    media = held;
    makeEdits(&toyCompute);
    // Four angles, so the check before the copy passes. The fifth arrives while the copy is held,
    // and only a second check after the copy can refuse the clip.
    const Take take = withAngles(add("host", 10), 4);
    Notices notices(*edits);
    const auto attaching = AsyncKit::spawn(AsyncKit::mainExecutor(), edits->attachRecordedAngle(clip(), "Face", take.id));
    // Waits until the copy has begun; an angle added earlier could be caught by the first check
    // and the second would go untested.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return held->copying.load(); }));
    withAngles(current(take.id), 5);
    held->open();
    EXPECT_EQ(finished(attaching), AngleOutcome::notAdded);
    EXPECT_EQ(notices.values(), std::vector<EditNotice>{EditNotice{EditNotice::AnglesFull{"Face"}}});
    EXPECT_TRUE(fs::exists(take.folder / "angle-00000000.mov")) << "the copy stays";
    EXPECT_EQ(current(take.id).angleList().size(), 5u);
}

TEST_F(AddingMediaTest, AMovieThatCannotBeCopiedIsToldAndAVoiceThatCannotBeCopiedIsLeftOut)
{
    const Take take = add("host", 10);
    RecordedCameraClip gone = clip();
    gone.videoURL = files.folder / "gone.mov";
    {
        Notices notices(*edits);
        EXPECT_FALSE(attachWebcam(gone, take.id));
        EXPECT_EQ(attachAngle(gone, take.id, "Face"), AngleOutcome::notAdded);
        // One notice for each failed call, in the order of the calls.
        const auto told = notices.values();
        ASSERT_EQ(told.size(), 2u);
        const auto* camera = std::get_if<EditNotice::CameraNotSaved>(&told[0].value);
        const auto* angle = std::get_if<EditNotice::AngleNotCopied>(&told[1].value);
        ASSERT_TRUE(camera && angle);
        // The reason is the system's own text for a file that does not exist.
        EXPECT_EQ(camera->reason, std::generic_category().message(ENOENT));
        EXPECT_EQ(*angle, (EditNotice::AngleNotCopied{"Face", std::generic_category().message(ENOENT)}));
        EXPECT_FALSE(current(take.id).webcam);
    }

    // The movie goes into the recording's folder and the voice into the audio folder, so blocking
    // the latter makes only the voice fail.
    FoundationKit::writeFileAtomically(take.soundsURL(), "in the way");
    Notices notices(*edits);
    ASSERT_TRUE(attachWebcam(clip(1, 2, true), take.id));
    const auto sent = notices.values();
    ASSERT_EQ(sent.size(), 1u);
    const auto* voice = std::get_if<EditNotice::SoundNotAdded>(&sent[0].value);
    ASSERT_TRUE(voice);
    EXPECT_EQ(voice->file, files.voice.filename().string());
    EXPECT_TRUE(current(take.id).webcam) << "attached without its voice";
    EXPECT_TRUE(current(take.id).levels().clips.empty());
}

// The clip is kept where it was recorded, and the notice says so.
TEST_F(AddingMediaTest, AClipForARecordingThatIsGoneIsToldAndKept)
{
    // The notice gives the clip's path, so that it can be found again, and for an angle also its
    // name. The camera has no name, hence nullopt.
    const EditNotice camera{EditNotice::CameraNotAttached{files.movie.string(), std::nullopt}};
    const EditNotice angle{EditNotice::CameraNotAttached{files.movie.string(), std::string("Face")}};
    {
        Notices notices(*edits);
        EXPECT_FALSE(attachWebcam(clip(), Uuid::random()));
        EXPECT_EQ(attachAngle(clip(), Uuid::random(), "Face"), AngleOutcome::notAdded);
        EXPECT_EQ(notices.values(), (std::vector<EditNotice>{camera, angle}));
        EXPECT_EQ(FoundationKit::readFile(files.movie), "camera movie");
    }

    // Gone while the movie was copied.
    for (const bool asAngle : {false, true}) {
        SCOPED_TRACE(asAngle ? "an angle" : "the camera");
        SetUp();
        auto held = std::make_shared<HeldCopies>();
        // The copy is finished before the recording is trashed, so the attaching that follows is
        // what fails, not the copy.
        held->copyBeforeWaiting = true;
        media = held;
        makeEdits(&toyCompute);
        const Take take = add("host", 10);
        Notices notices(*edits);
        // The two calls return different types, so each is wrapped in a task that checks its own
        // outcome, and one handle serves both.
        AsyncKit::TaskHandle<void> attaching;
        if (asAngle) {
            attaching = AsyncKit::spawn(AsyncKit::mainExecutor(), [this, id = take.id]() -> AsyncKit::Task<void> {
                const AngleOutcome outcome = co_await edits->attachRecordedAngle(clip(), "Face", id);
                EXPECT_EQ(outcome, AngleOutcome::notAdded);
            });
        } else {
            attaching = AsyncKit::spawn(AsyncKit::mainExecutor(), [this, id = take.id]() -> AsyncKit::Task<void> {
                const bool attached = co_await edits->attachRecordedWebcam(clip(), id);
                EXPECT_FALSE(attached);
            });
        }
        ASSERT_TRUE(TestSupport::waitUntil([&] { return held->copying.load(); }));
        // Trashed only once the copy has been reached, and before open() lets the attaching go on
        // to look for the recording.
        recordings->trash(take.id);
        held->open();
        finished(attaching);
        EXPECT_EQ(notices.values(), std::vector<EditNotice>{asAngle ? angle : camera});
        EXPECT_EQ(FoundationKit::readFile(files.movie), "camera movie");
    }
}

// What a put-in or a line-up would wipe or refuse waits for it instead.
class AddingDuringWorkTest : public AddingMediaTest {
protected:
    // The same object as `media`, kept under its own type so that tests can hold and release its
    // work.
    std::shared_ptr<StandInMedia> stand;

    void SetUp() override
    {
        // The base comes first because it makes the library used here. The repository is then
        // built again, so that it works with this media source.
        AddingMediaTest::SetUp();
        stand = std::make_shared<StandInMedia>(library);
        media = stand;
        makeEdits(&toyCompute);
    }
};

TEST_F(AddingDuringWorkTest, WhatIsAddedDuringAPutInIsOnTheJoinedRecording)
{
    struct Case {
        const char* what;
        // Returns the handle and not the result, because the adding cannot finish before the test
        // releases the put-in.
        std::function<AsyncKit::TaskHandle<bool>(const Uuid&)> add;
        std::function<bool(const Take&)> isThere;
    };
    const std::vector<Case> cases = {
        {"a sound",
         [this](const Uuid& to) {
             // The captures are copies, since the task goes on after this function has returned.
             return AsyncKit::spawn(AsyncKit::mainExecutor(), [edits = edits, file = files.tone, to]() -> AsyncKit::Task<bool> {
                 co_return std::holds_alternative<ChangeOutcome::Done>((co_await edits->addSound(file, to, 4)).value);
             });
         },
         [](const Take& take) { return take.levels().clips.size() == 1; }},
        {"a camera",
         [this](const Uuid& to) {
             return AsyncKit::spawn(AsyncKit::mainExecutor(), edits->attachRecordedWebcam(clip(1, 2, true), to));
         },
         [](const Take& take) { return take.webcam && take.levels().clips.size() == 1; }},
        {"an angle",
         [this](const Uuid& to) {
             return AsyncKit::spawn(AsyncKit::mainExecutor(), [edits = edits, recorded = clip(), to]() -> AsyncKit::Task<bool> {
                 // A local of the coroutine lives across the co_await, so the name stays valid for
                 // the whole call.
                 const std::string name = "Face";
                 co_return co_await edits->attachRecordedAngle(recorded, name, to) == AngleOutcome::linedUp;
             });
         },
         [](const Take& take) { return take.angleList().size() == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const Take host = add("host", 10);
        const Take guest = add("guest", 5);
        // Makes the put-in stop in its media work, so that the adding begins while the put-in is
        // under way.
        stand->holds = true;
        const auto puttingIn = AsyncKit::spawn(AsyncKit::mainExecutor(), edits->putIn(Guest::recording(guest.id), host.id, 2));
        settle();
        ASSERT_TRUE(stand->isWaiting());
        const auto adding = c.add(host.id);
        settle();
        // The wait running out is the pass here: the adding must still be unfinished.
        EXPECT_FALSE(TestSupport::waitUntil([&] { return adding.isFinished(); }, 100)) << "it waits for the put-in";
        stand->release();
        // The guest lasts 5 s and goes in at 2, so it takes up 2 to 7, and the host grows from 10
        // s to 15 s.
        EXPECT_EQ(finished(puttingIn), PutInOutcome::joined(2, 7));
        EXPECT_TRUE(finished(adding));
        const Take now = current(host.id);
        EXPECT_EQ(now.duration, 15) << "the joined recording";
        // Checked on the recording after the join, so an addition made to the earlier one and then
        // overwritten would fail here.
        EXPECT_TRUE(c.isThere(now));
        // The put-in and the addition, one step each.
        EXPECT_EQ(edits->before(host.id).size(), 2u);
    }
}

TEST_F(AddingDuringWorkTest, AnAngleClipStoppedDuringALineUpIsAddedWhenItEnds)
{
    Take host = add("host", 10);
    host.angles = std::vector<RodeDid::Angle>{addingAngle("angle-old.mov")};
    recordings->change(host.id, host);
    stand->holdsMatch = true;
    // The 1.5 becomes the old angle's offset when the line-up ends, which the last check looks
    // for.
    stand->match = SoundMatchDataModel{1.5, 20};
    const auto lining = AsyncKit::spawn(AsyncKit::mainExecutor(), edits->lineUp("angle-old.mov", host.id));
    settle();
    ASSERT_TRUE(stand->isWaiting());
    const auto attaching = AsyncKit::spawn(AsyncKit::mainExecutor(), edits->attachRecordedAngle(clip(), "Face", host.id));
    settle();
    EXPECT_FALSE(TestSupport::waitUntil([&] { return attaching.isFinished(); }, 100)) << "it waits, never refused";
    // The wait comes before the copy, unlike the copy under way when the recording is filled up or
    // trashed.
    EXPECT_FALSE(fs::exists(host.folder / "angle-00000000.mov")) << "nothing copied while it waits";
    stand->release();
    finished(lining);
    EXPECT_EQ(finished(attaching), AngleOutcome::linedUp);
    const auto angles = current(host.id).angleList();
    // The new angle is put in front, so the lined-up one is now the second. Both changes are
    // there, so neither overwrote the other.
    ASSERT_EQ(angles.size(), 2u);
    EXPECT_EQ(angles[0].name, "Face");
    EXPECT_EQ(angles[1].offset(), 1.5) << "the line-up stays";
}

TEST_F(AddingDuringWorkTest, AWaitEndedByTheEditorClosingAnswersAsForARecordingGone)
{
    const Take host = add("host", 10);
    const Take guest = add("guest", 5);
    stand->holds = true;
    const auto puttingIn = AsyncKit::spawn(AsyncKit::mainExecutor(), edits->putIn(Guest::recording(guest.id), host.id, 2));
    settle();
    const auto attaching = AsyncKit::spawn(AsyncKit::mainExecutor(), edits->attachRecordedWebcam(clip(), host.id));
    settle();
    // Cancelled while the put-in is still held, so the cancelling is what ends the wait and not
    // the put-in's end.
    attaching.cancel();
    EXPECT_FALSE(finished(attaching));
    // Released only now, so the put-in can finish before the test ends. The last check then shows
    // that the cancelled camera was not added late.
    stand->release();
    finished(puttingIn);
    EXPECT_FALSE(current(host.id).webcam);
}
