/*
 * Runs an export as two tasks on the main executor: one drives the exporter and feeds its progress
 * into a stream, the other reads that stream, publishes the standing and then awaits the first
 * task's result. A valid work handle marks an export as under way, so start refuses while it is
 * set, and it is emptied in ended, which the second task calls last. Cancelling is therefore only
 * a request: the standing changes once the exporter has returned.
 */
#include "EditorFeature/Data/Repository/ExportRepository.h"

#include "EditorFeature/Data/Mapper/ExportEndMapper.h"

#include <AsyncKit/Executor.h>

#include <system_error>
#include <vector>

namespace EditorFeature {

namespace fs = std::filesystem;
using FoundationKit::Uuid;
using RodeDid::Take;

namespace {

constexpr const char* ownFileReason =
    "The video would replace one of the recording's own files. Choose another name or folder.";

// Resolves links and dots in the part of the path that exists, so a destination not yet written
// can still be compared. If that fails the text alone is tidied: "/a/b/../c.mp4" becomes
// "/a/c.mp4".
fs::path comparable(const fs::path& path)
{
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? path.lexically_normal() : resolved;
}

} // namespace

std::shared_ptr<ExportRepository> ExportRepository::make(std::shared_ptr<RecordingsLocalDataSourcing> recordings,
                                                         std::shared_ptr<ExportsLocalDataSourcing> exports)
{
    return std::shared_ptr<ExportRepository>(new ExportRepository(std::move(recordings), std::move(exports)));
}

ExportRepository::ExportRepository(std::shared_ptr<RecordingsLocalDataSourcing> recordings,
                                   std::shared_ptr<ExportsLocalDataSourcing> exports)
    : recordings(std::move(recordings))
    , exports(std::move(exports))
{
}

AsyncKit::AsyncStream<ExportStanding> ExportRepository::standing() const
{
    return standings_.stream(AsyncKit::BufferingPolicy::newest(1), current_);
}

AsyncKit::AsyncStream<std::string> ExportRepository::saved() const
{
    // Unbounded, unlike the standing: a newer path does not replace an older one, so a slow reader
    // must still get both.
    return savings_.stream(AsyncKit::BufferingPolicy::unbounded());
}

void ExportRepository::set(ExportStanding standing)
{
    // An equal standing is dropped, so readers are told of real changes only.
    if (standing == current_) return;
    current_ = std::move(standing);
    standings_.send(current_);
}

bool ExportRepository::isOwnFile(const Take& take, const fs::path& destination)
{
    std::vector<fs::path> own = {take.videoURL(), take.trackURL(), take.folder / "take.json"};
    if (auto webcam = take.webcamURL()) own.push_back(*webcam);
    for (const auto& clip : take.levels().clips) own.push_back(take.url(clip));
    for (const auto& angle : take.angleList()) own.push_back(take.url(angle));
    const fs::path target = comparable(destination);
    for (const fs::path& file : own) {
        std::error_code error;
        // Comparing paths also works for files not on disk yet; equivalent adds other names of the
        // same file, such as hard links. Its error, as when the destination does not exist, counts
        // as no match.
        if (comparable(file) == target || fs::equivalent(file, destination, error)) return true;
    }
    return false;
}

bool ExportRepository::start(const Uuid& recording, const ExportSettings& settings, const fs::path& destination)
{
    if (work_.isValid()) return false;
    if (!recordings->take(recording)) return false;
    recordings->saveNow();
    // Looked up again after the save, so the export works from the take as it stands then, and one
    // that is gone by now is refused.
    std::optional<Take> take = recordings->take(recording);
    if (!take) return false;
    if (isOwnFile(*take, destination)) {
        // Refused before anything is written: the finished file would be moved over the recording's own.
        kept_ = settings;
        set(ExportStanding{ExportStanding::Failed{recording, ownFileReason}});
        // The refusals above are silent; this one leaves a Failed standing with the reason.
        return false;
    }
    // Taken after the last refusal, so a start that returns false has no hold to release; ended
    // lets it go.
    hold_ = recordings->hold();
    kept_ = settings;
    // Copied out because the take itself is moved into the export task below, while the following
    // task still needs the name.
    const std::string name = take->name;
    set(ExportStanding{ExportStanding::Running{recording, name, 0}});

    // Only the latest fraction is kept: if 0.2, 0.3 and 0.4 arrive before a read, the reader gets
    // 0.4.
    auto [fractions, feed] = AsyncKit::AsyncStream<double>::makeStream(AsyncKit::BufferingPolicy::newest(1));
    MediaKit::Exporter::Settings exporting;
    exporting.fps = settings.fps;
    exporting.codec = exporterCodec(settings.codec);
    exporting.height = settings.height;
    exporting.sound = settings.sound;

    std::shared_ptr<ExportsLocalDataSourcing> runner = exports;
    RodeDid::CursorStyle style = take->style;
    // Captures the runner and not the repository, so the export does not depend on the repository
    // staying alive.
    work_ = AsyncKit::spawn(
        AsyncKit::mainExecutor(),
        [runner, take = std::move(*take), style, exporting, destination, feed = feed]() -> AsyncKit::Task<std::exception_ptr> {
            std::exception_ptr failure;
            // Named apart from the co_await: g++ 12 destroys a lambda made inside that statement twice.
            std::function<void(double)> progress = [feed](double fraction) { feed.yield(fraction); };
            try {
                co_await runner->exportTake(take, style, exporting, destination, std::move(progress));
            } catch (...) {
                failure = std::current_exception();
            }
            // Reached after success and failure alike, since the exception is kept as a value. The
            // following task's loop ends only when this stream does; without it ended would not be
            // called.
            feed.finish();
            co_return failure;
        });

    std::weak_ptr<ExportRepository> weak = weak_from_this();
    AsyncKit::TaskHandle<std::exception_ptr> work = work_;
    following_ = AsyncKit::spawn(
        AsyncKit::mainExecutor(),
        [weak, work, recording, name, destination, fractions = std::move(fractions)]() mutable -> AsyncKit::Task<void> {
            while (auto fraction = co_await fractions.next()) {
                // Locked anew for each fraction and released before the next wait, so this task
                // does not keep the repository alive.
                auto self = weak.lock();
                if (self && std::holds_alternative<ExportStanding::Running>(self->current_.value)) {
                    self->set(ExportStanding{ExportStanding::Running{recording, name, *fraction}});
                }
            }
            const std::exception_ptr failure = co_await work;
            if (auto self = weak.lock()) self->ended(failure, recording, destination);
        });
    return true;
}

void ExportRepository::ended(const std::exception_ptr& failure, const Uuid& recording, const fs::path& file)
{
    // The hold and both handles are cleared before the end is published, so whoever reacts to Done
    // or Failed finds no export under way and can start another.
    hold_.reset();
    work_ = {};
    following_ = {};
    if (failure) {
        set(ExportEndMapper::map(failure, recording));
        return;
    }
    const std::string path = file.string();
    set(ExportStanding{ExportStanding::Done{recording, path}});
    savings_.send(path);
}

void ExportRepository::opened(const Uuid& recording)
{
    // A Running standing matches neither branch, so progress stays visible whichever recording is
    // opened. With Done for A, opening B gives idle and opening A changes nothing.
    if (auto* done = std::get_if<ExportStanding::Done>(&current_.value)) {
        if (done->recording != recording) set(ExportStanding::idle());
    } else if (auto* failed = std::get_if<ExportStanding::Failed>(&current_.value)) {
        if (failed->recording != recording) set(ExportStanding::idle());
    }
}

void ExportRepository::cancel()
{
    // The handle stays valid after this, so start keeps refusing until the export has really
    // ended.
    if (work_.isValid()) work_.cancel();
}

AsyncKit::Task<void> ExportRepository::finishBeforeQuitting()
{
    // Keeps the repository alive across the wait below.
    auto self = shared_from_this();
    if (self->work_.isValid()) self->work_.cancel();
    if (self->following_.isValid()) {
        // A copy, because ended empties the member while this one is being awaited.
        AsyncKit::TaskHandle<void> following = self->following_;
        co_await following;
    }
    // Also reached when no export was under way, so the takes are saved either way.
    self->recordings->saveNow();
}

} // namespace EditorFeature
