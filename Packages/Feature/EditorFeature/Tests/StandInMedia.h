#pragma once

#include "EditsRepositoryFixture.h"

#include <FoundationKit/AtomicFile.h>
#include <FoundationKit/NumberText.h>

#include <stdexcept>

namespace EditsFixture {

// The media work as a test steers it: bringing in copies the file as the new take's video, splicing lengthens
// the host by the guest, the sound match answers what it is told. With `holds` set, bringing in and splicing
// wait until release(); with `holdsMatch`, the match does.
class StandInMedia final : public EditorFeature::MediaLocalDataSourcing {
public:
    explicit StandInMedia(fs::path library) : library_(std::move(library)) {}

    bool holds = false;
    bool holdsMatch = false;
    std::optional<EditorFeature::SoundMatchDataModel> match;
    std::exception_ptr importFailure;
    std::exception_ptr spliceFailure;
    std::exception_ptr copyFailure;
    double importedDuration = 12.5;
    std::vector<std::string> calls;
    // Of the newest bringing in or splice.
    std::function<void(double)> progress;

    AsyncKit::Task<Take> makeRecording(fs::path file, std::function<void(double)> report) override
    {
        calls.push_back("make " + file.filename().string());
        progress = std::move(report);
        co_await gate(holds);
        if (importFailure) std::rethrow_exception(importFailure);
        Take take;
        take.name = file.stem().string();
        take.duration = importedDuration;
        take.source.pixelWidth = 320;
        take.source.pixelHeight = 240;
        take.folder = library_ / ("Brought in " + std::to_string(++made_));
        fs::create_directories(take.folder);
        fs::copy_file(file, take.videoURL());
        co_return take;
    }

    AsyncKit::Task<Take> splice(Take guest, Take host, double at, std::function<void(double)> report) override
    {
        calls.push_back("splice at " + FoundationKit::fixedText(at, 1));
        progress = std::move(report);
        co_await gate(holds);
        if (spliceFailure) std::rethrow_exception(spliceFailure);
        Take joined = host;
        joined.duration = host.duration + guest.duration;
        co_return joined;
    }

    AsyncKit::Task<std::optional<EditorFeature::SoundMatchDataModel>> matchSound(fs::path of, fs::path in) override
    {
        calls.push_back("match " + of.filename().string() + " in " + in.filename().string());
        co_await gate(holdsMatch);
        co_return match;
    }

    void copyVideo(const Take& take, const fs::path& to) override
    {
        calls.push_back("copy to " + to.filename().string());
        if (copyFailure) std::rethrow_exception(copyFailure);
        copyFile(take.videoURL(), to);
    }

    void copyFile(const fs::path& from, const fs::path& to) override { fs::copy_file(from, to); }

    // Lets the waiting step go on once it has begun waiting.
    void release()
    {
        AsyncKit::MainExecutor::shared().drain();
        ASSERT_TRUE(waiting_.isOpen()) << "nothing waits";
        waiting_.yield(true);
        waiting_ = {};
        AsyncKit::MainExecutor::shared().drain();
    }
    bool isWaiting() const { return waiting_.isOpen(); }

private:
    AsyncKit::Task<void> gate(bool held)
    {
        if (!held) co_return;
        auto [stream, feed] = AsyncKit::AsyncStream<bool>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        waiting_ = feed;
        if (!co_await stream.next()) throw std::runtime_error("The work was cancelled.");
    }

    fs::path library_;
    int made_ = 0;
    AsyncKit::AsyncStream<bool>::Continuation waiting_;
};

// A video file of a few bytes: the stand-in only copies it.
inline fs::path someVideo(const fs::path& folder, const std::string& name)
{
    fs::create_directories(folder);
    FoundationKit::writeFileAtomically(folder / name, "video of " + name);
    return folder / name;
}

// Every value the work readers were sent, in order.
class WorkJournal {
public:
    explicit WorkJournal(EditorFeature::EditsRepository& edits)
        : values(std::make_shared<std::vector<EditorFeature::EditWork>>())
        , reader_(readInto(edits.workReaders.stream(AsyncKit::BufferingPolicy::unbounded()), values))
    {
    }
    ~WorkJournal() { stop(reader_); }

    std::vector<std::optional<EditorFeature::PutInWork>> puttingIn() const
    {
        settle();
        std::vector<std::optional<EditorFeature::PutInWork>> seen;
        for (const auto& work : *values) seen.push_back(work.puttingIn);
        return seen;
    }
    std::vector<std::optional<EditorFeature::AngleWork>> angling() const
    {
        settle();
        std::vector<std::optional<EditorFeature::AngleWork>> seen;
        for (const auto& work : *values) seen.push_back(work.angling);
        return seen;
    }

    std::shared_ptr<std::vector<EditorFeature::EditWork>> values;

private:
    AsyncKit::TaskHandle<void> reader_;
};

template <class T>
T finished(const AsyncKit::TaskHandle<T>& handle)
{
    EXPECT_TRUE(TestSupport::waitUntil([&] { return handle.isFinished(); }, 20000)) << "the work did not end";
    return handle.result();
}

// Real media work, which a busy machine slows: waited for as long as it goes on telling of its progress.
template <class T>
T finishedWhileTelling(const AsyncKit::TaskHandle<T>& handle, const WorkJournal& journal)
{
    for (std::size_t told = journal.values->size(); !handle.isFinished(); told = journal.values->size()) {
        if (!TestSupport::waitUntil([&] { return handle.isFinished() || journal.values->size() != told; }, 20000)) {
            ADD_FAILURE() << "the work told nothing for 20 s";
            break;
        }
    }
    return handle.result();
}

} // namespace EditsFixture
