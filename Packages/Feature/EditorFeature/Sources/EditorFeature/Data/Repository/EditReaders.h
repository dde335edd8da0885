#pragma once

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Fanout.h>

#include <cstddef>
#include <optional>

namespace EditorFeature {

// The edit engine's readers of one kind of news (work under way, notices). Each reader has a stream of its
// own with its own buffering and, when given, a first value ahead of anything sent. A value sent reaches
// every reader of that moment; a reader leaves when it stops reading. The engine never ends a reader.
template <class T>
class EditReaders {
public:
    EditReaders() = default;
    EditReaders(const EditReaders&) = delete;
    EditReaders& operator=(const EditReaders&) = delete;

    AsyncKit::AsyncStream<T> stream(AsyncKit::BufferingPolicy buffering, std::optional<T> starting = std::nullopt) const
    {
        return fanout_.stream(buffering, std::move(starting));
    }

    void send(const T& value) const { fanout_.send(value); }

    std::size_t readerCount() const { return fanout_.readerCount(); }

private:
    AsyncKit::Fanout<T> fanout_;
};

} // namespace EditorFeature
