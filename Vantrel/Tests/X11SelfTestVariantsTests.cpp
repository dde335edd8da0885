/*
 * Checks the export self-test's own judges: that they pass a good export and refuse one just past
 * a limit. The path under test starts at a variant table, goes through variantTake to a changed
 * take and its reel, then through functions that plan where to read, and ends in judge functions
 * returning a verdict and a detail text. Many tests feed made-up readings to the judges, so they
 * need no media. Others write small movies into temporary folders and read them back, which ties
 * the measuring functions to the same verdicts. The tests share no changing data, and each builds
 * its own table and takes.
 */
#include "EnvironmentTestSupport.h"
#include "TakeRunSupport.h"

#include "VantrelApp/SelfTest/DrawnTake.h"
#include "VantrelApp/SelfTest/VariantChecks.h"

#include <AsyncKit/ContinuousClock.h>
#include <MediaKit/DecodingPlayer.h>
#include <MediaKit/EngineItem.h>
#include <MediaKit/TakeBed.h>
#include <RodeDid/Camera.h>
#include <RodeDid/Reel.h>
#include <TestTools.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace SelfTest = VantrelApp::SelfTest;
namespace Variants = VantrelApp::SelfTest::Variants;
namespace fs = std::filesystem;

namespace {

// Looks a variant up by name and returns a reference into the table, so the table has to outlive
// the result; callers keep it in a local for that reason.
const Variants::Variant& named(const std::vector<Variants::Variant>& table, const std::string& name)
{
    for (const auto& v : table)
        if (v.name == name) return v;
    // ADD_FAILURE marks the test failed but does not stop it, so a misspelt name still needs
    // something to return. The first variant serves, which means later failures may concern the
    // wrong variant, and the table must not be empty.
    ADD_FAILURE() << "no variant " << name;
    return table.front();
}

// The drawn take as the runner makes it, without its files.
RodeDid::Take drawnLike()
{
    // Twice as many pixels as width and height. The sizes expected further down, such as 1600×1000
    // for a full export, follow from the pixel values.
    RodeDid::Take take;
    take.name = "Drawn take";
    take.duration = 6;
    take.source.width = 800;
    take.source.height = 500;
    take.source.pixelWidth = 1600;
    take.source.pixelHeight = 1000;
    take.sound = RodeDid::Sound{true, false};
    return take;
}

RodeDid::Reel reelOf(const std::vector<Variants::Variant>& table, const std::string& name)
{
    // Goes through variantTake first, so the trims and cuts of the reel are the variant's and not
    // those of the drawn take.
    return Variants::variantTake(drawnLike(), named(table, name)).reel();
}

// Compares with a tolerance because moments such as 2.5 + 0.05 are computed in binary floating
// point. The size assertion comes first since the loop indexes both lists by the same i; it leaves
// this helper only, and the calling test goes on.
void expectMoments(const std::vector<double>& got, const std::vector<double>& wanted, const std::string& name)
{
    ASSERT_EQ(got.size(), wanted.size()) << name;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], wanted[i], 1e-9) << name << " at " << i;
}

// Facts that fit a 6 s export at 60 fps and 1600×1000 with one sound track. Cases below take a
// copy and alter what they are about, so that a refused verdict has a known cause.
Variants::FileFacts plainFile()
{
    Variants::FileFacts f;
    f.hasVideo = true;
    f.duration = 6;
    f.frameRate = 60;
    f.width = 1600;
    f.height = 1000;
    f.soundTracks = 1;
    f.soundLength = 6;
    return f;
}

// A small drawn take of 6 s with its own screens and sound, as a fixture written through MediaWriter.
RodeDid::Take smallDrawn(const fs::path& folder, const std::string& name, const std::vector<SelfTest::ScreenAt>& screens,
                         const SelfTest::Voice& voice = {})
{
    // Six seconds and 48000 samples a second are fixed here. toneFrom divides by the same 48000,
    // so changing the rate in one place alone would shift both the pitch and the start of its
    // tone.
    return SelfTest::drawnTake(folder, name, QSize(320, 200), 6, screens, voice, MediaKit::MediaWriter::Codec::h264,
                               48000);
}

SelfTest::Voice toneFrom(double start)
{
    // start is captured by value, as the closure is called after toneFrom has returned.
    return [start](std::int64_t i) -> float {
        // Turns a sample index into seconds: with start at 3, sample 144000 gives t = 3 and is the
        // first to carry the 880 Hz tone. From 5 s on it is silent again, which leaves a quiet
        // stretch at the end of the 6 s to measure.
        const double t = double(i) / 48000;
        return t >= start && t < 5 ? float(0.5 * std::sin(2 * M_PI * 880 * t)) : 0.f;
    };
}

} // namespace

TEST(SelfTestExports, TheVariantTakeIsTheDrawnTakeWithOnlyTheVariantsChanges)
{
    const auto clip = Variants::addedClip();
    const auto table = Variants::table(clip);
    std::vector<std::string> names;
    for (const auto& v : table) names.push_back(v.name);
    // Compares the order as well as the names, so a variant added, renamed or moved in the table
    // has to be changed here too.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "arrow", "dot", "ring", "system", "black-idle", "small", "trimmed", "zoomed", "framed",
                         "framed-wide-zoomed", "quiet", "silenced", "added-sound", "cut", "cut-early", "cut-trimmed",
                         "cut-added-sound", "sound-pieces", "cut-sound-pieces", "added-sound-part", "across-dissolve",
                         "across-blurDissolve", "across-fade", "across-fadeWhite", "across-slide", "across-wipe",
                         "across-zoom"}));

    // The drawn take carries looks of its own; every variant replaces them, none included.
    RodeDid::Take drawn = drawnLike();
    drawn.zoom = RodeDid::ZoomStyle{};
    drawn.backdrop = RodeDid::Backdrop{};
    drawn.backdrop->isOn = true;
    drawn.mix = RodeDid::Mix{};
    drawn.cuts = std::vector<RodeDid::Cut>{};
    // The arrow case below expects no trim at all, so this 1 must be gone after variantTake, not
    // merely overwritten when a variant has a trim of its own.
    drawn.trimStart = 1;
    struct Case {
        std::string name;
        std::optional<double> trimStart, trimEnd;
        // Lets one number stand for both an absent list and its size: the check first compares
        // has_value with cuts > 0, and looks at the size only when there is a list. An empty list
        // left on the take would therefore fail for a case with 0.
        std::size_t cuts;  // 0: no cut list at all
        bool zoom, backdrop, mix;
    };
    for (const Case& c : {Case{"arrow", {}, {}, 0, false, false, false},
                          Case{"trimmed", 0.5, 3.0, 0, false, false, false},
                          Case{"cut-trimmed", 0.5, 5.5, 2, false, false, false},
                          Case{"framed-wide-zoomed", {}, {}, 0, true, true, false},
                          Case{"cut-added-sound", {}, {}, 1, false, false, true},
                          Case{"across-wipe", {}, {}, 1, false, false, false}}) {
        const auto take = Variants::variantTake(drawn, named(table, c.name));
        EXPECT_EQ(take.trimStart, c.trimStart) << c.name;
        EXPECT_EQ(take.trimEnd, c.trimEnd) << c.name;
        EXPECT_EQ(take.cuts.has_value(), c.cuts > 0) << c.name;
        if (take.cuts) EXPECT_EQ(take.cuts->size(), c.cuts) << c.name;
        EXPECT_EQ(take.zoom.has_value(), c.zoom) << c.name;
        EXPECT_EQ(take.backdrop.has_value(), c.backdrop) << c.name;
        EXPECT_EQ(take.mix.has_value(), c.mix) << c.name;
    }
    EXPECT_EQ(Variants::variantTake(drawn, named(table, "cut-added-sound")).mix->clips.front().id, clip.id);
    // The partial clip keeps the id of the whole one and differs in from and length: it starts 0.5
    // s into the sound and plays 1 s of it.
    const auto& part = named(table, "added-sound-part").mix->clips.front();
    EXPECT_EQ(part.id, clip.id);
    EXPECT_EQ(part.from, 0.5);
    EXPECT_EQ(part.length, 1.0);
    const auto& small = named(table, "small").settings;
    EXPECT_EQ(small.fps, 30);
    EXPECT_EQ(small.codec, MediaKit::Exporter::Settings::Codec::hevc);
    EXPECT_EQ(small.height, 720);
    EXPECT_FALSE(small.sound);
    const auto& crossing = named(table, "across-fadeWhite").cuts.front();
    // Asserted, not just expected, because the next lines dereference the optional.
    ASSERT_TRUE(crossing.transition);
    EXPECT_EQ(crossing.transition->kind, RodeDid::Transition::Kind::fadeWhite);
    EXPECT_EQ(crossing.transition->duration, 0.4);
}

TEST(SelfTestExports, TheScreenIsReadAtEveryKeptMomentOutsideZoomsAndCrossings)
{
    const auto table = Variants::table(Variants::addedClip());
    // The drawn screens change at 1, 2.5 and 4 s. Each change is read 0.05 s to either side,
    // giving pairs such as 0.95 and 1.05, with one reading at 0.5 and one 0.1 s before the 6 s
    // end.
    expectMoments(Variants::checkMoments(reelOf(table, "arrow")), {0.5, 0.95, 1.05, 2.45, 2.55, 3.95, 4.05, 5.9},
                  "arrow");
    // The cut takes out 1.5 to 3 s and adds the moments just outside it, 1.45 and 3.05. The
    // moments 2.45 and 2.55 stay in the list although they are cut away; screenTime is what drops
    // them later.
    expectMoments(Variants::checkMoments(reelOf(table, "cut")),
                  {0.5, 0.95, 1.05, 1.45, 2.45, 2.55, 3.05, 3.95, 4.05, 5.9}, "cut");
    // Cuts of 2 to 2.5 and 4 to 4.5 s add 1.95, 2.55, 3.95 and 4.55. Two of these coincide with
    // moments around the screen changes, and the list keeps both copies. The trim to 0.5–5.5 s
    // does not remove 5.9 either, so the list is in source time and not yet filtered.
    expectMoments(Variants::checkMoments(reelOf(table, "cut-trimmed")),
                  {0.5, 0.95, 1.05, 1.95, 2.45, 2.55, 2.55, 3.95, 3.95, 4.05, 4.55, 5.9}, "cut-trimmed");

    const RodeDid::Camera still;
    RodeDid::ZoomStyle on;
    on.isOn = true;
    const RodeDid::Camera zoomed(SelfTest::drawnTrack(6), 6, on, std::nullopt, {});
    // Makes sure the camera really is closed in at 1.4 s. Without this, the case below that
    // expects no reading there would be testing nothing about zooms.
    ASSERT_GE(zoomed.view(1.4).scale, 1.001);
    const auto whole = reelOf(table, "arrow");
    const auto cut = reelOf(table, "cut");
    const auto across = reelOf(table, "across-dissolve");
    // Holds the reel and the camera by reference, so the named locals above have to stay alive
    // through the loop. An empty at means the moment must not be read.
    struct Case {
        const char* what;
        double moment;
        const RodeDid::Reel& reel;
        const RodeDid::Camera& camera;
        std::optional<double> at;
    };
    // Maps a source moment to its place in the export, or to nothing. With 1.5 to 3 s cut out,
    // 3.05 lands at 3.05 − 1.5 = 1.55. The same cut with a dissolve refuses 3.05, which is still
    // inside the crossing, yet puts 3.95 at 2.45, so the crossing does not shorten the export.
    for (const Case& c : {Case{"plain", 1.4, whole, still, 1.4}, Case{"camera closed in", 1.4, whole, zoomed, {}},
                          Case{"cut away", 2.0, cut, still, {}}, Case{"after a hard cut", 3.05, cut, still, 1.55},
                          Case{"0.02 s before the end", 5.99, whole, still, {}},
                          Case{"0.03 s before the end", 5.97, whole, still, 5.97},
                          Case{"in a crossing", 3.05, across, still, {}},
                          Case{"after the crossing", 3.95, across, still, 2.45}}) {
        const auto at = Variants::screenTime(c.moment, c.reel, c.camera);
        // Stops at a mismatch, since the next line reads c.at whenever at has a value.
        ASSERT_EQ(at.has_value(), c.at.has_value()) << c.what;
        if (at) EXPECT_NEAR(*at, *c.at, 1e-9) << c.what;
    }

    const auto plain = Variants::judgeScreens({{0.5, 1}, {1.05, 2}, {2.55, 3}, {5.9, 4}});
    EXPECT_TRUE(plain.passed);
    EXPECT_EQ(plain.detail, "0.5→1 1.05→2 2.55→3 5.9→4");
    // Screen 3 read at 1.05 s, where 2 belongs, is enough to fail although the other three
    // readings are right. The detail still lists every reading, so a reader can see which one was
    // off.
    const auto wrong = Variants::judgeScreens({{0.5, 1}, {1.05, 3}, {2.55, 3}, {5.9, 4}});
    EXPECT_FALSE(wrong.passed);
    EXPECT_EQ(wrong.detail, "0.5→1 1.05→3 2.55→3 5.9→4");
    // No readings count as a failure: a take whose moments were all dropped has shown nothing
    // about its screens.
    const auto none = Variants::judgeScreens({});
    EXPECT_FALSE(none.passed);
    EXPECT_EQ(none.detail, "");
}

TEST(SelfTestExports, TheFileLineWantsTheLengthRateAndFittedSize)
{
    const auto table = Variants::table(Variants::addedClip());
    const auto drawn = drawnLike();
    const auto smallTake = Variants::variantTake(drawn, named(table, "quiet"));
    // The quiet variant asks for a height of 720, and the width follows the shape of the take:
    // 1600 × 720 / 1000 = 1152.
    const auto fitted720 = Variants::fittedSize(smallTake, named(table, "quiet").settings);
    EXPECT_EQ(fitted720, (MediaKit::Exporter::OutputSize{1152, 720}));
    const auto full = Variants::fittedSize(drawn, named(table, "arrow").settings);
    EXPECT_EQ(full, (MediaKit::Exporter::OutputSize{1600, 1000}));

    const auto& thirty = named(table, "quiet").settings;
    const auto& sixty = named(table, "arrow").settings;
    auto at720 = plainFile();
    at720.width = 1152;
    at720.height = 720;
    // A rate of 29.97 is accepted for 30, while 59 for 60 is not, so the tolerance lies somewhere
    // between 0.03 and 1 frame a second.
    at720.frameRate = 29.97f;
    struct Case {
        const char* what;
        Variants::FileFacts facts;
        MediaKit::Exporter::Settings settings;
        MediaKit::Exporter::OutputSize fitted;
        bool passed;
    };
    auto rate59 = plainFile();
    rate59.frameRate = 59;
    // A valid size for a full export, but not the size these settings ask for. It shows that
    // judgeFile compares with the fitted size it is given and not with the size of the take.
    auto canvasAt720 = at720;
    canvasAt720.width = 1600;
    canvasAt720.height = 1000;
    auto longer = plainFile();
    longer.duration = 6.06;
    auto shorter = plainFile();
    shorter.duration = 5.96;
    auto noVideo = plainFile();
    noVideo.hasVideo = false;
    // The last two arguments are the wanted length and the seconds the export took; the second
    // goes into the text. For the length, 0.04 s off passes and 0.06 s off fails, tried once on
    // each side of 6 s.
    for (const Case& c : {Case{"29.97 for 30", at720, thirty, fitted720, true},
                          Case{"59 for 60", rate59, sixty, full, false},
                          Case{"the canvas size where 720 was asked", canvasAt720, thirty, fitted720, false},
                          Case{"0.06 s longer", longer, sixty, full, false},
                          Case{"0.04 s shorter", shorter, sixty, full, true},
                          Case{"no video", noVideo, sixty, full, false}}) {
        EXPECT_EQ(Variants::judgeFile(c.facts, c.settings, c.fitted, 6, 2.4).passed, c.passed) << c.what;
    }
    // The rate is written with one decimal at least and a second when needed, hence 60.0 here and
    // 29.97 below. The time taken is rounded to one decimal, so 2.44 becomes 2.4.
    EXPECT_EQ(Variants::judgeFile(plainFile(), sixty, full, 6, 2.4).detail, "6.00 s, 60.0 fps, 1600×1000, took 2.4 s");
    EXPECT_EQ(Variants::judgeFile(at720, thirty, fitted720, 6, 2.44).detail,
              "6.00 s, 29.97 fps, 1152×720, took 2.4 s");
    // Without a video track the text says only that, as the length, rate and size would mean
    // nothing.
    EXPECT_EQ(Variants::judgeFile(noVideo, sixty, full, 6, 2.4).detail, "no video track");

    // The box is the part of the canvas the video covers, in fractions of its width and height.
    // Without a backdrop that is the whole canvas.
    const QRectF bare = Variants::frameBox(drawn);
    EXPECT_EQ(bare, QRectF(0, 0, 1, 1));
    const QRectF framed = Variants::frameBox(Variants::variantTake(drawn, named(table, "framed")));
    EXPECT_NEAR(framed.x(), 0.1, 1e-9);
    EXPECT_NEAR(framed.y(), 0.1, 1e-9);
    EXPECT_NEAR(framed.width(), 0.8, 1e-9);
    EXPECT_NEAR(framed.height(), 0.8, 1e-9);
    const auto wideTake = Variants::variantTake(drawn, named(table, "framed-wide-zoomed"));
    const QRectF wide = Variants::frameBox(wideTake);
    EXPECT_GT(wide.y(), 0.07);
    // The margins are fractions of different sides, so they are compared as pixels: y × 1000 is
    // the top margin on a canvas 1000 high, and dividing by the canvas width turns it into a
    // fraction of the width. The side margin has to exceed it because the canvas is wider than the
    // take needs.
    EXPECT_GT(wide.x(), wide.y() * 1000 / wideTake.canvasSize().width);
    EXPECT_LT(wide.right(), 1);
    EXPECT_LT(wide.bottom(), 1);
}

TEST(SelfTestExports, PuttingTogetherWantsTheOwnSoundThenTheClipAndAReadyItem)
{
    const auto clip = Variants::addedClip();
    // Video tracks, sound tracks, what each sound track holds, and the length. The order of the
    // third counts: the take's own sound comes first, then the clip.
    const Variants::BedMeasures right{1, 2, {MediaKit::TakeBed::Own{0}, MediaKit::TakeBed::Clip{clip.id}}, 6.0};
    EXPECT_TRUE(Variants::judgeBed(right, clip.id).passed);
    EXPECT_EQ(Variants::judgeBed(right, clip.id).detail, "1 video and 2 sound tracks, 6.00 s");
    const Variants::BedMeasures dropped{1, 1, {MediaKit::TakeBed::Own{0}}, 6.0};
    EXPECT_FALSE(Variants::judgeBed(dropped, clip.id).passed);
    EXPECT_EQ(Variants::judgeBed(dropped, clip.id).detail, "1 video and 1 sound tracks, 6.00 s");
    // Has the right counts and the right length, so only the order of the sound tracks can fail
    // it.
    const Variants::BedMeasures clipFirst{1, 2, {MediaKit::TakeBed::Clip{clip.id}, MediaKit::TakeBed::Own{0}}, 6.0};
    EXPECT_FALSE(Variants::judgeBed(clipFirst, clip.id).passed);
    // The same measures with another id fail, so the clip has to be the one asked for and not just
    // any clip.
    EXPECT_FALSE(Variants::judgeBed(right, FoundationKit::Uuid::random()).passed);
    auto longer = right;
    longer.duration = 6.2;
    EXPECT_FALSE(Variants::judgeBed(longer, clip.id).passed);
    EXPECT_EQ(Variants::judgeBed(longer, clip.id).detail, "1 video and 2 sound tracks, 6.20 s");

    using Status = MediaKit::EngineItem::Status;
    // The measures are the status, the number of waits, the length and the error. Three waits read
    // as 300 ms, so one wait stands for 100 ms.
    struct Case {
        Variants::PlayMeasures measures;
        bool passed;
        std::string detail;
    };
    // Being ready is not enough: an item 5 s long fails although its text is still "ready after 0
    // ms". A failed item passes on its own message, and one still unknown after 40 waits gets a
    // text of its own.
    for (const Case& c : {Case{{Status::ready, 0, 6.0, {}}, true, "ready after 0 ms"},
                          Case{{Status::ready, 3, 6.01, {}}, true, "ready after 300 ms"},
                          Case{{Status::ready, 0, 5.0, {}}, false, "ready after 0 ms"},
                          Case{{Status::failed, 1, 0, "The file could not be opened."}, false,
                               "The file could not be opened."},
                          Case{{Status::unknown, 40, 0, {}}, false, "it never became ready"}}) {
        const auto finding = Variants::judgePlay(c.measures);
        EXPECT_EQ(finding.passed, c.passed) << c.detail;
        EXPECT_EQ(finding.detail, c.detail);
    }

    // An item the player cannot open keeps its reader's message.
    static AsyncKit::ContinuousClock clock;
    const fs::path folder = TestSupport::makeTempFolder("unplayable");
    {
        // The inner scope closes the stream, so the bytes are on disk before the player opens the
        // file.
        std::ofstream garbage(folder / "broken.mp4");
        garbage << "not a movie";
    }
    MediaKit::DecodingPlayer player(clock, nullptr);
    auto item = std::make_shared<MediaKit::EngineItem>(folder / "broken.mp4");
    player.replaceItem(item);
    // The item is opened after replaceItem returns, so the status is awaited. The condition waits
    // for any status but unknown; the next line then requires that it is the failed one, which
    // gives a clearer message than a timeout.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return item->status() != Status::unknown; }, 10000));
    EXPECT_EQ(item->status(), Status::failed);
    ASSERT_TRUE(item->error());
    EXPECT_NE(item->error()->find("could not be opened"), std::string::npos) << *item->error();
    // Takes the broken item out of the player before either of them is destroyed.
    player.replaceItem(nullptr);
}

TEST(SelfTestExports, ADrawnTakeIsPutTogetherAndItsScreensReadBackInOrderOnly)
{
    const fs::path folder = TestSupport::makeTempFolder("screens");
    const auto inOrder = smallDrawn(folder, "In order", SelfTest::runnersScreens());
    // With no cuts and a camera at rest, a source moment is also the export moment and the whole
    // picture is visible, so what is read depends on the drawn screens alone.
    const RodeDid::Reel whole({0, 6}, {});
    const auto read = Variants::screensOf(inOrder.videoURL(), whole, RodeDid::Camera(), QRectF(0, 0, 1, 1));
    EXPECT_TRUE(read.passed) << read.detail;
    EXPECT_EQ(read.detail, "0.5→1 0.95→1 1.05→2 2.45→2 2.55→3 3.95→3 4.05→4 5.9→4");

    // Screens 3 and 2 change places. Every moment can still be read, so only the order of the
    // numbers can make this fail.
    const auto outOfOrder = smallDrawn(folder, "Out of order", {{0, 1}, {1, 3}, {2.5, 2}, {4, 4}});
    const auto wrong = Variants::screensOf(outOfOrder.videoURL(), whole, RodeDid::Camera(), QRectF(0, 0, 1, 1));
    EXPECT_FALSE(wrong.passed);
    EXPECT_EQ(wrong.detail, "0.5→1 0.95→1 1.05→3 2.45→3 2.55→2 3.95→2 4.05→4 5.9→4");

    // The take with the clip laid on it is put together with its own sound kept, though muted, then the clip.
    fs::create_directories(inOrder.folder / "audio");
    // Written under the take's own folder. The copy made below keeps that folder, so the mix finds
    // the file there. It lasts 2 s, the stretch the clip is expected to fill.
    SelfTest::toneFile(inOrder.folder / "audio" / "added.wav", 2, 880);
    const auto clip = Variants::addedClip();
    RodeDid::Take together = inOrder;
    together.mix = Variants::addedMix(clip);
    // Measures a bed made from real files with the judge that was given made-up measures in the
    // test before, so both agree on what the parts of a bed are.
    const auto bed = MediaKit::TakeBed::make(together, true);
    const auto finding = Variants::judgeBed(Variants::measureBed(bed), clip.id);
    EXPECT_TRUE(finding.passed) << finding.detail;
    auto played = EnvironmentTests::finish(Variants::play(bed, together));
    // The result is read only once the future has finished; otherwise the assertion ends the test
    // here.
    ASSERT_TRUE(played.isFinished());
    const auto measures = played.result();
    EXPECT_EQ(measures.status, MediaKit::EngineItem::Status::ready);
    EXPECT_NEAR(measures.duration, 6, 0.05);
    EXPECT_TRUE(Variants::judgePlay(measures).passed) << Variants::judgePlay(measures).detail;
}

TEST(SelfTestExports, TheSystemVariantIsWrittenAsTheImportCheckReadsIt)
{
    VANTREL_NEEDS_TOOLS("ffprobe");
    const fs::path folder = TestSupport::makeTempFolder("system");
    // Drawn in HEVC on purpose: finding H.264 in the export then shows that the variant's codec
    // was applied and the video was not simply copied over.
    const RodeDid::Take drawn = SelfTest::drawnTake(folder, "Drawn take", QSize(1600, 1000), 6,
                                                    SelfTest::runnersScreens(), {}, MediaKit::MediaWriter::Codec::hevc,
                                                    48000);
    auto done = EnvironmentTests::finish(SelfTest::exportVariant(drawn, folder, "system"));
    ASSERT_TRUE(done.isFinished());
    EXPECT_NO_THROW(done.result());
    // Reads the file with an outside tool, so a mistake shared by the writer and the reader of
    // this code base would still show up.
    const QJsonObject probed = TakeRun::probe(folder / "system.mp4", "export-variants", "system-probe.json");
    const auto video = TakeRun::streamsOf(probed, "video");
    const auto sound = TakeRun::streamsOf(probed, "audio");
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(video[0]["codec_name"].toString(), "h264");
    EXPECT_EQ(TakeRun::videoSize(probed), QSize(1600, 1000));
    ASSERT_EQ(sound.size(), 1u);
    EXPECT_EQ(sound[0]["codec_name"].toString(), "aac");
    EXPECT_NEAR(TakeRun::durationOf(probed), 6.0, 0.05);

    // The call itself must not throw. The unknown name is reported through the future, and the
    // exception comes out when its result is asked for.
    auto unknown = EnvironmentTests::finish(SelfTest::exportVariant(drawn, folder, "nonsense"));
    EXPECT_THROW(unknown.result(), std::invalid_argument);
}

TEST(SelfTestExports, TheOverallSoundIsThePlainLevelTimesWhatTheMixAsks)
{
    using Check = Variants::SoundCheck;
    const auto table = Variants::table(Variants::addedClip());
    RodeDid::Mix both = *named(table, "added-sound").mix;
    // Present but empty, which is not the same as absent: the cases below expect a list without
    // parts to be checked as pieces. Here it is joined to a clip to show that the clip decides.
    both.system.parts = std::vector<RodeDid::Mix::Part>{};
    RodeDid::Mix emptyParts;
    emptyParts.system.parts = std::vector<RodeDid::Mix::Part>{};
    struct Choice {
        const char* what;
        std::optional<RodeDid::Mix> mix;
        Check check;
    };
    // The choice goes in order: a clip leads to the added check even when there are parts, parts
    // lead to pieces, and everything else, a missing mix included, is judged on the overall level.
    for (const Choice& c : {Choice{"no mix", std::nullopt, Check::overall},
                            Choice{"quiet", named(table, "quiet").mix, Check::overall},
                            Choice{"pieces", named(table, "sound-pieces").mix, Check::pieces},
                            Choice{"empty parts", emptyParts, Check::pieces},
                            Choice{"a clip", named(table, "added-sound-part").mix, Check::added},
                            Choice{"a clip and parts", both, Check::added}})
        EXPECT_EQ(Variants::soundCheck(c.mix), c.check) << c.what;

    EXPECT_NEAR(Variants::wantedLevel(std::nullopt, 0.2), 0.2, 1e-12);
    // Quiet asks for a quarter: 0.2 × 0.25 = 0.05. A silenced mix gives exactly 0, which is why
    // the next comparison needs no tolerance.
    EXPECT_NEAR(Variants::wantedLevel(named(table, "quiet").mix, 0.2), 0.05, 1e-12);
    EXPECT_EQ(Variants::wantedLevel(named(table, "silenced").mix, 0.2), 0);

    auto lengthOff = plainFile();
    lengthOff.soundLength = 6.15;
    auto lengthNear = plainFile();
    lengthNear.soundLength = 5.86;
    auto two = plainFile();
    two.soundTracks = 2;
    auto none = plainFile();
    none.soundTracks = 0;
    struct Case {
        const char* what;
        bool asked;
        Variants::FileFacts facts;
        double overall, plain, wanted;
        bool passed;
    };
    // The reading may differ from the wanted level by a fifth of it, but by no less than 0.002.
    // For 0.05 the fifth is 0.01, so 0.059 passes and 0.061 fails. For 0.0075 a fifth would be
    // 0.0015, so the floor of 0.002 applies: 0.0094 is 0.0019 off and passes, 0.0096 is 0.0021 off
    // and fails.
    for (const Case& c : {Case{"arrow against itself", true, plainFile(), 0.177, 0.177, 0.177, true},
                          Case{"muted, 0.002", true, plainFile(), 0.002, 0.177, 0, true},
                          Case{"muted, 0.0021", true, plainFile(), 0.0021, 0.177, 0, false},
                          Case{"a quarter, 18 % over", true, plainFile(), 0.059, 0.2, 0.05, true},
                          Case{"a quarter, 22 % over", true, plainFile(), 0.061, 0.2, 0.05, false},
                          Case{"a quarter, 21 % under", true, plainFile(), 0.0395, 0.2, 0.05, false},
                          Case{"never under 0.002", true, plainFile(), 0.0094, 0.03, 0.0075, true},
                          Case{"0.0021 from a small wanted", true, plainFile(), 0.0096, 0.03, 0.0075, false},
                          Case{"a plain level of 0.02", true, plainFile(), 0.02, 0.02, 0.02, false},
                          Case{"0.15 s off", true, lengthOff, 0.177, 0.177, 0.177, false},
                          Case{"0.14 s off", true, lengthNear, 0.177, 0.177, 0.177, true},
                          Case{"two tracks", true, two, 0.177, 0.177, 0.177, false},
                          Case{"left out with a silent track", false, plainFile(), 0, 0.177, 0.177, false},
                          Case{"left out", false, none, 0, 0.177, 0.177, true}}) {
        // When sound was not asked for, the file must have no track at all, so a silent one fails.
        // When it was, exactly one track is wanted, with a length less than 0.15 s off.
        const auto finding = Variants::judgeOverall(c.asked, c.facts, 6, c.overall, c.plain, c.wanted);
        EXPECT_EQ(finding.passed, c.passed) << c.what << ": " << finding.detail;
    }
    EXPECT_EQ(Variants::judgeOverall(true, plainFile(), 6, 0.081, 0.081, 0.081).detail, "6.00 s, level 0.081, wanted 0.081");
    EXPECT_EQ(Variants::judgeOverall(false, plainFile(), 6, 0, 0.081, 0.081).detail, "left out, as asked");
}

TEST(SelfTestExports, EachSoundPieceIsThePlainLevelTimesItsGain)
{
    const auto table = Variants::table(Variants::addedClip());
    const auto& level = named(table, "sound-pieces").mix->system;
    const auto whole = Variants::soundPieces(reelOf(table, "sound-pieces"), level);
    ASSERT_EQ(whole.size(), 5u);
    // One gain for each part of the recording, in order. Silent stretches lie next to audible
    // ones, so a level applied at the wrong place changes a reading.
    const std::vector<float> gains{1, 1, 0, 0.5, 0};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(whole[i].gain, gains[i]) << i;

    // After a cut the pieces keep their source bounds, measured at their place in the export.
    const auto afterCut = Variants::soundPieces(reelOf(table, "cut-sound-pieces"), level);
    ASSERT_EQ(afterCut.size(), 5u);
    // In the recording this piece runs from 3.2 to 3.8 s. The cut removes 0.5 s ahead of it, so it
    // is measured from 2.7 to 3.3 s in the export, while the detail text below still names
    // 3.2–3.8.
    EXPECT_NEAR(afterCut[3].outFrom, 2.7, 1e-9);
    EXPECT_NEAR(afterCut[3].outTo, 3.3, 1e-9);

    // Two pieces split by cuts, or cut away, are not measured.
    std::vector<RodeDid::Cut> cuts(2);
    // The first cut falls inside the piece at 1.6–1.9 s and splits it; the second swallows the one
    // at 4.3–5.7 s. Three of the five are left.
    cuts[0].start = 1.7;
    cuts[0].end = 1.8;
    cuts[1].start = 4.0;
    cuts[1].end = 6.0;
    const auto three = Variants::soundPieces(RodeDid::Reel({0, 6}, cuts), level);
    EXPECT_EQ(three.size(), 3u);

    const double plain = 0.2;
    // Fills in the loudness a correct export would have. It takes the pieces by value, so the
    // planned lists stay unmeasured and can be used again for the next case.
    auto measuredAsMade = [&](std::vector<Variants::SoundPiece> pieces) {
        for (auto& p : pieces) p.loudness = plain * p.gain;
        return pieces;
    };
    const auto right = Variants::judgePieces(measuredAsMade(afterCut), plainFile(), 6, plain);
    EXPECT_TRUE(right.passed) << right.detail;
    EXPECT_EQ(right.detail, "0.3–0.9: 0.200, 1.6–1.9: 0.200, 2.2–2.8: 0.000, 3.2–3.8: 0.100, 4.3–5.7: 0.000");
    // Each of the three reads exactly as it should, and still the verdict is a failure: too few
    // pieces were measured to say anything about the mix.
    EXPECT_FALSE(Variants::judgePieces(measuredAsMade(three), plainFile(), 6, plain).passed);

    struct Case {
        const char* what;
        std::size_t piece;
        double loudness;
        bool passed;
    };
    // A silent piece may read up to 0.004. A piece at half gain wants 0.2 × 0.5 = 0.1 and may be a
    // fifth off, so 0.119 passes and 0.121 fails.
    for (const Case& c : {Case{"silence read 0.004", 2, 0.004, true}, Case{"silence read 0.0041", 2, 0.0041, false},
                          Case{"half read 19 % over", 3, 0.119, true}, Case{"half read 21 % over", 3, 0.121, false}}) {
        auto pieces = measuredAsMade(whole);
        pieces[c.piece].loudness = c.loudness;
        EXPECT_EQ(Variants::judgePieces(pieces, plainFile(), 6, plain).passed, c.passed) << c.what;
    }

    // Muted, every piece wants silence.
    RodeDid::Mix::Level muted = level;
    muted.muted = true;
    // judgePieces is not given the level, so soundPieces has to carry the mute in the pieces it
    // returns. The first piece has gain 1 when not muted, yet here 0.0041 is already too loud for
    // it.
    auto quiet = Variants::soundPieces(reelOf(table, "sound-pieces"), muted);
    for (auto& p : quiet) p.loudness = 0.004;
    EXPECT_TRUE(Variants::judgePieces(quiet, plainFile(), 6, plain).passed);
    quiet[0].loudness = 0.0041;
    EXPECT_FALSE(Variants::judgePieces(quiet, plainFile(), 6, plain).passed);

    auto two = plainFile();
    two.soundTracks = 2;
    EXPECT_FALSE(Variants::judgePieces(measuredAsMade(whole), two, 6, plain).passed);
    auto off = plainFile();
    off.soundLength = 5.8;
    EXPECT_FALSE(Variants::judgePieces(measuredAsMade(whole), off, 6, plain).passed);
}

TEST(SelfTestExports, TheAddedSoundIsLookedForWhereTheClipLiesInTheExport)
{
    const auto clip = Variants::addedClip();
    const auto table = Variants::table(clip);
    // s and e are where the clip starts and ends in the export. The stretches before, during and
    // after it are the ones to be measured, with after left empty when there is no room for it.
    struct Case {
        std::string name;
        double length, s, e;
        Variants::Stretch before, during;
        std::optional<Variants::Stretch> after;
    };
    // The stretches keep clear of the clip's edges: before it ends 0.3 s early, during loses 0.3 s
    // at both ends, and after begins 0.2 s late and stops 0.05 s before the end. For a clip at 3
    // to 5 s of 6 that gives 0.3–2.7, 3.3–4.7 and 5.2–5.95. The cut removes 1.5 s ahead of the
    // clip and moves it to 1.5–3.5.
    for (const Case& c : {Case{"added-sound", 6, 3, 5, {0.3, 2.7}, {3.3, 4.7}, Variants::Stretch{5.2, 5.95}},
                          Case{"cut-added-sound", 4, 1.5, 3.5, {0.3, 1.2}, {1.8, 3.2}, Variants::Stretch{3.7, 3.95}},
                          Case{"added-sound-part", 6, 3, 4, {0.3, 2.7}, {3.3, 3.7}, Variants::Stretch{4.2, 5.95}}}) {
        const auto& variant = named(table, c.name);
        const auto reel = reelOf(table, c.name);
        EXPECT_NEAR(reel.length(), c.length, 1e-9) << c.name;
        const auto plan = Variants::addedPlan(reel, variant.mix->clips.front(), reel.length());
        EXPECT_NEAR(plan.s, c.s, 1e-9) << c.name;
        EXPECT_NEAR(plan.e, c.e, 1e-9) << c.name;
        EXPECT_NEAR(plan.before.from, c.before.from, 1e-9) << c.name;
        EXPECT_NEAR(plan.before.to, c.before.to, 1e-9) << c.name;
        EXPECT_NEAR(plan.during.from, c.during.from, 1e-9) << c.name;
        EXPECT_NEAR(plan.during.to, c.during.to, 1e-9) << c.name;
        ASSERT_TRUE(plan.after) << c.name;
        EXPECT_NEAR(plan.after->from, c.after->from, 1e-9) << c.name;
        EXPECT_NEAR(plan.after->to, c.after->to, 1e-9) << c.name;
    }

    // A clip reaching the end of the export leaves no room after it.
    auto late = clip;
    // Two seconds from 5 would reach 7, so the end is held at the export's 6 s.
    late.start = 5;
    const RodeDid::Reel whole({0, 6}, {});
    const auto lastPlan = Variants::addedPlan(whole, late, 6);
    EXPECT_NEAR(lastPlan.e, 6, 1e-9);
    EXPECT_FALSE(lastPlan.after);
    // The 0.5 passed as the level afterwards would fail if it counted. With no stretch after the
    // clip it is ignored, and the text shows 0.000 in its place.
    const auto unmeasured = Variants::judgeAdded(lastPlan, plainFile(), 6, 0, 0.3, 0.5);
    EXPECT_TRUE(unmeasured.passed);
    EXPECT_EQ(unmeasured.detail, "from 5.00 to 6.00 s: level 0.000 before it, 0.300 during, 0.000 after");

    const auto plan = Variants::addedPlan(whole, clip, 6);
    auto two = plainFile();
    two.soundTracks = 2;
    auto off = plainFile();
    off.soundLength = 6.15;
    struct Verdict {
        const char* what;
        Variants::FileFacts facts;
        double before, during, after;
        bool passed;
    };
    // Before and after the clip the level must stay under 0.004, and during it it must be over
    // 0.15; both limits themselves fail. The last two cases have good levels and are refused for
    // the file's track count and length.
    for (const Verdict& v : {Verdict{"as put", plainFile(), 0.0039, 0.16, 0.0039, true},
                             Verdict{"heard before", plainFile(), 0.004, 0.3, 0, false},
                             Verdict{"too quiet during", plainFile(), 0, 0.15, 0, false},
                             Verdict{"heard after", plainFile(), 0, 0.3, 0.004, false},
                             Verdict{"two sound tracks", two, 0, 0.3, 0, false},
                             Verdict{"0.15 s off in length", off, 0, 0.3, 0, false}})
        EXPECT_EQ(Variants::judgeAdded(plan, v.facts, 6, v.before, v.during, v.after).passed, v.passed) << v.what;
}

TEST(SelfTestExports, AToneIsFoundOnlyWhereTheClipWasPut)
{
    const fs::path folder = TestSupport::makeTempFolder("tone");
    const RodeDid::Reel whole({0, 6}, {});
    const auto clip = Variants::addedClip();
    // The tone is in the take's own recording here, at the place where the clip would lie, so the
    // measuring can be tried without making an export.
    const auto put = smallDrawn(folder, "Put", SelfTest::runnersScreens(), toneFrom(3));
    const auto facts = Variants::readBack(put.videoURL());
    EXPECT_EQ(facts.soundTracks, 1);
    const auto heard = Variants::heardWherePut(put.videoURL(), whole, clip, facts, 6);
    EXPECT_TRUE(heard.passed) << heard.detail;

    // A tone from 2.5 s fills the stretch during the clip just as well, but its first 0.2 s fall
    // inside the quiet stretch of 0.3–2.7 s. Only the reading before the clip can give it away.
    const auto early = smallDrawn(folder, "Early", SelfTest::runnersScreens(), toneFrom(2.5));
    const auto tooEarly = Variants::heardWherePut(early.videoURL(), whole, clip, Variants::readBack(early.videoURL()), 6);
    EXPECT_FALSE(tooEarly.passed) << tooEarly.detail;
    EXPECT_GE(Variants::stretchLoudness(early.videoURL(), 0.3, 2.7), 0.004) << tooEarly.detail;

    // An empty or reversed stretch never reads the whole track.
    EXPECT_GT(Variants::stretchLoudness(put.videoURL(), 3.5, 4.5), 0.15);
    EXPECT_EQ(Variants::stretchLoudness(put.videoURL(), 4, 4), 0);
    EXPECT_EQ(Variants::stretchLoudness(put.videoURL(), 4.5, 3.5), 0);
}

TEST(SelfTestExports, EachTransitionIsToldApartHalfWayThroughTheCut)
{
    using Kind = RodeDid::Transition::Kind;
    // The three numbers are the square, the panel and the window. Only the square differs across
    // the cut, from 41 to 199, so a half-way reading of about 120 means a mixture, while the other
    // two show whether the picture moved or was covered.
    const Variants::Reading before{41, 237, 28}, after{199, 237, 28};
    struct Case {
        Kind kind;
        Variants::Reading half;
        bool passed;
    };
    // Most kinds are tried at a limit and one step past it. A fade needs all three under 25 and a
    // fade to white all three over 230. A dissolve wants the square within 21 of the midpoint 120,
    // with the panel almost unchanged, so 205 in place of 237 fails it; a blurred one allows the
    // square 63 and accepts a panel of 161.
    for (const Case& c : {Case{Kind::fade, {24, 24, 24}, true}, Case{Kind::fade, {25, 24, 24}, false},
                          Case{Kind::fade, {24, 25, 24}, false}, Case{Kind::fade, {24, 24, 25}, false},
                          Case{Kind::fadeWhite, {231, 231, 231}, true}, Case{Kind::fadeWhite, {231, 230, 231}, false},
                          Case{Kind::dissolve, {99, 237, 28}, true}, Case{Kind::dissolve, {141, 237, 28}, true},
                          Case{Kind::dissolve, {98, 237, 28}, false}, Case{Kind::dissolve, {142, 237, 28}, false},
                          Case{Kind::dissolve, {120, 205, 28}, false},
                          Case{Kind::blurDissolve, {57, 161, 28}, true}, Case{Kind::blurDissolve, {183, 161, 28}, true},
                          Case{Kind::blurDissolve, {56, 200, 28}, false}, Case{Kind::blurDissolve, {184, 200, 28}, false},
                          Case{Kind::slide, {120, 99, 191}, true}, Case{Kind::slide, {120, 100, 191}, false},
                          Case{Kind::wipe, {79, 206, 28}, true}, Case{Kind::wipe, {80, 206, 28}, false},
                          Case{Kind::zoom, {130, 206, 28}, true}, Case{Kind::zoom, {131, 206, 28}, false}}) {
        const auto finding = Variants::judgeTransition(c.kind, before, c.half, after);
        EXPECT_EQ(finding.passed, c.passed) << RodeDid::toString(c.kind) << " " << finding.detail;
    }
    EXPECT_EQ(Variants::judgeTransition(Kind::fade, before, {24, 24, 24}, after).detail,
              "square, panel and window read [41, 237, 28] before, [24, 24, 24] half way, [199, 237, 28] after");
    // A light square before the cut means the cut was not where it was put.
    EXPECT_FALSE(Variants::judgeTransition(Kind::fade, {200, 237, 28}, {24, 24, 24}, after).passed);
    // A reading of −1 is lower than any dark value, so it would pass for a dark square if it were
    // not refused.
    EXPECT_FALSE(Variants::judgeTransition(Kind::fade, {-1, -1, -1}, {24, 24, 24}, after).passed);

    RodeDid::Cut hard, crossed;
    crossed.transition = RodeDid::Transition{};
    crossed.transition->kind = Kind::wipe;
    // Only the first cut is asked: a crossing on the second one gives nothing.
    EXPECT_EQ(Variants::crossedBy({hard, crossed}), std::nullopt);
    EXPECT_EQ(Variants::crossedBy({crossed, hard}), Kind::wipe);
    EXPECT_EQ(Variants::crossedBy({}), std::nullopt);
}

TEST(SelfTestExports, ThePointerZoomAndBackdropLinesWantTheirReadingsPastTheirLimits)
{
    struct PointerCase {
        double shownMoment;
        int shown, former;
        bool passed;
    };
    // Where the pointer is shown must read over 150, and where it used to be under 100. The moment
    // may stray from 1.4 s by 0.0005 but not by 0.002. A reading of −1 fails for the shown place
    // but passes for the former one, as it lies under the limit.
    for (const PointerCase& c : {PointerCase{1.4, 151, 99, true}, PointerCase{1.4, 150, 99, false},
                                 PointerCase{1.4, 151, 100, false}, PointerCase{1.4005, 151, 99, true},
                                 PointerCase{1.402, 151, 99, false}, PointerCase{1.4, -1, 99, false},
                                 PointerCase{1.4, 200, -1, true}})
        EXPECT_EQ(Variants::judgePointer(c.shownMoment, c.shown, c.former).passed, c.passed)
            << c.shownMoment << " " << c.shown << " " << c.former;
    EXPECT_EQ(Variants::judgePointer(1.4, 151, 99).detail,
              "it reads 151 where it was at 1.4 s of the recording, 99 where it was at 0.6 s");

    // Scale, centre, the line's own reading, then the readings where the line now is and where it
    // used to be.
    const Variants::ZoomReading zoom{1.6, {0.3, 0.4}, 60, 60, 100};
    struct ZoomCase {
        const char* what;
        double scale;
        int now, former;
        bool passed;
    };
    // The reading at the new place may differ from the line's by 10, and at the old place it must
    // differ by more than 20, in either direction: 80 is 20 from 60 and fails, 39 is 21 away and
    // passes. The second part is what catches a picture that was not zoomed at all.
    for (const ZoomCase& c : {ZoomCase{"as set", 1.6, 60, 100, true}, ZoomCase{"scale 1.595", 1.595, 60, 100, true},
                              ZoomCase{"scale 1.59", 1.59, 60, 100, false}, ZoomCase{"scale 1.61", 1.61, 60, 100, false},
                              ZoomCase{"now 10 apart", 1.6, 70, 100, true}, ZoomCase{"now 11 apart", 1.6, 49, 100, false},
                              ZoomCase{"former 20 apart", 1.6, 60, 80, false},
                              ZoomCase{"former 21 apart", 1.6, 60, 39, true}}) {
        auto reading = zoom;
        reading.scale = c.scale;
        reading.now = c.now;
        reading.former = c.former;
        EXPECT_EQ(Variants::judgeZoom(reading).passed, c.passed) << c.what;
    }
    EXPECT_EQ(Variants::judgeZoom(zoom).detail,
              "1.60× on (0.300, 0.400); the line reads 60, and 60 where it now is, 100 where it used to be");
    RodeDid::ZoomStyle on;
    on.isOn = true;
    const RodeDid::Camera moving(SelfTest::drawnTrack(6), 6, on, std::nullopt, {});
    // The style is switched off only after the first camera was built, and the checks below still
    // expect that one to zoom. A zoom is checked only if the camera closes in and there is a line
    // to read.
    on.isOn = false;
    const RodeDid::Camera stillOn(SelfTest::drawnTrack(6), 6, on, std::nullopt, {});
    EXPECT_TRUE(Variants::zoomChecked(moving, 60));
    EXPECT_FALSE(Variants::zoomChecked(moving, std::nullopt));
    EXPECT_FALSE(Variants::zoomChecked(stillOn, 60));
    // A camera at rest leaves the point alone, and the box then scales and shifts it: 0.1 + 0.8 ×
    // 0.325 = 0.36 and 0.1 + 0.8 × 0.444 = 0.4552.
    const QPointF inBox = Variants::seen({0.325, 0.444}, 1.4, RodeDid::Camera(), QRectF(0.1, 0.1, 0.8, 0.8));
    EXPECT_NEAR(inBox.x(), 0.36, 1e-9);
    EXPECT_NEAR(inBox.y(), 0.4552, 1e-9);
    const auto view = moving.view(1.4);
    // Whatever the scale, the centre of the view has to land in the middle of the picture.
    const QPointF centred = Variants::seen(view.centre, 1.4, moving, QRectF(0, 0, 1, 1));
    EXPECT_NEAR(centred.x(), 0.5, 1e-9);
    EXPECT_NEAR(centred.y(), 0.5, 1e-9);

    const auto table = Variants::table(Variants::addedClip());
    const RodeDid::Backdrop white = *named(table, "framed").backdrop;
    const RodeDid::Backdrop warm = *named(table, "framed-wide-zoomed").backdrop;
    // Differs from the warm backdrop in its rounding alone. With the same black corner the warm
    // one passes and this one fails, so the corner is judged only when the rounding is large
    // enough to cut it off.
    RodeDid::Backdrop warmRounder = warm;
    warmRounder.rounding = 0.03;
    const SelfTest::Colour light{236, 236, 236}, black{0, 0, 0}, warmish{200, 120, 139};
    struct BackdropCase {
        const char* what;
        RodeDid::Backdrop backdrop;
        SelfTest::Colour ground, corner;
        int inside, pointer;
        bool passed;
    };
    // A white ground needs every channel over 235. A warm one needs red more than 60 above blue,
    // so 200 against 139 passes and against 140 fails, and blue under 170 as well. Inside the box
    // the video must read under 70 and the pointer over 150, which shows that the picture was
    // moved into the box and not just covered.
    for (const BackdropCase& c :
         {BackdropCase{"white", white, light, light, 20, 200, true},
          BackdropCase{"white at 235", white, {235, 255, 255}, light, 20, 200, false},
          BackdropCase{"a white corner not cut off", white, light, black, 20, 200, false},
          BackdropCase{"warm", warm, warmish, black, 20, 200, true},
          BackdropCase{"warm, red 60 over blue", warm, {200, 120, 140}, black, 20, 200, false},
          BackdropCase{"warm, blue 170", warm, {255, 120, 170}, black, 20, 200, false},
          BackdropCase{"warm rounded 0.03, corner not cut off", warmRounder, warmish, black, 20, 200, false},
          BackdropCase{"warm rounded 0.03, corner cut off", warmRounder, warmish, warmish, 20, 200, true},
          BackdropCase{"inside 69", white, light, light, 69, 200, true},
          BackdropCase{"inside 70", white, light, light, 70, 200, false},
          BackdropCase{"pointer 150", white, light, light, 20, 150, false},
          BackdropCase{"pointer 151", white, light, light, 20, 151, true},
          BackdropCase{"unreadable", white, {-1, -1, -1}, {-1, -1, -1}, -1, -1, false}})
        EXPECT_EQ(Variants::judgeBackdrop(c.backdrop, c.ground, c.corner, c.inside, c.pointer).passed, c.passed)
            << c.what;
    EXPECT_EQ(Variants::judgeBackdrop(white, light, light, 20, 200).detail,
              "ground (236, 236, 236), the corner cut off (236, 236, 236), the video inside reads 20, the pointer 200");
}

TEST(SelfTestExports, TheContactSheetKeepsOneBandPerVariantWithCutOutsFromTheLeft)
{
    const auto solid = [](int width, int height, QColor colour) {
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(colour);
        return image;
    };
    // A short row, an empty one, and one whose only cut-out was clipped at an edge.
    const std::vector<std::vector<QImage>> rows{{solid(300, 220, Qt::red), solid(300, 220, Qt::green)},
                                                {},
                                                {solid(100, 50, Qt::blue)}};
    const QImage sheet = Variants::contactSheet(rows);
    // Six cut-outs 300 wide with 8 between and around them make 6 × 308 + 8 = 1856. The height has
    // a band of 228 for each row, the empty one included, so a variant keeps its place even if it
    // gave no pictures.
    ASSERT_EQ(sheet.size(), QSize(1856, 228 * 3 + 8));
    EXPECT_TRUE(sheet.hasAlphaChannel());
    const QRgb ground = qRgb(77, 77, 77);
    struct Spot {
        int x, y;
        QRgb colour;
    };
    // Tests both sides of the edges. The second band, from 236 to 455, stays ground. The third
    // ends at 683, and its picture of 100×50 fills 634 to 683, so a clipped cut-out sits at the
    // bottom left of its band.
    for (const Spot& s : {Spot{8, 8, qRgb(255, 0, 0)}, Spot{307, 227, qRgb(255, 0, 0)}, Spot{7, 8, ground},
                          Spot{8, 7, ground}, Spot{316, 8, qRgb(0, 255, 0)}, Spot{615, 227, qRgb(0, 255, 0)},
                          Spot{624, 8, ground}, Spot{8, 236, ground}, Spot{307, 455, ground},
                          Spot{8, 683, qRgb(0, 0, 255)}, Spot{107, 634, qRgb(0, 0, 255)}, Spot{8, 633, ground},
                          Spot{108, 683, ground}, Spot{8, 691, ground}})
        EXPECT_EQ(sheet.pixel(s.x, s.y), s.colour) << s.x << ", " << s.y;

    const QImage picture = solid(1600, 1000, Qt::white);
    EXPECT_EQ(Variants::cutOut(picture, QPointF(800, 500)).size(), QSize(300, 220));
    // The frame of 300×220 around this point runs from −100 to 200 and from 880 to 1100. Clipped
    // to the picture, 200×120 is left.
    EXPECT_EQ(Variants::cutOut(picture, QPointF(50, 990)).size(), QSize(200, 120));
    // Half pixels are rounded outwards: 0.5 to 300.5 touches 301 columns and 0.5 to 220.5 touches
    // 221 rows. A cut-out can thus be one pixel larger than the usual size.
    EXPECT_EQ(Variants::cutOut(picture, QPointF(150.5, 110.5)).size(), QSize(301, 221));
    EXPECT_TRUE(Variants::cutOut(picture, QPointF(2000, 2000)).isNull());
}
