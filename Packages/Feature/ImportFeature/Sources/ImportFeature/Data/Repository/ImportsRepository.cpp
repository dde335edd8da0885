/*
 * Turns files into recordings through a queue of jobs that one worker empties from the front. A
 * bring-in call describes its files, then queues jobs or stores a question; a fitting answer
 * queues the videos held with that question. For a job of several videos the worker makes a
 * recording of each, then adds the later ones to the first as angles. Jobs and pending questions
 * are the shared state, touched on the main thread: code that changes them calls publish to tell
 * the readers, and startWorkingIfNeeded after adding jobs.
 */
#include "ImportFeature/Data/Repository/ImportsRepository.h"

#include <algorithm>
#include <cmath>

namespace ImportFeature {

namespace {

namespace fs = std::filesystem;
using FoundationKit::Uuid;

bool isVideo(const FileToBringIn& file)
{
    return file.kind == FileToBringIn::Kind::video;
}

// Hundredths, halves away from zero, within 0 to 1; none for a fraction that is not a number.
std::optional<double> rounded(double fraction)
{
    // Clamping would let a NaN through, and as it never equals itself, each such report would
    // count as a change.
    if (std::isnan(fraction)) return std::nullopt;
    // 0.125 becomes 12.5, then 13, then 0.13; 1.2 is clamped to 1 and -0.2 to 0.
    const double hundredths = std::round(fraction * 100) / 100;
    return std::clamp(hundredths, 0.0, 1.0);
}

} // namespace

// The operations that wait, as coroutines keeping the repository alive while they run.
struct ImportsRepository::Steps {
    using Self = std::shared_ptr<ImportsRepository>;

    static AsyncKit::Task<void> bringIn(Self self, FilesToBringIn files)
    {
        co_await AsyncKit::onMain();
        // This call's changes wait for the call before it; the next call waits for this one. Dropping the
        // feeding end, whichever way this returns, ends the turn.
        auto madeTurn = Turn::makeStream(AsyncKit::BufferingPolicy::unbounded());
        const auto turn = std::move(madeTurn.second);
        // Taking the old turn and leaving the new one happen without a wait in between, so no
        // other call can slip in and wait for the same turn.
        auto previous = std::exchange(self->lastTurn_, std::make_shared<Turn>(std::move(madeTurn.first)));

        std::vector<fs::path> urls;
        // The turn is already taken while the dialog is open: files dropped meanwhile are
        // described at once but queued only after this call returns.
        if (const auto* given = std::get_if<FilesToBringIn::Given>(&files.value)) urls = given->urls;
        else urls = co_await self->picker_->pick();
        if (urls.empty()) co_return;

        // Described before waiting for the earlier call, so several drops are described at once.
        std::vector<fs::path> unreadable;
        std::vector<FileToBringIn> readable;
        for (const auto& url : urls) {
            const auto description = co_await self->media_->describe(url);
            if (description) readable.push_back(fileToBringIn(url, *description));
            else unreadable.push_back(url);
        }
        // Null only for the first call. No value is ever sent, so next() gives none when the
        // previous call's turn ends, and the loop body has nothing to do.
        if (previous) {
            while (co_await previous->next()) {
            }
        }

        for (const auto& url : unreadable) self->tell(ImportNotice::unreadable(url.filename().string()));
        if (readable.empty()) co_return;
        std::vector<FileToBringIn> videos;
        // Keeps the order of the batch, on which the indexes in the question and its answer rely.
        std::copy_if(readable.begin(), readable.end(), std::back_inserter(videos), isVideo);
        if (ImportQuestion::isAsked(videos)) {
            std::int64_t pictures = 0;
            for (const auto& file : readable) {
                if (isVideo(file)) continue;
                // Pictures do not wait for the answer. With three videos and two pictures, two
                // jobs are queued here and the question carries a picture count of 2.
                self->queue(Uuid::random(), {file});
                ++pictures;
            }
            if (!self->scriptedAnswer_) {
                ImportQuestion question{Uuid::random(), {}, pictures, 0};
                for (const auto& video : videos) question.videos.push_back({video.name, video.seconds, video.hasSound});
                question.suggestedSound = ImportQuestion::suggestedSoundOf(question.videos);
                // The question and its files are stored together in the same order, so an index
                // chosen from the one finds the right file in the other.
                self->pending_.push_back({std::move(question), std::move(videos)});
            } else if (!self->settle(videos, *self->scriptedAnswer_)) {
                // A scripted index that is out of range for this batch falls back to separate
                // recordings, which always settles, so the videos are not lost.
                self->settle(videos, ImportAnswer::apart());
            }
        } else {
            for (const auto& file : readable) self->queue(Uuid::random(), {file});
        }
        // Published before the worker starts, so readers are told of the new jobs as waiting
        // first.
        self->publish();
        self->startWorkingIfNeeded();
    }

    static AsyncKit::Task<void> work(Self self)
    {
        // The loop advances because bring removes its job at the end; a job left at the front
        // would be worked again.
        while (!self->jobs_.empty()) {
            // A copy, since jobs_ can grow or shrink during the waits and a reference into it
            // would dangle.
            const Job job = self->jobs_.front();
            co_await bring(self, job);
        }
        // No wait lies between finding the queue empty and this reset, so a job queued later finds
        // no worker and starts a new one.
        self->worker_.reset();
    }

    static AsyncKit::Task<void> bring(Self self, Job job)
    {
        const Uuid id = job.entry.id;
        // Lets giveUp tell whether the recording being made belongs to the job it drops.
        self->working_ = id;
        std::vector<Made> made;
        bool finished = true; // false when the job ends early: given up, or its first file failed
        for (std::size_t index = 0; index < job.files.size(); ++index) {
            const auto& file = job.files[index];
            auto* under = self->find(id);
            if (!under) {
                finished = false;
                break;
            }
            // The fraction is per file: a job of three videos runs from 0 three times. The pointer
            // is good only until the next wait.
            under->entry.stage = ImportStage::bringingIn(0);
            self->publish();
            const Outcome outcome = co_await makeRecording(self, file.url, id);
            // Looked up afresh: the old pointer may be stale, and a missing job means it was given
            // up, so the result is not announced.
            under = self->find(id);
            if (!under) {
                finished = false;
                break;
            }
            if (const auto* reason = std::get_if<std::string>(&outcome)) {
                self->tell(ImportNotice::failed(file.name, *reason));
                // The first file is the recording the others would be added to. In a job A, B, C a
                // failure of A ends the job with B and C untried; a failure of B is told and C
                // still goes on.
                if (index == 0) {
                    finished = false;
                    break;
                }
                continue;
            }
            const Uuid recording = std::get<Uuid>(outcome);
            made.push_back({recording, file.name});
            under->entry.made.push_back(recording);
            self->publish();
        }
        if (finished) {
            if (job.files.size() < 2) {
                if (!made.empty()) self->tell(BroughtIn::one(made.front().recording));
            } else if (!made.empty() && self->find(id)) {
                // Empty when every file but the first failed; lineUp then still announces the
                // first one's recording.
                std::vector<Made> angles(made.begin() + 1, made.end());
                co_await lineUp(self, std::move(angles), made.front().recording, id);
            }
        }
        // Reached however the loop ended. For a job already given up, remove finds nothing to
        // erase.
        self->working_.reset();
        self->remove(id);
    }

    // Runs two tasks side by side: one makes the recording on makingOn_, the other applies its
    // fractions on the main thread. A thrown failure comes back as the message in the Outcome.
    static AsyncKit::Task<Outcome> makeRecording(Self self, fs::path url, Uuid job)
    {
        auto madeFractions = AsyncKit::AsyncStream<double>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        const auto fractions = madeFractions.second;
        // Captures the data source and the stream's feeding end, not the repository, so the task
        // touches none of the main-thread state.
        auto making = AsyncKit::spawn(self->makingOn_, [media = self->media_, url, fractions]() -> AsyncKit::Task<Uuid> {
            auto progress = [fractions](double fraction) { fractions.yield(fraction); };
            co_return co_await media->makeRecording(url, progress);
        });
        // Set before the wait below, so that giveUp can cancel the recording while it runs.
        self->making_ = making;
        auto taking = AsyncKit::spawn(AsyncKit::mainExecutor(),
                                      [self, job, stream = std::move(madeFractions.first)]() mutable -> AsyncKit::Task<void> {
                                          while (const auto fraction = co_await stream.next()) self->progressed(*fraction, job);
                                      });
        Outcome outcome;
        try {
            outcome = co_await making;
        } catch (const std::exception& failure) {
            outcome = std::string(failure.what());
        } catch (...) {
            outcome = std::string("The file could not be brought in.");
        }
        // Every fraction told before the end is applied before the result; later ones are refused.
        fractions.finish();
        co_await taking;
        // From here on, giving up during the lining up finds no recording to cancel.
        self->making_.reset();
        co_return outcome;
    }

    static AsyncKit::Task<void> lineUp(Self self, std::vector<Made> angles, Uuid main, Uuid job)
    {
        if (auto* under = self->find(job); under && !angles.empty()) {
            under->entry.stage = ImportStage::liningUp();
            self->publish();
        }
        std::vector<std::string> notLinedUp;
        for (const auto& angle : angles) {
            // Checked before and after each angle: once the job is given up no further angle is
            // started, and neither the finished import nor the collected names are told.
            if (!self->find(job)) co_return;
            const auto outcome = co_await self->media_->addAngle(angle.recording, main);
            if (!self->find(job)) co_return;
            // A refused angle is told at once, while the names not lined up are gathered into a
            // single notice after the loop.
            switch (outcome) {
            case ImportFeatureInterface::ImportAngleOutcome::linedUp: break;
            case ImportFeatureInterface::ImportAngleOutcome::notLinedUp: notLinedUp.push_back(angle.name); break;
            case ImportFeatureInterface::ImportAngleOutcome::notAdded: self->tell(ImportNotice::notAdded(angle.name)); break;
            }
        }
        // Told whatever became of the angles, since the main recording exists by now.
        self->tell(BroughtIn::together(main));
        if (!notLinedUp.empty()) self->tell(ImportNotice::notLinedUp(std::move(notLinedUp)));
    }
};

std::shared_ptr<ImportsRepository> ImportsRepository::make(std::shared_ptr<MediaLocalDataSourcing> media,
                                                           std::shared_ptr<PickedFilesLocalDataSourcing> picker,
                                                           std::optional<ImportAnswer> scriptedAnswer,
                                                           AsyncKit::Executor& makingOn)
{
    // The constructor is private, out of reach of std::make_shared. Shared ownership is required
    // because every operation calls shared_from_this.
    return std::shared_ptr<ImportsRepository>(
        new ImportsRepository(std::move(media), std::move(picker), std::move(scriptedAnswer), makingOn));
}

ImportsRepository::ImportsRepository(std::shared_ptr<MediaLocalDataSourcing> media,
                                     std::shared_ptr<PickedFilesLocalDataSourcing> picker,
                                     std::optional<ImportAnswer> scriptedAnswer, AsyncKit::Executor& makingOn)
    : media_(std::move(media)), picker_(std::move(picker)), scriptedAnswer_(std::move(scriptedAnswer)),
      makingOn_(makingOn)
{
}

FileToBringIn ImportsRepository::fileToBringIn(fs::path url, const ImportFeatureInterface::ImportFileDescription& description)
{
    FileToBringIn file;
    // Read before url is moved from on the next line. "a.b.mov" gives "a.b": only the last
    // extension goes.
    file.name = url.stem().string();
    file.url = std::move(url);
    file.kind = description.kind == ImportFeatureInterface::ImportFileDescription::Kind::picture
                    ? FileToBringIn::Kind::picture
                    : FileToBringIn::Kind::video;
    file.seconds = description.seconds;
    file.hasSound = description.hasSound;
    return file;
}

AsyncKit::Task<void> ImportsRepository::bringIn(FilesToBringIn files)
{
    return Steps::bringIn(shared_from_this(), std::move(files));
}

AsyncKit::Task<AsyncKit::AsyncStream<std::vector<ImportEntry>>> ImportsRepository::imports()
{
    // Taken before the first wait: the coroutine itself holds only a bare this, and the repository
    // could be gone by the time the hop returns. The other operations here do the same.
    auto self = shared_from_this();
    co_await AsyncKit::onMain();
    co_return self->entryReaders_.stream(AsyncKit::BufferingPolicy::newest(1), self->saidEntries_);
}

AsyncKit::Task<void> ImportsRepository::giveUp(FoundationKit::Uuid id)
{
    auto self = shared_from_this();
    co_await AsyncKit::onMain();
    auto found = std::find_if(self->jobs_.begin(), self->jobs_.end(), [id](const Job& job) { return job.entry.id == id; });
    if (found == self->jobs_.end()) co_return;
    // Erasing is the signal to stop: bring and lineUp look the job up after their waits and leave
    // when it is missing. A job not yet started simply never reaches the front.
    self->jobs_.erase(found);
    // Only asks the recording to stop; whatever it answers is dropped.
    if (self->working_ == id && self->making_) self->making_->cancel();
    self->publish();
}

AsyncKit::Task<AsyncKit::AsyncStream<std::optional<ImportQuestion>>> ImportsRepository::question()
{
    auto self = shared_from_this();
    co_await AsyncKit::onMain();
    // The outer optional is the first value for the reader and is always present; the inner one is
    // none when no question waits.
    co_return self->questionReaders_.stream(AsyncKit::BufferingPolicy::newest(1),
                                            std::optional<std::optional<ImportQuestion>>(std::in_place, self->saidQuestion_));
}

AsyncKit::Task<void> ImportsRepository::answer(FoundationKit::Uuid question, ImportAnswer answer)
{
    auto self = shared_from_this();
    co_await AsyncKit::onMain();
    // Only the front question is shown to readers, so the id of one further back is refused as
    // well.
    if (self->pending_.empty() || self->pending_.front().question.id != question) co_return;
    // An answer that does not fit leaves the question waiting. The videos are read from the front
    // entry, so it is erased only afterwards.
    if (!self->settle(self->pending_.front().videos, answer)) co_return;
    self->pending_.erase(self->pending_.begin());
    self->publish();
    self->startWorkingIfNeeded();
}

AsyncKit::Task<AsyncKit::AsyncStream<BroughtIn>> ImportsRepository::broughtIn()
{
    auto self = shared_from_this();
    co_await AsyncKit::onMain();
    // Unbounded, unlike the list and the question: each event counts by itself, and a newer one
    // does not replace it.
    co_return self->broughtInReaders_.stream(AsyncKit::BufferingPolicy::unbounded());
}

AsyncKit::Task<AsyncKit::AsyncStream<ImportNotice>> ImportsRepository::notices()
{
    auto self = shared_from_this();
    co_await AsyncKit::onMain();
    co_return self->noticeReaders_.stream(AsyncKit::BufferingPolicy::unbounded());
}

bool ImportsRepository::settle(const std::vector<FileToBringIn>& videos, const ImportAnswer& answer)
{
    // True with nothing queued: the answer is valid, so the caller drops the question and its
    // videos.
    if (std::holds_alternative<ImportAnswer::GiveUp>(answer.value)) return true;
    if (std::holds_alternative<ImportAnswer::Apart>(answer.value)) {
        for (const auto& video : videos) queue(Uuid::random(), {video});
        return true;
    }
    const auto lead = std::get<ImportAnswer::Together>(answer.value).soundOf;
    if (lead < 0 || lead >= std::int64_t(videos.size())) return false;
    // The leading video goes first and the rest keep their order: videos A, B, C with soundOf 1
    // give B, A, C. An index of -1 or 3 was refused above.
    std::vector<FileToBringIn> files{videos[std::size_t(lead)]};
    for (std::size_t i = 0; i < videos.size(); ++i) {
        if (std::int64_t(i) != lead) files.push_back(videos[i]);
    }
    queue(Uuid::random(), std::move(files));
    return true;
}

// Needs at least one file, as the entry takes its name from the first. Adding a job may move the
// others in memory, so pointers from find do not outlive this call.
void ImportsRepository::queue(FoundationKit::Uuid id, std::vector<FileToBringIn> files)
{
    ImportEntry entry{id, files.front().name, std::int64_t(files.size()), ImportStage::waiting(), {}};
    jobs_.push_back({std::move(entry), std::move(files)});
}

void ImportsRepository::startWorkingIfNeeded()
{
    // A worker under way reads the queue again after each job and finds the new ones itself; a
    // second would work on the same front job.
    if (worker_) return;
    worker_ = AsyncKit::spawn(AsyncKit::mainExecutor(), Steps::work(shared_from_this()));
}

void ImportsRepository::progressed(double fraction, FoundationKit::Uuid job)
{
    auto* under = find(job);
    if (!under) return;
    const auto value = rounded(fraction);
    const auto* stage = std::get_if<ImportStage::BringingIn>(&under->entry.stage.value);
    // Skips fractions that change nothing: 0.421 and 0.424 both round to 0.42, so the second is
    // not published. A late fraction cannot undo a later stage such as lining up.
    if (!value || !stage || stage->fraction == *value) return;
    under->entry.stage = ImportStage::bringingIn(*value);
    publish();
}

// The pointer holds only until jobs_ next changes, so callers look the job up again after a wait.
ImportsRepository::Job* ImportsRepository::find(FoundationKit::Uuid id)
{
    auto found = std::find_if(jobs_.begin(), jobs_.end(), [id](const Job& job) { return job.entry.id == id; });
    return found == jobs_.end() ? nullptr : &*found;
}

void ImportsRepository::remove(FoundationKit::Uuid id)
{
    std::erase_if(jobs_, [id](const Job& job) { return job.entry.id == id; });
    publish();
}

void ImportsRepository::publish()
{
    std::vector<ImportEntry> entries;
    entries.reserve(jobs_.size());
    for (const auto& job : jobs_) entries.push_back(job.entry);
    // Comparing with what was last said makes extra calls harmless: removing a job that was
    // already given up sends nothing.
    if (entries != saidEntries_) {
        // Stored before sending, and also the first value a new reader of imports gets.
        saidEntries_ = std::move(entries);
        entryReaders_.send(saidEntries_);
    }
    std::optional<ImportQuestion> question;
    // Questions are shown one at a time, oldest first; the next appears once the front one is
    // answered and erased.
    if (!pending_.empty()) question = pending_.front().question;
    if (question != saidQuestion_) {
        saidQuestion_ = std::move(question);
        questionReaders_.send(saidQuestion_);
    }
}

void ImportsRepository::tell(ImportNotice notice)
{
    noticeReaders_.send(notice);
}

void ImportsRepository::tell(BroughtIn broughtIn)
{
    broughtInReaders_.send(broughtIn);
}

} // namespace ImportFeature
