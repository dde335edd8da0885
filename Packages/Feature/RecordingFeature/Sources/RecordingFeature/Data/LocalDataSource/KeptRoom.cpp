/*
 * Reserves disk blocks in a placeholder file that a one-second timer enlarges and never shrinks,
 * until release deletes it.
 */
#include "RecordingFeature/Data/LocalDataSource/KeptRoom.h"

#include <FoundationKit/Log.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace RecordingFeature {

KeptRoom::KeptRoom(std::filesystem::path file, std::function<std::uintmax_t()> needed)
    : file_(std::move(file)), needed_(std::move(needed))
{
    grow();
    timer_.setInterval(1000);
    QObject::connect(&timer_, &QTimer::timeout, [this] { grow(); });
    timer_.start();
}

KeptRoom::~KeptRoom() { release(); }

void KeptRoom::grow()
{
    if (file_.empty()) return;
    // A need of 5,000,000 bytes gives 6,048,576 with the spare.
    const std::uintmax_t wanted = (needed_ ? needed_() : 0) + spare;
    if (wanted <= kept_) return;
    // O_NOFOLLOW makes the open fail when the path is a symbolic link.
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    // The error number is returned, not left in errno.
    const int failed = ::posix_fallocate(fd, 0, off_t(wanted));
    ::close(fd);
    if (failed == 0) {
        // Raised only on success, so a failed growth is tried again at the next tick.
        kept_ = wanted;
    } else if (kept_ == 0) {
        qCWarning(FoundationKit::logCategory("recording"), "No room could be kept beside the recording in %s: %s",
                  file_.parent_path().c_str(), std::strerror(failed));
    }
}

void KeptRoom::release()
{
    timer_.stop();
    if (file_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
    // An empty path marks the room as released: later calls to grow or release, the destructor's
    // included, return early.
    file_.clear();
    kept_ = 0;
}

} // namespace RecordingFeature
