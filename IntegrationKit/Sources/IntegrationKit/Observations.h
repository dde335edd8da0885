#pragma once

#include <AsyncKit/AsyncKit.h>

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <optional>
#include <vector>

namespace IntegrationKit {

// Something whose change makes an observed value worth reading again: subscribing hands it a callback,
// called (on any thread) at its next change, and answers the connection to drop afterwards.
struct ChangeSource {
    std::function<QMetaObject::Connection(std::function<void()>)> subscribe;
};

// The change signal of a Qt object, as a change source.
template <class Object, class Signal>
ChangeSource changesOf(const Object* object, Signal signal)
{
    return ChangeSource{[object, signal](std::function<void()> onChange) {
        return QObject::connect(object, signal, std::move(onChange));
    }};
}

// A stream of the value `of` reads on the GUI thread: the value now, then the value after each change of
// the sources when it differs from the last one given (a burst of changes gives one reading). Only the
// newest value waits for a slow reader. When the reader stops, the reading task is cancelled and nothing is
// read again.
template <class T>
AsyncKit::AsyncStream<T> observations(std::function<T()> of, std::vector<ChangeSource> sources)
{
    auto [stream, continuation] = AsyncKit::AsyncStream<T>::makeStream(AsyncKit::BufferingPolicy::newest(1));
    auto task = AsyncKit::spawn(AsyncKit::mainExecutor(),
                                [of = std::move(of), sources = std::move(sources),
                                 continuation = continuation]() -> AsyncKit::Task<void> {
        std::optional<T> last;
        while (!AsyncKit::isCancelled()) {
            auto made = AsyncKit::AsyncStream<bool>::makeStream(AsyncKit::BufferingPolicy::unbounded());
            auto changeSignal = std::move(made.first);
            const auto changed = made.second;
            std::vector<QMetaObject::Connection> connections;
            for (const auto& source : sources) {
                std::function<void()> onChange = [changed] { changed.finish(); };
                connections.push_back(source.subscribe(std::move(onChange)));
            }
            T value = of();
            if (!last || !(*last == value)) {
                continuation.yield(value);
                last = std::move(value);
            }
            auto ended = co_await changeSignal.next();
            (void)ended;
            for (const auto& connection : connections) QObject::disconnect(connection);
        }
    });
    continuation.onTermination([task] { task.cancel(); });
    return std::move(stream);
}

} // namespace IntegrationKit
