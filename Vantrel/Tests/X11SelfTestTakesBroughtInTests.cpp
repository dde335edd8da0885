/*
 * Tries the judging functions of the import self-test on hand-built measures, and runs two of its
 * steps for real: writing the turned video and giving up an import. Small builders give measures
 * that pass; a test copies them, changes one thing and expects the verdict to turn, so a failure
 * points at one rule. Giving up needs more: a shell over fake features, a printer that collects
 * the result lines and a made-up take maker in place of the importer. The shell, the printer and
 * the count of failures are shared by the process, so the order of runs inside that test matters.
 */
#include "TakeRunSupport.h"

#include "VantrelApp/MainWindowCoordinator.h"
#include "VantrelApp/MainWindowNotices.h"
#include "VantrelApp/ModulesConfigurator.h"
#include "VantrelApp/SelfTest/ImportChecks.h"
#include "VantrelApp/SelfTest/Runner.h"
#include "VantrelApp/SelfTest/Shell.h"

#include <FeatureFakes/FakeEditorFeature.h>
#include <FeatureFakes/FakeImportFeature.h>
#include <FeatureFakes/FakeLibraryFeature.h>
#include <FeatureFakes/FakeRecordingFeature.h>
#include <FeatureFakes/FakeSettingsFeature.h>
#include <AsyncKit/CancellationError.h>
#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <IntegrationKit/ModuleRegistry.h>
#include <MediaKit/MediaReader.h>
#include <RodeDid/Cut.h>
#include <TestTools.h>

#include <gtest/gtest.h>

#include <atomic>

namespace SelfTest = VantrelApp::SelfTest;
namespace fs = std::filesystem;

namespace {

// Measures that judgeCopy passes. What was made and what it came from agree in length and size,
// the sound is the system's alone, and the take's folder lies directly inside m.folder; the first
// test breaks these points one at a time.
SelfTest::CopyMeasures copiedOwnVideo(const fs::path& folder)
{
    SelfTest::CopyMeasures m;
    m.folder = folder;
    m.made.folder = folder / "system";
    m.made.duration = 6;
    m.made.source.origin = RodeDid::Take::Source::Origin::video;
    m.made.source.pixelWidth = 1600;
    m.made.source.pixelHeight = 1000;
    m.made.sound = RodeDid::Sound{true, false};
    m.sourceDuration = 6;
    m.sourceWidth = 1600;
    m.sourceHeight = 1000;
    m.described = true;
    m.h264 = true;
    m.soundTracks = 1;
    m.sameBytes = true;
    // Pairs of a time in seconds and the number of the screen read there. judgeCopy writes them
    // out as "0.5→1 1.8→2" and so on.
    m.frames = {{0.5, 1}, {1.8, 2}, {3.2, 3}, {5.0, 4}};
    m.level = 0.17;
    m.readsBack = true;
    return m;
}

// Measures that judgePicture passes: 10 s of video of which trimEnd keeps the first 4. The screen
// is read at 8 s, beyond the kept part, which shows that the picture fills the file and was not
// merely written for 4 s.
SelfTest::PictureMeasures broughtInPicture()
{
    SelfTest::PictureMeasures m;
    m.made.name = "screen one";
    m.made.duration = 10;
    m.made.trimEnd = 4;
    m.made.source.origin = RodeDid::Take::Source::Origin::picture;
    m.made.source.pixelWidth = 1600;
    m.made.source.pixelHeight = 1000;
    m.videoDuration = 10;
    m.screenAtEight = 1;
    return m;
}

// Measures that judgeTurned passes: taller than wide, with only the bottom edge dark. A video
// still lying on its side would have the dark edge elsewhere, so the four brightness values tell
// whether the turn was really applied.
SelfTest::TurnedMeasures writtenUpright()
{
    SelfTest::TurnedMeasures m;
    m.made.duration = 2;
    m.made.source.pixelWidth = 200;
    m.made.source.pixelHeight = 400;
    m.width = 200;
    m.height = 400;
    m.top = 235;
    m.bottom = 20;
    m.left = 235;
    m.right = 235;
    MediaKit::VideoShape shape;
    shape.codec = MediaKit::VideoShape::Codec::hevc;
    shape.primaries = std::string(MediaKit::VideoShape::bt709);
    // Zero is a value here, not a blank: the same shape with turns left empty fails further down.
    shape.turns = 0;
    m.shape = shape;
    return m;
}

// The process's shell over stand-in features, its library a fresh folder.
fs::path standInShell()
{
    IntegrationKit::ModuleRegistry::reset();
    // The variable has to be set before bootstrap and shell() run below, so that the shell is
    // built over this fresh folder and not over a library named earlier.
    const fs::path library = TestSupport::makeTempFolder("library");
    ::setenv("VANTREL_LIBRARY", library.c_str(), 1);
    using IntegrationKit::ModuleRegistry;
    // Each setup registers one fake under the interface the program asks for. The three arguments
    // are ignored, which is why bootstrap can be given null pointers here.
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
    // The fakes must be registered before the first call of shell(). Its result is dropped because
    // the call is made only to have the shell ready for the checks.
    VantrelApp::ModulesConfigurator::bootstrap(nullptr, nullptr, fakes);
    (void)SelfTest::shell();
    return library;
}

// Collects the lines the self-test prints while it lives. The printer holds a pointer to this
// object, so the destructor puts an empty printer back before the vector goes away, and an
// instance has to stay where it was made.
struct GivingUpLines {
    std::vector<std::string> lines;
    GivingUpLines()
    {
        SelfTest::setPrinter([this](const std::string& line) { lines.push_back(line); });
    }
    ~GivingUpLines() { SelfTest::setPrinter({}); }

    // Starts the check on the main executor and waits up to 30 s for it to finish. The lines of
    // earlier runs are kept, so the newest is the last one; an empty string means that nothing has
    // been printed yet. The maker is moved into the check, which then owns it.
    std::string run(const fs::path& file, VantrelApp::ImportEnvironment::TakeMaker importer)
    {
        auto task = AsyncKit::spawn(AsyncKit::mainExecutor(), SelfTest::checkGivingUp(file, std::move(importer)));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return task.isFinished(); }, 30000));
        return lines.empty() ? std::string() : lines.back();
    }
};

} // namespace

// Takes the three kinds of import in turn: a copied video, a picture and a turned video. Each part
// first pins the wording of a passing line, then goes through changes that must fail and
// neighbours that must still pass.
TEST(SelfTestImport, EachSectionPassesOnlyOnWhatRecordingsMustBe)
{
    // Nothing is created at this path in the test; the judge gets it only as a value to compare
    // with the take's folder.
    const fs::path folder = "/library/check";
    const auto base = copiedOwnVideo(folder);
    EXPECT_TRUE(SelfTest::judgeCopy(base).passed) << SelfTest::judgeCopy(base).detail;
    EXPECT_EQ(SelfTest::judgeCopy(base).detail,
              "6.00 s, 1600×1000, 1 sound, level 0.170, 0.5→1 1.8→2 3.2→3 5.0→4; the same bytes, in 0.00 s");
    {
        auto offByOneByte = base;
        offByOneByte.sameBytes = false;
        const auto finding = SelfTest::judgeCopy(offByOneByte);
        EXPECT_FALSE(finding.passed);
        EXPECT_NE(finding.detail.find("NOT the same bytes"), std::string::npos) << finding.detail;
    }
    // The builder has filled the optional sound, so it can be reached into here. Microphone sound
    // beside the system's must fail the copy.
    auto withMicrophone = base;
    withMicrophone.made.sound->microphone = true;
    // The parent of this folder is /library/check/inner, one level too deep. The trailing slash
    // below names the same folder as the base, but fs::path compares the two as unequal, so the
    // judge has to allow for it.
    auto deeper = base;
    deeper.made.folder = folder / "inner" / "system";
    auto trailing = base;
    trailing.folder = "/library/check/";
    for (const auto& [name, measures, passes] :
         std::vector<std::tuple<std::string, SelfTest::CopyMeasures, bool>>{
             {"microphone", withMicrophone, false}, {"deeper", deeper, false}, {"trailing slash", trailing, true}})
        EXPECT_EQ(SelfTest::judgeCopy(measures).passed, passes) << name;

    const auto picture = broughtInPicture();
    EXPECT_TRUE(SelfTest::judgePicture(picture).passed) << SelfTest::judgePicture(picture).detail;
    EXPECT_EQ(SelfTest::judgePicture(picture).detail, "10.00 s of video, 4.0 s kept, 1600×1000, screen 1 at 8 s");
    auto shorter = picture;
    // Takes 0.001 s out of the middle and leaves 3.999 s of the 4. The end of the kept range stays
    // at 4, as the loop confirms, so the judge has to count the cuts and not just look at the
    // trim.
    RodeDid::Cut sliver;
    sliver.start = 2;
    sliver.end = 2.001;
    shorter.made.cuts = std::vector<RodeDid::Cut>{sliver};
    auto otherScreen = picture;
    otherScreen.screenAtEight = 0;
    for (const auto& [name, measures] :
         std::vector<std::pair<std::string, SelfTest::PictureMeasures>>{{"0.001 s short", shorter},
                                                                        {"no picture at 8 s", otherScreen}}) {
        EXPECT_EQ(measures.made.kept().upper, 4) << name;
        EXPECT_FALSE(SelfTest::judgePicture(measures).passed) << name;
    }

    const auto turned = writtenUpright();
    EXPECT_TRUE(SelfTest::judgeTurned(turned).passed) << SelfTest::judgeTurned(turned).detail;
    EXPECT_EQ(SelfTest::judgeTurned(turned).detail,
              "200×400, 2.00 s; 235 at the top, 20 at the bottom, 235 and 235 side by side; written as hevc, "
              "ITU_R_709_2, 0 turn");
    // Applies one change to a fresh copy of the passing measures and returns only the verdict, so
    // the changes never pile up.
    const auto with = [&](auto change) {
        auto measures = turned;
        change(measures);
        return SelfTest::judgeTurned(measures).passed;
    };
    // The bottom must be more than 150 darker than the top: 235 − 85 = 150 fails, 235 − 84 = 151
    // passes. The sides must be less than 30 apart: 235 − 206 = 29 passes, 235 − 205 = 30 fails.
    EXPECT_FALSE(with([](auto& m) { m.bottom = 85; })) << "exactly 150 apart";
    EXPECT_TRUE(with([](auto& m) { m.bottom = 84; }));
    EXPECT_TRUE(with([](auto& m) { m.right = 206; })) << "29 apart";
    EXPECT_FALSE(with([](auto& m) { m.right = 205; })) << "30 apart";
    EXPECT_FALSE(with([](auto& m) {
        m.width = 400;
        m.height = 200;
    })) << "still lying down";
    EXPECT_FALSE(with([](auto& m) { m.shape->turns.reset(); })) << "turns none";
    EXPECT_FALSE(with([](auto& m) { m.shape.reset(); }));
    // With no shape at all the detail still has to be written, so the judge must not read through
    // the empty optional.
    EXPECT_NE(SelfTest::judgeTurned([&] {
                  auto m = turned;
                  m.shape.reset();
                  return m;
              }())
                  .detail.find("written as nothing"),
              std::string::npos);
}

// Checks the source the turned import starts from. If it were stored upright, or carried colours,
// the import would have nothing to put right and its check would pass without proving much.
TEST(SelfTestImport, TheTurnedVideoIsStoredOnItsSideWithoutColours)
{
    const fs::path file = TestSupport::makeTempFolder("turned") / "turned.mp4";
    SelfTest::writeTurnedVideo(file);
    MediaKit::MediaReader reader(file);
    // An ASSERT, because the next line reads the first track.
    ASSERT_EQ(reader.videoTracks().size(), 1u);
    EXPECT_EQ(reader.videoTracks()[0].naturalSize, (FoundationKit::Size{400, 200}));
    EXPECT_NEAR(reader.duration(), 2, 0.01);
    EXPECT_TRUE(reader.soundTracks().empty());
    const auto shape = MediaKit::VideoShape::of(file);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->codec, MediaKit::VideoShape::Codec::h264);
    // Counted in quarter turns: one turn shows the stored 400×200 as 200×400, the upright size
    // that writtenUpright gives.
    EXPECT_EQ(shape->turns, std::optional<int>(1));
    EXPECT_FALSE(shape->primaries);
    ASSERT_TRUE(shape->refusal());
}

// Runs the check four times over one shell. The first maker stops when asked and passes. The
// second reports only 0, is never given up and ends as a listed take. The third goes on after the
// stop and leaves its folder. The fourth behaves like the first, but a notice already stands, and
// that alone fails it.
TEST(SelfTestImport, AnImportGivenUpLeavesNothingAndWhatDoesNotStopIsSaid)
{
    const fs::path library = standInShell();
    const fs::path file = TestSupport::makeTempFolder("source") / "turned.mp4";
    using Maker = VantrelApp::ImportEnvironment::TakeMaker;
    // Makes its folder, says how far it is, and stops (removing the folder) when asked, unless `ignores`.
    const auto standIn = [library](bool onlyZero, bool ignores) -> Maker {
        // This lambda is a coroutine, and its captures live in the lambda object and not in the
        // coroutine's frame. Whoever holds the maker must keep it until the task has ended.
        return [library, onlyZero, ignores](fs::path, std::function<void(double)> progress)
                   -> AsyncKit::Task<RodeDid::Take> {
            // Leaves the calling thread, so the folder is made and the progress reported from the
            // pool, while the main executor stays free to ask for the stop.
            co_await AsyncKit::onPool();
            const fs::path folder = library / "turned";
            fs::create_directory(folder);
            progress(0);
            if (!onlyZero) {
                progress(0.25);
                progress(0.5);
            }
            // Looked at once, after the last progress call, so a stop has to be asked for by then
            // to be honoured. The folder goes before the throw, as nothing runs here after it.
            if (AsyncKit::isCancelled() && !ignores) {
                fs::remove_all(folder);
                throw AsyncKit::CancellationError();
            }
            if (!ignores) fs::remove_all(folder);
            RodeDid::Take take;
            // No folder named "gone" is ever made. The second run can therefore list a take while
            // nothing is left in the library.
            take.folder = ignores ? folder : library / "gone";
            co_return take;
        };
    };
    // Begins with the verdict, "ok" padded to six characters. "FAIL  " is just as long, so
    // substr(6) below compares the rest of a line whatever its verdict; the count at the end
    // covers the verdicts of those runs.
    const std::string name = "ok    import: a video given up while it is being made leaves nothing of it in the "
                             "library, and nothing is listed: ";
    GivingUpLines world;
    EXPECT_EQ(world.run(file, standIn(false, false)),
              name + "under way: true, given up: true, left: [], listed: 0");
    EXPECT_EQ(world.run(file, standIn(true, false)).substr(6), name.substr(6) +
              "under way: false, given up: false, left: [], listed: 1");
    EXPECT_EQ(world.run(file, standIn(false, true)).substr(6), name.substr(6) +
              "under way: true, given up: false, left: [\"turned\"], listed: 0");
    // The third run left this folder behind. It has to go, or the next run would find it and fail
    // for that instead of for the notice.
    fs::remove_all(library / "turned");
    SelfTest::shell().notices().say("An earlier step failed.");
    const std::string standing = world.run(file, standIn(false, false));
    EXPECT_EQ(standing.substr(0, 6), "FAIL  ");
    EXPECT_NE(standing.find("under way: true, given up: true, left: [], listed: 0"), std::string::npos);
    // The second, third and fourth runs. The count belongs to the process, so 3 is right only if
    // no check failed in it before this test.
    EXPECT_EQ(SelfTest::failures(), 3);
}

TEST(SelfTestImport, ThreeVideosTogetherPassOnlyAsTwoMatchedAnglesInOrderWithTheMainOpen)
{
    const FoundationKit::Uuid b = FoundationKit::Uuid::random(), c = FoundationKit::Uuid::random();
    const auto angle = [](std::optional<FoundationKit::Uuid> recording, bool matched) {
        RodeDid::Angle made;
        made.recording = recording;
        made.matched = matched;
        return made;
    };
    // The angles must name the expected recordings in the expected order, all be matched, the main
    // recording must be open and nothing may be on its way.
    SelfTest::TogetherMeasures right;
    right.angles = {angle(b, true), angle(c, true)};
    right.expected = {b, c};
    right.open = true;
    EXPECT_EQ(SelfTest::judgeTogether(right).detail,
              "2 angles, made of 2 known recordings, 2 lined up; open is the main: true; still on their way: 0");
    EXPECT_TRUE(SelfTest::judgeTogether(right).passed);

    auto otherOrder = right;
    otherOrder.angles = {angle(c, true), angle(b, true)};
    auto unmatched = right;
    unmatched.angles[1].matched = false;
    auto unknown = right;
    unknown.angles[0].recording.reset();
    auto three = right;
    three.angles.push_back(angle(b, true));
    // Starts from empty measures and not from a copy, so there are no angles, yet two are
    // expected.
    SelfTest::TogetherMeasures noMain;
    noMain.expected = {b, c};
    noMain.open = true;
    auto closed = right;
    closed.open = false;
    auto stillComing = right;
    stillComing.underWay = 1;
    // An empty detail means that only the verdict is checked for that row.
    for (const auto& [name, measures, detail] : std::vector<std::tuple<std::string, SelfTest::TogetherMeasures, std::string>>{
             {"other order", otherOrder, ""},
             {"one unmatched", unmatched, "2 angles, made of 2 known recordings, 1 lined up; open is the main: true; still on their way: 0"},
             {"angle without its recording", unknown, ""},
             {"three angles", three, ""},
             {"no Phone A", noMain, "0 angles, made of 0 known recordings, 0 lined up; open is the main: true; still on their way: 0"},
             {"not open", closed, ""},
             {"under way", stillComing, ""}}) {
        const auto finding = SelfTest::judgeTogether(measures);
        EXPECT_FALSE(finding.passed) << name;
        if (!detail.empty()) EXPECT_EQ(finding.detail, detail) << name;
    }
}

// Covers four judges: a picture put into a take, the export of it, a video put in beside its own
// twin, and the window's answer to a file it cannot read.
TEST(SelfTestImport, PuttingInExportingAndTheWindowPassOnlyOnWhatTheyMustShow)
{
    // A 6 s take with a 10 s picture put in at 2 s: pieces 0…2, 2…6 and 12…16 of a 16 s source.
    RodeDid::Take spliced;
    spliced.duration = 16;
    // A cut of no length removes nothing but still splits, giving 0…2 and 2…6. The second cut
    // drops 6…12, the last 6 s of the 10 s picture, so 2 + 4 + 4 = 10 s remain.
    RodeDid::Cut joint;
    joint.start = 2;
    joint.end = 2;
    RodeDid::Cut left;
    left.start = 6;
    left.end = 12;
    spliced.cuts = std::vector<RodeDid::Cut>{joint, left};
    SelfTest::PutInMeasures putIn;
    putIn.made = spliced;
    putIn.before = 266;
    putIn.during = {0, 0, 0, 0};
    putIn.after = 338;
    putIn.absentAtFive = true;
    EXPECT_EQ(SelfTest::judgePutIn(putIn).detail,
              "pieces [0.0…2.0, 2.0…6.0, 12.0…16.0]; pointer drawn in 266 pixels before, [0, 0, 0, 0] while it "
              "shows, 338 after");
    EXPECT_TRUE(SelfTest::judgePutIn(putIn).passed);
    // These two readings, at 8 and 11.9 s, lie in the part that was cut away. One drawn pixel
    // there still fails, so the pointer has to be absent for the whole picture, not only for its
    // visible 4 s.
    for (int at : {2, 3}) {
        auto inked = putIn;
        inked.during[std::size_t(at)] = 1;
        EXPECT_FALSE(SelfTest::judgePutIn(inked).passed) << "one pixel at " << (at == 2 ? 8 : 11.9) << " s";
    }
    // No pointer while the picture shows proves nothing if none was ever drawn, so zeros before
    // and after must fail.
    auto unreadable = putIn;
    unreadable.before = 0;
    unreadable.after = 0;
    EXPECT_FALSE(SelfTest::judgePutIn(unreadable).passed);

    SelfTest::ExportMeasures exported;
    // Times after the cuts. From 2 to 6 s the picture shows screen 1; then the take goes on from
    // its own 2 s, so 6.2 s is 2.2 s of the take and reads screen 2.
    exported.frames = {{0.5, 1}, {1.5, 2}, {3.0, 1}, {5.5, 1}, {6.2, 2}, {7.0, 3}, {9.0, 4}};
    exported.duration = 10;
    EXPECT_EQ(SelfTest::judgeExport(exported).detail, "10.00 s: 0.5→1 1.5→2 3.0→1 5.5→1 6.2→2 7.0→3 9.0→4");
    EXPECT_TRUE(SelfTest::judgeExport(exported).passed);
    auto pictureTooLong = exported;
    pictureTooLong.frames[4].second = 1;
    EXPECT_FALSE(SelfTest::judgeExport(pictureTooLong).passed) << "6.2 s must read screen 2";

    // A 6 s video with a 2 s twin should last 8 s: 8.05 passes, 8.1 does not.
    SelfTest::TwinMeasures twin;
    twin.made.duration = 8.05;
    twin.sourceDuration = 6;
    twin.absentAtOne = true;
    twin.absentAfter = true;
    // Three pieces: the video before, the twin, the video after.
    RodeDid::Cut in, out;
    // Cuts of no length at 3 and 5 s, so the pieces are 0…3, 3…5 and 5…8.05 and nothing is
    // removed.
    in.start = in.end = 3;
    out.start = out.end = 5;
    auto withPieces = twin;
    withPieces.made.cuts = std::vector<RodeDid::Cut>{in, out};
    EXPECT_TRUE(SelfTest::judgeTwin(withPieces).passed) << withPieces.made.reel().pieces().size();
    auto offByATenth = withPieces;
    offByATenth.made.duration = 8.1;
    EXPECT_FALSE(SelfTest::judgeTwin(offByATenth).passed) << "0.1 s off";
    auto pointerGone = withPieces;
    pointerGone.absentWhile = true;
    EXPECT_FALSE(SelfTest::judgeTwin(pointerGone).passed);

    SelfTest::WindowMeasures window;
    window.broughtIn = true;
    window.said = "cursor.json is not a video or a picture Vantrel can read.";
    window.openUnchanged = true;
    window.listed = {"system 2"};
    EXPECT_EQ(SelfTest::judgeWindow(window).detail,
              "listed: [\"system 2\"]; said: cursor.json is not a video or a picture Vantrel can read.");
    EXPECT_TRUE(SelfTest::judgeWindow(window).passed);
    // A notice from before the import fails the check even though the right words were said, since
    // they must come from this import.
    auto standing = window;
    standing.problemBefore = "An earlier problem.";
    auto changedOpen = window;
    changedOpen.openUnchanged = false;
    auto nothingSaid = window;
    nothingSaid.said.reset();
    for (const auto& [name, measures] : std::vector<std::pair<std::string, SelfTest::WindowMeasures>>{
             {"a notice standing before", standing}, {"open recording changed", changedOpen}, {"nothing said", nothingSaid}})
        EXPECT_FALSE(SelfTest::judgeWindow(measures).passed) << name;
    EXPECT_NE(SelfTest::judgeWindow(nothingSaid).detail.find("said: nothing"), std::string::npos);
}
