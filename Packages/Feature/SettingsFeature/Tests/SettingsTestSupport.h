#pragma once

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Executor.h>
#include <AsyncKit/Task.h>
#include <AsyncKit/TaskHandle.h>
#include <StoreKit/Issues.h>
#include <TestLocales.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace SettingsTests {

// Runs a task on the GUI thread's executor to its end and gives its value.
template <class T>
T run(AsyncKit::Task<T> task)
{
    auto result = std::make_shared<std::optional<std::conditional_t<std::is_void_v<T>, bool, T>>>();
    auto handle = AsyncKit::spawn(AsyncKit::mainExecutor(), [result, task = std::move(task)]() mutable -> AsyncKit::Task<> {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            result->emplace(true);
        } else {
            result->emplace(co_await std::move(task));
        }
    });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return handle.isFinished(); }, 20000));
    handle.result();
    if constexpr (!std::is_void_v<T>) return std::move(**result);
}

// The stream's next element, or none when it ends first.
template <class T>
AsyncKit::Task<std::optional<T>> nextOf(AsyncKit::AsyncStream<T>& stream)
{
    co_return co_await stream.next();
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

// Text tests run once in the C locale and once in German.
using UnderLocale = TestSupport::LocaleTest;

inline auto locales()
{
    return testing::Values("C", "de_DE.UTF-8");
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace SettingsTests
