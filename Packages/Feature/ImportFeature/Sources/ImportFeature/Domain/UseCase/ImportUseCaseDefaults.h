#pragma once

#include <AsyncKit/AsyncStream.h>

#include <string_view>

// What the use cases' fallback values share: the module always sets the real ones.
namespace ImportFeature::UseCaseDefaults {

// Stops the program: "<name> is made once by ImportModule over its one repository; no scene reads it."
[[noreturn]] void madeByModule(std::string_view typeName);
// Stops the program: "<name> is injected by ImportQuestionCoordinator from the one repository ImportModule keeps."
[[noreturn]] void injectedByCoordinator(std::string_view typeName);
// Reports "<name> was used without being overridden." (a test failure in tests).
void usedWithoutOverride(std::string_view typeName);

template <class T>
AsyncKit::AsyncStream<T> finishedStream()
{
    auto made = AsyncKit::AsyncStream<T>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    made.second.finish();
    return std::move(made.first);
}

} // namespace ImportFeature::UseCaseDefaults
