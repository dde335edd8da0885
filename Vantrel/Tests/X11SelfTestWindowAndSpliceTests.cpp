/*
 * Checks the self-test's own judges, its wait for an export and its export check. The builders at
 * the top each make one set of measures that passes, and the splice test copies a set, spoils one
 * value and expects a failure. The wait runs over scripted polls and a test clock, so 90 seconds
 * pass in an instant. The check itself runs once over fake features, where the export is refused,
 * and once over the real ones, where a video must be saved. Both of those set up the module
 * registry before the shell is made and catch the printed lines while the check runs.
 */
#include "TakeRunSupport.h"

#include "VantrelApp/MainWindowCoordinator.h"
#include "VantrelApp/ModulesConfigurator.h"
#include "VantrelApp/SelfTest/DrawnTake.h"
#include "VantrelApp/SelfTest/ExportWindowChecks.h"
#include "VantrelApp/SelfTest/PuttingInChecks.h"
#include "VantrelApp/SelfTest/Runner.h"
#include "VantrelApp/SelfTest/Shell.h"
#include "VantrelApp/SelfTest/SpliceChecks.h"

#include <FeatureFakes/FakeEditorFeature.h>
#include <FeatureFakes/FakeImportFeature.h>
#include <FeatureFakes/FakeLibraryFeature.h>
#include <FeatureFakes/FakeRecordingFeature.h>
#include <FeatureFakes/FakeSettingsFeature.h>
#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <AsyncKit/TestClock.h>
#include <IntegrationKit/ModuleRegistry.h>
#include <RodeDid/Cut.h>

#include <gtest/gtest.h>

namespace SelfTest = VantrelApp::SelfTest;
namespace fs = std::filesystem;

namespace {

// With start equal to end the cut takes nothing out and only divides the recording there; with a
// later end it also drops the seconds between.
RodeDid::Cut splitAt(double start, double end)
{
    RodeDid::Cut cut;
    cut.start = start;
    cut.end = end;
    return cut;
}

// The first splice as the splicer makes it of the runner's take and the 3 s guest.
SelfTest::SplicedMeasures firstSplice()
{
    SelfTest::SplicedMeasures m;
    // The guest's 3 s sit between the two splits, 2…5, so the runner's 6 s take grows to 9 s.
    m.made.duration = 9;
    m.made.media = "screen-1.mov";
    m.made.cuts = std::vector<RodeDid::Cut>{splitAt(2, 2), splitAt(5, 5)};
    m.fileDuration = 9;
    m.width = 1600;
    m.height = 1000;
    m.soundTracks = 1;
    m.hostFileThere = true;
    m.took = 1.6;
    return m;
}

// The screens stand in the order of the moments they are read at: 0.5, 1.5, 2.5, 4.2, 5.2, 6.0 and
// 8.0 s, as the judge's detail prints them. The guest's part runs from 2 to 5 s, so the third to
// fifth... entries up to 4.2 s fall inside it.
SelfTest::SplicedExportMeasures splicedExport()
{
    SelfTest::SplicedExportMeasures m;
    m.screens = {1, 2, 4, 2, 2, 3, 4};
    m.loudness = 0.177;
    m.duration = 9;
    m.beside = 0;
    return m;
}

// The guest is narrower than the host's picture, so its x is scaled by 5/6 and moved in by 1/12:
// 0.3 becomes 0.0833 + 0.25 = 0.3333. Its y stays as it was. The six clicks are the host's three
// and the guest's three together.
SelfTest::SplicedPointerMeasures splicedPointer()
{
    SelfTest::SplicedPointerMeasures m;
    m.guest = {0.3, 0.4};
    m.spliced = {0.08333333333333326 + 0.3 * 0.8333333333333335, 0.4};
    m.breaks = std::vector<double>{2, 5};
    m.clicks = 6;
    m.hostClicks = 3;
    m.guestClicks = 3;
    return m;
}

// Times here are those of the 11 s file, before cuts. The cut 6.5…7.5 takes out a second, so 10 s
// remain to be played, and it has no entry of its own among the pointer's breaks.
SelfTest::SecondSpliceMeasures secondSplice()
{
    SelfTest::SecondSpliceMeasures m;
    m.made.duration = 11;
    m.made.media = "screen-2.mov";
    m.made.cuts = std::vector<RodeDid::Cut>{splitAt(2, 2), splitAt(5, 5), splitAt(6.5, 7.5), splitAt(9, 9)};
    m.fileDuration = 11;
    m.screenAtTen = 3;
    m.breaks = std::vector<double>{2, 5, 9, 11};
    return m;
}

// Lines printed through the runner while it lives.
struct PrintedLines {
    std::vector<std::string> lines;
    PrintedLines()
    {
        // The printer holds a pointer to this object, so the object must stay where it is until
        // the destructor takes the printer away.
        SelfTest::setPrinter([this](const std::string& line) { lines.push_back(line); });
    }
    // Without this the runner would go on writing into a vector that is gone.
    ~PrintedLines() { SelfTest::setPrinter({}); }
};

// The export wait over scripted polls on a test clock: the last poll repeats for ever.
struct ScriptedWait {
    // Needs at least one entry: the index is held at size() - 1, which wraps round for an empty
    // list.
    std::vector<SelfTest::ExportSeen> polls;
    // Neither count is set back by run(), so each script is made for a single run.
    int looked = 0;
    double slept = 0;

    SelfTest::ExportWaited run(const fs::path& target)
    {
        AsyncKit::TestClock clock;
        const std::function<SelfTest::ExportSeen()> look = [this] {
            // Past the end of the script the index stays on the last entry: with two polls the
            // calls read 0, 1, 1, 1 and so on.
            const std::size_t at = std::min<std::size_t>(std::size_t(looked), polls.size() - 1);
            ++looked;
            return polls[at];
        };
        auto task = AsyncKit::spawn(AsyncKit::mainExecutor(), SelfTest::waitForExport(clock, look, target));
        // Gives the spawned task a turn on the main loop before the clock first moves.
        QCoreApplication::processEvents();
        // Moves the clock in the same 0.05 s steps the wait sleeps. The 200 s bound lies well
        // beyond the wait's own 90 s and turns a wait that does not end into a failed expectation
        // instead of a hang.
        while (!task.isFinished() && slept < 200) {
            clock.advance(0.05);
            slept += 0.05;
        }
        EXPECT_TRUE(task.isFinished());
        return task.result();
    }
};

// The window's coordinator over stand-in features, in a library of its own.
fs::path standInWindow()
{
    // Drops whatever an earlier test registered, so the fakes below start from an empty registry.
    IntegrationKit::ModuleRegistry::reset();
    const fs::path library = TestSupport::makeTempFolder("library");
    ::setenv("VANTREL_LIBRARY", library.c_str(), 1);
    using IntegrationKit::ModuleRegistry;
    // Each setup registers one fake under its feature's protocol and ignores the arguments it is
    // handed.
    std::vector<VantrelApp::ModulesConfigurator::FeatureSetup> fakes{
        {"settings", [](const auto&, const auto&, const auto&) {
             ModuleRegistry::registerModule<SettingsFeatureInterface::SettingsFeatureProtocol>(
                 std::make_shared<FeatureFakes::FakeSettingsFeature>());
         }},
        {"editor", [](const auto&, const auto&, const auto&) {
             ModuleRegistry::registerModule<EditorFeatureInterface::EditorFeatureProtocol>(
                 std::make_shared<FeatureFakes::FakeEditorFeature>());
         }},
        {"import", [](const auto&, const auto&, const auto&) {
             ModuleRegistry::registerModule<ImportFeatureInterface::ImportFeatureProtocol>(
                 std::make_shared<FeatureFakes::FakeImportFeature>());
         }},
        {"recording", [](const auto&, const auto&, const auto&) {
             ModuleRegistry::registerModule<RecordingFeatureInterface::RecordingFeatureProtocol>(
                 std::make_shared<FeatureFakes::FakeRecordingFeature>());
         }},
        {"library", [](const auto&, const auto&, const auto&) {
             ModuleRegistry::registerModule<LibraryFeatureInterface::LibraryFeatureProtocol>(
                 std::make_shared<FeatureFakes::FakeLibraryFeature>());
         }},
    };
    // The fakes must be registered before the shell is asked for, since the shell is made over
    // whatever features the registry holds.
    VantrelApp::ModulesConfigurator::bootstrap(nullptr, nullptr, fakes);
    (void)SelfTest::shell();
    return library;
}

// Shared by the refused and the successful run, so both are held to the same wording; each test
// adds the FAIL or ok in front.
const std::string exportLine = "export: asked for through the window, the editor's export saves the video";

} // namespace

TEST(SelfTestSplice, EachLinePassesOnlyOnWhatTheSpliceMustMake)
{
    // Line 1.
    const auto one = SelfTest::judgeSpliced(firstSplice());
    EXPECT_TRUE(one.passed);
    // Two cuts without width make three pieces over the 9 s: the first ends at 2, the second at 5,
    // the last at the duration.
    EXPECT_EQ(one.detail, "9.00 s, 1600×1000, 1 sound track, pieces [\"0.00…2.00\", \"2.00…5.00\", \"5.00…9.00\"], "
                          "took 1.6 s");
    auto hostGone = firstSplice();
    hostGone.hostFileThere = false;
    EXPECT_FALSE(SelfTest::judgeSpliced(hostGone).passed);
    // The missing host file fails the line without showing in its detail, which stays word for
    // word that of the passing case.
    EXPECT_EQ(SelfTest::judgeSpliced(hostGone).detail, one.detail);
    auto twoPieces = firstSplice();
    twoPieces.made.cuts = std::vector<RodeDid::Cut>{splitAt(2, 2)};
    EXPECT_FALSE(SelfTest::judgeSpliced(twoPieces).passed);
    EXPECT_NE(SelfTest::judgeSpliced(twoPieces).detail.find("pieces [\"0.00…2.00\", \"2.00…9.00\"]"), std::string::npos);
    // A split at the very end adds no piece, so there are still three, yet the line fails: the
    // cuts themselves must match, not just the pieces they make.
    auto threeCuts = firstSplice();
    threeCuts.made.cuts->push_back(splitAt(9, 9));
    ASSERT_EQ(threeCuts.made.reel().pieces().size(), 3u);
    EXPECT_FALSE(SelfTest::judgeSpliced(threeCuts).passed);
    auto noSize = firstSplice();
    noSize.width = noSize.height = 0;
    EXPECT_FALSE(SelfTest::judgeSpliced(noSize).passed);
    EXPECT_NE(SelfTest::judgeSpliced(noSize).detail.find("0×0"), std::string::npos);

    // Line 2: the bar beside the guest is dark below 12; an unread colour counts as dark.
    const auto two = SelfTest::judgeSplicedExport(splicedExport());
    EXPECT_TRUE(two.passed);
    EXPECT_EQ(two.detail, "0.5→1 1.5→2 2.5→4 4.2→2 5.2→2 6.0→3 8.0→4, level 0.177 in the one put in, 0 beside it");
    for (const auto& [beside, passes] : std::vector<std::pair<int, bool>>{{11, true}, {12, false}, {-1, true}}) {
        auto m = splicedExport();
        m.beside = beside;
        EXPECT_EQ(SelfTest::judgeSplicedExport(m).passed, passes) << beside;
    }
    // The level must lie above 0.1: exactly 0.1 still fails and 0.101 passes.
    for (const auto& [level, passes] : std::vector<std::pair<double, bool>>{{0.1, false}, {0.0, false}, {0.101, true}}) {
        auto m = splicedExport();
        m.loudness = level;
        EXPECT_EQ(SelfTest::judgeSplicedExport(m).passed, passes) << level;
    }
    // Index 3 is the reading at 4.2 s, inside the guest, where screen 2 is due and the host's 3
    // shows instead.
    auto hostInTheGuest = splicedExport();
    hostInTheGuest.screens[3] = 3;
    EXPECT_FALSE(SelfTest::judgeSplicedExport(hostInTheGuest).passed);
    EXPECT_NE(SelfTest::judgeSplicedExport(hostInTheGuest).detail.find("4.2→3"), std::string::npos);

    // Line 3.
    const auto three = SelfTest::judgeSplicedPointer(splicedPointer());
    EXPECT_TRUE(three.passed);
    EXPECT_EQ(three.detail, "at 0.3333333333333333, 0.4; breaks [2.0, 5.0]");
    auto unmapped = splicedPointer();
    // A pointer left at the guest's own 0.3 means the position was not carried over to the wider
    // picture.
    unmapped.spliced = unmapped.guest;
    EXPECT_FALSE(SelfTest::judgeSplicedPointer(unmapped).passed);
    // One break missing, one too many, and no break list at all: the breaks must be exactly 2 and
    // 5.
    for (const auto& breaks : std::vector<std::optional<std::vector<double>>>{
             std::vector<double>{2}, std::vector<double>{2, 5, 9}, std::nullopt}) {
        auto m = splicedPointer();
        m.breaks = breaks;
        EXPECT_FALSE(SelfTest::judgeSplicedPointer(m).passed) << SelfTest::judgeSplicedPointer(m).detail;
    }
    // Three clicks are what one of the two recordings holds alone; the sum 3 + 3 is wanted.
    auto clicksLeftOut = splicedPointer();
    clicksLeftOut.clicks = 3;
    EXPECT_FALSE(SelfTest::judgeSplicedPointer(clicksLeftOut).passed);

    // Line 4: breaks at or after 10.9 s play no part.
    const auto four = SelfTest::judgeSecondSplice(secondSplice());
    EXPECT_TRUE(four.passed);
    // The second between 6.5 and 7.5 is cut out, so no piece covers it and four cuts leave five
    // pieces.
    EXPECT_EQ(four.detail, "11.00 s, pieces [\"0.0…2.0\", \"2.0…5.0\", \"5.0…6.5\", \"7.5…9.0\", \"9.0…11.0\"], "
                           "screen 3 at 10 s");
    // With 10.9 or 12 as the last break, 2, 5 and 9 remain and pass; 10.89 still counts and makes
    // a fourth.
    for (const auto& [last, passes] : std::vector<std::pair<double, bool>>{{10.9, true}, {12, true}, {10.89, false}}) {
        auto m = secondSplice();
        m.breaks = std::vector<double>{2, 5, 9, last};
        EXPECT_EQ(SelfTest::judgeSecondSplice(m).passed, passes) << last;
    }
    auto noTrack = secondSplice();
    noTrack.breaks.reset();
    EXPECT_FALSE(SelfTest::judgeSecondSplice(noTrack).passed);
    auto cutLost = secondSplice();
    // The cut 6.5…7.5 shrinks to a bare split, so the second it took out would come back and 11 s
    // would play instead of 10.
    cutLost.made.cuts = std::vector<RodeDid::Cut>{splitAt(2, 2), splitAt(5, 5), splitAt(6.5, 6.5), splitAt(9, 9)};
    EXPECT_FALSE(SelfTest::judgeSecondSplice(cutLost).passed);
    EXPECT_NEAR(secondSplice().made.length(), 10, 1e-9);
    auto otherScreen = secondSplice();
    otherScreen.screenAtTen = 4;
    EXPECT_FALSE(SelfTest::judgeSecondSplice(otherScreen).passed);
}

TEST(SelfTestExportWindow, TheWaitSeesTheExportOnlyBetweenItsPollsAndEndsOnTheNoticeOrAfter90Seconds)
{
    const fs::path target = "/run/exported.mp4";
    const fs::path old = "/run/old-notice.mp4";
    using Seen = SelfTest::ExportSeen;

    // An export that starts and ends between two polls is never seen.
    ScriptedWait between{{Seen{false, old}, Seen{false, target}}};
    auto waited = between.run(target);
    EXPECT_FALSE(waited.exportingSeen);
    // After the wait come: saved, the file's seconds, the take's seconds, no longer exporting, and
    // the sheet gone.
    SelfTest::ExportWindowMeasures measures{waited, true, 6, 6, true, true};
    const auto unseen = SelfTest::judgeExportWindow(measures);
    EXPECT_FALSE(unseen.passed);
    // Searching backwards from position 0 can match only at the start, so this asks for a prefix.
    EXPECT_EQ(unseen.detail.rfind("exporting seen false", 0), 0u) << unseen.detail;

    // The old notice still up at the first poll that sees the export keeps "gone" false, though it goes later.
    ScriptedWait lingering{{Seen{false, old}, Seen{true, old}, Seen{true, std::nullopt}, Seen{false, target}}};
    waited = lingering.run(target);
    EXPECT_TRUE(waited.exportingSeen);
    EXPECT_FALSE(waited.oldNoticeGone);

    // A notice naming the target while the window still exports keeps the wait going.
    ScriptedWait early{{Seen{true, std::nullopt}, Seen{true, target}, Seen{true, target}, Seen{false, target}}};
    waited = early.run(target);
    EXPECT_EQ(early.looked, 4);
    EXPECT_TRUE(waited.exportingSeen);
    EXPECT_TRUE(waited.oldNoticeGone);
    // Four polls have three sleeps of 0.05 s between them, which make 0.15 s and print as 0.2.
    EXPECT_NEAR(waited.waited, 0.15, 1e-9);
    measures = {waited, true, 6, 6, true, true};
    EXPECT_TRUE(SelfTest::judgeExportWindow(measures).passed);
    EXPECT_EQ(SelfTest::judgeExportWindow(measures).detail,
              "exporting seen true, old notice gone true, saved true, 6.00 s of 6.00 s, in 0.2 s");

    // An export that never ends: 1,801 polls sleep (their 0.05 s add up to 90 only then), the next one ends.
    ScriptedWait never{{Seen{true, std::nullopt}}};
    waited = never.run(target);
    EXPECT_EQ(never.looked, 1802);
    EXPECT_NEAR(never.slept, 1801 * 0.05, 1e-6);
    EXPECT_GE(waited.waited, 90);
    measures = {waited, false, 0, 6, false, true};
    EXPECT_EQ(SelfTest::judgeExportWindow(measures).detail,
              "exporting seen true, old notice gone true, saved false, 0.00 s of 6.00 s, in 90.0 s");

    // The length: within 0.1 s of the take's (3.1 − 3.0 is just above 0.1 in doubles, as a 0.1 s shortfall is).
    for (const auto& [duration, length, passes] : std::vector<std::tuple<double, double, bool>>{
             {5.91, 6, true}, {3.01, 3.1, true}, {3.0, 3.1, false}, {6.2, 6, false}}) {
        // Too long fails like too short: 6.2 s against 6 is 0.2 s off.
        measures = {SelfTest::ExportWaited{true, true, 3}, true, duration, length, true, true};
        EXPECT_EQ(SelfTest::judgeExportWindow(measures).passed, passes) << duration << " of " << length;
    }
    // Still exporting, or the sheet still up, after the sheet was finished.
    measures = {SelfTest::ExportWaited{true, true, 3}, true, 6, 6, false, true};
    EXPECT_FALSE(SelfTest::judgeExportWindow(measures).passed);
    measures = {SelfTest::ExportWaited{true, true, 3}, true, 6, 6, true, false};
    EXPECT_FALSE(SelfTest::judgeExportWindow(measures).passed);
}

TEST(SelfTestExportWindow, ARefusedCommandGivesTheShortLineAfterTwoSecondsAndNoTwinGivesOneLine)
{
    const fs::path library = standInWindow();
    PrintedLines printed;
    AsyncKit::TestClock clock;
    // The take has just a name and a folder path; nothing here creates the folder, so there is no
    // recording to export.
    RodeDid::Take take;
    take.name = "Nothing to export";
    take.folder = library / "Nothing to export";
    auto task = AsyncKit::spawn(AsyncKit::mainExecutor(), SelfTest::checkExport(take, library, &clock));
    QCoreApplication::processEvents();
    // 39 steps of 0.05 s make 1.95 s, just short of the two seconds: the check must still be
    // waiting and must have printed nothing. The one step after them reaches 2 s.
    for (int step = 0; step < 39; ++step) clock.advance(0.05);
    EXPECT_FALSE(task.isFinished());
    EXPECT_TRUE(printed.lines.empty());
    clock.advance(0.05);
    // The clock has done its part, but the task still needs turns of the real main loop to finish.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return task.isFinished(); }, 5000));
    EXPECT_EQ(printed.lines, std::vector<std::string>{"FAIL  " + exportLine + ": nothing came out of the export slot"});
    EXPECT_FALSE(SelfTest::window().isVisible());

    // Cleared so that the next comparison sees the lines of the second check alone.
    printed.lines.clear();
    auto puttingIn = AsyncKit::spawn(AsyncKit::mainExecutor(), SelfTest::checkPuttingIn(take, library));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return puttingIn.isFinished(); }, 5000));
    EXPECT_EQ(printed.lines, std::vector<std::string>{"FAIL  put in: there is a recording to put in: no Drawn twin"});
}

// The export asked for through the run's window over the real features, as the self-check run does it.
TEST(X11_SelfCheckWindow, TheExportAskedForThroughTheWindowShowsItsSheetUnderExportAndSaves)
{
    const fs::path library = TakeRun::freshUser();
    ::setenv("VANTREL_SELFTEST", library.c_str(), 1);
    // Starts the real features from an empty registry, whatever fakes another test left behind.
    IntegrationKit::ModuleRegistry::reset();
    VantrelApp::ModulesConfigurator::bootstrap();
    // A destructor does the cleaning up because a failed ASSERT returns from the test at once.
    // Being declared before the printer and the tasks, it runs after they are destroyed.
    struct Ending {
        ~Ending()
        {
            ::unsetenv("VANTREL_SELFTEST");
            IntegrationKit::ModuleRegistry::reset();
        }
    } ending;
    PrintedLines printed;
    (void)SelfTest::shell();
    auto making = AsyncKit::spawn(AsyncKit::mainExecutor(), SelfTest::makeRunnersTake(library));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return making.isFinished(); }, 60000));
    const RodeDid::Take take = making.result();

    auto checking = AsyncKit::spawn(AsyncKit::mainExecutor(), SelfTest::checkExport(take, library));
    // Also stops when the check ends early, so a failure shows at once and the next assertion can
    // give the last printed line as its reason.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return TakeRun::shownNamed("exportSheet") != nullptr || checking.isFinished(); },
                                       20000));
    ASSERT_NE(TakeRun::shownNamed("exportSheet"), nullptr) << (printed.lines.empty() ? "" : printed.lines.back());
    // The sheet fills in once it knows the recording, and saves at once: pictured while it says how far it is.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return TakeRun::shownNamed("exportProgress") != nullptr || checking.isFinished(); },
                                       20000));
    ASSERT_NE(TakeRun::shownNamed("exportProgress"), nullptr) << (printed.lines.empty() ? "" : printed.lines.back());
    TakeRun::grabScreen("selfcheck-window", "export");
    // The limit is longer than the 90 s after which the export wait ends by itself.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return checking.isFinished(); }, 150000));
    ASSERT_EQ(printed.lines.size(), 1u);
    EXPECT_EQ(printed.lines[0].rfind("ok    " + exportLine + "; the window says how it stands", 0), 0u)
        << printed.lines[0];
    // 6.00 s is the whole runner's take, so the saved file is neither cut short nor drawn out.
    EXPECT_NE(printed.lines[0].find("exporting seen true, old notice gone true, saved true, 6.00 s of 6.00 s"),
              std::string::npos)
        << printed.lines[0];
    EXPECT_TRUE(fs::exists(library / "exported.mp4"));
    // The check must leave nothing on the screen: the sheet is closed and the window hidden again.
    EXPECT_EQ(TakeRun::shownNamed("exportSheet"), nullptr);
    EXPECT_FALSE(SelfTest::window().isVisible());
}
