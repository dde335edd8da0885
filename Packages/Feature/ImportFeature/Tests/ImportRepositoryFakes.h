#pragma once

#include <ImportFeature/Data/LocalDataSource/ImportMediaLocalDataSourcing.h>
#include <ImportFeature/Data/LocalDataSource/ImportPickedFilesLocalDataSourcing.h>
#include <ImportFeature/Data/Repository/ImportsRepository.h>

#include <AsyncKit/AsyncKit.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace import_fakes {

namespace fs = std::filesystem;
using ImportFeatureInterface::ImportAngleOutcome;
using ImportFeatureInterface::ImportFileDescription;

// Lets every other job due on the task's executor run before the task goes on.
struct PassTurn {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const { AsyncKit::detail::currentTask()->schedule(handle); }
    void await_resume() const noexcept {}
};

// A door a fake waits at until the test opens it (true) or its task is cancelled (false).
class Gate {
public:
    Gate()
    {
        auto made = AsyncKit::AsyncStream<bool>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        stream_ = std::make_shared<AsyncKit::AsyncStream<bool>>(std::move(made.first));
        open_ = made.second;
    }
    void open() const { open_.yield(true); }
    // Who waits now or later passes no more (false), as if cancelled.
    void close() const { open_.finish(); }
    AsyncKit::Task<bool> pass() const
    {
        auto stream = stream_;
        co_return (co_await stream->next()).has_value();
    }

private:
    std::shared_ptr<AsyncKit::AsyncStream<bool>> stream_;
    AsyncKit::AsyncStream<bool>::Continuation open_;
};

// How the fake makes the recording of one file: the fractions it tells (letting others run after each),
// then success, a failure with this reason, or a wait at a gate (cancelled: it fails as the importer does).
struct Making {
    std::vector<double> progress;
    std::optional<std::string> failure;
    bool held = false;
};

// Files described by a table (a file the table lacks is unreadable), recordings made by script and angles
// answered by the angle's file name. Every call goes into the journal. GUI thread, but for the progress of
// recordings made on the pool.
class FakeMedia final : public ImportFeature::MediaLocalDataSourcing {
public:
    std::map<fs::path, ImportFileDescription> descriptions;
    std::map<fs::path, Making> makings;
    std::map<std::string, ImportAngleOutcome> angles; // by the angle's file name; linedUp when missing
    std::set<fs::path> heldDescriptions;
    std::set<std::string> heldAngles; // by the angle's file name
    std::vector<std::string> journal;
    // The progress function of the latest recording, to be told late.
    ImportFeature::MediaLocalDataSourcing::Progress lastProgress;

    void video(const fs::path& url, double seconds, bool sound)
    {
        descriptions[url] = {ImportFileDescription::Kind::video, seconds, sound};
    }
    void picture(const fs::path& url) { descriptions[url] = {ImportFileDescription::Kind::picture, 4, false}; }

    // The id the recording of that file gets, the same every time.
    static FoundationKit::Uuid recordingOf(const fs::path& url)
    {
        const auto name = url.filename().string();
        char text[37];
        std::snprintf(text, sizeof text, "00000000-0000-0000-0000-%012zx", std::hash<std::string>{}(name) & 0xFFFFFFFFFFFF);
        return *FoundationKit::Uuid::parse(text);
    }
    std::string nameOf(const FoundationKit::Uuid& recording) const
    {
        for (const auto& [url, description] : descriptions) {
            if (recordingOf(url) == recording) return url.stem().string();
        }
        return recording.toString();
    }

    Gate& gate(const fs::path& url) { return gates_[url]; }
    Gate& angleGate(const std::string& name) { return angleGates_[name]; }
    // At the end of a test: a task still waiting at a gate holds this fake through the repository, and the
    // fake holds the gate, so neither would go.
    void closeEveryGate()
    {
        for (const auto& [url, gate] : gates_) gate.close();
        for (const auto& [name, gate] : angleGates_) gate.close();
    }

    AsyncKit::Task<std::optional<ImportFileDescription>> describe(fs::path url) override
    {
        journal.push_back("describe " + url.filename().string());
        if (heldDescriptions.contains(url)) co_await gate(url).pass();
        const auto found = descriptions.find(url);
        if (found == descriptions.end()) co_return std::nullopt;
        co_return found->second;
    }

    AsyncKit::Task<FoundationKit::Uuid> makeRecording(fs::path url, Progress progress) override
    {
        const auto name = url.filename().string();
        journal.push_back("make " + name);
        lastProgress = progress;
        const Making making = makings[url];
        for (double fraction : making.progress) {
            progress(fraction);
            co_await PassTurn{};
        }
        if (making.held) {
            const bool passed = co_await gate(url).pass();
            if (!passed) {
                journal.push_back("cancelled " + name);
                throw std::runtime_error("The import was cancelled.");
            }
        }
        if (making.failure) throw std::runtime_error(*making.failure);
        journal.push_back("made " + name);
        co_return recordingOf(url);
    }

    AsyncKit::Task<ImportAngleOutcome> addAngle(FoundationKit::Uuid angle, FoundationKit::Uuid main) override
    {
        const auto name = nameOf(angle);
        journal.push_back("angle " + name + " to " + nameOf(main));
        if (heldAngles.contains(name)) co_await angleGates_[name].pass();
        const auto found = angles.find(name);
        co_return found == angles.end() ? ImportAngleOutcome::linedUp : found->second;
    }

private:
    std::map<fs::path, Gate> gates_;
    std::map<std::string, Gate> angleGates_;
};

// Answers scripted lists of chosen files, one per dialog shown; an empty list is a cancelled dialog.
class FakePicker final : public ImportFeature::PickedFilesLocalDataSourcing {
public:
    std::vector<std::vector<fs::path>> answers;
    int shown = 0;

    AsyncKit::Task<std::vector<fs::path>> pick() override
    {
        const auto index = std::size_t(shown++);
        co_return index < answers.size() ? answers[index] : std::vector<fs::path>{};
    }
};

// A repository over the fakes with a reader of each stream. Recordings are made on the GUI thread unless told
// otherwise, so every step is run by settle() in one order.
struct RepositoryRig {
    std::shared_ptr<FakeMedia> media = std::make_shared<FakeMedia>();
    std::shared_ptr<FakePicker> picker = std::make_shared<FakePicker>();
    std::shared_ptr<ImportFeature::ImportsRepository> repository;
    // Every value each reader took, the lists written as text; brought-in events and notices share one log.
    std::shared_ptr<std::vector<std::vector<ImportFeature::ImportEntry>>> lists =
        std::make_shared<std::vector<std::vector<ImportFeature::ImportEntry>>>();
    std::shared_ptr<std::vector<std::optional<ImportFeature::ImportQuestion>>> questions =
        std::make_shared<std::vector<std::optional<ImportFeature::ImportQuestion>>>();
    std::shared_ptr<std::vector<std::string>> events = std::make_shared<std::vector<std::string>>();
    std::vector<AsyncKit::TaskHandle<void>> readers;

    explicit RepositoryRig(std::optional<ImportFeature::ImportAnswer> scripted = std::nullopt,
                           AsyncKit::Executor& makingOn = AsyncKit::mainExecutor())
        : repository(ImportFeature::ImportsRepository::make(media, picker, std::move(scripted), makingOn))
    {
        auto repository = this->repository;
        auto lists = this->lists;
        auto questions = this->questions;
        auto events = this->events;
        auto media = this->media;
        readers.push_back(AsyncKit::spawn(AsyncKit::mainExecutor(), [repository, lists]() -> AsyncKit::Task<void> {
            auto stream = co_await repository->imports();
            while (auto list = co_await stream.next()) lists->push_back(*list);
        }));
        readers.push_back(AsyncKit::spawn(AsyncKit::mainExecutor(), [repository, questions]() -> AsyncKit::Task<void> {
            auto stream = co_await repository->question();
            while (auto question = co_await stream.next()) questions->push_back(*question);
        }));
        readers.push_back(AsyncKit::spawn(AsyncKit::mainExecutor(), [repository, events, media]() -> AsyncKit::Task<void> {
            auto stream = co_await repository->broughtIn();
            while (auto event = co_await stream.next()) {
                if (const auto* one = std::get_if<ImportFeature::BroughtIn::One>(&event->value))
                    events->push_back("one " + media->nameOf(one->id));
                else events->push_back("together " + media->nameOf(std::get<ImportFeature::BroughtIn::Together>(event->value).main));
            }
        }));
        readers.push_back(AsyncKit::spawn(AsyncKit::mainExecutor(), [repository, events]() -> AsyncKit::Task<void> {
            auto stream = co_await repository->notices();
            while (auto notice = co_await stream.next()) events->push_back(text(*notice));
        }));
        settle();
    }
    ~RepositoryRig()
    {
        media->closeEveryGate();
        for (auto& reader : readers) reader.cancel();
        settle();
    }
    RepositoryRig(const RepositoryRig&) = delete;
    RepositoryRig& operator=(const RepositoryRig&) = delete;

    static void settle() { AsyncKit::MainExecutor::shared().drain(); }

    AsyncKit::TaskHandle<void> bringIn(std::vector<fs::path> urls)
    {
        auto call = AsyncKit::spawn(AsyncKit::mainExecutor(), repository->bringIn(ImportFeature::FilesToBringIn::given(std::move(urls))));
        settle();
        return call;
    }
    void answer(FoundationKit::Uuid question, ImportFeature::ImportAnswer answer)
    {
        AsyncKit::spawn(AsyncKit::mainExecutor(), repository->answer(question, std::move(answer)));
        settle();
    }
    void giveUp(FoundationKit::Uuid id)
    {
        AsyncKit::spawn(AsyncKit::mainExecutor(), repository->giveUp(id));
        settle();
    }
    // The question published last; fails the test when none waits.
    ImportFeature::ImportQuestion waiting() const
    {
        EXPECT_FALSE(questions->empty());
        if (questions->empty() || !questions->back()) {
            ADD_FAILURE() << "no question waits";
            return {};
        }
        return *questions->back();
    }
    const std::vector<ImportFeature::ImportEntry>& current() const { return lists->back(); }

    // "C×3 0.13 [C A]": name, cameras, stage and the files whose recordings are made.
    std::string text(const ImportFeature::ImportEntry& entry) const
    {
        std::string line = entry.name + "×" + std::to_string(entry.cameras) + " ";
        if (const auto* bringing = std::get_if<ImportFeature::ImportStage::BringingIn>(&entry.stage.value)) {
            char fraction[32];
            std::snprintf(fraction, sizeof fraction, "%g", bringing->fraction);
            line += fraction;
        } else if (std::holds_alternative<ImportFeature::ImportStage::Waiting>(entry.stage.value)) {
            line += "waiting";
        } else {
            line += "liningUp";
        }
        if (!entry.made.empty()) {
            line += " [";
            for (std::size_t i = 0; i < entry.made.size(); ++i) line += (i ? " " : "") + media->nameOf(entry.made[i]);
            line += "]";
        }
        return line;
    }
    std::vector<std::string> texts(const std::vector<ImportFeature::ImportEntry>& list) const
    {
        std::vector<std::string> lines;
        for (const auto& entry : list) lines.push_back(text(entry));
        return lines;
    }
    // Every list the reader took, as text.
    std::vector<std::vector<std::string>> listTexts() const
    {
        std::vector<std::vector<std::string>> all;
        for (const auto& list : *lists) all.push_back(texts(list));
        return all;
    }

    static std::string text(const ImportFeature::ImportNotice& notice)
    {
        using N = ImportFeature::ImportNotice;
        if (const auto* unreadable = std::get_if<N::Unreadable>(&notice.value)) return "unreadable " + unreadable->name;
        if (const auto* failed = std::get_if<N::Failed>(&notice.value)) return "failed " + failed->name + ": " + failed->reason;
        if (const auto* notAdded = std::get_if<N::NotAdded>(&notice.value)) return "notAdded " + notAdded->name;
        std::string line = "notLinedUp";
        for (const auto& name : std::get<N::NotLinedUp>(notice.value).names) line += " " + name;
        return line;
    }
};

} // namespace import_fakes
