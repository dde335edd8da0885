/*
 * Checks, without launching the program, how a window is arranged from environment variables and
 * how measurements and filmed frames become text. The arrange tests put a real set of variables
 * through SelfTest::arrange on a window in a World and then read its state. The measure and film
 * tests build beats and frames by hand, so rounding and limits can be hit exactly. The edge tests
 * draw small pictures in memory and ask where the list's edge line stands.
 */
#include "MainWindowWorld.h"

#include "VantrelApp/SelfTest/Arrange.h"
#include "VantrelApp/SelfTest/Film.h"
#include "VantrelApp/SelfTest/Measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace SelfTest = VantrelApp::SelfTest;
namespace fs = std::filesystem;
using namespace MainWindowWorld;
using CaptureKit::SelfTest::Watch;
using ImportFeatureInterface::ImportFiles;

namespace {

RodeDid::Take takeNamed(std::uint8_t n, const std::string& name)
{
    RodeDid::Take take;
    take.id = id(n);
    take.name = name;
    return take;
}

// A started world and the list of takes given to arrange. The ids in both must agree, because a
// take is found by name in the list and then expected open in the world by its id.
struct Arranged {
    World world{{id(1), id(2), id(3)}};
    // Newest first, as the keeper lists them.
    std::vector<RodeDid::Take> takes{takeNamed(3, "Recording Tuesday"), takeNamed(2, "Demo of the TOUR"),
                                     takeNamed(1, "first tour")};
    Arranged() { world.start(); }

    // Can be called several times on one window; each call starts from what the one before left
    // open. The queued work is drained, so the checks after it see the end state.
    void arrange(ScriptedVariables::Variables environment)
    {
        SelfTest::arrange(*world.window, environment, takes);
        drain();
    }
};

} // namespace

// "tour" fits both id 2 and id 1 in any case of letters; the list is newest first, so id 2 wins.
// An empty text is not the same as an unset variable: it closes what is open.
TEST(Arrange, OpensTheNewestMatchingNameAndAnEmptyTextOpensNothing)
{
    Arranged arranged;
    arranged.arrange({{"VANTREL_OPEN", "tour"}});
    EXPECT_EQ(arranged.world.state().openRecording(), id(2));
    EXPECT_EQ(arranged.world.main(), World::editorOf(id(2)));

    arranged.arrange({{"VANTREL_OPEN", ""}});
    EXPECT_EQ(arranged.world.state().openRecording(), std::nullopt);
    // Opens one first, so that the empty state after "no such" shows a search without a match
    // clearing the window and not just leaving it empty.
    arranged.arrange({{"VANTREL_OPEN", "first"}});
    arranged.arrange({{"VANTREL_OPEN", "no such"}});
    EXPECT_EQ(arranged.world.state().openRecording(), std::nullopt);
}

// With both variables set, the recording is open and the new recording screen shown as well;
// neither undoes the other.
TEST(Arrange, OpensBeforeTheNewRecordingScreenAndOnlyAnExactKindShowsIt)
{
    Arranged arranged;
    arranged.arrange({{"VANTREL_OPEN", "tuesday"}, {"VANTREL_KIND", "region"}});
    EXPECT_EQ(arranged.world.state().openRecording(), id(3));
    EXPECT_TRUE(arranged.world.state().isNewRecordingShown());

    // A second world, because the first already shows the screen and could not prove that
    // "Display" with a capital is ignored.
    Arranged capital;
    capital.arrange({{"VANTREL_KIND", "Display"}});
    EXPECT_FALSE(capital.world.state().isNewRecordingShown());
}

TEST(Arrange, ShowsTheSavedNoticeAndBringsInThePiecesInTheirOrder)
{
    const fs::path here = fs::current_path();
    // The text is split at commas and empty pieces dropped, but spaces are kept: " two.mov"
    // remains a name with a leading space. Relative names are taken from the current folder,
    // absolute ones stay as they are.
    const std::vector<std::pair<std::string, std::vector<fs::path>>> cases{
        {"a,,b", {here / "a", here / "b"}},
        {",,,", {}},
        {"/videos/one.mov, two.mov", {"/videos/one.mov", here / " two.mov"}},
    };
    for (const auto& [value, files] : cases) {
        Arranged arranged;
        arranged.arrange({{"VANTREL_IMPORT", value}, {"VANTREL_LIBRARY", "/library"}, {"VANTREL_SAVED", "out.mp4"}});
        // Exactly one bring-in per run, also for ",,,", where it carries no files.
        EXPECT_EQ(arranged.world.importer.bringIns.all(), std::vector<ImportFiles>{ImportFiles::given(files)}) << value;
        EXPECT_EQ(arranged.world.window->notices().savedVideo(), here / "out.mp4");
    }
}

TEST(Arrange, NoneOfTheVariablesChangesNothingAndImportNeedsATestLibrary)
{
    Arranged arranged;
    const auto opened = arranged.world.state().openRecording();
    const auto shown = arranged.world.main();
    arranged.arrange({{"VANTREL_LIBRARY", "/library"}, {"VANTREL_RECORD", "1"}});
    EXPECT_EQ(arranged.world.state().openRecording(), opened);
    EXPECT_EQ(arranged.world.main(), shown);
    EXPECT_FALSE(arranged.world.state().isNewRecordingShown());
    EXPECT_EQ(arranged.world.window->notices().savedVideo(), std::nullopt);
    EXPECT_EQ(arranged.world.importer.bringIns.size(), 0u);

    testing::internal::CaptureStderr();
    // The refused import does not stop the other variables: the recording is still opened.
    arranged.arrange({{"VANTREL_IMPORT", "a.mov"}, {"VANTREL_OPEN", "TUESDAY"}});
    const std::string refusal = "vantrel: VANTREL_IMPORT needs VANTREL_LIBRARY: a scripted run never writes into your library.\n";
    EXPECT_NE(testing::internal::GetCapturedStderr().find(refusal), std::string::npos);
    EXPECT_EQ(arranged.world.importer.bringIns.size(), 0u);
    EXPECT_EQ(arranged.world.state().openRecording(), id(3));

    testing::internal::CaptureStderr();
    // VANTREL_SELFTEST is accepted in place of a test library, so the same import now goes through
    // and the count rises from 0 to 1.
    arranged.arrange({{"VANTREL_IMPORT", "a.mov"}, {"VANTREL_SELFTEST", "/check"}});
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("VANTREL_IMPORT needs"), std::string::npos);
    EXPECT_EQ(arranged.world.importer.bringIns.size(), 1u);
}

namespace {

// Beats one after another, `gaps` apart (in frames of `hz`).
SelfTest::Measured beatsApart(std::vector<double> gaps, double hz = 64)
{
    SelfTest::Measured measured;
    // At 64 Hz a frame lasts 1/64 s, which a double holds exactly. A gap of 1.5 frames therefore
    // falls right on the limit, where 60 Hz would leave it to rounding.
    measured.hz = hz;
    measured.elapsed = 1;
    // The first beat has no gap before it: n gaps make n + 1 beats.
    measured.beats = {10};
    for (double gap : gaps) measured.beats.push_back(measured.beats.back() + gap / hz);
    return measured;
}

// Cuts the late and lost counts out of the finished line, so these tests go through the real
// wording. It relies on the texts around them staying as they are.
std::string counts(const SelfTest::Measured& measured)
{
    const std::string line = SelfTest::measureLine(measured);
    const auto from = line.find(" Hz, ") + 5;
    return line.substr(from, line.find(", the 99th") - from);
}

std::string gapsOf(const SelfTest::Measured& measured)
{
    const std::string line = SelfTest::measureLine(measured);
    const auto from = line.find("the 99th gap ");
    return line.substr(from, line.find("; the window") - from);
}

} // namespace

TEST(Measure, LateAndLostFramesAndTheGaps)
{
    // A frame is late above 1.5 frames, not at it. Lost frames are the gap rounded, less one: 1.5
    // gives 1, 2.4 gives 1, 2.5 gives 2. In the last row the 0.4 gap must not take anything off
    // the 2 lost by the gap of 3.
    const std::vector<std::pair<std::vector<double>, std::string>> cases{
        {{}, "0 late, 0 lost"},
        {{1.5}, "0 late, 1 lost"},
        {{1.5001}, "1 late, 1 lost"},
        {{1.4}, "0 late, 0 lost"},
        {{2.4}, "1 late, 1 lost"},
        {{2.5}, "1 late, 2 lost"},
        {{1, 1, 0.4, 3}, "1 late, 2 lost"},
    };
    for (const auto& [gaps, expected] : cases) EXPECT_EQ(counts(beatsApart(gaps)), expected) << gaps.size();

    EXPECT_EQ(gapsOf(beatsApart({})), "the 99th gap 0.0 ms, the longest 0.0 ms");
    SelfTest::Measured one = beatsApart({});
    EXPECT_EQ(gapsOf(one), "the 99th gap 0.0 ms, the longest 0.0 ms");
    // No beat at all has to give the same zeros as a single beat without a gap.
    one.beats.clear();
    EXPECT_EQ(gapsOf(one), "the 99th gap 0.0 ms, the longest 0.0 ms");

    // 200 gaps: index 198 is the one before the longest; 100 or fewer: the longest itself.
    std::vector<double> many(198, 1.0);
    many.push_back(2.0);
    many.push_back(3.0);
    EXPECT_EQ(gapsOf(beatsApart(many, 100)), "the 99th gap 20.0 ms, the longest 30.0 ms");
    std::vector<double> hundred(99, 1.0);
    hundred.push_back(3.0);
    EXPECT_EQ(gapsOf(beatsApart(hundred, 100)), "the 99th gap 30.0 ms, the longest 30.0 ms");
}

TEST(Measure, TheWholeLineAndTimesThatCountAsNone)
{
    SelfTest::Measured measured;
    measured.hz = 60;
    measured.elapsed = 5.0;
    measured.mainThread = 0.42;
    measured.app = 1.10;
    measured.beats = {100};
    for (int i = 0; i < 294; ++i) measured.beats.push_back(measured.beats.back() + 0.0166);
    measured.beats.push_back(measured.beats.back() + 0.0169);
    for (int i = 0; i < 2; ++i) measured.beats.push_back(measured.beats.back() + 0.0336);
    // 298 beats against 5.0 s times 60 Hz = 300 expected. 0.42 of 5.0 s is 8.4%, and 1.10 is
    // 22.0%. The two gaps of 33.6 ms are just over two frames, so each is late and loses one. Of
    // the 297 sorted gaps the one at index 294 is the 16.9 ms.
    EXPECT_EQ(SelfTest::measureLine(measured),
              "measure: 5.0 s; main thread 0.42 s of CPU (8.4%), the whole app 1.10 s of CPU (22.0%); 298 frames of "
              "300 at 60 Hz, 2 late, 2 lost, the 99th gap 16.9 ms, the longest 33.6 ms; the window visible");

    // A time that cannot be divided by prints as 0.0 s with shares of 0.0% and no frames expected,
    // while the processor seconds are still shown.
    for (double elapsed : {0.0, -1.0, double(NAN), double(INFINITY)}) {
        SelfTest::Measured idle;
        idle.elapsed = elapsed;
        idle.mainThread = 0.01;
        idle.visible = false;
        EXPECT_EQ(SelfTest::measureLine(idle),
                  "measure: 0.0 s; main thread 0.01 s of CPU (0.0%), the whole app 0.00 s of CPU (0.0%); 0 frames of "
                  "0 at 60 Hz, 0 late, 0 lost, the 99th gap 0.0 ms, the longest 0.0 ms; the window covered")
            << elapsed;
    }
}

TEST(Measure, ProcessorTimeGrowsWithWork)
{
    const double thread0 = SelfTest::mainThreadCPU(), app0 = SelfTest::appCPU();
    // Volatile keeps the compiler from dropping a loop whose result nobody uses.
    volatile double sum = 0;
    for (int i = 0; i < 20000000; ++i) sum = sum + std::sqrt(double(i));
    EXPECT_GT(SelfTest::mainThreadCPU(), thread0);
    EXPECT_GT(SelfTest::appCPU(), app0);
    // The app's time includes the main thread's, but the two are read one after the other, so a
    // small difference is allowed.
    EXPECT_GE(SelfTest::appCPU(), SelfTest::mainThreadCPU() - 0.05);
}

namespace {

// Times are milliseconds from second 50, the moment film passes as the asking, so negative ones
// lie before it. No x means a frame in which no edge was found. Only the box's left side matters
// here.
Watch::Frame at(double ms, std::optional<double> x)
{
    Watch::Frame frame;
    frame.time = 50 + ms / 1000;
    if (x) frame.box = FoundationKit::Rect(*x, 0, 1, 1);
    return frame;
}

std::vector<std::string> film(bool shown, std::vector<Watch::Frame> frames, std::vector<double> beatsMs = {})
{
    std::vector<double> beats;
    for (double ms : beatsMs) beats.push_back(50 + ms / 1000);
    return SelfTest::filmLines(shown, frames, 50, beats, 1);
}

} // namespace

TEST(Film, TheMovedLineOnTheEdgeCases)
{
    EXPECT_EQ(film(true, {at(-10, 248), at(10, 248), at(500, 248)})[0],
              "film sidebar shown: moved in 0 frames over 0 ms from 0 ms after it was asked; in its first 200 ms, 0 "
              "frames never more than 0 ms apart");
    EXPECT_EQ(film(false, {at(5, 248), at(40.5, 0), at(300, 0)})[0],
              "film sidebar hidden: moved in 1 frames over 0 ms from 40 ms after it was asked; in its first 200 ms, 1 "
              "frames never more than 0 ms apart");
    // Changes come at 30.5, 60.5, 90.5, 250.5 and 400.8 ms: five moves over 370 ms. The first
    // three fall within the first 200 ms, 30 ms apart. The frame at 0 is only what the next is
    // compared with.
    EXPECT_EQ(film(false, {at(0, 248), at(30.5, 200), at(60.5, 150), at(90.5, 100), at(250.5, 50), at(400.8, 0)})[0],
              "film sidebar hidden: moved in 5 frames over 370 ms from 30 ms after it was asked; in its first 200 ms, 3 "
              "frames never more than 30 ms apart");
    // An edgeless mark between two equal ones is two changes; frames outside -20..800 ms are left out.
    EXPECT_EQ(film(true, {at(-25, 0), at(0, 248), at(20.5, std::nullopt), at(40.5, 248), at(801, 0)})[0],
              "film sidebar shown: moved in 2 frames over 20 ms from 20 ms after it was asked; in its first 200 ms, 2 "
              "frames never more than 20 ms apart");
    // A single frame has nothing to be compared with, so it is no movement.
    EXPECT_EQ(film(true, {at(100, 248)})[0],
              "film sidebar shown: moved in 0 frames over 0 ms from 0 ms after it was asked; in its first 200 ms, 0 "
              "frames never more than 0 ms apart");
}

TEST(Film, ThePlacesAndTheMainThreadLines)
{
    const auto lines = film(true, {at(-25, 248), at(-8.7, 248), at(12.5, 247.96), at(15.9, std::nullopt), at(801, 1)},
                            {-5, 0, 16, 50, 600, 601});
    // Times lose their fraction towards zero, -8.7 to -8 and 15.9 to 15, while places are rounded
    // to one digit, 247.96 to 248.0. A frame without an edge prints a dash.
    EXPECT_EQ(lines[2], "film places: -8:248.0 12:248.0 15:-");
    // Both ends count: 0, 16, 50 and 600 are in, -5 and 601 are out. The longest wait is from 50
    // to 600.
    EXPECT_EQ(lines[1], "film main thread: 4 beats in 600 ms, the longest wait 550 ms");
    EXPECT_EQ(film(true, {}, {})[1], "film main thread: 0 beats in 600 ms, the longest wait 0 ms");
    EXPECT_EQ(film(true, {}, {300})[1], "film main thread: 1 beats in 600 ms, the longest wait 0 ms");
    EXPECT_EQ(film(true, {})[2], "film places:");
}

namespace {

// A BGRA frame of one green over a darker ground, with lines drawn into it.
struct Picture {
    int width, height;
    std::vector<std::uint8_t> bytes;
    Picture(int width, int height, std::uint8_t ground = 20)
        : width(width), height(height), bytes(std::size_t(width) * height * 4, 0)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) green(x, y) = ground;
    }
    // Green is the second of the four bytes in BGRA. It returns a reference, so the tests can
    // change single pixels.
    std::uint8_t& green(int x, int y) { return bytes[(std::size_t(y) * width + x) * 4 + 1]; }
    // Draws from fromY up to but not including toY; -1 stands for the full height.
    void line(int x, std::uint8_t value, int fromY = 0, int toY = -1)
    {
        for (int y = fromY; y < (toY < 0 ? height : toY); ++y) green(x, y) = value;
    }
    // The rows lie without padding, so the stride is width times 4. The answer is a pixel column
    // of the picture whatever the scale: a line at 639 comes back as 639 at scale 2.
    std::optional<double> edge(int scale)
    {
        auto box = SelfTest::listEdge(bytes.data(), width, height, std::ptrdiff_t(width) * 4, scale);
        if (!box) return std::nullopt;
        return box->minX();
    }
};

} // namespace

TEST(Film, TheEdgeFinder)
{
    Picture hairline(1060, 200);
    hairline.line(248, 51);
    EXPECT_EQ(hairline.edge(1), 248);

    Picture atThree(400, 120);
    // Two lines that would both do: the leftmost wins, and 3 is the first column looked at.
    atThree.line(3, 44);
    atThree.line(100, 62);
    EXPECT_EQ(atThree.edge(1), 3);

    // Brighter neighbours: a wide band is no line.
    Picture band(400, 120);
    for (int x = 40; x < 50; ++x) band.line(x, 51);
    band.line(200, 51);
    EXPECT_EQ(band.edge(1), 200);

    // At scale 2 the rows sampled are 124, 128, …, 220 and the columns 3 to 639: 8 of 10 rows passes over, a line
    // that holds only above 124 or from 224 on is not seen.
    Picture scaled(643, 240);
    scaled.line(20, 51, 0, 124);
    scaled.line(30, 51, 224);
    scaled.line(639, 51);
    EXPECT_EQ(scaled.edge(2), 639);
    // At scale 1 the rows start at 62 instead of 124, so the line ending above 124 is now seen,
    // and it is left of the others.
    EXPECT_EQ(scaled.edge(1), 20);

    // Ten rows sampled (62 to 98): 8 with the green is passed over, 9 is enough.
    Picture rows(400, 102);
    for (int x : {50, 60}) rows.line(x, 51);
    for (int y : {62, 66}) rows.green(50, y) = 20;
    // A pixel much brighter than the line spoils its row just as a missing one does. Column 60
    // keeps 9 of 10 rows and is found; column 50 lost two and is not.
    rows.green(60, 70) = 70;
    EXPECT_EQ(rows.edge(1), 60);
    // One column beyond the last one searched at scale 2.
    Picture wide(644, 240);
    wide.line(640, 51);
    EXPECT_EQ(wide.edge(2), std::nullopt);

    // Too low to reach row 62, where the sampling starts, so a line over its full height is not
    // found.
    Picture low(400, 61);
    low.line(248, 51);
    EXPECT_EQ(low.edge(1), std::nullopt);
    // Pictures hardly wider than the first column searched must answer nothing, not read past
    // their rows.
    Picture thin(5, 200);
    thin.line(2, 51);
    EXPECT_EQ(thin.edge(1), std::nullopt);
    Picture six(6, 200);
    EXPECT_EQ(six.edge(1), std::nullopt);
}
