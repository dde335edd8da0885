#pragma once

#include <AsyncKit/AsyncStream.h>

#include <string_view>

// What the settings use cases' fallback values share: only the coordinator's store holds the real ones.
namespace SettingsFeature::SettingsUseCaseDefaults {

// Stops the program: "<name> is injected by SettingsCoordinator from the one <keeper> SettingsModule keeps."
[[noreturn]] void injectedByCoordinator(std::string_view typeName, std::string_view keeper);
// Reports "<name> was used without being overridden." (a test failure in tests).
void usedWithoutOverride(std::string_view typeName);

template <class T>
AsyncKit::AsyncStream<T> finishedStream()
{
    auto [stream, continuation] = AsyncKit::AsyncStream<T>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    continuation.finish();
    return std::move(stream);
}

} // namespace SettingsFeature::SettingsUseCaseDefaults
