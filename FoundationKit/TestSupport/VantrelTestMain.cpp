#include "TestSupport.h"

#include <AsyncKit/MainExecutor.h>
#include <AsyncKit/PoolExecutor.h>
#include <AsyncKit/TestClock.h>

#include <QApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace {

std::filesystem::path privateRoot;

// Each test process gets its own home and XDG folders, so tests never touch the user's files or each other's.
// A test's child program makes its folders inside its parent's, so a child the test kills leaves nothing behind.
void isolateUserFolders()
{
    const char* parentRoot = std::getenv("VANTREL_TEST_ROOT");
    const auto base = parentRoot && std::filesystem::is_directory(std::filesystem::path(parentRoot) / "tmp")
                          ? std::filesystem::path(parentRoot) / "tmp"
                          : std::filesystem::temp_directory_path();
    std::string pattern = (base / "vantrel-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    privateRoot = pattern;
    ::setenv("VANTREL_TEST_ROOT", privateRoot.c_str(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "HOME"}) {
        auto folder = privateRoot / name;
        std::filesystem::create_directories(folder);
        ::setenv(name, folder.c_str(), 1);
    }
    auto runtime = privateRoot / "runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    std::filesystem::create_directories(privateRoot / "tmp");
}

// The test command runs the display's tests on several private displays at once, and ctest names the one it gave
// this test ("id:1,slots:1"); that display's server, sound server and session bus replace the first one's.
void takeGivenDisplay()
{
    const char* given = std::getenv("CTEST_RESOURCE_GROUP_0_DISPLAY");
    if (!given || std::strncmp(given, "id:", 3) != 0) return;
    const std::string id(given + 3, std::strcspn(given + 3, ","));
    if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) return;
    for (const auto& [from, to] : {std::pair{"VANTREL_TEST_DISPLAY_", "DISPLAY"},
                                   std::pair{"VANTREL_TEST_PULSE_SERVER_", "PULSE_SERVER"},
                                   std::pair{"VANTREL_TEST_BUS_", "DBUS_SESSION_BUS_ADDRESS"}}) {
        if (const char* value = std::getenv((from + id).c_str())) ::setenv(to, value, 1);
    }
}

// Runs the GUI thread's work and waits for the pools' until both are out of work, for at most ten seconds.
void runOutOfWork()
{
    using namespace std::chrono_literals;
    auto& main = AsyncKit::MainExecutor::shared();
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        const bool idle = AsyncKit::PoolExecutor::shared().waitUntilIdle(until) &&
                          AsyncKit::PoolExecutor::utility().waitUntilIdle(until);
        if (!idle) return;
        if (main.pending() == 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
            if (main.pending() == 0) return;
        }
    }
}

// What the tests left going (pictures made on the pools and handed to the GUI thread, the last step of a task
// cancelled as its owner went, a sleep on a test clock nobody moves again) runs out before the application
// goes. A task's frame is freed only when it runs to its end, so work dropped at exit would count as leaked
// under the sanitizer and hide real leaks.
void letLeftWorkEnd()
{
    runOutOfWork();
    AsyncKit::TestClock::endSleepsLeft();
    runOutOfWork();
}

} // namespace

namespace TestSupport {

const char* besideProgram(const char* relative)
{
    static std::mutex lock;
    static std::map<std::string, std::string> made; // a map's values never move, so the texts handed out stay
    const std::scoped_lock hold(lock);
    auto [at, fresh] = made.try_emplace(relative);
    if (fresh) {
        const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        at->second = (folder / relative).lexically_normal().string();
    }
    return at->second.c_str();
}

std::filesystem::path makeTempFolder(const char* hint)
{
    static std::atomic<int> counter{0};
    auto base = privateRoot.empty() ? std::filesystem::temp_directory_path() : privateRoot / "tmp";
    auto folder = base / (std::string(hint) + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace TestSupport

int main(int argc, char** argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) listing = true;
    }
    testing::InitGoogleMock(&argc, argv);
    if (listing) return RUN_ALL_TESTS();

    isolateUserFolders();
    takeGivenDisplay();
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // Qt takes LC_NUMERIC from the environment; numbers in texts are always written the C way.
    std::setlocale(LC_NUMERIC, "C");
    int result = RUN_ALL_TESTS();
    letLeftWorkEnd();
    if (!privateRoot.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(privateRoot, ignored);
    }
    return result;
}
