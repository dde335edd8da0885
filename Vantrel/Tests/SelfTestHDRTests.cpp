/*
 * Checks the self-check's helpers that draw a ramp picture, write it as a video in HDR or usual
 * colours, read its levels back and judge them. The verdict functions get numbers on both sides of
 * each limit, and the writer is checked from outside with ffprobe, which must be installed. The
 * measuring tests then read files made by that same writer, so a fault in writing can show up
 * there as well. A measured ramp is eight numbers, four from the grey half and then four from the
 * red half, and the indices in the tests rely on that order. The player tests move a test clock by
 * hand, so the order of seek, picture and measurement is theirs to set.
 */
#include "VantrelApp/SelfTest/DrawnTake.h"
#include "VantrelApp/SelfTest/HDRKinds.h"
#include "VantrelApp/SelfTest/HDRMeasure.h"
#include "VantrelApp/SelfTest/HDRMedia.h"
#include "VantrelApp/SelfTest/HDRPixels.h"
#include "VantrelApp/SelfTest/HDRPlayed.h"
#include "VantrelApp/SelfTest/HDRRead.h"
#include "VantrelApp/SelfTest/Runner.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <AsyncKit/TestClock.h>
#include <MediaKit/EngineItem.h>
#include <MediaKit/Importer.h>
#include <MediaKit/ScriptedPlayer.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>

namespace SelfTest = VantrelApp::SelfTest;
namespace fs = std::filesystem;
using Colours = MediaKit::MediaWriter::Video::Colours;

namespace {

// ffprobe's key=value lines of the first video stream (or of what `entries` asks).
std::map<std::string, std::string> probed(const fs::path& file, const QString& entries, const QString& stream = "v:0")
{
    QProcess ffprobe;
    // Counting frames makes ffprobe read the whole stream, which is what fills nb_read_frames. The
    // output format leaves out the section lines, so that what remains is key=value.
    ffprobe.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", stream, "-show_entries", entries, "-of",
                              "default=nw=1", QString::fromStdString(file.string())});
    ffprobe.waitForFinished(120000);
    std::map<std::string, std::string> values;
    for (const QString& line : QString::fromUtf8(ffprobe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        // The split is at the first equals sign, so a value may hold more of them; a line without
        // a key is dropped. When ffprobe prints nothing, for instance because the file has no such
        // stream, the map stays empty.
        const auto at = line.indexOf('=');
        if (at > 0) values[line.left(at).toStdString()] = line.mid(at + 1).toStdString();
    }
    return values;
}

// Turns the outcome of a call into text, so that a failure and its reason can be compared in one
// expectation. An importer failure of another kind gives "not writing", which a check against "no
// failure" also accepts. Exceptions of other types pass through and fail the test.
std::string writingReason(const std::function<void()>& call)
{
    try {
        call();
    } catch (const MediaKit::Importer::Failure& failure) {
        return failure.kind() == MediaKit::Importer::Failure::Kind::writing ? failure.reason() : "not writing";
    }
    return "no failure";
}

std::array<int, 3> pixel(const MediaKit::Frame& frame, int x, int y)
{
    // A pixel is four bytes with blue first, so the channels are turned round to red, green, blue.
    // The caller must keep x and y inside the picture.
    const uint8_t* p = frame.row(y) + x * 4;
    return {p[2], p[1], p[0]};
}

} // namespace

TEST(SelfTestHDRMedia, TheRampRisesFromBlackToFullWithGreyAboveRed)
{
    const MediaKit::Frame ramp = SelfTest::rampPicture(QSize(1920, 5));
    ASSERT_EQ(ramp.width(), 1920);
    struct Case {
        int x, level;
    };
    // The level follows the column over the last column: 959 * 255 / 1919 is 127.4, which is
    // stored as 127. Of five rows the upper two are grey and the lower three red, so the odd row
    // goes to red.
    for (const Case c : {Case{0, 0}, Case{959, 127}, Case{1919, 255}})
        for (int y = 0; y < 5; ++y) {
            const std::array<int, 3> want = y < 2 ? std::array<int, 3>{c.level, c.level, c.level}
                                                  : std::array<int, 3>{c.level, 0, 0};
            EXPECT_EQ(pixel(ramp, c.x, y), want) << "column " << c.x << " row " << y;
        }
    // The fourth byte of the last pixel is its alpha, and it must be full.
    EXPECT_EQ(ramp.row(4)[1919 * 4 + 3], 255);
    EXPECT_EQ(ramp.tags, MediaKit::ColorTags::bt709Rgb());
    // A width of 1 is refused although it is not empty, since a rise from black to full needs two
    // columns.
    for (QSize size : {QSize(1, 10), QSize(0, 10), QSize(10, 0), QSize(-4, 3)})
        EXPECT_EQ(writingReason([&] { SelfTest::rampPicture(size); }), "no room for the picture")
            << size.width() << "×" << size.height();
}

// ffprobe as the outside witness of what the ramp videos hold.
TEST(SelfTestHDRMedia, RampVideosCarryTheirColoursTurnPicturesAndSound)
{
    const fs::path folder = TestSupport::makeTempFolder();
    struct Case {
        const char* name;
        SelfTest::Ramp ramp;
        std::map<std::string, std::string> video;
        bool sound;
    };
    const QString entries = "stream=codec_name,profile,pix_fmt,color_transfer,color_space,color_primaries,"
                            "nb_read_frames,width,height:stream_side_data=rotation";
    // The braces of a ramp give colours, size, sound, turned, pictures a second and seconds. Sound
    // and turned are both bool, so swapping them would still compile. The turned video lasts 2.01
    // s, which is 60.3 pictures at 30 a second and must come out as 60; its width and height stay
    // as stored, because the turn is carried beside the stream as a rotation.
    const Case cases[] = {
        {"hlg.mov", {Colours::hlg, QSize(1920, 1080), true, false, 30, 2},
         {{"profile", "Main 10"}, {"color_transfer", "arib-std-b67"}, {"color_space", "bt2020nc"},
          {"color_primaries", "bt2020"}, {"nb_read_frames", "60"}, {"width", "1920"}, {"pix_fmt", "yuv420p10le"}},
         true},
        {"pq.mov", {Colours::pq, QSize(320, 180), false, false, 30, 1},
         {{"color_transfer", "smpte2084"}, {"color_primaries", "bt2020"}, {"nb_read_frames", "30"}}, false},
        {"turned.mov", {Colours::bt709, QSize(320, 180), false, true, 30, 2.01},
         {{"rotation", "-90"}, {"width", "320"}, {"height", "180"}, {"color_transfer", "bt709"},
          {"nb_read_frames", "60"}},
         false},
        {"unsaid.mov", {Colours::unsaid, QSize(320, 180), false, false, 30, 1},
         {{"color_transfer", "unknown"}, {"color_primaries", "unknown"}, {"color_space", "unknown"}}, false},
    };
    for (const Case& c : cases) {
        const fs::path file = folder / c.name;
        EXPECT_EQ(SelfTest::writeRampVideo(file, c.ramp), file);
        const auto values = probed(file, entries);
        for (const auto& [key, want] : c.video) {
            // Looked up with find, so that a key ffprobe did not print shows as "(none)" in the
            // message and adds nothing to the map.
            const auto found = values.find(key);
            EXPECT_EQ(found == values.end() ? std::string("(none)") : found->second, want) << c.name << " " << key;
        }
        // Checked for each video, so a rotation on one that should lie straight fails too.
        const bool turned = values.count("rotation") > 0;
        EXPECT_EQ(turned, c.ramp.turned) << c.name;
        // A file without sound has no a:0 stream and yields no sample_rate, which is how silence
        // is recognised.
        const auto sound = probed(file, "stream=codec_name,sample_rate,channels,bit_rate", "a:0");
        EXPECT_EQ(sound.count("sample_rate") > 0, c.sound) << c.name;
        if (c.sound) {
            EXPECT_EQ(sound.at("codec_name"), "aac");
            EXPECT_EQ(sound.at("sample_rate"), "44100");
            EXPECT_EQ(sound.at("channels"), "2");
        }
    }
}

TEST(SelfTestHDRMedia, ABadRateOrLengthFailsBeforeWritingAndAFailedWriteLeavesNoFile)
{
    const fs::path folder = TestSupport::makeTempFolder();
    const fs::path old = folder / "old.mov";
    struct Case {
        int rate;
        double seconds;
    };
    for (const Case c : {Case{0, 2}, Case{-30, 2}, Case{30, std::numeric_limits<double>::infinity()},
                         Case{30, std::nan("")}}) {
        // Written anew in each round. The temporary stream closes at the end of the statement, so
        // the four bytes are on disk before the call, and a size of 4 afterwards shows that the
        // file was neither removed nor emptied.
        std::ofstream(old) << "kept";
        SelfTest::Ramp ramp{Colours::hlg, QSize(320, 180), true, false, c.rate, c.seconds};
        EXPECT_NE(writingReason([&] { SelfTest::writeRampVideo(old, ramp); }), "no failure") << c.rate;
        EXPECT_TRUE(fs::exists(old) && fs::file_size(old) == 4u) << "the old file is gone: rate " << c.rate << " seconds " << c.seconds;
    }
    // Too small for the encoder: the writer refuses, and nothing is left where the file was to be.
    SelfTest::Ramp tiny{Colours::hlg, QSize(8, 8), false, false, 30, 1};
    // The file from the loop's last round is still there. Its absence afterwards shows the other
    // half of the rule: a write that fails after the rate and length were accepted takes the old
    // file with it.
    EXPECT_NE(writingReason([&] { SelfTest::writeRampVideo(old, tiny); }), "no failure");
    EXPECT_FALSE(fs::exists(old));
    // No picture at all: the writer decides, and says so as a failure to write.
    SelfTest::Ramp none{Colours::bt709, QSize(320, 180), false, false, 30, 0.01};
    // 0.01 s at 30 pictures a second is 0.3 of a picture, which comes to none.
    EXPECT_NE(writingReason([&] { SelfTest::writeRampVideo(old, none); }), "no failure");
    EXPECT_FALSE(fs::exists(old));
}

TEST(SelfTestHDRPixels, VerdictsOfTheHdrLines)
{
    const std::vector<std::array<int, 3>> curve{{10, 10, 10}, {50, 50, 50}, {100, 100, 100}, {200, 200, 200},
                                                {150, 20, 20}};
    // Moves just the green of the last, red patch, so one channel of one patch is enough to fail
    // the line.
    auto off = [&](int by) {
        std::vector<SelfTest::Drawn> drawn(curve.begin(), curve.end());
        (*drawn[4])[1] += by;
        return drawn;
    };
    struct Case {
        int by, tolerance;
        bool ok;
    };
    // The tolerance itself still passes: 3 off at 3 is fine, 4 off at 3 is not.
    for (const Case c : {Case{0, 3, true}, Case{3, 3, true}, Case{4, 3, false}, Case{5, 6, true}, Case{7, 6, false}})
        EXPECT_EQ(SelfTest::hdrLine(off(c.by), curve, c.tolerance).ok, c.ok) << c.by << " off at " << c.tolerance;
    std::vector<SelfTest::Drawn> failed(curve.begin(), curve.end());
    failed[2] = std::nullopt;
    // A patch that was not drawn counts as 255 apart, so it fails at a tolerance of 254 and passes
    // at 255, the widest gap two levels can have.
    const SelfTest::Line line = SelfTest::hdrLine(failed, curve, 254);
    EXPECT_FALSE(line.ok);
    EXPECT_EQ(line.detail, "drawn [\"10/10/10\", \"50/50/50\", \"nothing\", \"200/200/200\", \"150/20/20\"], the curve "
                           "[\"10/10/10\", \"50/50/50\", \"100/100/100\", \"200/200/200\", \"150/20/20\"]");
    EXPECT_TRUE(SelfTest::hdrLine(failed, curve, 255).ok);
}

TEST(SelfTestHDRPixels, VerdictsOfTheUsualColoursLine)
{
    using D = SelfTest::Drawn;
    const D usual = std::array<int, 3>{128, 64, 191}, black = std::array<int, 3>{0, 0, 0};
    const D big = std::array<int, 3>{180, 180, 180};
    struct Case {
        D usual, nothing, small;
        bool ok;
    };
    // Three conditions must hold together. The usual colour may be 1 off per channel from
    // 128/64/191, so 127 passes and 126 fails. Nothing must be exactly black, and 1/0/0 already
    // fails. The small drawing may be 2 off the big one, so 182 against 180 passes and 183 fails.
    // A missing drawing fails as well.
    const Case cases[] = {
        {usual, black, std::array<int, 3>{182, 180, 180}, true},
        {usual, black, std::array<int, 3>{183, 180, 180}, false},
        {usual, std::array<int, 3>{1, 0, 0}, big, false},
        {usual, std::nullopt, big, false},
        {std::array<int, 3>{127, 64, 191}, black, big, true},
        {std::array<int, 3>{129, 65, 190}, black, big, true},
        {std::array<int, 3>{126, 64, 191}, black, big, false},
        {usual, black, std::nullopt, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelfTest::usualLine(c.usual, c.nothing, c.small, big).ok, c.ok)
            << SelfTest::usualLine(c.usual, c.nothing, c.small, big).detail;
    EXPECT_EQ(SelfTest::usualLine(usual, black, std::nullopt, big).detail,
              "the usual 128/64/191 against 128/64/191; nothing 0/0/0; a quarter the size nothing against 180/180/180");
}

TEST(SelfTestHDRPixels, TheUsualLookDrawsAsTheCurveHasIt)
{
    std::vector<std::string> lines;
    SelfTest::setPrinter([&](const std::string& line) { lines.push_back(line); });
    SelfTest::checkHDRPixels();
    // The printer holds a reference to the local list, so it is taken off before the assertions,
    // one of which can leave the test early.
    SelfTest::setPrinter({});
    ASSERT_EQ(lines.size(), 3u);
    // Searching backwards from position 0 can match at the very start alone, so this asks whether
    // the line begins with the words of a passed check.
    for (const std::string& line : lines) EXPECT_EQ(line.rfind("ok    look: ", 0), 0u) << line;
}

TEST(SelfTestHDRMeasure, TheRampReadsItsLevelsInBothHalves)
{
    const QImage picture = SelfTest::image(SelfTest::rampPicture(QSize(1920, 1080)));
    const std::vector<int> values = SelfTest::ramp(picture);
    // The levels a quarter, half and three quarters of the way along and near the bright end,
    // first for grey and then for red: 255 / 4 is 63.75, read as about 63.
    const std::vector<int> about{63, 127, 191, 247, 63, 127, 191, 247};
    ASSERT_EQ(values.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_NEAR(values[i], about[i], 1) << i;
    // What cannot be read gives an empty list and no exception: a null picture here, then a file
    // that is no movie and one that does not exist.
    EXPECT_TRUE(SelfTest::ramp(QImage()).empty());
    const fs::path folder = TestSupport::makeTempFolder();
    std::ofstream(folder / "broken.mov") << "not a movie";
    EXPECT_TRUE(SelfTest::ramp(folder / "broken.mov", 0).empty());
    EXPECT_TRUE(SelfTest::uprightRamp(folder / "missing.mov", 0).empty());
}

TEST(SelfTestHDRMeasure, HowFarApartMeasuresAndPicturesAre)
{
    // The values are compared pair by pair as far as both lists go: 2 and 5 apart, and the 99 has
    // no partner. With no pair at all the answer is nullopt, so that an empty measure does not
    // pass for a perfect match of 0.
    EXPECT_EQ(SelfTest::mostApart({10, 20}, {12, 15, 99}), 5);
    EXPECT_EQ(SelfTest::mostApart({}, {1}), std::nullopt);
    EXPECT_EQ(SelfTest::mostApart({1}, {}), std::nullopt);
    const QImage picture = SelfTest::image(SelfTest::rampPicture(QSize(400, 200)));
    EXPECT_EQ(SelfTest::picturesApart(picture, picture), 0);
    QImage white(40, 20, QImage::Format_ARGB32);
    white.fill(QColor(200, 200, 200));
    // A missing picture measures as if its level were -1, hence 201 against 200. Two missing
    // pictures are 0 apart.
    EXPECT_EQ(SelfTest::picturesApart(QImage(), white), 201);
    EXPECT_EQ(SelfTest::picturesApart(QImage(), QImage()), 0);
}

// The HLG ramp written by our writer reads back through the usual look as the BT.709 one does below the knee;
// read as stored it is the HLG signal, not the usual levels.
TEST(SelfTestHDRMeasure, AnHlgRampShownInTheUsualColoursMatchesTheUsualRamp)
{
    const fs::path folder = TestSupport::makeTempFolder();
    const fs::path hlg = SelfTest::writeRampVideo(folder / "hlg.mov", {Colours::hlg, QSize(640, 360), false, false, 30, 0.5});
    const fs::path usual =
        SelfTest::writeRampVideo(folder / "usual.mov", {Colours::bt709, QSize(640, 360), false, false, 30, 0.5});
    const std::vector<int> shown = SelfTest::uprightRamp(hlg, 0.2), plain = SelfTest::ramp(usual, 0.2);
    const std::vector<int> stored = SelfTest::ramp(hlg, 0.2);
    ASSERT_EQ(shown.size(), 8u);
    ASSERT_EQ(plain.size(), 8u);
    ASSERT_EQ(stored.size(), 8u);
    // The brightest grey, index 3, and the brightest red, index 7, are left out, since they lie
    // above the knee where the look bends the levels. Red gets a wider limit than grey, 24 against
    // 4.
    for (std::size_t i : {0u, 1u, 2u}) EXPECT_NEAR(shown[i], plain[i], 4) << "grey " << i;
    for (std::size_t i : {4u, 5u, 6u}) EXPECT_NEAR(shown[i], plain[i], 24) << "red " << i;
    // The optional is opened without a check, which relies on the size assertions above: two lists
    // of eight always have pairs to compare.
    EXPECT_GT(*SelfTest::mostApart(stored, plain), 30);
    const std::vector<int> relabelled = SelfTest::relabelled(hlg, 0.2);
    ASSERT_EQ(relabelled.size(), 8u);
    EXPECT_GT(*SelfTest::mostApart(relabelled, plain), 30);
    EXPECT_TRUE(SelfTest::relabelled(folder / "missing.mov", 0).empty());
}

TEST(SelfTestHDRMeasure, ColourKindsSayWhatTheDescriptionsSay)
{
    const fs::path folder = TestSupport::makeTempFolder();
    struct Case {
        Colours colours;
        bool usual;
        const char* said;
    };
    // A video that says nothing of its colours counts as usual, just as one marked BT.709 does.
    const Case cases[] = {
        {Colours::hlg, false, "1 kinds of picture in its track, [\"ITU_R_2100_HLG\"]"},
        {Colours::pq, false, "1 kinds of picture in its track, [\"SMPTE_ST_2084_PQ\"]"},
        {Colours::bt709, true, "1 kinds of picture in its track, [\"ITU_R_709_2\"]"},
        {Colours::unsaid, true, "1 kinds of picture in its track, [\"nothing said\"]"},
    };
    for (const Case& c : cases) {
        // The same file is written again for each kind, so its description must be read before the
        // next round.
        const fs::path file = SelfTest::writeRampVideo(folder / "kind.mov", {c.colours, QSize(64, 32), false, false, 30, 0.2});
        const SelfTest::ColourKinds kinds = SelfTest::colourKinds(file);
        EXPECT_EQ(kinds.usual, c.usual) << c.said;
        EXPECT_EQ(kinds.said, c.said);
    }
    SelfTest::toneFile(folder / "tone.wav", 0.2, 440);
    // A sound file has no picture track: it has zero kinds of picture and is not usual, unlike a
    // video whose colours are unsaid.
    const SelfTest::ColourKinds none = SelfTest::colourKinds(folder / "tone.wav");
    EXPECT_FALSE(none.usual);
    EXPECT_EQ(none.said, "0 kinds of picture in its track, []");
}

TEST(SelfTestHDRRead, TheUsualTest)
{
    const std::vector<int> usual{62, 126, 190, 246, 63, 126, 190, 245};
    auto with = [&](std::size_t at, int value) {
        std::vector<int> measure = usual;
        measure[at] = value;
        return measure;
    };
    struct Case {
        std::vector<int> measure;
        bool ok;
        const char* what;
    };
    // Grey may be 4 off and red 24: 126 may read as 130 but not 131, and as 150 but not 151. The
    // brightest values have a floor instead: 236 passes although it is 10 below the reference of
    // 246, and 220 although it is 25 below 245. A list of the wrong length fails whatever it
    // holds.
    const Case cases[] = {
        {usual, true, "itself"},
        {with(1, 130), true, "grey 4 apart"},
        {with(1, 131), false, "grey 5 apart"},
        {with(5, 150), true, "red 24 apart"},
        {with(5, 151), false, "red 25 apart"},
        {with(3, 236), true, "grey at the floor"},
        {with(3, 235), false, "grey below the floor"},
        {with(7, 220), true, "red at the floor"},
        {with(7, 219), false, "red below the floor"},
        {std::vector<int>(usual.begin(), usual.begin() + 7), false, "seven values"},
        {{}, false, "nothing read"},
    };
    for (const Case& c : cases) EXPECT_EQ(SelfTest::usualRamp(c.measure, usual), c.ok) << c.what;
    // Eight matching values followed by a ninth must fail too, so extra values are not ignored.
    std::vector<int> longer = usual;
    longer.push_back(1);
    EXPECT_FALSE(SelfTest::usualRamp(longer, usual));
    EXPECT_EQ(SelfTest::listed({}), "[]");
    EXPECT_EQ(SelfTest::listed({1, -1}), "[1, -1]");
}

TEST(SelfTestHDRPlayed, APlayerWithoutItemOrTimeGivesNothing)
{
    AsyncKit::TestClock clock;
    MediaKit::ScriptedPlayer player(clock);
    // Nothing moves the clock in this test, so both tasks have to finish without waiting for time
    // to pass.
    auto played = AsyncKit::spawn(AsyncKit::mainExecutor(), SelfTest::playedRamp(player, clock, 1));
    auto paced = AsyncKit::spawn(AsyncKit::mainExecutor(), SelfTest::picturesASecond(player, clock, 2.5));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return played.isFinished() && paced.isFinished(); }));
    EXPECT_TRUE(played.result().empty());
    EXPECT_EQ(paced.result(), 0);

    player.replaceItem(std::make_shared<MediaKit::EngineItem>("ramp.mov"));
    player.settleItem(MediaKit::EngineItem::Status::ready, 2);
    // Now there is an item that is ready, but no time to count in: zero seconds must give 0
    // pictures and leave the player stopped.
    auto none = AsyncKit::spawn(AsyncKit::mainExecutor(), SelfTest::picturesASecond(player, clock, 0));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return none.isFinished(); }));
    EXPECT_EQ(none.result(), 0);
    EXPECT_EQ(player.rate(), 0);
}

// The measure is of a new picture: the one still on screen after the seek is not measured.
TEST(SelfTestHDRPlayed, ThePlayedRampIsThatOfTheNewPictureAfterTheSeek)
{
    AsyncKit::TestClock clock;
    MediaKit::ScriptedPlayer player(clock);
    player.replaceItem(std::make_shared<MediaKit::EngineItem>("ramp.mov"));
    player.settleItem(MediaKit::EngineItem::Status::ready, 2);
    // Stands for the picture left on screen from before the seek. If it were measured, the levels
    // would be 0 and not near 127.
    MediaKit::Frame black(320, 180);
    black.fill(0, 0, 0);
    player.show(MediaKit::EnginePlayer::Shown{black, 0, 1});
    auto played = AsyncKit::spawn(AsyncKit::mainExecutor(), SelfTest::playedRamp(player, clock, 1));
    // The seek has to be pending before it can be landed, so the test first lets the task get that
    // far.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return player.pendingSeeks() == 1; }));
    player.landSeek();
    // The seek has landed but the black picture is still up. These steps move the clock by 0.05 s
    // and give the task its chance to measure too early; whether it finished is left to the levels
    // at the end to show.
    for (int i = 0; i < 5; ++i) {
        clock.advance(0.01);
        TestSupport::waitUntil([&] { return played.isFinished(); }, 5);
    }
    player.show(MediaKit::EnginePlayer::Shown{SelfTest::rampPicture(QSize(320, 180)), 1, 1});
    // The clock moves by hand and the short wait lets the task run between steps. The bound of 400
    // steps, 4 s on the test clock, makes a stuck task end in the assertion below and not in an
    // endless loop.
    for (int i = 0; i < 400 && !played.isFinished(); ++i) {
        clock.advance(0.01);
        TestSupport::waitUntil([&] { return played.isFinished(); }, 5);
    }
    ASSERT_TRUE(played.isFinished());
    const std::vector<int> values = played.result();
    ASSERT_EQ(values.size(), 8u);
    // Index 1 is the grey half way along and index 5 the red there, so both halves of the new
    // picture are checked.
    EXPECT_NEAR(values[1], 127, 2);
    EXPECT_NEAR(values[5], 127, 2);
    // The measurement must leave the player stopped.
    EXPECT_EQ(player.rate(), 0);
}
