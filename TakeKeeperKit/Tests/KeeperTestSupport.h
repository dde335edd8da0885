#pragma once

#include <AsyncKit/AsyncKit.h>
#include <FoundationKit/AtomicFile.h>
#include <RodeDid/TakeLibrary.h>
#include <TakeKeeperKit/TakeKeeper.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace KeeperTestSupport {

namespace fs = std::filesystem;

// A readable take folder (take.json and its screen video) in the library.
inline RodeDid::Take savedTake(const fs::path& library, const std::string& folderName, double created,
                               const std::string& name = "Take")
{
    RodeDid::Take take;
    take.name = name;
    take.created = FoundationKit::Date{created};
    take.duration = 5;
    take.source.pixelWidth = 640;
    take.source.pixelHeight = 480;
    take.folder = library / folderName;
    fs::create_directories(take.folder);
    FoundationKit::writeFileAtomically(take.videoURL(), "video");
    RodeDid::TakeLibrary::save(take);
    return take;
}

inline std::optional<RodeDid::Take> onDisk(const fs::path& folder)
{
    return RodeDid::TakeLibrary::read(folder);
}

// Every event in the order it was seen: the listener's, the streams' and the signals'.
struct Journal : TakeKeeperKit::TakeKeeperListening {
    std::vector<std::string> lines;
    void keeperDidChange(const TakeKeeperKit::TakeFact& fact) override
    {
        lines.push_back("listener " + TakeKeeperKit::describe(fact));
    }
};

// Reads a stream on the GUI thread, handing each value to `seen`, until the stream ends or is cancelled.
template <class U, class F>
AsyncKit::TaskHandle<void> readEach(AsyncKit::AsyncStream<U> stream, F seen)
{
    return AsyncKit::spawn(AsyncKit::mainExecutor(),
                           [stream = std::move(stream), seen]() mutable -> AsyncKit::Task<void> {
                               while (auto value = co_await stream.next()) seen(*value);
                           });
}

// Lets every waiting reader take what was sent.
inline void settle()
{
    ASSERT_TRUE(TestSupport::waitUntil([] { return AsyncKit::MainExecutor::shared().pending() == 0; }, 20000));
}

// Ends a reader and waits for it, so nothing it captured is touched after the test.
inline void stop(const AsyncKit::TaskHandle<void>& reader)
{
    reader.cancel();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return reader.isFinished(); }, 20000));
}

// A library folder of the test's own and a keeper on it that does not watch unless asked.
class KeeperTest : public ::testing::Test {
protected:
    fs::path library = TestSupport::makeTempFolder("library") / "Vantrel";

    void SetUp() override { fs::create_directories(library); }

    TakeKeeperKit::TakeKeeper::Environment environment() const { return {{"VANTREL_LIBRARY", library.string()}}; }

    std::unique_ptr<TakeKeeperKit::TakeKeeper> makeKeeper(TakeKeeperKit::TakeKeeper::Now now = {},
                                                          bool watches = false, double settling = 1.5)
    {
        return std::make_unique<TakeKeeperKit::TakeKeeper>(environment(), std::move(now), watches, settling);
    }
};

} // namespace KeeperTestSupport
