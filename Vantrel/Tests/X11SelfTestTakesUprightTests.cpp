/*
 * Tries the judges that decide whether a video standing upright is kept, exported, spliced and
 * seen from an angle correctly, together with the helpers that compare two movies and count
 * leftover files. The first test works on plain measures: one set passes every judge, and a fresh
 * copy of it is then spoilt in one respect at a time, which has to fail the judge named beside the
 * change. The second test writes real movies into a temporary folder, compares them by their
 * pictures, and then adds files there to see which names are counted.
 */
#include "VantrelApp/SelfTest/KeepingChecks.h"
#include "VantrelApp/SelfTest/UprightChecks.h"

#include <MediaKit/Importer.h>
#include <MediaKit/MediaWriter.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <fstream>

namespace SelfTest = VantrelApp::SelfTest;
namespace fs = std::filesystem;
using MediaKit::Importer;

namespace {

// Measures that all four judges accept. Each apart value lies well below the limit of 24, so when
// a changed copy fails, the change alone is the cause.
SelfTest::UprightMeasures heldWell()
{
    SelfTest::UprightMeasures m;
    // The two stamps differ and are listed in opposite orders for the host and the brought-in
    // file. A judge that compared one file's list with the other's, and not with its own earlier
    // list, would therefore fail even these good measures.
    const Importer::Stamp a({0, 600}, {0, 600}, {600, 600}, 1), b({600, 600}, {600, 600}, {600, 600}, 2);
    m.brought.source.pixelWidth = 1000;
    m.brought.source.pixelHeight = 1600;
    m.heldStamps = m.broughtStamps = {a, b};
    m.broughtTurns = 1;
    // 120 tall in the shape the video is seen at: 120 × 1000 / 1600 = 75.
    m.small = QSize(75, 120);
    m.importSeconds = 0.01;
    m.exportSize = {1000, 1600};
    // The brought-in file keeps its one quarter turn, but an export has to be stored upright with
    // no turn left to apply.
    m.exportTurns = 0;
    m.exportApart = 2;
    m.first.source.pixelWidth = 1600;
    m.first.source.pixelHeight = 1000;
    m.firstTurns = 0;
    // The splice into the recording takes the recording's lying 1600 × 1000, and the splice the
    // other way takes the upright 1000 × 1600. Swapping either size is one of the failing cases
    // below.
    m.firstSize = {1600, 1000};
    m.hostBefore = m.hostAfter = {b, a};
    m.firstApart = 4;
    m.secondTurns = 0;
    m.secondSize = {1000, 1600};
    m.broughtBefore = m.broughtAfter = {a, b};
    m.secondApart = 2;
    m.angleApart = 9;
    return m;
}

// A movie of one picture, `width` × `height`, grey `level` where `inside` (fractions across) and black elsewhere.
fs::path greyMovie(const fs::path& file, int width, int height, int level, double from = 0, double to = 1)
{
    MediaKit::MediaWriter::Settings settings;
    MediaKit::MediaWriter::Video video;
    video.width = width;
    video.height = height;
    video.bitRate = 2'000'000;
    settings.video = video;
    MediaKit::MediaWriter writer(file, settings);
    writer.startSession(0.0);
    MediaKit::Frame frame(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The left edge is included and the right one is not. With the fractions 0.3046875 and
            // 0.6953125 of 1600 the bounds are 487.5 and 1112.5, so columns 488 to 1112 are lit,
            // 625 in all.
            const bool lit = x >= from * width && x < to * width;
            uint8_t* p = frame.row(y) + 4 * x;
            // Equal values in the three colour bytes give grey whatever their order; the fourth
            // byte is kept full.
            p[0] = p[1] = p[2] = uint8_t(lit ? level : 0);
            p[3] = 255;
        }
    // The single picture at 0 is all the movie holds; ending the session at 3.0 is what gives it a
    // length.
    writer.appendVideo(frame, 0.0);
    writer.endSession(3.0);
    // The writer has to finish before the path is handed back, because callers open the movie
    // straight away.
    writer.finish();
    return file;
}

} // namespace

TEST(SelfTestUpright, EachLinePassesOnlyOnAVideoStandingUpright)
{
    const auto m = heldWell();
    // Details are compared whole, which also pins their wording and rounding: both 0 and 1 are
    // followed by "quarter turn" in the singular.
    const std::vector<std::pair<SelfTest::Finding, std::string>> good{
        {SelfTest::judgeKeptUpright(m),
         "2 pictures the same, 1 quarter turn kept; seen at 1000×1600, its small picture 75×120; kept in 0.01 s"},
        {SelfTest::judgeExportedUpright(m), "1000×1600, 0 quarter turn; 2 apart from the picture it was seen as, at the most"},
        {SelfTest::judgeSplicedUpright(m),
         "into a recording: 1600×1000, 4 apart; a recording into it: 1000×1600, 2 apart; 0 left over"},
        {SelfTest::judgeAngleUpright(m), "9 apart from its own picture, upright, where it shows"}};
    for (const auto& [finding, detail] : good) {
        EXPECT_TRUE(finding.passed) << detail;
        EXPECT_EQ(finding.detail, detail);
    }

    using Change = std::function<void(SelfTest::UprightMeasures&)>;
    using Judge = SelfTest::Finding (*)(const SelfTest::UprightMeasures&);
    // Each row holds a name for the failure message, the judge, the change and the expected
    // detail. A null detail means only the verdict is checked. An empty turn has to fail as surely
    // as a wrong one, and reads "no quarter turn kept"; an empty small picture reads "none". The
    // 192 × 120 small picture is the right height in the sideways shape, 120 × 1600 / 1000, so
    // checking the height alone would let it through.
    const std::vector<std::tuple<const char*, Judge, Change, const char*>> failing{
        {"written again", SelfTest::judgeKeptUpright, [](auto& m) { m.broughtStamps[1].bytes = 7; }, nullptr},
        {"no turn", SelfTest::judgeKeptUpright, [](auto& m) { m.broughtTurns = 0; }, nullptr},
        {"no plain turn", SelfTest::judgeKeptUpright, [](auto& m) { m.broughtTurns.reset(); },
         "2 pictures the same, no quarter turn kept; seen at 1000×1600, its small picture 75×120; kept in 0.01 s"},
        {"the stored size recorded", SelfTest::judgeKeptUpright,
         [](auto& m) { m.brought.source.pixelWidth = 1600, m.brought.source.pixelHeight = 1000; },
         "2 pictures the same, 1 quarter turn kept; seen at 1600×1000, its small picture 75×120; kept in 0.01 s"},
        {"a square small picture", SelfTest::judgeKeptUpright, [](auto& m) { m.small = QSize(120, 120); }, nullptr},
        {"a small picture lying down", SelfTest::judgeKeptUpright, [](auto& m) { m.small = QSize(192, 120); }, nullptr},
        {"no small picture", SelfTest::judgeKeptUpright, [](auto& m) { m.small.reset(); },
         "2 pictures the same, 1 quarter turn kept; seen at 1000×1600, its small picture none; kept in 0.01 s"},
        {"an export still turned", SelfTest::judgeExportedUpright,
         [](auto& m) { m.exportTurns = 1, m.exportSize = {1600, 1000}; },
         "1600×1000, 1 quarter turn; 2 apart from the picture it was seen as, at the most"},
        {"an export 25 apart", SelfTest::judgeExportedUpright, [](auto& m) { m.exportApart = 25; }, nullptr},
        {"an export that can't be read", SelfTest::judgeExportedUpright, [](auto& m) { m.exportApart = 255; }, nullptr},
        {"an export of no plain turn", SelfTest::judgeExportedUpright, [](auto& m) { m.exportTurns.reset(); }, nullptr},
        {"an upright- file left", SelfTest::judgeSplicedUpright, [](auto& m) { m.leftOver = 1; },
         "into a recording: 1600×1000, 4 apart; a recording into it: 1000×1600, 2 apart; 1 left over"},
        {"the host's file changed", SelfTest::judgeSplicedUpright, [](auto& m) { m.hostAfter.pop_back(); }, nullptr},
        {"the brought-in file changed", SelfTest::judgeSplicedUpright, [](auto& m) { m.broughtAfter[0].bytes = 9; },
         nullptr},
        {"a turn left in the first", SelfTest::judgeSplicedUpright, [](auto& m) { m.firstTurns = 1; }, nullptr},
        {"a turn left in the second", SelfTest::judgeSplicedUpright, [](auto& m) { m.secondTurns = 3; }, nullptr},
        {"no plain turn in the second", SelfTest::judgeSplicedUpright, [](auto& m) { m.secondTurns.reset(); }, nullptr},
        {"the first another size", SelfTest::judgeSplicedUpright, [](auto& m) { m.firstSize = {1000, 1600}; }, nullptr},
        {"the second lying down", SelfTest::judgeSplicedUpright, [](auto& m) { m.secondSize = {1600, 1000}; }, nullptr},
        {"the first 25 apart", SelfTest::judgeSplicedUpright, [](auto& m) { m.firstApart = 25; }, nullptr},
        {"the second 25 apart", SelfTest::judgeSplicedUpright, [](auto& m) { m.secondApart = 25; }, nullptr},
        {"an angle 25 apart", SelfTest::judgeAngleUpright, [](auto& m) { m.angleApart = 25; }, nullptr}};
    for (const auto& [name, judge, change, detail] : failing) {
        // Built anew for each row, so that no change carries over into the next.
        auto changed = heldWell();
        change(changed);
        const auto finding = judge(changed);
        EXPECT_FALSE(finding.passed) << name;
        if (detail) EXPECT_EQ(finding.detail, detail) << name;
    }
    // The other side of the limit: 24 apart still passes where the rows above fail at 25.
    for (const Change& edge : std::vector<Change>{[](auto& m) { m.exportApart = 24; },
                                                  [](auto& m) { m.firstApart = m.secondApart = 24; },
                                                  [](auto& m) { m.angleApart = 24; }}) {
        auto changed = heldWell();
        edge(changed);
        EXPECT_TRUE(SelfTest::judgeExportedUpright(changed).passed && SelfTest::judgeSplicedUpright(changed).passed &&
                    SelfTest::judgeAngleUpright(changed).passed);
    }
}

TEST(SelfTestUpright, AFittedPictureIsReadInsideItsBandsOnly)
{
    const fs::path folder = TestSupport::makeTempFolder("fitted");
    // 1000 × 1600 fitted into 1600 × 1000 covers 0.390625 of the width, centred.
    const double from = 0.5 - 0.390625 / 2, to = 0.5 + 0.390625 / 2;
    const fs::path framed = greyMovie(folder / "framed.mov", 1600, 1000, 200, from, to);
    // 500 × 800 has the same 5 to 8 shape as 1000 × 1600, so equal fractions across both pictures
    // mean the same place although the sizes differ.
    const fs::path upright = greyMovie(folder / "upright.mov", 500, 800, 200);
    // Both are grey 200 at the places read, so the 3 leaves room only for what encoding changes.
    EXPECT_LE(SelfTest::apart(framed, 1, upright, 1, SelfTest::Placed::fitted(1000, 1600, 1600, 1000)), 3);
    // Read as if both filled the frame, the points at 0.3 and 0.7 across fall into the dark bands.
    EXPECT_GE(SelfTest::apart(framed, 1, upright, 1, SelfTest::Placed::same()), 190);

    // The folder already holds upright.mov, which doesn't count: the name has to begin with
    // "upright-", dash included.
    EXPECT_EQ(SelfTest::uprightLeftOvers(folder), 0);
    std::ofstream(folder / "upright-1234.mov") << "left";
    // The same text further into the name doesn't count either.
    std::ofstream(folder / "not-upright-.mov") << "kept";
    EXPECT_EQ(SelfTest::uprightLeftOvers(folder), 1);
    // A folder that doesn't exist gives 0 and no exception.
    EXPECT_EQ(SelfTest::uprightLeftOvers(folder / "missing"), 0);
}
