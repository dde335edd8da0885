#pragma once

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Executor.h>
#include <AsyncKit/Task.h>
#include <AsyncKit/TaskHandle.h>
#include <StoreKit/Issues.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace UseCaseTests {

// Runs a task on the GUI thread's executor to its end and gives its value, or throws its error.
template <class T>
T run(AsyncKit::Task<T> task)
{
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;
    auto result = std::make_shared<std::optional<Stored>>();
    auto handle = AsyncKit::spawn(AsyncKit::mainExecutor(), [result, task = std::move(task)]() mutable -> AsyncKit::Task<> {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            result->emplace(true);
        } else {
            result->emplace(co_await std::move(task));
        }
    });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return handle.isFinished(); }));
    handle.result();
    if constexpr (!std::is_void_v<T>) return std::move(**result);
}

// True when the stream ends before giving any value.
template <class T>
bool endsEmpty(AsyncKit::AsyncStream<T> stream)
{
    auto first = [](AsyncKit::AsyncStream<T> stream) -> AsyncKit::Task<bool> {
        const auto first = co_await stream.next();
        co_return !first;
    };
    return run(first(std::move(stream)));
}

// Collects the issues reported while it lives, in place of failing the test.
class IssueCapture {
public:
    IssueCapture()
    {
        StoreKit::setTestIssueSink([this](std::string_view text) { issues.emplace_back(text); });
    }
    ~IssueCapture()
    {
        StoreKit::setTestIssueSink([](std::string_view text) { ADD_FAILURE() << text; });
    }
    IssueCapture(const IssueCapture&) = delete;
    IssueCapture& operator=(const IssueCapture&) = delete;

    std::vector<std::string> issues;
};

} // namespace UseCaseTests
