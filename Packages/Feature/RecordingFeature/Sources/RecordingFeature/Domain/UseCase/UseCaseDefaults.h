#pragma once

#include <AsyncKit/AsyncStream.h>

#include <string_view>

// What the use cases' fallback values share: the module always sets the real ones.
namespace RecordingFeature::UseCaseDefaults {

// Stops the program: "<name> is made by RecordingModule, never read by a scene."
[[noreturn]] void madeByModule(std::string_view typeName);
// Reports "<name> was used without being overridden." (a test failure in tests).
void usedWithoutOverride(std::string_view typeName);

template <class T>
AsyncKit::AsyncStream<T> finishedStream()
{
    auto [stream, continuation] = AsyncKit::AsyncStream<T>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    continuation.finish();
    return std::move(stream);
}

} // namespace RecordingFeature::UseCaseDefaults
