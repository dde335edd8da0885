#pragma once

#include <AsyncKit/Executor.h>
#include <AsyncKit/Task.h>
#include <AsyncKit/TaskHandle.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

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
