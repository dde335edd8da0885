#pragma once

#include <filesystem>
#include <functional>
#include <memory>

class QSocketNotifier;
class QTimer;

namespace TakeKeeperKit {

// Watches one folder (the library folder) and calls `changed` on the GUI thread once the folder has stayed
// quiet for the settling time after a burst of changes. It sees entries of the folder added, removed or
// renamed, and the folder itself moved or deleted; writes inside sub-folders raise nothing.
//
// GUI thread only: it is made, runs and is destroyed there. Nothing is called after it is destroyed.
class LibraryWatch {
public:
    // Creates the folder (with its parents) when missing; nothing when it cannot be watched.
    static std::unique_ptr<LibraryWatch> make(const std::filesystem::path& folder, double settling,
                                              std::function<void()> changed);
    ~LibraryWatch();
    LibraryWatch(const LibraryWatch&) = delete;
    LibraryWatch& operator=(const LibraryWatch&) = delete;

private:
    LibraryWatch(int descriptor, double settling, std::function<void()> changed);
    void readEvents();

    // The inotify descriptor; closed only by the destructor, after the notifier is gone.
    int descriptor_ = -1;
    std::unique_ptr<QSocketNotifier> source_;
    // The waiting call; every event starts its wait again.
    std::unique_ptr<QTimer> lookAgain_;
    std::function<void()> changed_;
};

} // namespace TakeKeeperKit
