/*
 * Helpers that let a test drive coroutine code and stand in for the user's library and
 * permissions. Tasks and streams are spawned on the main executor, and the test then waits with a
 * time limit until the work has ended. The fixtures hold their own temporary folders and plain
 * fields, so a test changes a field and the object built over it sees the new value at its next
 * question.
 */
#pragma once

#include <AsyncKit/AsyncKit.h>
#include <CaptureKit/Permissions.h>
#include <FoundationKit/DefaultsSuite.h>
#include <FoundationKit/AtomicFile.h>
#include <RodeDid/TakeLibrary.h>
#include <TakeKeeperKit/TakeKeeper.h>

#include <TestSupport.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace EnvironmentTests {

// Runs the task on the main executor to its end.
template <class T>
AsyncKit::TaskHandle<T> finish(AsyncKit::Task<T> task)
{
    auto handle = AsyncKit::spawn(AsyncKit::mainExecutor(), std::move(task));
    // The outcome of the wait is dropped: after 20 s the handle comes back even if the task still
    // runs, so a caller that needs the result checks isFinished() first.
    TestSupport::waitUntil([&] { return handle.isFinished(); }, 20000);
    return handle;
}

// Reads a stream on the main executor for as long as the reading lives.
template <class T>
struct Reading {
    std::shared_ptr<std::vector<T>> seen = std::make_shared<std::vector<T>>();
    AsyncKit::TaskHandle<void> task;

    explicit Reading(AsyncKit::AsyncStream<T> stream)
    {
        auto shared = std::make_shared<AsyncKit::AsyncStream<T>>(std::move(stream));
        // The coroutine shares the stream and the vector through pointers of its own and holds no
        // pointer to the Reading.
        task = AsyncKit::spawn(AsyncKit::mainExecutor(), [shared, seen = seen]() -> AsyncKit::Task<void> {
            while (auto value = co_await shared->next()) seen->push_back(*value);
        });
    }
    ~Reading()
    {
        // Cancelling only asks; the wait gives the loop up to 20 s to end before the members go.
        task.cancel();
        TestSupport::waitUntil([&] { return task.isFinished(); }, 20000);
    }
};

inline void settle(int milliseconds = 100)
{
    // The extra second lets the deadline end the wait, not the limit: 100 ms is waited under a
    // limit of 1100.
    QDeadlineTimer deadline(milliseconds);
    TestSupport::waitUntil([&] { return deadline.hasExpired(); }, milliseconds + 1000);
}

// A keeper over an empty library folder of its own, not watching it.
struct Library {
    std::filesystem::path folder = TestSupport::makeTempFolder("library");
    // Initialised after the folder, whose path it takes.
    std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper = std::make_shared<TakeKeeperKit::TakeKeeper>(
        TakeKeeperKit::TakeKeeper::Environment{{"VANTREL_LIBRARY", folder.string()}}, &FoundationKit::Date::now, false);

    // A take with its folder on disk.
    RodeDid::Take take(const std::string& name) const
    {
        RodeDid::Take made;
        made.name = name;
        made.duration = 5;
        made.folder = keeper->root() / name;
        std::filesystem::create_directories(made.folder);
        return made;
    }
};

// Permissions over values a test sets.
struct PermissionsRig {
    bool screen = true;
    CaptureKit::Permissions::Microphone microphone = CaptureKit::Permissions::Microphone::allowed;
    CaptureKit::Permissions::Microphone camera = CaptureKit::Permissions::Microphone::allowed;
    bool soundServer = true;
    std::vector<QStringList> launched;
    FoundationKit::DefaultsSuite defaults{"permissions", TestSupport::makeTempFolder("defaults")};
    // Declared last so that it goes first: it holds the address of the defaults, and its callbacks
    // hold this rig, which must therefore stay where it was built.
    std::unique_ptr<CaptureKit::Permissions> permissions;

    PermissionsRig()
    {
        CaptureKit::Permissions::Environment e;
        e.screenAllowed = [this] { return screen; };
        e.microphoneStatus = [this] { return microphone; };
        e.cameraStatus = [this] { return camera; };
        e.soundServer = [this] { return soundServer; };
        e.pretendDenied = false;
        e.launch = [this](const QString& program, const QStringList& arguments) {
            // Notes the program followed by its arguments and reports success without starting it.
            launched.push_back(QStringList{program} + arguments);
            return true;
        };
        e.settingsProgram = [] { return std::optional<QString>("/usr/bin/gnome-control-center"); };
        e.quit = [] {};
        e.defaults = &defaults;
        permissions = std::make_unique<CaptureKit::Permissions>(std::move(e));
    }
};

} // namespace EnvironmentTests
