/*
 * Checks the export repository's whole cycle without encoding anything: an exporter steered by the
 * test takes the place of the real one. The recordings are wrapped so that their saves and holds
 * go into the same log as the exporter's begin and end, which lets a test compare the order across
 * both. A test starts an export, settles so that its task gets as far as waiting, reports progress
 * by hand, ends the run and waits until the repository no longer exports. A run exists only once
 * its task has begun, so the settling has to come before a run is touched. The last test covers
 * the mapping from an error to a standing by itself.
 */
#include "EditsRepositoryFixture.h"

#include <EditorFeature/Data/LocalDataSource/ExportsLocalDataSource.h>
#include <EditorFeature/Data/Mapper/ExportEndMapper.h>
#include <EditorFeature/Data/Repository/ExportRepository.h>

#include <FoundationKit/AtomicFile.h>
#include <MediaKit/MediaReader.h>

using namespace EditorFeature;
using namespace EditsFixture;
using MediaKit::Exporter;

namespace {

using Log = std::shared_ptr<std::vector<std::string>>;

// The keeper, with every save written to the log.
class LoggedRecordings final : public RecordingsLocalDataSourcing {
public:
    LoggedRecordings(std::shared_ptr<RecordingsLocalDataSource> keeper, Log log) : keeper_(std::move(keeper)), log_(log) {}

    std::optional<Take> take(const Uuid& id) const override { return keeper_->take(id); }
    AsyncKit::AsyncStream<std::optional<Take>> takeStream(const Uuid& id) const override { return keeper_->takeStream(id); }
    const std::vector<Take>& takes() const override { return keeper_->takes(); }
    AsyncKit::AsyncStream<std::shared_ptr<const TakeKeeperKit::TakeKeeper::SharedTakes>> takesStream() const override
    {
        return keeper_->takesStream();
    }
    bool change(const Uuid& id, Take take) override { return keeper_->change(id, std::move(take)); }
    TakeKeeperKit::TakeKeeper::Replacement replace(const Uuid& id, Take take, std::optional<bool> differs) override
    {
        return keeper_->replace(id, std::move(take), differs);
    }
    TakeKeeperKit::TakeKeeper::Replacement restore(const Uuid& id, Take earlier) override
    {
        return keeper_->restore(id, std::move(earlier));
    }
    void rename(const Uuid& id, const std::string& name) override { keeper_->rename(id, name); }
    void add(Take take, bool broughtIn) override { keeper_->add(std::move(take), broughtIn); }
    void trash(const Uuid& id) override { keeper_->trash(id); }
    // The entry goes in before the call is passed on, so the log keeps the order in which the
    // repository asked, whatever the keeper does next.
    std::shared_ptr<TakeKeeperKit::TakeKeeperHold> hold() override
    {
        log_->push_back("hold");
        return keeper_->hold();
    }
    // This is the call that a "save" in the log stands for; the tests rely on it coming before
    // "hold" and "export".
    void saveNow() override
    {
        log_->push_back("save");
        keeper_->saveNow();
    }
    void save(const Uuid& id) override { keeper_->save(id); }

private:
    std::shared_ptr<RecordingsLocalDataSource> keeper_;
    Log log_;
};

// An export the test steers: it reports the fractions the test gives and ends when the test says, or with the
// exporter's cancel when its task is cancelled.
class SteeredExports final : public ExportsLocalDataSourcing {
public:
    // What one call of exportTake was given, together with the sending side of the stream it waits
    // on. Through progress and end the test plays the exporter's part from outside.
    struct Run {
        Take take;
        Exporter::Settings settings;
        fs::path destination;
        std::function<void(double)> progress;
        AsyncKit::AsyncStream<std::exception_ptr>::Continuation end;
    };

    explicit SteeredExports(Log log) : log_(std::move(log)) {}

    AsyncKit::Task<void> exportTake(Take take, RodeDid::CursorStyle, Exporter::Settings settings, fs::path destination,
                                    std::function<void(double)> progress) override
    {
        // Unbounded, so an end sent before the coroutine reaches its wait is kept until it is
        // read.
        auto [ending, end] = AsyncKit::AsyncStream<std::exception_ptr>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        // The run is listed before the wait, since the test can only end a run it finds here.
        runs.push_back(Run{std::move(take), settings, destination, std::move(progress), end});
        log_->push_back("export");
        // Two levels are told apart: no element at all means the task was cancelled, a null
        // pointer means the file was written, and any other pointer is the error to throw.
        auto ended = co_await ending.next();
        if (!ended) {
            log_->push_back("export cancelled");
            throw Exporter::Failure::cancelled();
        }
        log_->push_back("export ended");
        if (*ended) std::rethrow_exception(*ended);
    }

    // Ends the newest run once it has begun: written, or with the error.
    void finish(std::exception_ptr error = nullptr)
    {
        // A start only sets the task going; settling lets it reach exportTake and list its run.
        settle();
        // Guards against ending the same run twice. After the first finish both numbers are 1, so
        // a second call fails here until another export has been listed and the size is 2.
        ASSERT_GT(runs.size(), steered) << "the run to end has begun";
        steered = runs.size();
        runs.back().end.yield(error);
    }

    std::vector<Run> runs;

private:
    std::size_t steered = 0;
    Log log_;
};

template <class T>
std::shared_ptr<std::vector<T>> seen()
{
    return std::make_shared<std::vector<T>>();
}

// Running carries the take's name besides its id, so expected values have to be built from the
// very take that was started.
ExportStanding running(const Take& take, double fraction)
{
    return {ExportStanding::Running{take.id, take.name, fraction}};
}
ExportStanding doneStanding(const Take& take, const fs::path& file)
{
    return {ExportStanding::Done{take.id, file.string()}};
}
ExportStanding failed(const Take& take, std::string reason)
{
    return {ExportStanding::Failed{take.id, std::move(reason)}};
}

} // namespace

class ExportRepositoryTest : public EditsTest {
protected:
    // Made with the fixture, before SetUp, because the recordings and the exporter are both handed
    // this one log.
    Log log = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<SteeredExports> exports;
    std::shared_ptr<ExportRepository> repository;
    fs::path out;

    void SetUp() override
    {
        // The base goes first, because the recordings wrapped below belong to it.
        EditsTest::SetUp();
        exports = std::make_shared<SteeredExports>(log);
        repository = ExportRepository::make(std::make_shared<LoggedRecordings>(recordings, log), exports);
        out = TestSupport::makeTempFolder("exports") / "video.mp4";
    }

    void TearDown() override
    {
        // Some tests end with an export still under way. It is cancelled and waited for while the
        // repository and the base fixture are still there.
        if (repository && repository->isExporting()) {
            repository->cancel();
            ASSERT_TRUE(TestSupport::waitUntil([this] { return !repository->isExporting(); }));
        }
        repository.reset();
        EditsTest::TearDown();
    }

    void waitForEnd()
    {
        ASSERT_TRUE(TestSupport::waitUntil([this] { return !repository->isExporting(); }));
    }
};

TEST_F(ExportRepositoryTest, AWrittenFileIsDoneThenOnePathAndTheHoldIsReleased)
{
    const Take take = add("take");
    auto standings = seen<ExportStanding>();
    auto paths = seen<std::string>();
    auto readStandings = readInto(repository->standing(), standings);
    auto readPaths = readInto(repository->saved(), paths);
    // Both readers have to be reading before the start. The standing stream keeps only its newest
    // value, so without this the idle expected first could be replaced by Running.
    settle();
    ExportSettings settings{1080, 30, ExportCodec::hevc, false};
    ASSERT_TRUE(repository->start(take.id, settings, out));
    // Checked without settling: the hold is taken within start itself, before the export's task
    // has had a turn.
    EXPECT_TRUE(keeper->isHeld());
    settle();
    ASSERT_EQ(exports->runs.size(), 1u);
    // The same four values in another order: 1080, 30, hevc, false become 30, hevc, 1080, false.
    EXPECT_EQ(exports->runs[0].settings, (Exporter::Settings{30, Exporter::Settings::Codec::hevc, 1080, false}));
    EXPECT_EQ(exports->runs[0].destination, out);
    exports->runs[0].progress(0.25);
    // A turn for the reader after each report; two reports in a row would leave it only the newer
    // one, and 0.25 would be missing from the list below.
    settle();
    exports->runs[0].progress(0.5);
    settle();
    exports->finish();
    waitForEnd();
    settle();
    EXPECT_EQ(*standings,
              (std::vector<ExportStanding>{ExportStanding::idle(), running(take, 0), running(take, 0.25),
                                           running(take, 0.5), doneStanding(take, out)}));
    EXPECT_EQ(*paths, std::vector<std::string>{out.string()});
    EXPECT_FALSE(keeper->isHeld());
    // The save comes before the hold and the hold before the export. The list also shows that the
    // repository asks for no further save or hold once the export has ended.
    EXPECT_EQ(*log, (std::vector<std::string>{"save", "hold", "export", "export ended"}));

    auto late = seen<std::string>();
    // The saved paths are not replayed to a new reader, unlike the standing, which begins with its
    // latest value.
    auto readLate = readInto(repository->saved(), late);
    settle();
    EXPECT_TRUE(late->empty()) << "a reader that comes afterwards gets nothing";
    stop(readStandings);
    stop(readPaths);
    stop(readLate);
}

TEST_F(ExportRepositoryTest, ACancelledExportIsIdleNotAFailureAndSavesNothing)
{
    const Take take = add("take");
    auto paths = seen<std::string>();
    // Reading begins before the start, so an empty list at the end means that no path was told,
    // not that the reader came too late.
    auto readPaths = readInto(repository->saved(), paths);
    ASSERT_TRUE(repository->start(take.id, ExportSettings{}, out));
    settle();
    repository->cancel();
    waitForEnd();
    settle();
    EXPECT_EQ(repository->current(), ExportStanding::idle());
    EXPECT_TRUE(paths->empty());
    EXPECT_FALSE(keeper->isHeld());
    stop(readPaths);
}

TEST_F(ExportRepositoryTest, AFailureTellsItsMessageAndKeepsTheSettings)
{
    const Take take = add("take");
    struct Case {
        const char* what;
        std::exception_ptr error;
        std::string reason;
    };
    // The first two kinds are told by their own message(), any other standard exception by its
    // what(), as with "disk full".
    const std::vector<Case> cases = {
        {"the exporter's failure", std::make_exception_ptr(Exporter::Failure::noVideo()),
         Exporter::Failure::noVideo().message()},
        {"a reader's error", std::make_exception_ptr(MediaKit::ReaderError(MediaKit::ReaderError::Kind::cannotOpen, "no file")),
         MediaKit::ReaderError(MediaKit::ReaderError::Kind::cannotOpen, "no file").message()},
        {"any other exception", std::make_exception_ptr(std::runtime_error("disk full")), "disk full"},
    };
    // One repository serves all the cases, so each start after the first also shows that a Failed
    // standing does not block the next export.
    for (const Case& c : cases) {
        const ExportSettings settings{720, 24, ExportCodec::h264, true};
        ASSERT_TRUE(repository->start(take.id, settings, out)) << c.what;
        settle();
        exports->finish(c.error);
        waitForEnd();
        EXPECT_EQ(repository->current(), failed(take, c.reason)) << c.what;
        EXPECT_EQ(repository->kept(), settings) << c.what;
        EXPECT_FALSE(keeper->isHeld()) << c.what;
    }
}

TEST_F(ExportRepositoryTest, AStartDuringAnExportOrForAnUnknownRecordingIsRefused)
{
    const Take take = add("take");
    const Take other = add("other");
    const ExportSettings first{std::nullopt, 60, ExportCodec::h264, true};
    ASSERT_TRUE(repository->start(take.id, first, out));
    settle();
    const ExportStanding before = repository->current();
    // The refused settings differ from the first in all four values, so the check of kept() would
    // notice even one of them being taken over.
    EXPECT_FALSE(repository->start(other.id, ExportSettings{720, 30, ExportCodec::hevc, false}, out));
    EXPECT_FALSE(repository->start(take.id, ExportSettings{720, 30, ExportCodec::hevc, false}, out));
    EXPECT_EQ(repository->kept(), first);
    EXPECT_EQ(repository->current(), before);
    // The running export has to end first; otherwise the next refusal could be due to it and not
    // to the unknown id.
    exports->finish();
    waitForEnd();

    log->clear();
    EXPECT_FALSE(repository->start(Uuid::random(), first, out));
    EXPECT_TRUE(log->empty()) << "no save was asked for";
}

TEST_F(ExportRepositoryTest, ANewStartAfterDoneOrFailedRunsFromNought)
{
    const Take take = add("take");
    // The null pointer ends the first round as Done, the error ends the second as Failed.
    for (std::exception_ptr end : {std::exception_ptr{}, std::make_exception_ptr(Exporter::Failure::noVideo())}) {
        ASSERT_TRUE(repository->start(take.id, ExportSettings{}, out));
        settle();
        // A fraction well above 0, so that one left over from this run could not pass for a fresh
        // beginning.
        exports->runs.back().progress(0.7);
        exports->finish(end);
        waitForEnd();
        ASSERT_TRUE(repository->start(take.id, ExportSettings{}, out));
        // Read straight after the start, with no settling: start itself sets the standing to 0.
        EXPECT_EQ(repository->current(), running(take, 0));
        exports->finish();
        waitForEnd();
    }
}

TEST_F(ExportRepositoryTest, OpeningARecordingPutsAsideOnlyAnotherRecordingsEnd)
{
    const Take take = add("take");
    const Take other = add("other");
    ASSERT_TRUE(repository->start(take.id, ExportSettings{}, out));
    settle();
    repository->opened(other.id);
    EXPECT_EQ(repository->current(), running(take, 0)) << "an export under way stays";
    exports->finish(std::make_exception_ptr(Exporter::Failure::noVideo()));
    waitForEnd();
    // The same recording keeps its failure on being opened again; only opening the other one,
    // below, turns it to idle.
    repository->opened(take.id);
    EXPECT_EQ(repository->current(), failed(take, Exporter::Failure::noVideo().message()));
    repository->opened(other.id);
    EXPECT_EQ(repository->current(), ExportStanding::idle());
}

TEST_F(ExportRepositoryTest, ASlowReaderOfTheStandingFindsOnlyTheNewest)
{
    const Take take = add("take");
    // Taken before the start but not read yet. Idle, 0, 0.1, 0.2 and 0.3 pass through it in turn,
    // and each replaces the one before, so 0.3 alone is left.
    auto stream = repository->standing();
    ASSERT_TRUE(repository->start(take.id, ExportSettings{}, out));
    settle();
    for (double f : {0.1, 0.2, 0.3}) {
        exports->runs[0].progress(f);
        settle();
    }
    auto standings = seen<ExportStanding>();
    auto reader = readInto(std::move(stream), standings);
    settle();
    EXPECT_EQ(*standings, std::vector<ExportStanding>{running(take, 0.3)});
    auto fresh = seen<ExportStanding>();
    auto freshReader = readInto(repository->standing(), fresh);
    settle();
    EXPECT_EQ(*fresh, std::vector<ExportStanding>{running(take, 0.3)}) << "a new reader starts at the latest running";
    // The export is still running here; TearDown cancels it.
    stop(reader);
    stop(freshReader);
}

TEST_F(ExportRepositoryTest, FinishingBeforeQuittingCancelsWaitsThenSaves)
{
    const Take take = add("take");
    auto quiet = AsyncKit::spawn(AsyncKit::mainExecutor(), repository->finishBeforeQuitting());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return quiet.isFinished(); }));
    EXPECT_EQ(*log, std::vector<std::string>{"save"}) << "without an export it only saves";

    ASSERT_TRUE(repository->start(take.id, ExportSettings{}, out));
    settle();
    // Drops the save, hold and export entries of the start, so that only what quitting causes is
    // compared.
    log->clear();
    auto quitting = AsyncKit::spawn(AsyncKit::mainExecutor(), repository->finishBeforeQuitting());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return quitting.isFinished(); }));
    // The save has to come last: by then the export has stopped and the hold on the keeper can be
    // gone.
    EXPECT_EQ(*log, (std::vector<std::string>{"export cancelled", "save"}));
    EXPECT_EQ(repository->current(), ExportStanding::idle());
    EXPECT_FALSE(keeper->isHeld());
}

TEST_F(ExportRepositoryTest, ADestinationAmongTheRecordingsOwnFilesIsRefusedBeforeAnythingIsWritten)
{
    Take take = add("take");
    FoundationKit::writeFileAtomically(take.videoURL(), "video");
    RodeDid::Angle angle;
    angle.file = "angle-1.mov";
    take.angles = std::vector<RodeDid::Angle>{angle};
    // Only the screen video was written to disk. The angle and the camera file are refused because
    // the take names them, not because they exist.
    take.webcam = RodeDid::Webcam{"camera.mov", 0};
    recordings->change(take.id, take);
    // The folder must exist for "sub/.." to lead back to the take's folder; this spelling shows
    // that paths are compared by where they lead, not by their text.
    fs::create_directories(take.folder / "sub");
    for (const fs::path& own : {take.videoURL(), take.folder / "sub" / ".." / "camera.mov", take.folder / "angle-1.mov"}) {
        log->clear();
        EXPECT_FALSE(repository->start(take.id, ExportSettings{}, own)) << own;
        // Unlike a start during an export or for an unknown id, this refusal also leaves a Failed
        // standing, so there is a reason to show.
        EXPECT_TRUE(std::holds_alternative<ExportStanding::Failed>(repository->current().value)) << own;
        EXPECT_TRUE(exports->runs.empty());
        EXPECT_FALSE(keeper->isHeld());
    }
    EXPECT_EQ(FoundationKit::readFile(take.videoURL()), "video");
    // The take's folder itself is allowed; only the names of its own files are closed to an
    // export.
    EXPECT_TRUE(repository->start(take.id, ExportSettings{}, take.folder / "export.mp4"));
    exports->finish();
    waitForEnd();
}

TEST(ExportEndMapping, ACancelIsIdleAndOtherErrorsFailWithTheirMessage)
{
    const Uuid id = Uuid::random();
    // A cancel arrives as an exception like any other error, so the mapper has to pick it out, or
    // each cancelled export would be shown as a failure.
    EXPECT_EQ(ExportEndMapper::map(std::make_exception_ptr(Exporter::Failure::cancelled()), id), ExportStanding::idle());
    EXPECT_EQ(ExportEndMapper::map(std::make_exception_ptr(Exporter::Failure::writing("full")), id),
              (ExportStanding{ExportStanding::Failed{id, Exporter::Failure::writing("full").message()}}));
}
