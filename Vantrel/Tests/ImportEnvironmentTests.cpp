/*
 * Checks how files are described for import and how makeRecording treats the library while an
 * import runs. The describing test has ffmpeg write small real files and reads the answers back.
 * The recording tests pass in their own take maker, a coroutine that succeeds, throws or waits for
 * cancellation, so no media is read. Their common rule is that the keeper is held while the maker
 * works and released however it ends, with a take added only on success.
 */
#include "EnvironmentTestSupport.h"

#include <VantrelApp/ImportEnvironment.h>

#include <QProcess>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <stdexcept>

using namespace EnvironmentTests;
using namespace VantrelApp;
using ImportFeatureInterface::ImportFileDescription;

namespace {

// False covers a program that did not start, a run beyond two minutes, a crash and an error code.
// The exit status is tested before the code, which means nothing after a crash.
bool ffmpeg(QStringList arguments)
{
    QProcess process;
    process.start("ffmpeg", QStringList{"-v", "error", "-y", "-nostdin"} + arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString text(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace

TEST(ImportEnvironment, DescribesVideosAndPicturesAndNothingElse)
{
    const auto folder = TestSupport::makeTempFolder("describe");
    // These are input arguments only; each file below combines them with its own output options.
    const QStringList picture = {"-f", "lavfi", "-i", "color=c=red:size=64x48:rate=30:duration=2"};
    const QStringList sound = {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=2"};
    ASSERT_TRUE(ffmpeg(picture + QStringList{"-pix_fmt", "yuv420p", text(folder / "silent.mp4")}));
    ASSERT_TRUE(ffmpeg(picture + sound + QStringList{"-pix_fmt", "yuv420p", "-c:a", "aac", text(folder / "loud.mov")}));
    // Sound alone in a container that usually holds video: the .mp4 suffix must not be enough to
    // pass as one.
    ASSERT_TRUE(ffmpeg(sound + QStringList{"-c:a", "aac", text(folder / "voice.mp4")}));
    ASSERT_TRUE(ffmpeg(QStringList{"-f", "lavfi", "-i", "color=c=blue:size=32x32", "-frames:v", "1",
                                   text(folder / "still.png")}));
    // The temporary stream is destroyed at the end of this statement, so the text is on disk
    // before the file is described.
    std::ofstream(folder / "broken.mov") << "not a movie";

    auto describe = [](const std::filesystem::path& file) { return finish(ImportEnvironment::describe(file)).result(); };
    const auto silent = describe(folder / "silent.mp4");
    ASSERT_TRUE(silent);
    EXPECT_EQ(silent->kind, ImportFileDescription::Kind::video);
    // The tolerance is three frames at 30 fps, since an encoded length need not be exactly 2 s.
    EXPECT_NEAR(silent->seconds, 2.0, 0.1);
    EXPECT_FALSE(silent->hasSound);
    const auto loud = describe(folder / "loud.mov");
    ASSERT_TRUE(loud);
    EXPECT_TRUE(loud->hasSound);
    EXPECT_EQ(describe(folder / "voice.mp4"), std::nullopt);
    EXPECT_EQ(describe(folder / "broken.mov"), std::nullopt);
    EXPECT_EQ(describe(folder / "voice.m4a"), std::nullopt);
    // A still has no length of its own, so a fixed 4 s is expected, the same for a path with no
    // file behind it.
    const ImportFileDescription still{ImportFileDescription::Kind::picture, 4.0, false};
    EXPECT_EQ(describe(folder / "still.png"), still);
    // A picture is not opened at all.
    EXPECT_EQ(describe(folder / "not-there.jpg"), still);
}

TEST(ImportEnvironment, MakingARecordingAddsTheTakeAsBroughtInAndLetsTheHoldGo)
{
    Library library;
    auto notices = std::make_shared<IntegrationKit::NoticeRelay>();
    // This take is not in the keeper yet; the single take counted at the end has to come from the
    // import.
    auto made = library.take("Holiday");
    made.source.origin = RodeDid::Take::Source::Origin::video;
    auto wasHeld = std::make_shared<std::atomic<bool>>(false);
    auto keeper = library.keeper;
    ImportEnvironment::TakeMaker importer = [made, keeper, wasHeld](std::filesystem::path,
                                                                   std::function<void(double)> progress) -> AsyncKit::Task<RodeDid::Take> {
        // Sampled inside the maker because the hold is gone again by the time the test can look.
        wasHeld->store(keeper->isHeld());
        progress(1.0);
        co_return made;
    };
    auto environment = ImportEnvironment::make(library.keeper, notices, {}, importer);
    // Starts reading before the import, so the fact it causes is not missed.
    auto facts = std::make_shared<Reading<TakeKeeperKit::TakeFact>>(library.keeper->facts());
    std::atomic<double> told = 0;
    auto id = finish(environment.makeRecording("/home/me/Holiday.mp4", [&](double fraction) { told = fraction; }));
    EXPECT_EQ(id.result(), made.id);
    EXPECT_TRUE(wasHeld->load());
    EXPECT_FALSE(library.keeper->isHeld());
    EXPECT_EQ(told.load(), 1.0);
    ASSERT_EQ(library.keeper->takes().size(), 1u);
    // The fact travels through a stream and may arrive after the take is in the keeper, so it is
    // waited for.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return facts->seen->size() == 1; }));
    EXPECT_EQ(facts->seen->front(), (TakeKeeperKit::TakeFact{TakeKeeperKit::TakeFact::Added{made.id, true}}));
}

TEST(ImportEnvironment, AFailedOrCancelledRecordingAddsNothingAndLetsTheHoldGo)
{
    Library library;
    auto notices = std::make_shared<IntegrationKit::NoticeRelay>();
    ImportEnvironment::TakeMaker failing = [](std::filesystem::path, std::function<void(double)>) -> AsyncKit::Task<RodeDid::Take> {
        throw std::invalid_argument("notes.txt is not a video or a picture Vantrel can read.");
        // Never reached, but it makes the lambda a coroutine: the exception is then kept in the
        // task and comes out of result(), not out of the call itself.
        co_return RodeDid::Take{};
    };
    auto environment = ImportEnvironment::make(library.keeper, notices, {}, failing);
    auto failed = finish(environment.makeRecording("/home/me/notes.txt", [](double) {}));
    EXPECT_THROW(failed.result(), std::invalid_argument);
    EXPECT_TRUE(library.keeper->takes().empty());
    EXPECT_FALSE(library.keeper->isHeld());

    // An import that goes on until it is cancelled.
    auto started = std::make_shared<std::atomic<bool>>(false);
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    auto made = library.take("Never");
    // A coroutine lambda keeps its captures in the lambda object, not in the coroutine's frame, so
    // that object must live until the task has finished.
    ImportEnvironment::TakeMaker endless = [started, cancelled, made](std::filesystem::path,
                                                                     std::function<void(double)>) -> AsyncKit::Task<RodeDid::Take> {
        auto [stream, continuation] = AsyncKit::AsyncStream<int>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        started->store(true);
        // Nothing is ever sent into the stream, so this waits until the task is cancelled.
        auto ended = co_await stream.next();
        (void)ended;
        cancelled->store(AsyncKit::isCancelled());
        // Returns a take even after cancellation, so the environment itself has to discard it.
        co_return made;
    };
    environment = ImportEnvironment::make(library.keeper, notices, {}, endless);
    // Spawned, not run to its end, because the test must look at the hold and cancel while the
    // import is still waiting.
    auto running = AsyncKit::spawn(AsyncKit::mainExecutor(), environment.makeRecording("/home/me/a.mov", [](double) {}));
    // Without this wait the cancel could come before the maker has begun, and neither the hold nor
    // the cancellation would be tested.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return started->load(); }));
    EXPECT_TRUE(library.keeper->isHeld());
    running.cancel();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return running.isFinished(); }));
    EXPECT_TRUE(cancelled->load());
    // Any exception will do: the test does not fix the type that reports a cancellation.
    EXPECT_ANY_THROW(running.result());
    EXPECT_TRUE(library.keeper->takes().empty());
    EXPECT_FALSE(library.keeper->isHeld());
}
