#pragma once

#include "ImportFeature/Data/LocalDataSource/ImportMediaLocalDataSourcing.h"
#include "ImportFeature/Data/LocalDataSource/ImportPickedFilesLocalDataSourcing.h"
#include "ImportFeature/Data/Repository/ImportsRepositoring.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/Fanout.h>
#include <AsyncKit/TaskHandle.h>

#include <memory>
#include <string>
#include <variant>

namespace ImportFeature {

// Every file the user drops or chooses goes through here: each is described, two to four videos of one
// batch are put to a question, and the jobs (one per file, or one for videos brought in together) are worked
// off one at a time, one file at a time; the other videos of a together job are then added to the leading
// one's recording as angles. Nothing a file does is left unsaid: a file that is not read, not made or not
// lined up becomes a notice.
//
// GUI thread, no locks: every operation hops there first, and its waits (the dialog, each description, the
// call before it, each recording, each angle) are the only places where another operation runs in between;
// after each of them a job is looked up again by its id. Recordings are made in tasks of their own on
// `makingOn` (the pool by default); their progress may come from any thread and only goes into a stream the
// repository drains before it takes the result.
class ImportsRepository final : public ImportsRepositoring, public std::enable_shared_from_this<ImportsRepository> {
public:
    static std::shared_ptr<ImportsRepository> make(std::shared_ptr<MediaLocalDataSourcing> media,
                                                   std::shared_ptr<PickedFilesLocalDataSourcing> picker,
                                                   std::optional<ImportAnswer> scriptedAnswer,
                                                   AsyncKit::Executor& makingOn = AsyncKit::poolExecutor());
    ImportsRepository(const ImportsRepository&) = delete;
    ImportsRepository& operator=(const ImportsRepository&) = delete;

    AsyncKit::Task<void> bringIn(FilesToBringIn files) override;
    AsyncKit::Task<AsyncKit::AsyncStream<std::vector<ImportEntry>>> imports() override;
    AsyncKit::Task<void> giveUp(FoundationKit::Uuid id) override;
    AsyncKit::Task<AsyncKit::AsyncStream<std::optional<ImportQuestion>>> question() override;
    AsyncKit::Task<void> answer(FoundationKit::Uuid question, ImportAnswer answer) override;
    AsyncKit::Task<AsyncKit::AsyncStream<BroughtIn>> broughtIn() override;
    AsyncKit::Task<AsyncKit::AsyncStream<ImportNotice>> notices() override;

    // A file described: its name without the extension, its kind and length as described.
    static FileToBringIn fileToBringIn(std::filesystem::path url,
                                       const ImportFeatureInterface::ImportFileDescription& description);

private:
    struct Steps;
    friend struct Steps;

    // One queued import: a single file, or the leading video followed by the others in the order they came.
    struct Job {
        ImportEntry entry;
        std::vector<FileToBringIn> files;
    };
    struct PendingQuestion {
        ImportQuestion question;
        std::vector<FileToBringIn> videos; // in the order of question.videos
    };
    // A recording made for a job, with the name of the file it was made from.
    struct Made {
        FoundationKit::Uuid recording;
        std::string name;
    };
    // The recording made, or the failure's message for the user.
    using Outcome = std::variant<FoundationKit::Uuid, std::string>;
    // Ends when the bring-in call that made it returns; nothing is ever sent on it.
    using Turn = AsyncKit::AsyncStream<std::monostate>;

    ImportsRepository(std::shared_ptr<MediaLocalDataSourcing> media, std::shared_ptr<PickedFilesLocalDataSourcing> picker,
                      std::optional<ImportAnswer> scriptedAnswer, AsyncKit::Executor& makingOn);

    // Queues the videos as the answer says; false, queuing nothing, when the answer names no video of them.
    // Neither publishes nor starts the worker.
    bool settle(const std::vector<FileToBringIn>& videos, const ImportAnswer& answer);
    void queue(FoundationKit::Uuid id, std::vector<FileToBringIn> files);
    void startWorkingIfNeeded();
    void progressed(double fraction, FoundationKit::Uuid job);
    Job* find(FoundationKit::Uuid id);
    void remove(FoundationKit::Uuid id);
    void publish();
    void tell(ImportNotice notice);
    void tell(BroughtIn broughtIn);

    const std::shared_ptr<MediaLocalDataSourcing> media_;
    const std::shared_ptr<PickedFilesLocalDataSourcing> picker_;
    const std::optional<ImportAnswer> scriptedAnswer_;
    AsyncKit::Executor& makingOn_;

    std::vector<Job> jobs_;
    std::vector<PendingQuestion> pending_;
    std::optional<AsyncKit::TaskHandle<void>> worker_;
    std::optional<FoundationKit::Uuid> working_;
    std::optional<AsyncKit::TaskHandle<FoundationKit::Uuid>> making_;
    std::shared_ptr<Turn> lastTurn_;
    std::vector<ImportEntry> saidEntries_;
    std::optional<ImportQuestion> saidQuestion_;

    AsyncKit::Fanout<std::vector<ImportEntry>> entryReaders_;
    AsyncKit::Fanout<std::optional<ImportQuestion>> questionReaders_;
    AsyncKit::Fanout<BroughtIn> broughtInReaders_;
    AsyncKit::Fanout<ImportNotice> noticeReaders_;
};

} // namespace ImportFeature
