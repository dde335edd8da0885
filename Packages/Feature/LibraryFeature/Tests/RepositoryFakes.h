#pragma once

#include "ShelfFixtures.h"

#include <LibraryFeature/Data/LocalDataSource/CloudCopiesLocalDataSourcing.h>
#include <LibraryFeature/Data/LocalDataSource/IncomingFilesLocalDataSourcing.h>
#include <LibraryFeature/Data/LocalDataSource/ProjectsLocalDataSourcing.h>
#include <LibraryFeature/Data/LocalDataSource/RecordingsLocalDataSourcing.h>
#include <LibraryFeature/Data/LocalDataSource/ThumbnailsLocalDataSourcing.h>
#include <LibraryFeature/Data/Mapper/ProjectCatalogMapper.h>
#include <LibraryFeature/Data/Repository/LibraryRepository.h>

#include <AsyncKit/AsyncKit.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <stdexcept>

namespace LibraryFeatureTests {

using namespace LibraryFeature;
using AsyncKit::AsyncStream;
using AsyncKit::Task;

// Runs a task on the pool and waits for it with the event loop running; decoding a picture on a loaded
// machine can take seconds.
template <class T>
T resultOf(Task<T> task)
{
    // The task runs on the pool while this thread stays in waitUntil, so work that has to come
    // back to the main thread can still be served. The expectation does not stop the test, it only
    // records that the 20000 ms ran out.
    auto handle = AsyncKit::spawn(AsyncKit::poolExecutor(), std::move(task));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return handle.isFinished(); }, 20000)) << "the task did not finish";
    return handle.result();
}

// A stream the test feeds, handed out once.
template <class T>
struct Fed {
    // The stream and its continuation are made together and buffering is unbounded, so values a
    // test feeds before anyone takes the stream wait in it and are not dropped.
    Fed()
    {
        auto [made, continuation] = AsyncStream<T>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        stream = std::move(made);
        feed = continuation;
    }
    // Moves the stream out, so only the first caller gets the one tied to `feed`. The lock keeps
    // two callers on different threads from moving it at the same time.
    AsyncStream<T> take()
    {
        std::lock_guard lock(mutex);
        return std::move(stream);
    }
    std::mutex mutex;
    AsyncStream<T> stream;
    typename AsyncStream<T>::Continuation feed;
};

struct FakeRecordings final : RecordingsLocalDataSourcing {
    // Mutable because the data source methods are const while take() empties the member.
    mutable Fed<std::vector<Recording>> lists;
    // Set, the lists come with their reading from `listings` instead.
    bool tellsReading = false;
    mutable Fed<Listing> listings;

    AsyncStream<std::vector<Recording>> recordings() const override { return lists.take(); }
    AsyncStream<Listing> listing() const override
    {
        // Without the flag the base class's own listing() answers, so a test covers that default
        // too. The flag has to be set before the repository asks for its listing, as it is looked
        // at once per call.
        return tellsReading ? listings.take() : RecordingsLocalDataSourcing::listing();
    }
    Task<void> rename(Uuid, std::string) const override { co_return; }
    Task<void> trash(Uuid) const override { co_return; }
    Task<void> putBack(Uuid) const override { co_return; }
    AsyncStream<LibraryFeatureInterface::LibraryTrashed> trashed() const override { return {}; }
};

struct FakeIncoming final : IncomingFilesLocalDataSourcing {
    mutable Fed<std::vector<IncomingFile>> lists;

    Task<void> bringIn(std::vector<std::filesystem::path>) const override { co_return; }
    Task<void> choose() const override { co_return; }
    Task<AsyncStream<std::vector<IncomingFile>>> incoming() const override { co_return lists.take(); }
    Task<void> giveUp(Uuid) const override { co_return; }
};

struct FakeCopies final : CloudCopiesLocalDataSourcing {
    mutable Fed<CloudCopiesSnapshot> statuses;

    Task<AsyncStream<CloudCopiesSnapshot>> cloudCopies() const override { co_return statuses.take(); }
};

// Every request waits until the test answers it, so the test decides when each picture comes back.
struct FakeThumbnails final : ThumbnailsLocalDataSourcing {
    struct Request {
        std::string path;
        double moment = 0;
        AsyncStream<std::shared_ptr<const QImage>>::Continuation answer;
    };

    Task<std::shared_ptr<const QImage>> picture(std::string videoPath, double moment) const override
    {
        // Each request gets a stream of its own, used as a one-shot answer: the task waits on it
        // and the test holds the continuation.
        auto [answer, continuation] = AsyncStream<std::shared_ptr<const QImage>>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        {
            // The inner scope releases the lock before the co_await below. Held across the
            // suspension, it would block answer() and count(), and the coroutine could resume on
            // another thread than the one that locked it.
            std::lock_guard lock(mutex);
            requests.push_back({videoPath, moment, continuation});
        }
        auto image = co_await answer.next();
        // A stream that finished without a value gives an empty optional, which becomes a null
        // picture. The test can get the same result by answering with a null pointer.
        co_return image ? *image : nullptr;
    }

    // Counts all requests ever made, since an answered request stays in the list. That also keeps
    // the positions used by answer(n) stable.
    std::size_t count() const
    {
        std::lock_guard lock(mutex);
        return requests.size();
    }
    std::vector<std::string> paths() const
    {
        std::lock_guard lock(mutex);
        std::vector<std::string> made;
        for (const auto& request : requests) made.push_back(request.path);
        return made;
    }
    // Answers the n-th request (in the order they came).
    void answer(std::size_t n, std::shared_ptr<const QImage> image) const
    {
        std::lock_guard lock(mutex);
        // at() throws std::out_of_range when the n-th request (counted from 0) has not come yet,
        // so wait on count() first.
        requests.at(n).answer.yield(std::move(image));
    }

    // Answers the request for that video: the first three run at once, so they may come in any order.
    void answer(const std::string& path, std::shared_ptr<const QImage> image) const
    {
        std::lock_guard lock(mutex);
        // Answers every request made so far for the path, and does nothing when there is none. The
        // image is copied, not moved, because several requests may share it.
        for (auto& request : requests)
            if (request.path == path) request.answer.yield(image);
    }

    // What the test left unanswered ends without a picture: each waiting task holds this fake, and the fake
    // holds its answer, so neither would go.
    void endUnanswered() const
    {
        std::vector<AsyncStream<std::shared_ptr<const QImage>>::Continuation> answers;
        {
            // The continuations are copied under the lock and finished after it is released, so
            // code resumed by finish() can call back into this fake without meeting a held mutex.
            std::lock_guard lock(mutex);
            for (const auto& request : requests) answers.push_back(request.answer);
        }
        for (const auto& answer : answers) answer.finish();
    }

    mutable std::mutex mutex;
    mutable std::vector<Request> requests;
};

struct FakeProjects final : ProjectsLocalDataSourcing {
    // The first two faults touch only read() and the last only write(): with `unreadable` set, a
    // write still succeeds and replaces `stored`.
    enum class Fault { none, unreadable, repeatsAnIdentity, unwritable };

    ProjectCatalog read() const override
    {
        std::lock_guard lock(mutex);
        // Counted before the faults are checked, so failed reads count as well. `writes` below
        // goes up only after the catalog has been stored.
        ++reads;
        if (fault == Fault::unreadable) throw std::runtime_error("unreadable");
        if (fault == Fault::repeatsAnIdentity) throw ProjectCatalogMapper::Error(ProjectFailure::unavailable);
        return stored;
    }
    void write(const ProjectCatalog& catalog) const override
    {
        std::lock_guard lock(mutex);
        if (fault == Fault::unwritable) throw std::runtime_error("unwritable");
        stored = catalog;
        ++writes;
    }
    void set(Fault next)
    {
        std::lock_guard lock(mutex);
        fault = next;
    }

    mutable std::mutex mutex;
    mutable ProjectCatalog stored;
    mutable int reads = 0;
    mutable int writes = 0;
    Fault fault = Fault::none;
};

// One repository over fakes.
struct RepositoryBed {
    std::shared_ptr<FakeRecordings> recordings = std::make_shared<FakeRecordings>();
    std::shared_ptr<FakeIncoming> incoming = std::make_shared<FakeIncoming>();
    std::shared_ptr<FakeCopies> copies = std::make_shared<FakeCopies>();
    std::shared_ptr<FakeThumbnails> thumbnails = std::make_shared<FakeThumbnails>();
    std::shared_ptr<FakeProjects> projects = std::make_shared<FakeProjects>();
    // Stays below the five fakes, because members are initialised in the order they are declared
    // and this one is made from all of them.
    std::shared_ptr<LibraryRepository> repository =
        LibraryRepository::make(recordings, incoming, copies, thumbnails, projects);
    // Runs before the members are destroyed, so the thumbnails fake is still there to release its
    // waiting tasks.
    ~RepositoryBed() { thumbnails->endUnanswered(); }
};

// Reads one stream of shelves on the GUI thread, keeping every shelf it gets.
class ShelfReader {
public:
    explicit ShelfReader(std::shared_ptr<LibraryRepository> repository) : got_(std::make_shared<std::vector<Shelf>>())
    {
        // The task captures the repository and the shared vector, not the reader, so the loop
        // never reaches into a reader that has gone.
        task_ = AsyncKit::spawn(AsyncKit::mainExecutor(), [repository, got = got_]() -> Task<void> {
            auto shelves = co_await repository->shelves();
            while (auto shelf = co_await shelves.next()) got->push_back(**shelf);
        });
    }
    ~ShelfReader() { stop(); }

    void stop() { task_.cancel(); }
    const std::vector<Shelf>& shelves() const { return *got_; }
    std::size_t count() const { return got_->size(); }
    // Needs at least one shelf, since back() on an empty vector is undefined. Call waitFor(1) or
    // more before it.
    const Shelf& last() const { return got_->back(); }
    // `count` is the total since the reader was made, not the number still to come: after two
    // shelves, waitFor(3) waits for one more. False means the wait ran out.
    bool waitFor(std::size_t count) const
    {
        return TestSupport::waitUntil([&] { return got_->size() >= count; });
    }

private:
    std::shared_ptr<std::vector<Shelf>> got_;
    AsyncKit::TaskHandle<void> task_;
};

inline std::shared_ptr<const QImage> image()
{
    // Each call makes a new object, so tests can tell pictures apart by pointer. The pixels are
    // not filled in, so do not compare them.
    return std::make_shared<const QImage>(QImage(240, 135, QImage::Format_ARGB32_Premultiplied));
}

// Recordings 1..n, each of its own video.
inline std::vector<Recording> recordings(int n)
{
    std::vector<Recording> made;
    // The number is narrowed to one byte, so identities stay distinct only up to n = 255. For n =
    // 2 this gives "Take 1" at /library/1/screen.mov and "Take 2" at /library/2/screen.mov.
    for (int i = 1; i <= n; ++i) made.push_back(recording(std::uint8_t(i), "Take " + std::to_string(i)));
    return made;
}

} // namespace LibraryFeatureTests
