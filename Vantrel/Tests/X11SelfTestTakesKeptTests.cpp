/*
 * Tests the measuring helpers and the judges behind the check that a video is kept as it is when
 * it can be, and written again when it cannot. The measuring tests work on real files: a drawn
 * recording, a mirrored clip, a tone and a broken file. The judging tests touch no files; they
 * start from measures that pass and break one of them at a time. The drawn recording is shared by
 * the measuring tests, which read it and write their copies elsewhere.
 */
#include "VantrelApp/SelfTest/DrawnTake.h"
#include "VantrelApp/SelfTest/KeepingChecks.h"

#include <MediaKit/Importer.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/MediaWriter.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <fstream>

namespace SelfTest = VantrelApp::SelfTest;
namespace fs = std::filesystem;
using MediaKit::Importer;

namespace {

// The drawn recording the checks read, made once: 1600 × 1000, 6 s, HEVC, sound at 48 kHz.
const RodeDid::Take& drawn()
{
    // A local static, so the video is written on the first call only, and not at all in a run that
    // has just the judging tests.
    static const RodeDid::Take take =
        SelfTest::drawnTake(TestSupport::makeTempFolder("measures"), "Drawn", QSize(1600, 1000), 6,
                            SelfTest::runnersScreens(), {}, MediaKit::MediaWriter::Codec::hevc, 48000);
    return take;
}

// Writes a one-frame video that is flipped, a change that no number of quarter turns can give.
// turns() has to answer with nothing for it, and not with 0.
fs::path mirroredVideo(const fs::path& file)
{
    MediaKit::MediaWriter::Settings settings;
    MediaKit::MediaWriter::Video video;
    video.width = 64;
    video.height = 32;
    video.bitRate = 500'000;
    // Fixed-point numbers: 65536 stands for 1 and, in the last place, 1 << 30 does. The −65536
    // turns x round while y stays, which is a left-right mirror.
    video.displayMatrix = std::array<int32_t, 9>{-65536, 0, 0, 0, 65536, 0, 0, 0, 1 << 30};
    settings.video = video;
    MediaKit::MediaWriter writer(file, settings);
    // The writer's calls go in this order: the session opens before the frame, closes at 1 s,
    // which gives the single frame its length, and finish comes last.
    writer.startSession(0.0);
    writer.appendVideo(MediaKit::Frame(64, 32), 0.0);
    writer.endSession(1.0);
    writer.finish();
    return file;
}

// Measures that all four keeping judges pass: one take whose picture was kept, and a second one,
// "kept 2", whose picture had to be written again.
SelfTest::KeepingMeasures keptWell()
{
    SelfTest::KeepingMeasures m;
    m.drawn.duration = 6;
    m.drawn.source.pixelWidth = 1600;
    m.drawn.source.pixelHeight = 1000;
    // The order of the assignments counts. The kept take starts from the drawn one and the
    // rewritten one starts from the finished kept one, so only the folder sets those two apart.
    m.kept = m.drawn;
    m.kept.source.origin = RodeDid::Take::Source::Origin::video;
    m.kept.sound = RodeDid::Sound{true, false};
    m.kept.folder = "/library/kept";
    m.rewritten = m.kept;
    m.rewritten.folder = "/library/kept 2";
    m.sourceRate = 44100;
    m.keptSeconds = 0.5;
    m.rewriteSeconds = 1.25;
    // The kept list equals the source's, stamp for stamp, which is how a kept picture is
    // recognised. The rewritten list has to differ, and here it is shorter too.
    const Importer::Stamp a({0, 600}, {0, 600}, {600, 600}, 11), b({600, 600}, {600, 600}, {600, 600}, 12);
    m.sourceStamps = {a, b};
    m.keptStamps = {a, b};
    m.rewrittenStamps = {Importer::Stamp({0, 600}, {0, 600}, {20, 600}, 13)};
    m.newEntries = {"kept 2"};
    // Not in alphabetical order on purpose of the check: the expected detail names screen.mov
    // first, so the order in which files are found must not matter.
    m.rewrittenFiles = {"take.json", "screen.mov"};
    m.soundTracks = 1;
    MediaKit::MediaReader::SoundTrack sound;
    sound.codec = "aac";
    sound.sampleRate = 48000;
    sound.channels = 2;
    m.sound = sound;
    m.level = 0.176;
    m.readings = {"0.5→1", "1.8→2", "3.2→3", "5.0→4"};
    m.worst = 0.34;
    return m;
}

} // namespace

// The mean of the absolute differences: {10, 20} against {20, 10} gives (10 + 10) / 2 = 10, where
// signed differences would cancel to 0. Lists that are empty or unequal in length give 255, so a
// picture that could not be read never looks alike.
TEST(SelfTestMediaMeasures, MeanApartIsPerByteAndUncomparableListsAreFarthest)
{
    using Bytes = std::vector<std::uint8_t>;
    const std::vector<std::tuple<Bytes, Bytes, double>> cases{
        {{}, {}, 255}, {{1, 2}, {1, 2, 3}, 255}, {{1}, {}, 255}, {{7, 8, 9}, {7, 8, 9}, 0},
        {{0, 0}, {255, 255}, 255}, {{10, 20}, {20, 10}, 10}, {{0, 0, 0, 3}, {0, 0, 0, 0}, 0.75}};
    for (const auto& [first, second, apart] : cases)
        EXPECT_EQ(SelfTest::meanApart(first, second), apart) << first.size() << " against " << second.size();
}

TEST(SelfTestMediaMeasures, ATurnedCopyHoldsTheSourcesSamplesShownAQuarterTurn)
{
    const fs::path folder = TestSupport::makeTempFolder("turned-copy");
    const fs::path source = drawn().videoURL();
    const fs::path copy = folder / "held-upright.mov";
    // A file already stands at the target, so the copy has to replace it and not fail on it or add
    // to it.
    std::ofstream(copy) << "an older file";
    SelfTest::turnedCopy(source, copy);

    EXPECT_EQ(SelfTest::turns(source), std::optional<int>(0));
    EXPECT_EQ(SelfTest::turns(copy), std::optional<int>(1));
    // Still the stored size. The turn is only a note in the file, and equal stamps on the next
    // line show that the samples were copied and not encoded again.
    EXPECT_EQ(SelfTest::size(copy), (FoundationKit::Size{1600, 1000}));
    EXPECT_TRUE(Importer::Stamp::same(Importer::storedStamps(source), Importer::storedStamps(copy)));
    EXPECT_EQ(SelfTest::soundRate(source), 48000);
    EXPECT_EQ(SelfTest::soundRate(copy), 0);  // the sound is left out
    EXPECT_NEAR(MediaKit::MediaReader(copy).duration(), 6, 0.05);
    // Seen upright it is the source stood on end; each point of the source lies where the turn puts it.
    const auto upright = SelfTest::pictureAt(copy, 4.5);
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->size(), QSize(1000, 1600));
    // Turned back by a quarter, the picture must read as the source does at 4.5 s, screen 4. A
    // turn the wrong way round would leave it upside down here.
    EXPECT_EQ(SelfTest::screenNumber(upright->transformed(QTransform().rotate(-90))), 4);

    const fs::path sound = folder / "tone.wav";
    SelfTest::toneFile(sound, 1, 440);
    // A file with sound only is readable, so it gets empty answers: no turns and a size of 0×0.
    // The broken file at the end makes the same helpers throw.
    EXPECT_EQ(SelfTest::turns(sound), std::nullopt);
    EXPECT_EQ(SelfTest::size(sound), (FoundationKit::Size{0, 0}));
    EXPECT_EQ(SelfTest::soundRate(sound), 44100);
    EXPECT_EQ(SelfTest::turns(mirroredVideo(folder / "mirrored.mov")), std::nullopt);
    // Caught by hand because the failure itself is compared, including the file name it carries.
    // The target must not exist afterwards either.
    try {
        SelfTest::turnedCopy(sound, folder / "from-sound.mov");
        ADD_FAILURE() << "a sound-only file was copied";
    } catch (const Importer::Failure& failure) {
        EXPECT_EQ(failure, Importer::Failure::notOne("tone.wav"));
    }
    EXPECT_FALSE(fs::exists(folder / "from-sound.mov"));

    std::ofstream(folder / "broken.mov") << "not a movie";
    EXPECT_THROW(SelfTest::soundRate(folder / "broken.mov"), MediaKit::ReaderError);
    EXPECT_THROW(SelfTest::turns(folder / "broken.mov"), MediaKit::ReaderError);
    EXPECT_THROW(SelfTest::size(folder / "broken.mov"), MediaKit::ReaderError);
}

// The first half checks the result for equal and missing pictures, the second the points that are
// compared when the two pictures differ in shape.
TEST(SelfTestMediaMeasures, ApartReadsFivePointsWherePlacedSays)
{
    const fs::path file = drawn().videoURL();
    EXPECT_EQ(SelfTest::apart(file, 3, file, 3, SelfTest::Placed::same()), 0);
    const fs::path sound = TestSupport::makeTempFolder("apart") / "tone.wav";
    SelfTest::toneFile(sound, 1, 440);
    // Without a picture on either side the answer is 255, the farthest possible, whichever of the
    // two is missing.
    EXPECT_EQ(SelfTest::apart(file, 1, sound, 1, SelfTest::Placed::same()), 255);
    EXPECT_EQ(SelfTest::apart(sound, 1, file, 1, SelfTest::Placed::same()), 255);

    // 1000×1600 fitted into 1600×1000 is scaled by 0.625 and becomes 625 wide, or 0.390625 of the
    // width. A point at 0.3 then lies at 0.5 − 0.2 × 0.390625 = 0.421875, while its height stays
    // 0.3.
    const auto fitted = SelfTest::Placed::fitted(1000, 1600, 1600, 1000);
    const std::vector<QPointF> read{{0.5, 0.5}, {0.421875, 0.3}, {0.578125, 0.3}, {0.421875, 0.7}, {0.578125, 0.7}};
    // 800×500 has the same proportions as 1600×1000, so fitting must not move any point.
    const auto sameShape = SelfTest::Placed::fitted(800, 500, 1600, 1000);
    for (std::size_t i = 0; i < read.size(); ++i) {
        const QPointF p = SelfTest::apartPoints()[i];
        EXPECT_NEAR(fitted.inFirst(p).x(), read[i].x(), 1e-12) << i;
        EXPECT_NEAR(fitted.inFirst(p).y(), read[i].y(), 1e-12) << i;
        EXPECT_EQ(sameShape.inFirst(p), SelfTest::Placed::same().inFirst(p)) << i;
    }
}

TEST(SelfTestKeeping, EachLinePassesOnlyOnWhatKeepingMustDo)
{
    const auto m = keptWell();
    const std::vector<std::pair<SelfTest::Finding, std::string>> good{
        {SelfTest::judgeKeptPicture(m),
         "2 pictures the same; kept in 0.50 s, written again (a proof made to fail first) in 1.25 s"},
        {SelfTest::judgeKeptSound(m), "1 sound track, 44100 Hz brought to 48000 Hz, 2 channels, level 0.176"},
        {SelfTest::judgeRewritten(m), "[\"kept 2\"] made, holding [\"screen.mov\", \"take.json\"]"},
        {SelfTest::judgeExportsAlike(m), "0.5→1 1.8→2 3.2→3 5.0→4, 0.34 apart on average at the most"}};
    for (const auto& [finding, detail] : good) {
        EXPECT_TRUE(finding.passed) << detail;
        EXPECT_EQ(finding.detail, detail);
    }

    using Change = std::function<void(SelfTest::KeepingMeasures&)>;
    using Judge = SelfTest::Finding (*)(const SelfTest::KeepingMeasures&);
    // Each row names a judge and one change it must reject. The judges are held as plain function
    // pointers, so one table serves all four.
    const std::vector<std::tuple<const char*, Judge, Change>> failing{
        {"other stamps", SelfTest::judgeKeptPicture, [](auto& m) { m.keptStamps.back().bytes = 99; }},
        {"no stamps", SelfTest::judgeKeptPicture, [](auto& m) { m.sourceStamps.clear(), m.keptStamps.clear(); }},
        {"a picture's origin", SelfTest::judgeKeptPicture,
         [](auto& m) { m.kept.source.origin = RodeDid::Take::Source::Origin::picture; }},
        {"another size", SelfTest::judgeKeptPicture, [](auto& m) { m.kept.source.pixelWidth = 1000; }},
        {"0.05 s longer", SelfTest::judgeKeptPicture, [](auto& m) { m.drawn.duration = 0.5, m.kept.duration = 0.55; }},
        {"sound kept at 44.1 kHz", SelfTest::judgeKeptSound, [](auto& m) { m.sound->sampleRate = 44100; }},
        {"two sound tracks", SelfTest::judgeKeptSound, [](auto& m) { m.soundTracks = 2; }},
        {"one channel", SelfTest::judgeKeptSound, [](auto& m) { m.sound->channels = 1; }},
        {"not AAC", SelfTest::judgeKeptSound, [](auto& m) { m.sound->codec = "pcm_s16le"; }},
        {"the source at 48 kHz", SelfTest::judgeKeptSound, [](auto& m) { m.sourceRate = 48000; }},
        {"silent", SelfTest::judgeKeptSound, [](auto& m) { m.level = 0.01; }},
        {"no system sound", SelfTest::judgeKeptSound, [](auto& m) { m.kept.sound = RodeDid::Sound{false, true}; }},
        {"a temporary file left", SelfTest::judgeRewritten, [](auto& m) { m.newEntries.push_back(".kept 2.tmp"); }},
        {"a third file", SelfTest::judgeRewritten, [](auto& m) { m.rewrittenFiles.push_back("screen-1.mov"); }},
        {"kept after all", SelfTest::judgeRewritten, [](auto& m) { m.rewrittenStamps = m.sourceStamps; }},
        {"nothing written", SelfTest::judgeRewritten, [](auto& m) { m.rewrittenStamps.clear(); }},
        {"written shorter", SelfTest::judgeRewritten, [](auto& m) { m.rewritten.duration = 5.9; }},
        {"worst exactly 3", SelfTest::judgeExportsAlike, [](auto& m) { m.worst = 3.0; }},
        {"a time not compared", SelfTest::judgeExportsAlike, [](auto& m) { m.allGood = false; }}};
    for (const auto& [name, judge, change] : failing) {
        // Made anew for each row, so a change never reaches the next one.
        auto changed = keptWell();
        change(changed);
        EXPECT_FALSE(judge(changed).passed) << name;
    }

    // The lengths may differ by less than 0.05 s: 0.049 passes here and 0.05 fails in the table.
    // Both use 0.5 s because 0.55 − 0.5 comes out just above 0.05 in doubles, while 6.05 − 6 would
    // come out just below it.
    auto shorter = keptWell();
    shorter.drawn.duration = 0.5;
    shorter.kept.duration = 0.549;
    EXPECT_TRUE(SelfTest::judgeKeptPicture(shorter).passed);
    auto nearly = keptWell();
    nearly.worst = 2.99;
    EXPECT_TRUE(SelfTest::judgeExportsAlike(nearly).passed);
    // With no sound track the optional is empty. The line must still be written, with zeros for
    // the rate and the channels.
    auto silent = keptWell();
    silent.soundTracks = 0;
    silent.sound.reset();
    silent.level = 0;
    EXPECT_EQ(SelfTest::judgeKeptSound(silent).detail, "0 sound track, 44100 Hz brought to 0 Hz, 0 channels, level 0.000");
    // Only the wording is checked: a screen that was not recognised is printed as −1. The verdict
    // hangs on allGood, as the table shows.
    auto unread = keptWell();
    unread.readings[1] = SelfTest::reading(1.8, -1);
    unread.worst = 0;
    EXPECT_EQ(SelfTest::judgeExportsAlike(unread).detail, "0.5→1 1.8→-1 3.2→3 5.0→4, 0.00 apart on average at the most");
}

// The sample stamps must be the source's, the file must be described and marked avc1, and the
// size, length and screens must match. Kept is copied from drawn once its size is set, so each row
// below upsets a single point.
TEST(SelfTestKeeping, AnH264VideoPassesKeptWithItsScreensOnly)
{
    SelfTest::KeptH264Measures m;
    m.drawn.duration = 6;
    m.drawn.source.pixelWidth = 1600;
    m.drawn.source.pixelHeight = 1000;
    m.kept = m.drawn;
    m.keptSeconds = 0.52;
    m.sourceStamps = m.keptStamps = {Importer::Stamp({0, 600}, {0, 600}, {600, 600}, 5)};
    m.described = m.avc1 = true;
    m.readings = {"0.5→1", "1.8→2", "3.2→3", "5.0→4"};
    const auto good = SelfTest::judgeKeptH264(m);
    EXPECT_TRUE(good.passed);
    EXPECT_EQ(good.detail, "1 pictures the same, kept in 0.52 s; 0.5→1 1.8→2 3.2→3 5.0→4");
    using Change = std::function<void(SelfTest::KeptH264Measures&)>;
    const std::vector<std::pair<const char*, Change>> failing{
        {"no description", [](auto& m) { m.described = false; }},
        {"hvc1", [](auto& m) { m.avc1 = false; }},
        {"written again", [](auto& m) { m.keptStamps[0].bytes = 6; }},
        {"a screen misread", [](auto& m) { m.allGood = false; }},
        {"another size", [](auto& m) { m.kept.source.pixelHeight = 1080; }},
        {"shorter", [](auto& m) { m.kept.duration = 5.9; }}};
    for (const auto& [name, change] : failing) {
        auto changed = m;
        change(changed);
        EXPECT_FALSE(SelfTest::judgeKeptH264(changed).passed) << name;
    }
}
