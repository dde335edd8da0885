#pragma once

#include <AsyncKit/AsyncStream.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

namespace AsyncKit {

// Fans values of T out to any number of readers, each with a stream of its own: its own buffering, an
// optional first value and a pick that turns a sent value into the reader's element or skips it. The
// reader tables of the program (hubs, broadcasters, repositories' readers) are built on this one.
//
// Safe from any thread. The table lock is held only to add, remove or copy readers: picks and yields run
// outside it, so a reader may end, or send on the same fan-out, from inside a delivery. A reader leaves the
// table when its stream ends (its task is cancelled or it drops the stream). finish() ends every reader and
// makes later readers get only their first value. Dropping the fan-out drops its continuations, which
// finishes the readers' streams.
template <class T>
class Fanout {
public:
    Fanout() : table_(std::make_shared<Table>()) {}
    ~Fanout()
    {
        // The readers' termination handlers must not find a half-destroyed table; they hold it weakly.
        decltype(Table::readers) readers;
        {
            std::lock_guard lock(table_->mutex);
            readers.swap(table_->readers);
        }
    }
    Fanout(const Fanout&) = delete;
    Fanout& operator=(const Fanout&) = delete;

    // Delivers the value to every reader registered at this moment, in the order they came.
    void send(const T& value) const
    {
        for (auto& reader : snapshot()) reader.deliver(value);
    }
    // Sends the value `make()` builds, building it only when someone reads.
    template <class Make>
        requires std::is_invocable_r_v<T, Make&>
    void sendMade(Make make) const
    {
        auto readers = snapshot();
        if (readers.empty()) return;
        const T value = make();
        for (auto& reader : readers) reader.deliver(value);
    }

    // A new reader of picked values. `starting`, when given, is its first element, ahead of any value sent.
    // `tie`, when given, is let go the moment the reader leaves, on the thread that ends its stream; what the
    // pick holds may live on a little longer, in a delivery under way.
    template <class U>
    AsyncStream<U> stream(BufferingPolicy buffering, std::optional<U> starting,
                          std::function<std::optional<U>(const T&)> pick,
                          std::shared_ptr<const void> tie = nullptr) const
    {
        auto [stream, continuation] = AsyncStream<U>::makeStream(buffering);
        if (starting) continuation.yield(std::move(*starting));
        std::uint64_t id = 0;
        {
            std::lock_guard lock(table_->mutex);
            if (table_->finished) {
                id = 0;
            } else {
                id = table_->nextId++;
                table_->readers.emplace(id, Reader{
                    [continuation, pick = std::move(pick)](const T& value) {
                        if (auto picked = pick(value)) continuation.yield(std::move(*picked));
                    },
                    [continuation] { continuation.finish(); }});
            }
        }
        if (id == 0) {
            continuation.finish();
            return std::move(stream);
        }
        std::weak_ptr<Table> weak = table_;
        continuation.onTermination([weak, id, tie = std::move(tie)] {
            if (auto table = weak.lock()) table->remove(id);
        });
        return std::move(stream);
    }

    // A new reader of every value sent.
    AsyncStream<T> stream(BufferingPolicy buffering, std::optional<T> starting = std::nullopt) const
    {
        return stream<T>(buffering, std::move(starting), [](const T& value) { return std::optional<T>(value); });
    }

    // Ends every reader's stream (what they buffered can still be read) and turns later readers away.
    void finish() const
    {
        decltype(Table::readers) readers;
        {
            std::lock_guard lock(table_->mutex);
            table_->finished = true;
            readers.swap(table_->readers);
        }
        for (auto& [id, reader] : readers) reader.finish();
    }

    std::size_t readerCount() const
    {
        std::lock_guard lock(table_->mutex);
        return table_->readers.size();
    }

private:
    struct Reader {
        std::function<void(const T&)> deliver;
        std::function<void()> finish;
    };
    struct Table {
        std::mutex mutex;
        std::map<std::uint64_t, Reader> readers;
        std::uint64_t nextId = 1;
        bool finished = false;

        void remove(std::uint64_t id)
        {
            std::optional<Reader> removed;
            std::lock_guard lock(mutex);
            auto it = readers.find(id);
            if (it == readers.end()) return;
            removed.emplace(std::move(it->second));
            readers.erase(it);
        }
    };

    std::vector<Reader> snapshot() const
    {
        std::vector<Reader> readers;
        std::lock_guard lock(table_->mutex);
        readers.reserve(table_->readers.size());
        for (auto& [id, reader] : table_->readers) readers.push_back(reader);
        return readers;
    }

    std::shared_ptr<Table> table_;
};

} // namespace AsyncKit
