/*
 * Creates a hidden, uniquely named file beside an export's destination and holds an flock on it
 * for the object's lifetime. That lock is the sign of life: removeStale walks a folder, picks
 * regular files whose names fit the pattern, and unlinks those whose lock it can take itself. The
 * destructor gives up the lock but leaves the file on disk.
 */
#include "MediaKit/PartialFile.h"

#include <FoundationKit/Log.h>
#include <FoundationKit/Uuid.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace MediaKit {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view partialEnding = ".part";
constexpr std::size_t idLength = 36;

} // namespace

PartialFile::PartialFile(const fs::path& destination)
{
    // A bare file name has an empty parent path, so the current folder stands in.
    const fs::path folder = destination.parent_path().empty() ? "." : destination.parent_path();
    path_ = folder / ("." + destination.filename().string() + "." + FoundationKit::Uuid::random().toString() + ".part");
    // Without the lock the export still runs; its file is then only safe from a clean-up while it is young.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

PartialFile::~PartialFile()
{
    // Closing the only descriptor also releases the lock; from then on removeStale may take the
    // file.
    if (fd_ >= 0) ::close(fd_);
}

bool PartialFile::isPartialName(const std::string& name)
{
    // "." + at least one character + "." + id + ".part"
    if (name.size() < 1 + 1 + 1 + idLength + partialEnding.size() || name.front() != '.') return false;
    if (name.compare(name.size() - partialEnding.size(), partialEnding.size(), partialEnding) != 0) return false;
    // The shortest name is 44 characters: idAt is 44 - 5 - 36 = 3, and the dot before the id is at
    // 2.
    const std::size_t idAt = name.size() - partialEnding.size() - idLength;
    if (name[idAt - 1] != '.') return false;
    return FoundationKit::Uuid::parse(std::string_view(name).substr(idAt, idLength)).has_value();
}

int PartialFile::removeStale(const fs::path& folder)
{
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path entry = it->path();
        if (!isPartialName(entry.filename().string())) continue;
        std::error_code kind;
        if (!fs::is_regular_file(fs::symlink_status(entry, kind))) continue;
        // flock belongs to the open file, not the process, so this second descriptor is refused
        // even when the export runs in this process.
        const int fd = ::open(entry.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // A live export holds its file locked; one that was killed holds nothing.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(entry.c_str()) == 0) {
            ++removed;
            qCInfo(FoundationKit::logCategory("export"), "Removed %s, left by an export that did not finish",
                   entry.c_str());
        }
        ::close(fd);
    }
    return removed;
}

} // namespace MediaKit
