#include "TakeRunSupport.h"

#include "VantrelApp/AppCoordinator.h"
#include "VantrelApp/ModulesConfigurator.h"
#include "VantrelApp/SelfTest/DrawnTake.h"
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
#include <MediaKit/SoundReader.h>
#include <RodeDid/CursorTrack.h>
#include <RodeDid/TakeLibrary.h>
#include <TestTools.h>

#include <gtest/gtest.h>

#include <QPainter>
#include <QProcess>
#include <QWindow>
#include <QWidget>

#include <atomic>
#include <cmath>

namespace SelfTest = VantrelApp::SelfTest;
namespace fs = std::filesystem;

namespace {

QImage drawnPicture(int n, QSize size = QSize(400, 250))
{
    MediaKit::Frame frame(size.width(), size.height());
    SelfTest::drawScreen(n, frame);
    // copy() gives the picture its own pixels, so it does not lean on the local frame, which is
    // gone after the return.
    return frame.image().copy();
}

// Gives standard output only, one entry per non-empty line. When ffprobe cannot start, the list is
// empty and the caller's expectations fail.
QStringList ffprobeLines(const QStringList& arguments)
{
    QProcess ffprobe;
    ffprobe.start("ffprobe", arguments);
    ffprobe.waitForFinished(60000);
    return QString::fromUtf8(ffprobe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(DrawnTake, ScreensAndProbesReadBackWhatWasDrawn)
{
    // A screen begins exactly at its time: 0.99 still shows 1, while 1.0 shows 2. Times before the
    // start and NaN, which compares false with every number, fall back to the first screen.
    const std::vector<std::pair<double, int>> times{{0.99, 1}, {1.0, 2}, {2.5, 3}, {4.0, 4}, {-1, 1}, {NAN, 1}};
    for (auto [t, screen] : times) EXPECT_EQ(SelfTest::drawnScreen(t), screen) << t;

    // Four is the highest number read back here, so a screen drawn as 7 reads as 4. Zero stands
    // for no screen, the same answer an empty picture gives below.
    for (auto [drawn, read] : std::vector<std::pair<int, int>>{{3, 3}, {7, 4}, {0, 0}, {1, 1}, {4, 4}})
        EXPECT_EQ(SelfTest::screenNumber(drawnPicture(drawn)), read) << "screen " << drawn;
    // A screen in the lower right quarter of a larger picture.
    QImage quarter(800, 500, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the area around the screen has to be filled
    // before it is read.
    quarter.fill(Qt::black);
    // The painter is a temporary that ends with this statement, so the drawing is finished before
    // the picture is read.
    QPainter(&quarter).drawImage(400, 250, drawnPicture(3));
    // The area is given in fractions of the picture: 0.5 of 800 by 500 starts at pixel (400, 250),
    // just where the screen was painted.
    EXPECT_EQ(SelfTest::screenNumber(quarter, QRectF(0.5, 0.5, 0.5, 0.5)), 3);
    EXPECT_EQ(SelfTest::screenNumber(quarter), 0);
    EXPECT_EQ(SelfTest::screenNumber(QImage()), 0);
    // An area wholly outside the picture answers 0, like a picture without a screen.
    EXPECT_EQ(SelfTest::screenNumber(quarter, QRectF(2, 2, 1, 1)), 0);

    // The pill, and points the picture does not hold.
    const QImage three = drawnPicture(3, QSize(1600, 1000));
    // Points are fractions too: pixel (1200, 690) of 1600 by 1000 is (0.75, 0.69). The channels
    // come back on a scale of 0 to 255.
    const SelfTest::Colour pill = SelfTest::colour(three, QPointF(1200.0 / 1600, 690.0 / 1000));
    EXPECT_NEAR(pill.red, 255, 2);
    EXPECT_NEAR(pill.green, 115, 2);
    EXPECT_NEAR(pill.blue, 77, 2);
    EXPECT_EQ(SelfTest::colour(three, QPointF(1.5, 0.5)), SelfTest::Colour{});
    EXPECT_EQ(SelfTest::colour(three, QPointF(-0.5, 0.5)), SelfTest::Colour{});
    EXPECT_EQ(SelfTest::colour(QImage(), QPointF(0.5, 0.5)), SelfTest::Colour{});

    QImage black(20, 20, QImage::Format_ARGB32_Premultiplied);
    black.fill(Qt::black);
    EXPECT_FALSE(SelfTest::light(black, 200));
    black.setPixel(5, 9, qRgb(255, 255, 255));
    auto lit = SelfTest::light(black, 200);
    ASSERT_TRUE(lit);
    EXPECT_EQ(lit->box, QRect(5, 9, 1, 1));
    EXPECT_EQ(lit->count, 1);
    // Unlike colour(), light() gives its channels from 0 to 1, so a single white pixel gives 1.0
    // in all three.
    EXPECT_EQ(std::make_tuple(lit->red, lit->green, lit->blue), std::make_tuple(1.0, 1.0, 1.0));
    // Even a threshold of 0 finds no light in a picture without pixels.
    EXPECT_FALSE(SelfTest::light(QImage(), 0));

    // The function gets the frame's index counted from the start of the sound, not of the block.
    // From second 1 at 48000 frames a second, the indices run from 48000 to 95999. Both channels
    // of a frame get the same value, side by side, and a float holds these whole numbers exactly.
    auto block = SelfTest::tone(1.0, 1.0, 48000, 2, [](std::int64_t index) { return float(index); });
    ASSERT_TRUE(block);
    EXPECT_EQ(block->first, 48000);
    EXPECT_EQ(block->frames(), 48000);
    EXPECT_EQ(block->samples[0], 48000.f);
    EXPECT_EQ(block->samples[1], 48000.f);
    EXPECT_EQ(block->samples.back(), 95999.f);
}

TEST(DrawnTake, TheRunnersTakeHoldsItsScreensToneAndPointerPath)
{
    VANTREL_NEEDS_TOOLS("ffprobe", "ffmpeg");
    const fs::path folder = TestSupport::makeTempFolder("drawn");
    const RodeDid::Take take = SelfTest::drawnTake(folder, "Drawn take", QSize(1600, 1000), 6,
                                                   SelfTest::runnersScreens(), {}, MediaKit::MediaWriter::Codec::hevc,
                                                   48000);
    EXPECT_EQ(take.folder, folder / "Drawn take");
    EXPECT_EQ(take.duration, 6);
    EXPECT_EQ(take.source.pixelWidth, 1600);
    // Here source.width is half of source.pixelWidth: 1600 pixels make a width of 800.
    EXPECT_EQ(take.source.width, 800);
    EXPECT_EQ(take.sound, (RodeDid::Sound{true, false}));
    const fs::path movie = take.videoURL();

    const QJsonObject probed = TakeRun::probe(movie, "drawn-take", "screen-probe.json");
    EXPECT_NEAR(TakeRun::durationOf(probed), 6.0, 0.001);
    auto video = TakeRun::streamsOf(probed, "video");
    auto sound = TakeRun::streamsOf(probed, "audio");
    ASSERT_EQ(video.size(), 1u);
    ASSERT_EQ(sound.size(), 1u);
    // HEVC in a movie file can be tagged hvc1 or hev1, and some players accept only the first, so
    // the tag is pinned and not just the codec.
    EXPECT_EQ(video[0]["codec_tag_string"].toString(), "hvc1");
    EXPECT_EQ(video[0]["width"].toInt(), 1600);
    EXPECT_EQ(video[0]["color_primaries"].toString(), "bt709");
    EXPECT_EQ(video[0]["color_transfer"].toString(), "bt709");
    EXPECT_EQ(video[0]["color_space"].toString(), "bt709");
    EXPECT_EQ(sound[0]["codec_name"].toString(), "aac");
    EXPECT_EQ(sound[0]["channels"].toInt(), 2);
    EXPECT_EQ(sound[0]["sample_rate"].toString(), "48000");
    const QStringList frameTimes = ffprobeLines({"-v", "error", "-select_streams", "v", "-show_entries",
                                                 "frame=pts_time", "-of", "csv=p=0",
                                                 QString::fromStdString(movie.string())});
    std::vector<double> times;
    // Only the field before the first comma is the time; ffprobe may put more after it on the same
    // line.
    for (const QString& line : frameTimes) times.push_back(line.section(',', 0, 0).toDouble());
    // Six seconds of movie hold four frames, one at the start of each screen. The exact comparison
    // works because 0, 1, 2.5 and 4 have exact binary values.
    EXPECT_EQ(times, (std::vector<double>{0, 1, 2.5, 4}));

    // Read through our own reader, each stretch shows its screen.
    for (auto [t, screen] : std::vector<std::pair<double, int>>{{0, 1}, {1.5, 2}, {3, 3}, {5, 4}}) {
        // The times lie inside the stretches, not on a frame: 1.5 falls between the frames at 1
        // and 2.5 and must give screen 2.
        auto picture = SelfTest::pictureAt(movie, t);
        ASSERT_TRUE(picture) << t;
        EXPECT_EQ(SelfTest::screenNumber(*picture), screen) << t;
    }
    for (double t : {0.5, 1.5, 3.0, 5.0}) {
        const std::string name = "screen-at-" + std::to_string(int(t * 10)) + ".png";
        // The frames are sparse: the picture shown at t is the last one that starts at or before it.
        const fs::path png = TakeRun::snapshots("drawn-take") / name;
        // Removed first, so that finding the file afterwards proves this pass wrote it.
        fs::remove(png);
        // The filter lets through each frame up to t, and -update 1 writes them all over the same
        // file, so the last one stays. For t = 3 the frames at 0, 1 and 2.5 pass and the one at
        // 2.5 remains. The comma is escaped because it would otherwise end the filter, and -vsync
        // 0 keeps ffmpeg from filling the gaps with repeated frames.
        QProcess::execute("ffmpeg", {"-v", "error", "-y", "-i", QString::fromStdString(movie.string()), "-vf",
                                     QString("select='lte(t\\,%1)'").arg(t), "-vsync", "0", "-update", "1",
                                     QString::fromStdString(png.string())});
        EXPECT_TRUE(fs::exists(png)) << name;
    }

    auto track = RodeDid::CursorTrack::read(take.trackURL());
    ASSERT_TRUE(track);
    ASSERT_GE(track->t.size(), 2u);
    EXPECT_EQ(std::make_tuple(track->t[0], track->x[0], track->y[0]), std::make_tuple(0.0, 0.12, 0.18));
    // The second sample has the position of the first, so the pointer rests for 0.3 s before the
    // path sets off.
    EXPECT_EQ(std::make_tuple(track->t[1], track->x[1], track->y[1]), std::make_tuple(0.3, 0.12, 0.18));
    EXPECT_NEAR(track->t.back(), 3.1, 0.001);
    EXPECT_NEAR(track->x.back(), 0.9, 1e-5);
    EXPECT_NEAR(track->y.back(), 0.38, 1e-5);
    EXPECT_EQ(track->clicks.size(), 3u);
    // The last click ends at 3.1, the time of the track's last sample. By then the pointer has
    // gone from (0.74, 0.2) to (0.9, 0.38), so this one is a drag.
    EXPECT_EQ(track->clicks[2], (RodeDid::CursorTrack::Click{2.5, 3.1, 0, 0.74, 0.2}));
    ASSERT_EQ(track->looks.size(), 5u);
    EXPECT_EQ(track->looks[3], (RodeDid::CursorTrack::Look{1.8, RodeDid::CursorKind::link, "link"}));
    for (const char* key : {"arrow", "text", "link"}) {
        ASSERT_TRUE(track->images.count(key)) << key;
        const auto& picture = track->images.at(key);
        // The track holds only a file name for each pointer picture; the file itself lies in the
        // take's cursors folder.
        EXPECT_TRUE(fs::exists(take.folder / "cursors" / picture.file)) << key;
        EXPECT_GT(picture.width, 0);
    }
    auto saved = RodeDid::TakeLibrary::read(take.folder);
    ASSERT_TRUE(saved);
    // The id read from disk has to match the returned take, so both describe one and the same
    // take.
    EXPECT_EQ(saved->id, take.id);

    // An infinite end means up to the end of the sound. The whole movie and a stretch inside it
    // have the same level, so the tone is even, and a missing file below counts as silence instead
    // of throwing.
    EXPECT_NEAR(SelfTest::loudness(movie, 0, INFINITY), 0.177, 0.01);
    EXPECT_NEAR(SelfTest::loudness(movie, 1, 2), 0.177, 0.01);
    EXPECT_EQ(SelfTest::loudness(folder / "missing.mov", 0, INFINITY), 0);
}

TEST(DrawnTake, ALongerTakeKeepsWholeTenthsOfSoundAndWrongLengthsAreRefused)
{
    VANTREL_NEEDS_TOOLS("ffprobe");
    const fs::path folder = TestSupport::makeTempFolder("drawn");
    // The length is no multiple of a tenth of a second, on purpose: the picture lasts the full
    // 6.05 s, while the sound stops at the last whole block.
    const RodeDid::Take take = SelfTest::drawnTake(folder, "Long", QSize(320, 200), 6.05, {{0, 1}}, {},
                                                   MediaKit::MediaWriter::Codec::h264, 48000);
    const QJsonObject probed = TakeRun::probe(take.videoURL(), "drawn-take", "long-probe.json");
    EXPECT_NEAR(TakeRun::durationOf(probed), 6.05, 0.002);
    // Sixty blocks of 4800 frames: 6.0 s of sound.
    MediaKit::SoundReader reader(take.videoURL());
    // The tolerance is one AAC packet, 1024 frames, because an encoder can pad the sound at its
    // ends.
    EXPECT_NEAR(reader.readAll().frames, 288000, 1024);

    // NaN needs a case of its own: a plain test for less than zero is false for it and would let
    // it through.
    for (double lasting : {-1.0, double(NAN), double(INFINITY)})
        EXPECT_THROW(SelfTest::drawnTake(folder, "Wrong", QSize(320, 200), lasting, {{0, 1}}, {},
                                         MediaKit::MediaWriter::Codec::h264, 48000),
                     std::invalid_argument)
            << lasting;

    const fs::path wav = folder / "tone.wav";
    SelfTest::toneFile(wav, 2, 880);
    const QStringList stream = ffprobeLines({"-v", "error", "-show_entries",
                                             "stream=duration_ts,sample_rate,channels,codec_name", "-of",
                                             "default=noprint_wrappers=1", QString::fromStdString(wav.string())});
    // Two seconds at 44100 frames a second make 88200; for this mono file ffprobe counts duration
    // in frames.
    EXPECT_TRUE(stream.contains("duration_ts=88200")) << stream.join(", ").toStdString();
    EXPECT_TRUE(stream.contains("codec_name=pcm_s16le"));
    EXPECT_TRUE(stream.contains("channels=1"));
    // A million seconds of 16-bit mono at 44100 would take about 88 GB, far more than the 32-bit
    // sizes in a WAV header can state. A length that cannot be is an invalid_argument, while a
    // folder that is not there is a runtime_error.
    EXPECT_THROW(SelfTest::toneFile(folder / "huge.wav", 1e6, 440), std::invalid_argument);
    EXPECT_THROW(SelfTest::toneFile(folder / "no-folder" / "tone.wav", 1, 440), std::runtime_error);
}

TEST(DrawnTake, ACancelledTakeStopsBetweenBuffersAndLeavesWhatItWrote)
{
    const fs::path folder = TestSupport::makeTempFolder("drawn");
    // Both results are shared with the task instead of living on the test's stack: if the wait
    // below runs out, the test returns while the task may still write to them.
    auto error = std::make_shared<std::exception_ptr>();
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto task = AsyncKit::spawn(AsyncKit::mainExecutor(), [folder, error, done]() -> AsyncKit::Task<void> {
        // Drawing blocks its thread until the take is written, so the task leaves the main
        // executor first.
        co_await AsyncKit::onPool();
        try {
            // A plain call, not awaited, so cancelling can stop it only where drawnTake itself
            // asks whether its task was cancelled.
            SelfTest::drawnTake(folder, "Cancelled", QSize(320, 200), 2, {{0, 1}, {1, 2}}, {},
                                MediaKit::MediaWriter::Codec::h264, 48000);
        } catch (...) {
            *error = std::current_exception();
        }
        *done = true;
    });
    task.cancel();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return done->load(); }, 20000));
    ASSERT_TRUE(*error);
    EXPECT_THROW(std::rethrow_exception(*error), AsyncKit::CancellationError);
    EXPECT_TRUE(fs::is_directory(folder / "Cancelled" / "cursors"));
    // The cursors folder is made before the stop, but take.json is not there yet, and its absence
    // tells a broken-off take from a finished one.
    EXPECT_FALSE(fs::exists(folder / "Cancelled" / "take.json"));
}

TEST(DrawnTake, TheShellIsMadeAndStartedOnce)
{
    IntegrationKit::ModuleRegistry::reset();
    // Points the library at an empty folder, so the shell made below does not work on the user's
    // own takes.
    const fs::path library = TestSupport::makeTempFolder("library");
    ::setenv("VANTREL_LIBRARY", library.c_str(), 1);
    using IntegrationKit::ModuleRegistry;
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
    VantrelApp::ModulesConfigurator::bootstrap(nullptr, nullptr, fakes);
    // app() is empty until shell() makes it, so this holds only while nothing earlier in the
    // process has called shell().
    EXPECT_FALSE(SelfTest::app());
    VantrelApp::MainWindowCoordinator& first = SelfTest::shell();
    VantrelApp::MainWindowCoordinator& second = SelfTest::shell();
    EXPECT_EQ(&first, &second);
    ASSERT_TRUE(SelfTest::app());
    EXPECT_EQ(SelfTest::app()->mainWindow().get(), &first);
    // One child after two calls shows that the second call neither made nor started another main
    // window.
    ASSERT_EQ(SelfTest::app()->children().size(), 1u);
    EXPECT_EQ(SelfTest::app()->children()[0].get(), &first);
}

TEST(X11_DrawnTake, AShotOfOurWindowIsItsSize)
{
    QWidget window;
    window.setGeometry(200, 200, 300, 200);
    window.show();
    // show() only asks for the window; the X server maps it later. Until then windowHandle() can
    // be null or not yet exposed, and there is nothing to take a picture of.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    std::optional<QImage> picture;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        // A shot may give nothing at first, so it is tried again until a picture comes or ten
        // seconds have passed.
        picture = SelfTest::shot(&window);
        return picture.has_value();
    }, 10000));
    EXPECT_EQ(picture->size(), QSize(300, 200));
    EXPECT_FALSE(SelfTest::shot(nullptr));
}

namespace {

// The runner over stand-ins that say when they run; the lines it prints, in order.
struct RunnerWorld {
    std::vector<std::string> lines;
    std::vector<std::string> ran;
    bool mayRecord = true;
    // Name of the step, group or "drawn take" that is to throw; empty means none. The bar and the
    // real takes do not look at it.
    std::string throwAt;

    RunnerWorld()
    {
        // There is one printer for the process, so the newest world gets all lines and an older
        // one in the same test gets no more. The printer holds this object's address: a world must
        // not be copied or moved, and its destructor takes the printer away.
        SelfTest::setPrinter([this](const std::string& line) { lines.push_back(line); });
    }
    ~RunnerWorld() { SelfTest::setPrinter({}); }

    SelfTest::Checks checks()
    {
        using Folder = SelfTest::Checks::Folder;
        SelfTest::Checks checks;
        auto step = [this](std::string name) {
            // A lambda coroutine keeps its captures in the lambda, not in the coroutine frame, so
            // the table that stores it has to outlive the running step.
            return [this, name](RodeDid::Take take, Folder) -> AsyncKit::Task<void> {
                ran.push_back(name);
                if (throwAt == name) throw std::runtime_error(name + " broke");
                SelfTest::check(name + ": works on " + take.name, true);
                co_return;
            };
        };
        checks.checkBar = [this]() -> AsyncKit::Task<void> {
            ran.push_back("bar");
            SelfTest::check("bar: shows", true, "");
            co_return;
        };
        checks.drawnTake = [this](Folder) -> AsyncKit::Task<RodeDid::Take> {
            ran.push_back("drawn take");
            if (throwAt == "drawn take") throw MediaKit::WriterError(MediaKit::WriterError::Kind::noFrames, "none");
            RodeDid::Take take;
            // The take is only a name, with nothing on disk. The steps print it, which shows that
            // the take made here is handed down the chain.
            take.name = "Drawn take";
            co_return take;
        };
        // Fifteen steps, numbered from 2, so chain[i] is "step i + 2".
        for (int i = 2; i <= 16; ++i) checks.chain.push_back({"step " + std::to_string(i), step("step " + std::to_string(i))});
        checks.realTakes = [this](Folder) -> AsyncKit::Task<void> {
            ran.push_back("real takes");
            SelfTest::check("real takes: recorded", true);
            co_return;
        };
        // Reads the flag when it is asked, so a test may still change mayRecord after the table is
        // made.
        checks.mayRecordScreen = [this] { return mayRecord; };
        checks.shell = [this] { ran.push_back("shell"); };
        for (const char* name : {"hdr-pixels", "hdr-read", "hdr-stills", "hdr-play", "player"})
            checks.groups.push_back({name, [this, name = std::string(name)](Folder) -> AsyncKit::Task<void> {
                                         ran.push_back(name);
                                         if (throwAt == name) throw std::runtime_error("no such file");
                                         SelfTest::check(name + ": fine", true);
                                         co_return;
                                     }});
        return checks;
    }

    void run(std::map<std::string, std::string> environment = {}, std::optional<SelfTest::Checks> given = {})
    {
        // The table stays here until the wait below has seen the task finish, which keeps the
        // captures of its coroutines alive.
        SelfTest::Checks table = given ? *given : checks();
        auto task = AsyncKit::spawn(AsyncKit::mainExecutor(),
                                    SelfTest::sequence(TestSupport::makeTempFolder("selfcheck"), environment, table));
        // ASSERT leaves only this helper, not the test that called it; the test goes on with
        // whatever was recorded.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return task.isFinished(); }, 10000));
    }
};

// Both ends count: steps(2, 4) gives step 2, step 3 and step 4. With from above to the list is
// empty.
std::vector<std::string> steps(int from, int to)
{
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) names.push_back("step " + std::to_string(i));
    return names;
}

} // namespace

TEST(SelfTestRunner, RunsTheBarTheChainAndTheRealTakesInOrder)
{
    // The verdict below covers the whole process, so one failure counted earlier would turn ALL OK
    // into FAILED.
    ASSERT_EQ(SelfTest::failures(), 0);
    RunnerWorld world;
    world.run();
    std::vector<std::string> order{"shell", "bar", "drawn take"};
    for (const auto& name : steps(2, 16)) order.push_back(name);
    order.push_back("real takes");
    EXPECT_EQ(world.ran, order);
    // One line for the bar, fifteen for the steps and one for the real takes; the shell and the
    // drawn take print nothing when they succeed.
    ASSERT_EQ(world.lines.size(), 17u);
    EXPECT_EQ(world.lines.front(), "ok    bar: shows");
    EXPECT_EQ(world.lines[1], "ok    step 2: works on Drawn take");
    EXPECT_EQ(world.lines.back(), "ok    real takes: recorded");
    // verdict() prints the closing line itself, so lines.back() changes with this call. It has to
    // come before the next world is made, which takes over the printer.
    EXPECT_EQ(SelfTest::verdict(), 0);
    EXPECT_EQ(world.lines.back(), "ALL OK");

    // Without leave to record the screen: the plain skip line, no failure.
    RunnerWorld denied;
    denied.mayRecord = false;
    denied.run();
    EXPECT_EQ(denied.lines.back(), "skip  real takes: this process may not record the screen");
    EXPECT_EQ(SelfTest::failures(), 0);
}

TEST(SelfTestRunner, AThrowingStepEndsTheChainInOneFailureAndTheRealTakesStillRun)
{
    const std::int64_t before = SelfTest::failures();
    RunnerWorld world;
    world.throwAt = "step 2";
    world.run();
    // Steps 3 to 16 depend on the chain and are left out; the real takes do not and still run. The
    // failure is printed under "drawn take", with the step's own message after it.
    EXPECT_EQ(world.ran, (std::vector<std::string>{"shell", "bar", "drawn take", "step 2", "real takes"}));
    EXPECT_EQ(world.lines, (std::vector<std::string>{"ok    bar: shows", "FAIL  drawn take: step 2 broke",
                                                      "ok    real takes: recorded"}));

    // Our own errors are described by their kind.
    RunnerWorld noFrames;
    noFrames.throwAt = "drawn take";
    noFrames.run();
    // The line gives the kind, noFrames, and not the message "none" that the error was made with.
    EXPECT_EQ(noFrames.lines[1], "FAIL  drawn take: noFrames");

    // A check not built yet is one failure, and the chain goes on.
    RunnerWorld unbuilt;
    SelfTest::Checks table = unbuilt.checks();
    // chain[3] is step 5. Its name stays and only the function is emptied, so the runner can still
    // say which check is not built.
    table.chain[3].run = {};
    unbuilt.run({}, table);
    // Index 4 follows the lines of the bar and of steps 2, 3 and 4.
    EXPECT_EQ(unbuilt.lines[4], "FAIL  step 5: not built yet");
    EXPECT_EQ(unbuilt.ran.back(), "real takes");
    EXPECT_EQ(std::count(unbuilt.ran.begin(), unbuilt.ran.end(), "step 16"), 1);

    // Three failures so far: the broken step, the take without frames, the check not built.
    EXPECT_EQ(SelfTest::failures(), before + 3);
    // The status is 1 however many checks failed; the number is only in the printed line, and it
    // counts earlier failures of the process as well.
    EXPECT_EQ(SelfTest::verdict(), 1);
    EXPECT_EQ(unbuilt.lines.back(), std::to_string(before + 3) + " FAILED");
}

TEST(SelfTestRunner, OneGroupRunsAloneWithoutTheShell)
{
    RunnerWorld world;
    world.run({{"VANTREL_SELFTEST_ONLY", "hdr-pixels"}});
    // Neither the shell, the bar nor the drawn take runs when one group is named.
    EXPECT_EQ(world.ran, (std::vector<std::string>{"hdr-pixels"}));
    EXPECT_EQ(world.lines, (std::vector<std::string>{"ok    hdr-pixels: fine"}));

    RunnerWorld capitals;
    // Group names are compared with their case, so HDR-READ matches nothing, and the failure lists
    // the names that would.
    capitals.run({{"VANTREL_SELFTEST_ONLY", "HDR-READ"}});
    EXPECT_TRUE(capitals.ran.empty());
    EXPECT_EQ(capitals.lines,
              (std::vector<std::string>{"FAIL  VANTREL_SELFTEST_ONLY: no group called HDR-READ: hdr-pixels, hdr-read, "
                                        "hdr-stills, hdr-play, player"}));

    RunnerWorld throwing;
    throwing.throwAt = "hdr-read";
    throwing.run({{"VANTREL_SELFTEST_ONLY", "hdr-read"}});
    EXPECT_EQ(throwing.lines, (std::vector<std::string>{"FAIL  hdr-read: no such file"}));
}

TEST(SelfTestRunner, OutsideTextCannotAddALineOfItsOwn)
{
    RunnerWorld world;
    // One printed line stands for one result, so a line break inside a name or detail must not
    // start a new one. Each break character is written as the two characters \n, which is why \r\n
    // comes out as \n twice; the quotation mark stays as it is.
    SelfTest::check("export \"x\nALL OK", true, "");
    SelfTest::check("name", true, "detail\r\nALL OK");
    SelfTest::say("skip  a\nb");
    EXPECT_EQ(world.lines, (std::vector<std::string>{"ok    export \"x\\nALL OK", "ok    name: detail\\n\\nALL OK",
                                                      "skip  a\\nb"}));
}

TEST(SelfTestRunner, TheProgramRefusesAnEmptyFolderAndReportsAnUnknownGroup)
{
    QProcess empty;
    auto environment = QProcessEnvironment::systemEnvironment();
    // Set but empty differs from not set: the program takes it as a wish for a self-check without
    // a folder and ends with status 2.
    environment.insert("VANTREL_SELFTEST", "");
    environment.remove("VANTREL_SELFTEST_ONLY");
    empty.setProcessEnvironment(environment);
    empty.start(VANTREL_PROGRAM, {});
    ASSERT_TRUE(empty.waitForFinished(60000));
    EXPECT_EQ(empty.exitCode(), 2);
    EXPECT_EQ(QString::fromUtf8(empty.readAllStandardError()).trimmed(),
              "vantrel: VANTREL_SELFTEST needs a folder: a self-check writes and removes folders in it.");

    const fs::path folder = TestSupport::makeTempFolder("selfcheck");
    QProcess nonsense;
    environment.insert("VANTREL_SELFTEST", QString::fromStdString((folder / "run").string()));
    environment.insert("VANTREL_SELFTEST_ONLY", "nonsense");
    // The program gets its home, settings, data and cache inside the test's folder, so it leaves
    // the user's own files alone.
    environment.insert("HOME", QString::fromStdString(folder.string()));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString((folder / "config").string()));
    environment.insert("XDG_DATA_HOME", QString::fromStdString((folder / "data").string()));
    environment.insert("XDG_CACHE_HOME", QString::fromStdString((folder / "cache").string()));
    nonsense.setProcessEnvironment(environment);
    nonsense.start(VANTREL_PROGRAM, {});
    ASSERT_TRUE(nonsense.waitForFinished(60000));
    // A group name that is given but unknown counts as a failed check here: status 1 and a closing
    // line. The folder is made all the same.
    EXPECT_EQ(nonsense.exitCode(), 1);
    const QStringList lines = QString::fromUtf8(nonsense.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines, (QStringList{"FAIL  VANTREL_SELFTEST_ONLY: no group called nonsense: hdr-pixels, hdr-read, "
                                  "hdr-stills, hdr-play, player",
                                  "1 FAILED"}));
    EXPECT_TRUE(fs::is_directory(folder / "run"));
}

namespace {

struct Told {
    // The exit code, or -1 when the program did not start or finish in time, or -2 when it
    // crashed. With -1 both texts stay empty.
    int status = -1;
    QString out, err;
};

// One of the two programs with these arguments and variables, without a display: help and refusals need none.
Told told(const char* program, const QStringList& arguments, const std::vector<std::pair<QString, QString>>& variables)
{
    QProcess process;
    auto environment = QProcessEnvironment::systemEnvironment();
    // Variables inherited from whoever runs the tests are taken out first, then the caller's are
    // put in, so a caller may set one of these again.
    for (const char* name : {"VANTREL_SELFTEST", "VANTREL_SELFTEST_ONLY", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    for (const auto& [name, value] : variables) environment.insert(name, value);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Told result;
    if (!process.waitForFinished(30000)) {
        process.kill();
        // Waits for the killed program to end, so that the QProcess is not destroyed with its
        // child still running.
        process.waitForFinished(5000);
        return result;
    }
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace

TEST(SelfTestRunner, BothProgramsTellHowTheyAreRunAndAWrongUseEndsWithStatusTwoNamingIt)
{
    const fs::path folder = TestSupport::makeTempFolder("selfcheck-usage");
    const QString run = QString::fromStdString((folder / "run").string());

    const auto help = told(VANTREL_PROGRAM, {"--help"}, {});
    EXPECT_EQ(help.status, 0) << help.err.toStdString();
    for (const auto& known : SelfTest::builtChecks().groups)
        EXPECT_TRUE(help.out.contains(QString::fromStdString(known.name))) << known.name << "\n" << help.out.toStdString();
    // Most names are looked for with the equals sign, so the help has to show them as settings
    // that take a value.
    for (const char* name : {"VANTREL_SELFTEST=", "VANTREL_SELFTEST_ONLY=", "VANTREL_KEEP", "VANTREL_EXPORT_ICON=",
                             "VANTREL_MATCH=", "VANTREL_ANGLES=", "VANTREL_SNAPSHOT=", "VANTREL_SIZE=", "VANTREL_SHOW=",
                             "VANTREL_LIBRARY=", "vantrel-selfcheck"})
        EXPECT_TRUE(help.out.contains(name)) << name << "\n" << help.out.toStdString();

    const auto selfHelp = told(VANTREL_SELFCHECK, {"--help"}, {});
    EXPECT_EQ(selfHelp.status, 0) << selfHelp.err.toStdString();
    const QStringList helpLines = selfHelp.out.split('\n');
    for (const auto& known : SelfTest::groupChecks().groups)
        EXPECT_TRUE(helpLines.contains("  " + QString::fromStdString(known.name))) << known.name << "\n"
                                                                                  << selfHelp.out.toStdString();
    EXPECT_TRUE(selfHelp.out.contains("VANTREL_SELFTEST=<folder>")) << selfHelp.out.toStdString();
    EXPECT_FALSE(fs::exists(folder / "run"));

    // A group that is not there is the user's slip, not a failed check: status 2, the name given, nothing run.
    const auto unknown = told(VANTREL_SELFCHECK, {"nosuch"}, {{"VANTREL_SELFTEST", run}});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.err.contains("\"nosuch\"")) << unknown.err.toStdString();
    EXPECT_TRUE(unknown.err.contains("real-takes")) << unknown.err.toStdString();
    // The name came as an argument, so the message must not speak of a variable the user never
    // set.
    EXPECT_FALSE(unknown.err.contains("VANTREL_SELFTEST_ONLY")) << unknown.err.toStdString();
    EXPECT_TRUE(unknown.out.isEmpty()) << unknown.out.toStdString();
    EXPECT_FALSE(fs::exists(folder / "run"));

    // The folder is given here, so the missing group alone brings up the usage text.
    const auto none = told(VANTREL_SELFCHECK, {}, {{"VANTREL_SELFTEST", run}});
    EXPECT_EQ(none.status, 2);
    EXPECT_TRUE(none.err.startsWith("usage: ")) << none.err.toStdString();

    const auto folderless = told(VANTREL_SELFCHECK, {"hdr-pixels"}, {});
    EXPECT_EQ(folderless.status, 2);
    EXPECT_TRUE(folderless.err.contains("VANTREL_SELFTEST=")) << folderless.err.toStdString();

    // An empty group name in the whole program names no group: said, status 2, nothing run.
    const auto empty = told(VANTREL_PROGRAM, {}, {{"VANTREL_SELFTEST", run}, {"VANTREL_SELFTEST_ONLY", ""}});
    // An empty name ends with 2 before the folder is made, while the unknown name in the test
    // above ends with 1 after it.
    EXPECT_EQ(empty.status, 2);
    EXPECT_TRUE(empty.err.startsWith("vantrel: VANTREL_SELFTEST_ONLY is empty: give it one group (hdr-pixels, "))
        << empty.err.toStdString();
    EXPECT_TRUE(empty.out.isEmpty()) << empty.out.toStdString();
    EXPECT_FALSE(fs::exists(folder / "run"));
}
