/*
 * Runs whole exports of small takes made with ffmpeg and inspects the movies they write; the sound
 * envelopes are checked apart, without files. The mix tests build a TakeBed by hand and compare
 * its operations with expected ones. Most export tests start from makeTake, drop the parts they do
 * not need, export into a temporary folder and read the result back by probe, VideoReader or
 * decoded samples. Several failure cases put an older file at the destination first, whose text
 * then tells whether it was replaced. The ffmpeg program must be installed, and the thread test
 * needs Linux's /proc.
 */
#include "EditListFixture.h"
#include "Probe.h"

#include <MediaKit/Exporter.h>
#include <MediaKit/FaceSource.h>
#include <MediaKit/ImageKernels.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/PartialFile.h>
#include <MediaKit/TakeBed.h>
#include <MediaKit/VideoReader.h>

#include <RodeDid/CursorTrack.h>
#include <RodeDid/Take.h>
#include <RodeDid/TakeLibrary.h>

#include <AsyncKit/AsyncKit.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sys/resource.h>
#include <thread>

#include <QThreadPool>

#include <iterator>
#include <mutex>
#include <sstream>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace MediaKit;
using MediaKitTests::ffmpeg;
using MediaKitTests::number;
using MediaKitTests::probe;
using MediaKitTests::streamOf;
using Op = TakeBed::Operation;

namespace {

// Expected times go through TakeBed::tick as well, so a case can be written in plain seconds. A
// volume operation has no length and carries its level in the last field, the one that holds the
// end level of a ramp.
Op volume(float v, double t) { return {Op::Kind::volume, TakeBed::tick(t), 0, 0, v}; }
Op ramp(float a, float b, double t, double d) { return {Op::Kind::ramp, TakeBed::tick(t), TakeBed::tick(d), a, b}; }

void expectOps(const std::vector<Op>& got, const std::vector<Op>& want)
{
    // The fatal check guards the indexing below: with unequal lengths the loop could read past the
    // end of the shorter list. It leaves this helper only, so the calling test goes on with its
    // next case.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind) << i;
        EXPECT_NEAR(got[i].time, want[i].time, 1e-4) << i;
        EXPECT_NEAR(got[i].duration, want[i].duration, 1e-4) << i;
        EXPECT_NEAR(got[i].from, want[i].from, 1e-5) << i;
        EXPECT_NEAR(got[i].to, want[i].to, 1e-5) << i;
    }
}

RodeDid::Cut cut(double start, double end, std::optional<RodeDid::Transition> transition = std::nullopt)
{
    RodeDid::Cut c;
    c.start = start;
    c.end = end;
    c.transition = transition;
    return c;
}

// A bed of one own sound on one track or on two lanes, without files.
TakeBed bedOf(RodeDid::Reel reel, std::optional<int> parity = std::nullopt, std::map<int, double> handles = {})
{
    TakeBed bed;
    bed.reel = std::move(reel);
    // The track number 1 ties the parts together: the lane record below is filed under the same
    // number, and mix finds the parity and the handles of this track through it.
    bed.tracks.push_back({1, TakeBed::Own{0}, "screen.mov", 0, {}});
    // With no parity the track carries the whole reel. Parity 0 or 1 makes it one of two
    // alternating lanes, where 0 holds the first piece and 1 the second. Handles are keyed by
    // piece index and give the seconds of sound that piece may play on past its end.
    bed.ownLanes[1] = {1, 0, parity, std::move(handles)};
    return bed;
}

} // namespace

TEST(TakeBedMix, HardJointDeclicksBothSides)
{
    // Pieces 0 ... 1 and 2 ... 4: a hard joint at output 1.
    const TakeBed bed = bedOf(RodeDid::Reel({0, 4}, {cut(1, 2)}));
    const auto mix = bed.mix({}, {RodeDid::SoundKind::system}, 4);
    // The fall ends exactly at the joint and the rise begins there, 6 ms each. The step to zero 1
    // ms before the joint makes sure of silence at the splice itself.
    expectOps(mix[0].operations, {volume(1, 0), ramp(1, 0, 1 - 0.006, 0.006), volume(0, 1 - 0.001), ramp(0, 1, 1, 0.006)});
    EXPECT_FLOAT_EQ(mix[0].gain(0.5), 1);
    // At 0.9995 the ramp alone would still give (1 - 0.9995) / 0.006 = 0.083; the later volume
    // operation at 0.999 overrides it.
    EXPECT_FLOAT_EQ(mix[0].gain(0.9995), 0);
    // Halfway through the rise: 0.003 of 0.006 s.
    EXPECT_NEAR(mix[0].gain(1.003), 0.5, 1e-3);
}

TEST(TakeBedMix, FadesAndLanes)
{
    struct Case {
        const char* name;
        TakeBed bed;
        std::vector<Op> want;
    };
    RodeDid::Transition fade;
    fade.kind = RodeDid::Transition::Kind::fade;
    fade.duration = 0.1;
    RodeDid::Transition dissolve;
    // The kind is left at its default and just the length is set, unlike the fade above, which
    // names its kind.
    dissolve.duration = 1;
    TakeBed intro = bedOf(RodeDid::Reel({0, 6}, {}));
    // Longer than the reel allows: 0.45 * 6 s = 2.7 s is the ramp expected below.
    intro.introFade = 5;
    TakeBed tiny = bedOf(RodeDid::Reel({0, 2}, {}));
    tiny.introFade = 0.01;
    // The cap is 0.45 * 2 s = 0.9 s, so the fall starts at 2 - 0.9 = 1.1 s and still ends with the
    // reel.
    tiny.outroFade = 1;
    // Piece 0 is 0 ... 1 (output 0 ... 1), piece 1 is 1.5 ... 3.5 (output 1 ... 3).
    const RodeDid::Reel crossing({0, 3.5}, {cut(1, 1.5, dissolve)});
    // Curved fades are made of five straight ramps whose corner points lie 18 degrees apart. On
    // the rising lane sin 18 = 0.309 is reached after 0.12 s and full level after 0.6 s. The
    // falling lane takes the cosine over its handle of 0.4 s, 0.08 s a step, and is silent from
    // 1.4 s. The dip falls from 0.9 to 1, stays silent up to 1.1 and is back at full level at 1.2.
    const Case cases[] = {
        {"intro fade capped at 0.45 of the reel", intro, {volume(0, 0), ramp(0, 1, 0, 2.7)}},
        {"an intro of 0.01 s is ignored; the outro is capped at 0.45 of the reel", tiny,
         {volume(1, 0), ramp(1, 0, 1.1, 0.9)}},
        {"dip at a fade transition: silent half a window, then rising",
         bedOf(RodeDid::Reel({0, 4}, {cut(1, 2, fade)})),
         {volume(1, 0), ramp(1, 0, 0.9, 0.1), volume(0, 1), ramp(0, 1, 1.1, 0.1)}},
        {"parity 1 starts silent and rises on a sine", bedOf(crossing, 1),
         {volume(0, 0), ramp(0, 0.309017f, 1, 0.12), ramp(0.309017f, 0.58778524f, 1.12, 0.12),
          ramp(0.58778524f, 0.809017f, 1.24, 0.12), ramp(0.809017f, 0.95105654f, 1.36, 0.12),
          ramp(0.95105654f, 1, 1.48, 0.12)}},
        {"parity 0 plays its handle out on a cosine, then is silent", bedOf(crossing, 0, {{0, 0.4}}),
         {volume(1, 0), ramp(1, 0.95105654f, 1, 0.08), ramp(0.95105654f, 0.809017f, 1.08, 0.08),
          ramp(0.809017f, 0.58778524f, 1.16, 0.08), ramp(0.58778524f, 0.309017f, 1.24, 0.08),
          ramp(0.309017f, 6.123234e-17f, 1.32, 0.08), volume(0, 1.4)}},
        {"without a handle the outgoing piece fades over its last 0.06 s", bedOf(crossing, 0),
         {volume(1, 0), ramp(1, 0, 0.94, 0.06)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bed has a single track, so the first envelope is the whole answer.
        expectOps(c.bed.mix({}, {RodeDid::SoundKind::system}, 4).front().operations, c.want);
    }
}

TEST(TakeBedMix, ClipsMutesAndUnknownTracks)
{
    RodeDid::Mix mix;
    RodeDid::Mix::Clip clip;
    clip.start = 1;
    clip.duration = 4;
    clip.level.volume = 0.5;
    // Three of the clip's four seconds, which is more than the half that a fade-in may take.
    clip.fadeIn = 3;
    mix.clips.push_back(clip);
    // The mute belongs to the system sound, the one kind passed to mix below. It therefore
    // silences the track of Own{0} and leaves Own{1}, whose index lies past that list, at full
    // level.
    mix.system.muted = true;
    TakeBed bed;
    bed.reel = RodeDid::Reel({0, 10}, {});
    // Four tracks for four ways to find a level: an own sound with a known kind, one without, a
    // clip that is in the mix, and a clip whose random id matches nothing. No lane records are
    // set, so the own sounds have to work without them.
    bed.tracks = {{1, TakeBed::Own{0}, "m", 0, {}}, {2, TakeBed::Own{1}, "m", 1, {}},
                  {3, TakeBed::Clip{clip.id}, "c", 0, {}}, {4, TakeBed::Clip{FoundationKit::Uuid::random()}, "c", 0, {}}};
    const auto envelopes = bed.mix(mix, {RodeDid::SoundKind::system}, 10);
    ASSERT_EQ(envelopes.size(), 4u);
    expectOps(envelopes[0].operations, {volume(0, 0)});          // muted own sound, no lane record
    expectOps(envelopes[1].operations, {volume(1, 0)});          // beyond the known kinds: full level
    // The level rises to the clip's volume of 0.5 and not to 1. It starts at the clip's place, 1
    // s, and the envelope is silent before that.
    expectOps(envelopes[2].operations, {volume(0, 0), ramp(0, 0.5f, 1, 2)});  // fade-in capped at half of 4 s
    expectOps(envelopes[3].operations, {volume(0, 0)});          // its clip is gone
}

TEST(TakeBedMix, EnvelopeGainFollowsTheLatestOperation)
{
    // Covers each way a time can fall: before the ramp, inside it, after its end, where its last
    // level is held, and exactly on the next operation, which already counts at its own time. An
    // envelope with no operations means full level, not silence.
    TakeBed::Envelope e{1, {volume(0, 0), ramp(0, 1, 1, 1), volume(0.25f, 3)}};
    EXPECT_FLOAT_EQ(e.gain(0.5), 0);
    EXPECT_FLOAT_EQ(e.gain(1.5), 0.5f);
    EXPECT_FLOAT_EQ(e.gain(2.5), 1);
    EXPECT_FLOAT_EQ(e.gain(3), 0.25f);
    EXPECT_FLOAT_EQ(TakeBed::Envelope{}.gain(1), 1);
}

TEST(ExportRun, FrameCount)
{
    // The count is rounded down, with at least one frame: 1.99 s at 30 fps is 59.7 and gives 59,
    // while 0.001 s at 60 fps is 0.06 and gives 1. A rate of 0 counts as 1 fps, so 2.5 s gives 2
    // frames.
    const struct {
        double length;
        int fps;
        int64_t frames;
    } cases[] = {{0.04, 60, 2}, {0.001, 60, 1}, {2, 30, 60}, {2.5, 0, 2}, {1.99, 30, 59}};
    for (const auto& c : cases) EXPECT_EQ(Exporter::frameCount(c.length, c.fps), c.frames) << c.length;
}

namespace {

// A take folder: a 3 s 320×180 screen movie at 30 fps with a stereo sine, a pointer track and a clip.
RodeDid::Take makeTake(const std::filesystem::path& folder)
{
    // The checks in here are the non-fatal kind because the fatal ones need a function that
    // returns nothing. If ffmpeg is missing, the take is still returned and the export in the
    // calling test fails as well.
    EXPECT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x180:rate=30:duration=3", "-f", "lavfi", "-i",
                        "sine=frequency=440:sample_rate=48000:duration=3", "-ac", "2", "-c:v", "libx264", "-preset",
                        "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac",
                        QString::fromStdString((folder / "screen.mov").string())}));
    std::filesystem::create_directories(folder / "audio");
    EXPECT_TRUE(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=660:sample_rate=48000:duration=1", "-c:a", "aac",
                        QString::fromStdString((folder / "audio" / "clip.m4a").string())}));
    EXPECT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=30:duration=3", "-c:v", "libx264",
                        "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                        QString::fromStdString((folder / "camera.mov").string())}));
    RodeDid::CursorTrack track;
    // 61 samples 0.05 s apart span the 3 s of the movie, from x = 0.2 to 0.8 at a constant height.
    // Positions are fractions of the picture, not pixels.
    for (int i = 0; i <= 60; ++i) {
        track.t.push_back(i * 0.05);
        track.x.push_back(0.2 + 0.01 * i);
        track.y.push_back(0.5);
    }
    track.clicks.push_back({});
    track.clicks.back().down = 1.0;
    track.clicks.back().up = 1.1;
    track.clicks.back().x = 0.5;
    track.clicks.back().y = 0.5;
    track.write(folder / "cursor.json");

    // The take is filled in memory and not saved. Tests that change it afterwards hand their copy
    // straight to the exporter, without a round trip through the library.
    RodeDid::Take take;
    take.folder = folder;
    take.duration = 3;
    take.source.width = 320;
    take.source.height = 180;
    take.source.pixelWidth = 320;
    take.source.pixelHeight = 180;
    take.fps = 30;
    take.sound = RodeDid::Sound{true, false};
    RodeDid::Transition dissolve;
    dissolve.duration = 0.3;
    // Both kinds of joint are present, a hard one at 0.8 s and one with a transition at 1.8 s of
    // the source. Each removes 0.2 s, which leaves 2.6 s; the frame counts of tests that keep
    // these cuts depend on it.
    take.cuts = std::vector<RodeDid::Cut>{cut(0.8, 1.0), cut(1.8, 2.0, dissolve)};
    RodeDid::Backdrop backdrop;
    backdrop.isOn = true;
    backdrop.shape = RodeDid::Backdrop::Shape::wide;
    take.backdrop = backdrop;
    take.webcam = RodeDid::Webcam{};
    take.webcam->file = "camera.mov";
    RodeDid::Mix mix;
    RodeDid::Mix::Clip clip;
    // Named without its folder, although the file was written to the audio folder. The screen and
    // camera movies lie directly in the take folder.
    clip.file = "clip.m4a";
    clip.start = 0.5;
    clip.duration = 1;
    clip.fadeOut = 0.3;
    mix.clips.push_back(clip);
    take.mix = mix;
    take.introFade = 0.3;
    return take;
}

// The mean difference of two pictures of one size, per byte.
double meanDifference(const Frame& a, const Frame& b)
{
    // The loop runs over the size of the first picture, so the second must be at least as large.
    // All four bytes of a pixel count, and the result lies between 0 and 255.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width() * 4; ++x) sum += std::abs(int(a.row(y)[x]) - int(b.row(y)[x]));
    return sum / (a.height() * a.width() * 4.0);
}

} // namespace

TEST(ExportRun, WritesTheEditedTakeAndReplacesTheOldFileOnlyWhenDone)
{
    const auto folder = TestSupport::makeTempFolder();
    const auto takeFolder = folder / "take";
    std::filesystem::create_directories(takeFolder);
    // Saving and reading back means that this export works from what the library stores, not just
    // from the values set in memory.
    RodeDid::TakeLibrary::save(makeTake(takeFolder));
    const auto take = RodeDid::TakeLibrary::read(takeFolder);
    ASSERT_TRUE(take);
    const auto out = folder / "out.mp4";
    { std::ofstream(out) << "older"; }

    Exporter::Settings settings;
    settings.fps = 30;
    settings.height = 144;
    std::vector<double> progress;
    Exporter exporter;
    exporter.exportTake(*take, take->style, settings, out, [&](double p) { progress.push_back(p); }, 3);

    // Kept: 0 ... 0.8, 1.0 ... 1.8, 2.0 ... 3 = 2.6 s, 78 frames at 30 fps.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 1.0);
    // 78 frames give 13 reports, at 0, 6 and so on up to 72, and the closing 1.0 makes 14.
    EXPECT_EQ(progress.size(), 14u);  // frames 0, 6, ..., 72, then 1.0
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    const auto probed = probe(out, {"-count_frames"});
    const auto* video = streamOf(probed, "video");
    const auto* audio = streamOf(probed, "audio");
    ASSERT_TRUE(video && audio);
    EXPECT_EQ((*video)["codec_name"], "h264");
    EXPECT_EQ((*video)["profile"], "High");
    EXPECT_EQ((*video)["color_primaries"], "bt709");
    EXPECT_EQ((*video)["color_transfer"], "bt709");
    EXPECT_EQ((*video)["color_space"], "bt709");
    // A wide canvas around 320 × 180, its shorter side held to 144 and both sides even.
    const auto size = Exporter::fit(int(RodeDid::Backdrop(*take->backdrop).canvas({320, 180}).width),
                                    int(RodeDid::Backdrop(*take->backdrop).canvas({320, 180}).height), 144);
    EXPECT_EQ((*video)["width"], size.width);
    EXPECT_EQ((*video)["height"], size.height);
    // The count comes from decoding the stream, which -count_frames asks for, and not from what
    // the header claims.
    EXPECT_EQ(number((*video)["nb_read_frames"]), 78);
    EXPECT_NEAR(number((*video)["start_time"]), 0, 1e-3);
    EXPECT_EQ((*audio)["codec_name"], "aac");
    EXPECT_EQ((*audio)["sample_rate"], "48000");
    EXPECT_EQ((*audio)["channels"], 2);
    // The index before the data.
    std::ifstream file(out, std::ios::binary);
    std::string head(4096, '\0');
    file.read(head.data(), std::streamsize(head.size()));
    // A missing tag is found at npos, the largest value. The check thus passes when mdat lies
    // beyond these 4096 bytes, but fails when moov is not among them.
    EXPECT_LT(head.find("moov"), head.find("mdat"));
    // Nothing left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
    // The two entries are the take folder and out.mp4; a partial file left behind would be a
    // third.
    EXPECT_EQ(files, 2);
}

TEST(ExportRun, FailuresLeaveTheDestinationAlone)
{
    const auto folder = TestSupport::makeTempFolder();
    const auto takeFolder = folder / "take";
    std::filesystem::create_directories(takeFolder);
    RodeDid::Take take = makeTake(takeFolder);
    const auto out = folder / "out.mp4";
    const auto older = [&] {
        std::ofstream(out) << "older";
    };
    // Reads the first word of the file. A finished movie, an emptied file and a missing one all
    // give something other than the expected word, so each counts as touched.
    const auto untouched = [&] {
        std::ifstream in(out);
        std::string text;
        in >> text;
        return text == "older";
    };
    Exporter::Settings settings;
    settings.fps = 10;

    {
        SCOPED_TRACE("cancelled before the first frame");
        older();
        Exporter exporter;
        // Cancelling ahead of the run has to stick: exportTake must not clear the flag when it
        // starts. The second call shows that cancelling twice does no harm. Since the flag stays
        // set, the next scenario makes an Exporter of its own.
        exporter.cancel();
        exporter.cancel();
        try {
            exporter.exportTake(take, take.style, settings, out, {});
            ADD_FAILURE();
        } catch (const Exporter::Failure& f) {
            EXPECT_EQ(f, Exporter::Failure::cancelled());
        }
        EXPECT_TRUE(untouched());
    }
    {
        SCOPED_TRACE("cancelled during the loop");
        older();
        Exporter exporter;
        std::vector<double> progress;
        try {
            exporter.exportTake(take, take.style, settings, out, [&](double p) {
                progress.push_back(p);
                // Cancels from inside the progress callback, on the thread that is exporting, so
                // the callback must be able to call back into the exporter.
                exporter.cancel();
            });
            ADD_FAILURE();
        } catch (const Exporter::Failure& f) {
            EXPECT_EQ(f, Exporter::Failure::cancelled());
        }
        // One report, for frame 0. The cancel is noticed before the next one, due at frame 6, and
        // a stopped export does not send the closing 1.0.
        EXPECT_EQ(progress, std::vector<double>{0});
        EXPECT_TRUE(untouched());
    }
    {
        SCOPED_TRACE("a sound-only recording has no video");
        older();
        RodeDid::Take sound = take;
        sound.media = "audio/clip.m4a";  // not one plain name: read as missing
        // A movie that cannot be opened surfaces as the reader's own exception, not as an
        // Exporter::Failure. A caller that catches just the latter would miss it, as it would miss
        // the WriterError further down.
        EXPECT_THROW(Exporter().exportTake(sound, take.style, settings, out, {}), ReaderError);
        // The same sound file under a plain name in the take folder. Now it opens, and the export
        // gets as far as finding that it holds no pictures.
        std::filesystem::copy_file(takeFolder / "audio" / "clip.m4a", takeFolder / "clip.m4a");
        sound.media = "clip.m4a";
        try {
            Exporter().exportTake(sound, take.style, settings, out, {});
            ADD_FAILURE();
        } catch (const Exporter::Failure& f) {
            EXPECT_EQ(f, Exporter::Failure::noVideo());
        }
        EXPECT_TRUE(untouched());
    }
    {
        SCOPED_TRACE("a folder that cannot be written");
        EXPECT_THROW(Exporter().exportTake(take, take.style, settings, folder / "missing" / "out.mp4", {}), WriterError);
        // The exporter does not create missing parent folders.
        EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    }
    {
        SCOPED_TRACE("sound off writes pictures only");
        RodeDid::Take broken = take;
        broken.cuts.reset();
        broken.mix.reset();
        older();
        Exporter::Settings silent = settings;
        silent.sound = false;
        Exporter().exportTake(broken, take.style, silent, out, {});  // without sound it is fine
        EXPECT_FALSE(untouched());
        const auto* audio = streamOf(probe(out), "audio");
        EXPECT_EQ(audio, nullptr);
    }
    // Counted once after all scenarios, so a partial file left by any of them shows up here.
    int leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".")) ++leftovers;
    EXPECT_EQ(leftovers, 0);
}

namespace {

Exporter::Failure failureOf(const std::function<void()>& run)
{
    // Other exception types pass through, so a ReaderError or WriterError is not mistaken for the
    // failure a test asks about. The value returned when nothing was thrown is a mere filler; the
    // test has already been marked as failed by then.
    try {
        run();
    } catch (const Exporter::Failure& f) {
        return f;
    }
    ADD_FAILURE() << "no failure";
    return Exporter::Failure::cancelled();
}

int hiddenFiles(const std::filesystem::path& folder)
{
    int count = 0;
    // Looks at this one folder and not below it, which is enough because the partial file is
    // written beside its destination.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".")) ++count;
    return count;
}

} // namespace

TEST(ExportRun, ReadDirectlyFromTheTrimStartWithProgressEverySixthFrame)
{
    const auto folder = TestSupport::makeTempFolder();
    RodeDid::Take take = makeTake(folder);
    // With cuts, clip, backdrop, camera and intro fade gone, one piece is left and the output is
    // the bare screen movie with the pointer, which can be compared with the source picture by
    // picture.
    take.cuts.reset();
    take.mix.reset();
    take.backdrop.reset();
    take.webcam.reset();
    take.introFade.reset();
    take.trimStart = 0.5;
    take.trimEnd = 1.8;
    Exporter::Settings settings;
    settings.fps = 10;
    std::vector<double> progress;
    Exporter().exportTake(take, take.style, settings, folder / "out.mp4", [&](double p) { progress.push_back(p); });

    // 1.3 s at 10 fps: 13 frames.
    EXPECT_EQ(progress, (std::vector<double>{0, 6.0 / 13, 12.0 / 13, 1.0}));
    const auto probed = probe(folder / "out.mp4", {"-count_frames"});
    const auto* video = streamOf(probed, "video");
    ASSERT_TRUE(video && streamOf(probed, "audio"));
    EXPECT_EQ(number((*video)["nb_read_frames"]), 13);
    EXPECT_NEAR(number((*video)["start_time"]), 0, 1e-3);
    // The first frame is the source's picture at the trim start, not at its beginning.
    VideoReader written(folder / "out.mp4"), source(folder / "screen.mov");
    // Time 0 of the written movie has to match 0.5 s of the source, since the trim start becomes
    // the new zero.
    const Frame first = written.frame(0)->frame;
    const Frame atTrim = source.frame(0.5)->frame;
    const Frame atStart = source.frame(0)->frame;
    ASSERT_EQ(first.width(), atTrim.width());
    // Encoding loses detail, so an exact match cannot be asked for. The frame must instead be at
    // least twice as close to the picture at the trim start as to the very first one.
    EXPECT_LT(meanDifference(first, atTrim), meanDifference(first, atStart) / 2);
}

TEST(ExportRun, FailuresOfTheFrameLoop)
{
    const auto folder = TestSupport::makeTempFolder();
    const auto takeFolder = folder / "take";
    std::filesystem::create_directories(takeFolder);
    RodeDid::Take take = makeTake(takeFolder);
    // A second movie whose pictures stop after 1 s while its sound goes on to 3 s.
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x180:rate=30:duration=1", "-f", "lavfi", "-i",
                        "sine=frequency=440:sample_rate=48000:duration=3", "-c:v", "libx264", "-preset", "ultrafast",
                        "-pix_fmt", "yuv420p", "-c:a", "aac",
                        QString::fromStdString((takeFolder / "short.mov").string())}));
    const auto out = folder / "out.mp4";
    const auto older = [&] { std::ofstream(out) << "older"; };
    const auto untouched = [&] {
        std::ifstream in(out);
        std::string text;
        in >> text;
        return text == "older";
    };
    Exporter::Settings settings;
    settings.fps = 10;

    {
        SCOPED_TRACE("a piece after the pictures have ended");
        older();
        RodeDid::Take late = take;
        late.media = "short.mov";
        late.webcam.reset();
        // Leaves 0 to 0.5 and 2.2 to 3. The second piece starts after the last picture at 1 s, so
        // it has not even one picture to hold, and that is an error.
        late.cuts = std::vector<RodeDid::Cut>{cut(0.5, 2.2)};
        EXPECT_EQ(failureOf([&] { Exporter().exportTake(late, take.style, settings, out, {}); }),
                  Exporter::Failure::reading("it has no frames"));
        EXPECT_TRUE(untouched());
    }
    {
        SCOPED_TRACE("pictures that end early inside a piece: the last one stays");
        RodeDid::Take early = take;
        early.media = "short.mov";
        early.webcam.reset();
        // Here the second piece starts at 0.7 s, while there still are pictures. From 1 s on the
        // last one is held, and the export completes. The difference from the case above is
        // whether a piece has a first picture at all.
        early.cuts = std::vector<RodeDid::Cut>{cut(0.5, 0.7)};
        Exporter().exportTake(early, take.style, settings, out, {});
        // 0 ... 0.5 and 0.7 ... 3: 2.8 s at 10 fps.
        EXPECT_EQ(number((*streamOf(probe(out, {"-count_frames"}), "video"))["nb_read_frames"]), 28);
    }
    {
        SCOPED_TRACE("sound asked for that cannot be read");
        older();
        // A movie whose sound is in a format nobody decodes: its little-endian PCM renamed.
        ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x180:rate=30:duration=1", "-f", "lavfi", "-i",
                            "sine=sample_rate=48000:duration=1", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
                            "yuv420p", "-c:a", "pcm_s16le",
                            QString::fromStdString((takeFolder / "mute.mov").string())}));
        std::ifstream in(takeFolder / "mute.mov", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto tag = bytes.find("sowt");
        ASSERT_NE(tag, std::string::npos);
        // The new tag has the same four bytes of length, so the offsets and sizes in the movie
        // stay valid and the sound format is the one thing that no longer makes sense.
        bytes.replace(tag, 4, "zzzz");
        std::ofstream(takeFolder / "mute.mov", std::ios::binary) << bytes;
        RodeDid::Take mute = take;
        mute.media = "mute.mov";
        mute.cuts.reset();
        mute.mix.reset();
        EXPECT_EQ(failureOf([&] { Exporter().exportTake(mute, take.style, settings, out, {}); }),
                  Exporter::Failure::reading("its sound could not be read"));
        EXPECT_TRUE(untouched());
        // The same movie exports once sound is switched off, which shows that the unreadable track
        // matters just when it is asked for.
        Exporter::Settings silent = settings;
        silent.sound = false;
        Exporter().exportTake(mute, take.style, silent, out, {});
        EXPECT_EQ(streamOf(probe(out), "audio"), nullptr);
    }
    {
        SCOPED_TRACE("the writer stops taking frames");
        older();
        // Writes past 64 KiB fail with "File too large" instead of ending the process.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // The default action of SIGXFSZ ends the process. Ignored, it lets the write call return
        // an error that the exporter can report.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit is lowered, since an ordinary process may raise that one again but
        // not the hard limit.
        small.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &small);
        const Exporter::Failure failure =
            failureOf([&] { Exporter().exportTake(take, take.style, settings, out, {}); });
        // The limit holds for the whole process, so it is put back before the checks that follow;
        // later writes in this process would run into it too.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        EXPECT_EQ(failure.kind(), Exporter::Failure::Kind::writing);
        EXPECT_FALSE(failure.detail().empty());
        EXPECT_NE(failure.detail(), "a frame was refused") << "the writer's own description";
        EXPECT_TRUE(untouched());
    }
    EXPECT_EQ(hiddenFiles(folder), 0);
}

// A killed export leaves its hidden partial file; the next export into that folder removes it, and only what
// exports left that no export still writes: the user's own files stay, whatever their names.
TEST(ExportRun, TheNextExportRemovesWhatKilledExportsLeftBesideIt)
{
    const auto folder = TestSupport::makeTempFolder();
    const auto takeFolder = folder / "take";
    std::filesystem::create_directories(takeFolder);
    RodeDid::Take take = makeTake(takeFolder);
    // One id serves several rows. What marks a leftover is the full pattern: a leading dot, the
    // file name, a valid id and the ending .part. The rows that stay each break one piece of it.
    const std::string id = FoundationKit::Uuid::random().toString();
    struct Row {
        std::string name;
        bool stays;
    };
    const std::vector<Row> rows{
        {".out.mp4." + id + ".part", false},          // killed while writing out.mp4
        {".talk.mp4." + id + ".part", false},         // killed while writing another file here
        {".notes.part", true},                        // the user's own
        {"song.mp4." + id + ".part", true},           // not hidden
        {".out.mp4.not-an-id.part", true},
        {".out.mp4." + id + ".partial", true},
    };
    for (const auto& row : rows) std::ofstream(folder / row.name) << "kept?";
    // A link named like a leftover is not followed, nor removed.
    std::ofstream(folder / "target.txt") << "mine";
    const std::string linked = ".link.mp4." + FoundationKit::Uuid::random().toString() + ".part";
    std::filesystem::create_symlink(folder / "target.txt", folder / linked);
    // An export still under way (here, in this process) holds its partial file.
    const PartialFile writing(folder / "other.mp4");
    ASSERT_TRUE(std::filesystem::exists(writing.path()));

    Exporter::Settings settings;
    settings.fps = 10;
    Exporter().exportTake(take, take.style, settings, folder / "out.mp4", {});

    EXPECT_TRUE(std::filesystem::exists(folder / "out.mp4"));
    for (const auto& row : rows) EXPECT_EQ(std::filesystem::exists(folder / row.name), row.stays) << row.name;
    // exists() follows a link and would answer for target.txt, so the link itself is checked with
    // is_symlink and the target separately.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / linked));
    EXPECT_TRUE(std::filesystem::exists(folder / "target.txt"));
    EXPECT_TRUE(std::filesystem::exists(writing.path()));
}

TEST(ExportRun, AMovieCutShortByACrashOrADamagedPointerFileFailsSayingSoAndTheReadablePartExports)
{
    const auto folder = TestSupport::makeTempFolder();
    RodeDid::Take take = makeTake(folder);
    take.cuts.reset();
    take.mix.reset();
    take.backdrop.reset();
    take.webcam.reset();
    take.introFade.reset();
    // Drawing the pointer must be the only thing that still needs the pointer file, for the last
    // step of this test to succeed with that file damaged.
    take.zoom = RodeDid::ZoomStyle{};
    take.zoom->isOn = false;
    // Fragmented as a recording is, every half second; the file then ends in the middle of its last fragment.
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x180:rate=30:duration=3", "-c:v", "libx264",
                        "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g", "15", "-movflags",
                        "frag_keyframe+empty_moov", QString::fromStdString((folder / "screen.mov").string())}));
    std::string bytes;
    {
        std::ifstream in(folder / "screen.mov", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A key frame every 15 frames at 30 fps starts a fragment each half second, so the last one
    // begins at 2.5 s. Cutting halfway between its header and the end of the file leaves the
    // earlier fragments whole.
    const auto last = bytes.rfind("moof");
    ASSERT_NE(last, std::string::npos);
    bytes.resize(last + (bytes.size() - last) / 2);
    std::ofstream(folder / "screen.mov", std::ios::binary | std::ios::trunc) << bytes;

    Exporter::Settings settings;
    settings.fps = 10;
    const auto out = folder / "out.mp4";
    std::ofstream(out) << "the earlier export";
    // Three seconds asked for, fewer there: never a held picture saved as if it were the recording.
    Exporter::Failure failure = failureOf([&] { Exporter().exportTake(take, take.style, settings, out, {}); });
    EXPECT_EQ(failure.kind(), Exporter::Failure::Kind::reading);
    const std::string said = "its screen video is damaged: only its first ";
    const auto at = failure.message().find(said);
    ASSERT_NE(at, std::string::npos) << failure.message();
    // Somewhere in the last fragment, the one cut through.
    const double readable = std::stod(failure.message().substr(at + said.size()));
    EXPECT_GE(readable, 2.5) << failure.message();
    EXPECT_LT(readable, 3.0) << failure.message();
    EXPECT_NE(failure.message().find("the export was to reach 3.00 s"), std::string::npos) << failure.message();
    {
        std::ifstream in(out);
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, "the earlier export");
    }

    // The part that can be read, as the editor then shows it, exports whole.
    take.duration = 2.5;
    Exporter().exportTake(take, take.style, settings, out, {});
    EXPECT_EQ(number((*streamOf(probe(out, {"-count_frames"}), "video"))["nb_read_frames"]), 25);

    // A pointer file cut short: the pointer that was to be drawn would be gone without a word.
    std::filesystem::resize_file(folder / "cursor.json", std::filesystem::file_size(folder / "cursor.json") / 2);
    failure = failureOf([&] { Exporter().exportTake(take, take.style, settings, out, {}); });
    EXPECT_NE(failure.message().find("its pointer file \"cursor.json\" is damaged"), std::string::npos) << failure.message();
    // Without the pointer it was never to be drawn.
    take.style.isVisible = false;
    Exporter().exportTake(take, take.style, settings, out, {});
    EXPECT_EQ(number((*streamOf(probe(out, {"-count_frames"}), "video"))["nb_read_frames"]), 25);
}

TEST(ExportRun, AnglesShowInPlaceOfTheScreen)
{
    const auto folder = TestSupport::makeTempFolder();
    RodeDid::Take take = makeTake(folder);
    take.cuts.reset();
    take.mix.reset();
    take.backdrop.reset();
    take.webcam.reset();
    take.introFade.reset();
    // A red movie of another size, fitted to the screen's; shown from take time 1 to 2.
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "color=c=red:size=160x90:rate=30:duration=3", "-c:v", "libx264",
                        "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                        QString::fromStdString((folder / "side.mov").string())}));
    RodeDid::Angle side("side.mov", "Side", 3, 160, 90, 0, true, false, std::nullopt);
    // With cuts and trims gone, take time equals output time, so the span from 1 to 2 s can be
    // looked up directly in the written movie.
    side.pieces = {{FoundationKit::Uuid::random(), 1, 2}};
    const auto redAt = [](const std::filesystem::path& movie, double at) {
        const Frame f = VideoReader(movie).frame(at)->frame;
        // The centre pixel, four bytes in the order blue, green, red. The thresholds are loose
        // because encoding shifts the colours a little.
        const uint8_t* p = f.row(f.height() / 2) + 4 * (f.width() / 2);
        return p[2] > 200 && p[1] < 60 && p[0] < 60;
    };
    Exporter::Settings settings;
    settings.fps = 10;

    take.angles = std::vector<RodeDid::Angle>{side};
    Exporter().exportTake(take, take.style, settings, folder / "out.mp4", {});
    EXPECT_FALSE(redAt(folder / "out.mp4", 0.5));
    EXPECT_TRUE(redAt(folder / "out.mp4", 1.5));
    EXPECT_FALSE(redAt(folder / "out.mp4", 2.5));

    // Hidden, or its movie gone: the screen is shown, without a word.
    RodeDid::Angle hidden = side;
    hidden.isHidden = true;
    RodeDid::Angle gone = side;
    gone.file = "gone.mov";
    // The output is written over for both angles, and 1.5 s lies within the span where the angle
    // was shown before, so a red centre would mean that it is still in use.
    for (const auto& angle : {hidden, gone}) {
        take.angles = std::vector<RodeDid::Angle>{angle};
        Exporter().exportTake(take, take.style, settings, folder / "out.mp4", {});
        EXPECT_FALSE(redAt(folder / "out.mp4", 1.5)) << angle.file;
    }
}

TEST(ExportRun, AsATaskOnThePoolThatCancellingStops)
{
    const auto folder = TestSupport::makeTempFolder();
    RodeDid::Take take = makeTake(folder);
    Exporter::Settings settings;
    settings.fps = 10;
    const auto out = folder / "out.mp4";
    const auto main = std::this_thread::get_id();
    const auto finishOf = [](const AsyncKit::TaskHandle<void>& handle) {
        EXPECT_TRUE(TestSupport::waitUntil([&] { return handle.isFinished(); }, 60000));
        // result() throws what the task ended with, which is how the cancelled run below reaches
        // its catch block.
        handle.result();
    };

    std::atomic<bool> offMain = true;
    std::vector<double> progress;
    // The progress list is filled on the export's thread without a lock. That holds because this
    // thread reads it after the task has finished.
    auto whole = AsyncKit::spawn(AsyncKit::mainExecutor(), [=, &progress, &offMain]() -> AsyncKit::Task<void> {
        auto report = [&progress, &offMain, main](double p) {
            // Once a single report comes from the main thread the flag stays false, whatever later
            // reports say.
            offMain = offMain && std::this_thread::get_id() != main;
            progress.push_back(p);
        };
        co_await Exporter::run(std::make_shared<Exporter>(), take, take.style, settings, out, report);
    });
    finishOf(whole);
    EXPECT_TRUE(offMain);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0);

    { std::ofstream(out) << "older"; }
    std::atomic<bool> started = false;
    auto stopped = AsyncKit::spawn(AsyncKit::mainExecutor(), [=, &started]() -> AsyncKit::Task<void> {
        auto report = [&started](double) {
            started = true;
            // Slows the export so that it is still running when the cancel arrives. 26 frames give
            // six reports, so the sleeps add about 120 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        };
        co_await Exporter::run(std::make_shared<Exporter>(), take, take.style, settings, out, report);
    });
    // Waits for a first report, so the cancel hits a running export and not one that has yet to
    // start.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return started.load(); }, 60000));
    stopped.cancel();
    try {
        finishOf(stopped);
        ADD_FAILURE() << "not cancelled";
    } catch (const Exporter::Failure& f) {
        EXPECT_EQ(f, Exporter::Failure::cancelled());
    }
    std::ifstream in(out);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "older");
}

namespace {

struct Priority {
    int policy = -1;
    int nice = 0;
};

// Every thread of this process, by its policy and nice value (from /proc, as `ps` reads them).
std::vector<Priority> threadPriorities()
{
    std::vector<Priority> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream in(entry.path() / "stat");
        std::string line;
        std::getline(in, line);
        // The thread name stands in parentheses and may itself hold spaces or parentheses, so the
        // fields are counted from the last closing one. A thread that ended in the meantime can
        // leave an empty line, which is skipped.
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(line.substr(close + 2));
        std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
        // Fields from the third on: nice is the 19th, policy the 41st.
        if (f.size() < 39) continue;
        // The split starts at the third field, so field n is at index n - 3: 19 becomes 16 and 41
        // becomes 38.
        found.push_back({std::stoi(f[38]), std::stoi(f[16])});
    }
    return found;
}

Priority ownPriority()
{
    // On Linux the nice value belongs to a thread, so getpriority is given the thread id; the
    // process id would answer for the main thread. For the scheduler call, 0 already means the
    // calling thread.
    return {sched_getscheduler(0), getpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)))};
}

} // namespace

TEST(ExportRun, ItsOwnThreadsGiveWayToTheEncoderAndLeaveThePooledThreadsAsTheyWere)
{
    const auto folder = TestSupport::makeTempFolder();
    RodeDid::Take take = makeTake(folder);
    Exporter::Settings settings;
    settings.fps = 30;
    const Priority usual = ownPriority();
    ASSERT_EQ(usual.policy, SCHED_OTHER);
    std::vector<Priority> during;
    Priority exporting;
    Exporter().exportTake(take, take.style, settings, folder / "out.mp4", [&](double p) {
        // Takes one sample, once the work is well under way. Reports come every 6 of 78 frames, so
        // the first to pass is 24 / 78 = 0.31.
        if (p < 0.3 || !during.empty()) return;
        during = threadPriorities();
        exporting = ownPriority();
    });
    ASSERT_FALSE(during.empty());
    // The thread that makes the encoder's threads keeps its priority; the reading, decoding and drawing
    // threads never preempt them, and the decoders weigh less.
    EXPECT_EQ(exporting.policy, SCHED_OTHER);
    // The callback runs on the exporting thread, so this is that thread's own value. A higher nice
    // value means less weight, which the last check looks for in at least one thread.
    EXPECT_EQ(exporting.nice, usual.nice);
    EXPECT_GE(std::count_if(during.begin(), during.end(), [](const Priority& p) { return p.policy == SCHED_BATCH; }), 3);
    EXPECT_GE(std::count_if(during.begin(), during.end(), [&](const Priority& p) { return p.nice > usual.nice; }), 1);

    // Afterwards every pooled thread is back as it was: each of these jobs waits until all have started, so
    // each runs on a thread of its own.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int jobs = pool->maxThreadCount();
    std::mutex mutex;
    std::vector<Priority> pooled;
    std::atomic<int> started = 0;
    for (int i = 0; i < jobs; ++i)
        pool->start([&] {
            {
                // The lock is released before the wait below. Held on, it would keep the other
                // jobs from recording themselves and counting up until the wait timed out.
                std::lock_guard lock(mutex);
                pooled.push_back(ownPriority());
            }
            ++started;
            // The time limit keeps the test from hanging if the pool cannot run that many jobs at
            // once.
            TestSupport::waitUntil([&] { return started.load() == jobs; }, 5000);
        });
    // The jobs refer to local variables, so they must be finished before those are read.
    pool->waitForDone();
    ASSERT_EQ(int(pooled.size()), jobs);
    // So are the picture kernels' helpers, which the export's threads made.
    std::vector<Priority> helping;
    ImageKernels::parallelRows(64, 1 << 20, [&](int, int) {
        // Sleeps before taking the lock, so the pauses overlap and the rows are spread over the
        // helpers instead of being done by one quick thread.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::lock_guard lock(mutex);
        helping.push_back(ownPriority());
    });
    for (const auto& list : {pooled, helping})
        for (const Priority& p : list) {
            EXPECT_EQ(p.policy, SCHED_OTHER);
            EXPECT_EQ(p.nice, usual.nice);
        }
}

TEST(ExportRun, CameraPictureSitsInItsSpot)
{
    const auto folder = TestSupport::makeTempFolder();
    RodeDid::Take take = makeTake(folder);
    take.cuts.reset();
    take.mix.reset();
    take.backdrop.reset();
    take.introFade.reset();
    // A blue camera, larger than its spot, so it is shrunk to fit it.
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "color=c=blue:size=640x480:rate=30:duration=3", "-c:v", "libx264",
                        "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                        QString::fromStdString((folder / "camera.mov").string())}));
    Exporter::Settings settings;
    settings.fps = 10;
    Exporter().exportTake(take, take.style, settings, folder / "out.mp4", {});

    // The picture size must be that of the export, 320 by 180 without backdrop or height limit, so
    // that the spot can be used as pixel coordinates in the written movie.
    const auto face = FaceSource::of(take, {320, 180});
    ASSERT_TRUE(face);
    const Frame f = VideoReader(folder / "out.mp4").frame(1.5)->frame;
    const auto blue = [&](double x, double y) {
        const uint8_t* p = f.row(int(y)) + 4 * int(x);
        return p[0] > 200 && p[1] < 60 && p[2] < 60;
    };
    EXPECT_TRUE(blue(face->spot.midX(), face->spot.midY()));
    // 20 pixels above the top edge of the spot, which shows that the camera was shrunk into its
    // place and does not spill over the screen.
    EXPECT_FALSE(blue(face->spot.midX(), face->spot.minY() - 20)) << "the screen above the spot";
}

TEST(ExportRun, NoCameraIsDrawnInAGapOfItsEditList)
{
    const auto folder = TestSupport::makeTempFolder();
    RodeDid::Take take = makeTake(folder);
    take.cuts.reset();
    take.mix.reset();
    take.backdrop.reset();
    take.introFade.reset();
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "color=c=blue:size=640x480:rate=30:duration=3", "-c:v", "libx264",
                        "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                        QString::fromStdString((folder / "camera.mov").string())}));
    // Three edits of one second: the camera's media from 0 s, an empty one, then the media from 1
    // s on. The empty edit takes up time without a picture.
    ASSERT_TRUE(MediaKitTests::setEdits(folder / "camera.mov", {{1, 0.0}, {1, {}}, {1, 1.0}}));
    Exporter::Settings settings;
    settings.fps = 10;
    Exporter().exportTake(take, take.style, settings, folder / "out.mp4", {});

    const auto face = FaceSource::of(take, {320, 180});
    ASSERT_TRUE(face);
    // The gap splits the camera into two spans, 0 to 1 and 2 to 3 s; the three times tested below
    // lie in the middle of a second each.
    ASSERT_EQ(face->spans.size(), 2u);
    VideoReader out(folder / "out.mp4");
    for (const auto& [at, shown] : {std::pair{0.5, true}, std::pair{1.5, false}, std::pair{2.5, true}}) {
        const Frame f = out.frame(at)->frame;
        const uint8_t* p = f.row(int(face->spot.midY())) + 4 * int(face->spot.midX());
        EXPECT_EQ(p[0] > 200 && p[1] < 60 && p[2] < 60, shown) << at;
    }
}

namespace {

// The export's sound, mono, as 48 kHz samples.
std::vector<float> soundOf(const std::filesystem::path& file)
{
    QProcess process;
    process.start("ffmpeg", {"-v", "error", "-nostdin", "-i", QString::fromStdString(file.string()), "-ac", "1",
                             "-ar", "48000", "-f", "f32le", "-"});
    EXPECT_TRUE(process.waitForFinished(120000));
    const QByteArray bytes = process.readAllStandardOutput();
    // Bytes left over after the last whole sample are dropped. They are copied as they are, so
    // this counts on a little-endian machine, as the f32le format is.
    std::vector<float> s(std::size_t(bytes.size()) / sizeof(float));
    std::memcpy(s.data(), bytes.data(), s.size() * sizeof(float));
    return s;
}

double rmsDecibels(const std::vector<float>& s, double from, double to)
{
    double sum = 0;
    std::size_t n = 0;
    for (auto i = std::size_t(from * 48000); i < std::size_t(to * 48000) && i < s.size(); ++i, ++n) sum += s[i] * s[i];
    // The mean square in decibels, where a sine of amplitude 0.5 gives 10 * log10(0.125) = -9.
    // Digital silence is floored at -200, the same value that a range past the end of the sound
    // gives, so the length is checked separately.
    return n ? 10 * std::log10(std::max(sum / double(n), 1e-20)) : -200;
}

} // namespace

// A 3 s piece deleted and a wipe on the joint: the outgoing picture holds its last frame through the wipe, so
// the beep just after that frame, which was deleted, is heard neither in the file nor by the player's bed.
TEST(ExportRun, ATransitionPlaysNoSoundBeyondTheOutgoingPiecesEnd)
{
    const auto folder = TestSupport::makeTempFolder();
    // 1 kHz beeps of 0.1 s at 1.1, 2.1, ... 9.1 s. The incoming piece starts at 8.3, between two beeps, so the
    // only beep that could sound at the joint is the deleted one from 5.1 s.
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x180:rate=30:duration=10", "-f", "lavfi", "-i",
                        "aevalsrc='0.5*sin(2*PI*1000*t)*between(mod(t\\,1)\\,0.1\\,0.2)*gte(t\\,1)':s=48000:d=10",
                        "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a",
                        "192k", QString::fromStdString((folder / "screen.mov").string())}));
    RodeDid::Take take;
    take.folder = folder;
    take.duration = 10;
    take.fps = 30;
    take.source.width = take.source.pixelWidth = 320;
    take.source.height = take.source.pixelHeight = 180;
    take.sound = RodeDid::Sound{true, false};
    RodeDid::Transition wipe;
    wipe.kind = RodeDid::Transition::Kind::wipe;
    wipe.duration = 0.85;
    // Leaves 0 to 5 and 8.3 to 10, so 6.7 s in all. Source time 9.1 s lands at 5 + 0.8 = 5.8 s of
    // the file.
    take.cuts = std::vector<RodeDid::Cut>{cut(5.0, 8.3, wipe)};

    // Neither the player's bed nor the export's lays a piece's sound past the piece's end.
    const TakeBed bed = TakeBed::make(take, true);
    const auto& pieces = bed.reel.pieces();
    ASSERT_EQ(pieces.size(), 2u);
    for (const auto& track : bed.tracks)
        for (const auto& segment : track.segments) {
            // A segment belongs to the piece that starts at the same output time, or else to the
            // one whose source range holds its start. The tolerance of 1 ms allows for rounding to
            // the bed's time grid.
            const auto piece = std::find_if(pieces.begin(), pieces.end(), [&](const auto& p) {
                return std::abs(p.at - segment.at) < 1e-3 || (segment.from >= p.from - 1e-3 && segment.from < p.to);
            });
            ASSERT_NE(piece, pieces.end());
            EXPECT_LE(segment.to, piece->to + 1e-3) << "a segment of " << segment.from << " ... " << segment.to;
        }

    Exporter::Settings settings;
    settings.fps = 30;
    settings.height = 180;
    const auto out = folder / "out.mp4";
    Exporter().exportTake(take, take.style, settings, out, [](double) {});
    const auto s = soundOf(out);
    ASSERT_GT(s.size(), std::size_t(6.5 * 48000));
    // The kept beep at 4.1 s against the deleted one's place, 5.1 ... 5.2 s of the file (source 5.1 s).
    const double kept = rmsDecibels(s, 4.11, 4.19);
    std::printf("kept beep %.1f dB, the deleted one's place %.1f dB, the next piece's beep %.1f dB\n", kept,
                rmsDecibels(s, 5.11, 5.19), rmsDecibels(s, 5.81, 5.89));
    EXPECT_GT(kept, -12);
    // 40 dB is a factor of 100 in amplitude, which leaves room for encoder noise but not for a
    // beep that is merely faded.
    EXPECT_LT(rmsDecibels(s, 5.11, 5.19), kept - 40) << "the deleted beep is heard";
    // The next piece's sound still rises in: its beep from source 9.1 s at 5.8 s of the file.
    EXPECT_NEAR(rmsDecibels(s, 5.81, 5.89), kept, 1.5);
}
