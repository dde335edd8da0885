#include "TakeKeeperKit/LibraryWatch.h"

#include <AsyncKit/Executor.h>
#include <FoundationKit/Log.h>

#include <QSocketNotifier>
#include <QTimer>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace fs = std::filesystem;

namespace TakeKeeperKit {

namespace {

const QLoggingCategory& watchLog()
{
    return FoundationKit::logCategory("library");
}

// Entries of the folder added, removed or renamed, and the folder itself moved or deleted. Changes of
// attributes and of files inside sub-folders are left out on purpose: saving a take must not wake the watch.
constexpr std::uint32_t watchedEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR;

} // namespace

std::unique_ptr<LibraryWatch> LibraryWatch::make(const fs::path& folder, double settling,
                                                 std::function<void()> changed)
{
    AsyncKit::expectMainThread("LibraryWatch::make");
    std::error_code ignored;
    fs::create_directories(folder, ignored); // watching the folder below decides

    const int descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor < 0) {
        qCWarning(watchLog()).noquote() << "The library folder cannot be watched:" << std::strerror(errno);
        return nullptr;
    }
    if (::inotify_add_watch(descriptor, folder.c_str(), watchedEvents) < 0) {
        qCWarning(watchLog()).noquote() << "The library folder" << QString::fromStdString(folder.string())
                                        << "cannot be watched:" << std::strerror(errno);
        ::close(descriptor);
        return nullptr;
    }
    return std::unique_ptr<LibraryWatch>(new LibraryWatch(descriptor, settling, std::move(changed)));
}

LibraryWatch::LibraryWatch(int descriptor, double settling, std::function<void()> changed)
    : descriptor_(descriptor)
    , source_(std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read))
    , lookAgain_(std::make_unique<QTimer>())
    , changed_(std::move(changed))
{
    lookAgain_->setSingleShot(true);
    lookAgain_->setTimerType(Qt::PreciseTimer);
    lookAgain_->setInterval(std::chrono::milliseconds(std::llround(std::max(0.0, settling) * 1000)));
    QObject::connect(lookAgain_.get(), &QTimer::timeout, lookAgain_.get(), [this] {
        if (changed_) changed_();
    });
    QObject::connect(source_.get(), &QSocketNotifier::activated, source_.get(), [this] { readEvents(); });
}

LibraryWatch::~LibraryWatch()
{
    lookAgain_->stop();
    lookAgain_.reset();
    source_->setEnabled(false);
    source_.reset();
    ::close(descriptor_);
}

void LibraryWatch::readEvents()
{
    // Only whether something happened matters, not what: drain the queue, then start the wait again.
    alignas(inotify_event) char buffer[4096];
    bool any = false;
    for (;;) {
        const ssize_t length = ::read(descriptor_, buffer, sizeof buffer);
        if (length > 0) {
            any = true;
            continue;
        }
        if (length < 0 && errno == EINTR) continue;
        break;
    }
    if (any) lookAgain_->start();
}

} // namespace TakeKeeperKit
