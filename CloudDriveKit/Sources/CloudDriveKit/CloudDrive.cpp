/*
 * Copies a file into a folder without replacing what already stands there, and judges whether that
 * folder and its files can be reached. A copy first walks the candidate names; an equal file under
 * one of them ends the search, and a free name starts the writing. The bytes go into a file
 * without a visible name, are hashed again from there, and only then is the name taken in one
 * atomic step. If another file takes the name first, the loop looks at that file and keeps the
 * proven copy for the next try. Errno values become outcomes along the way, with refusals kept
 * apart from other failures. The only state shared between calls is the hook, behind its mutex,
 * and the atomic hold flag.
 */
#include "CloudDriveKit/CloudDrive.h"

#include <FoundationKit/FileCopy.h>
#include <FoundationKit/FileName.h>
#include <FoundationKit/Log.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <atomic>
#include <condition_variable>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CloudDriveKit {

namespace {

using Outcome = CloudDrive::CopyOutcome;
namespace fs = std::filesystem;

std::mutex hookMutex;
std::atomic<bool> holdAfterFirstBlock{false};
// The hook is a function-local static, so it exists from its first use on. Callers hold hookMutex
// while they read, set or run it.
std::function<void(const fs::path&)>& beforeTakingHook()
{
    static std::function<void(const fs::path&)> hook;
    return hook;
}

// Messages go to the log and to the status a person reads (a copy's tooltip): the errors a folder of copies
// meets are said in plain words, any other in the C locale's words whatever the user's language.
std::string errorText(int code)
{
    switch (code) {
    case EROFS: return "the cloud folder is on a disk that can only be read, so nothing can be written into it.";
    case EIO: return "the disk of the cloud folder could not be read or written.";
    case EFBIG: return "the file is too large for the disk of the cloud folder.";
    case ENAMETOOLONG: return "its name is too long for the cloud folder.";
    case ENOENT:
    case ENOTDIR: return "the cloud folder is no longer there.";
    default: break;
    }
    // Made once, on first use, and kept for the life of the process. If the locale cannot be made,
    // strerror gives the text in the current language instead.
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c ? ::strerror_l(code, c) : std::strerror(code);
}

bool isRefusalCode(int code) { return code == EACCES || code == EPERM; }

// Owns one file descriptor, where -1 means none. It cannot be copied, since two owners would close
// the same number twice, and the second close could hit a file opened since.
struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    void reset()
    {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// Size and modification time to the nanosecond stand in for "not written to since"; the contents
// are not compared here.
bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// The file standing under `name` holds exactly the source's bytes. Anything unreadable counts as different.
bool holdsTheSame(int source, std::int64_t size, int folder, const std::string& name,
                  const std::function<bool()>& stopped)
{
    // O_NOFOLLOW makes a symbolic link fail to open and so count as different, even if its target
    // holds the same bytes. O_NONBLOCK keeps a pipe under the name from blocking the open.
    Descriptor other(::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (other.fd < 0) return false;
    struct stat seen {};
    if (::fstat(other.fd, &seen) != 0 || !S_ISREG(seen.st_mode) || seen.st_size != size) return false;
    // pread takes its own position and leaves the source's file offset alone, so comparing with
    // several names does not disturb a later copy from the same descriptor. A file of 20 MiB is
    // compared in blocks of 8, 8 and 4 MiB; with size 0 the loop never runs and two empty files
    // are equal.
    std::vector<char> mine(CloudDrive::blockBytes), theirs(CloudDrive::blockBytes);
    for (std::int64_t at = 0; at < size;) {
        if (stopped()) return false;
        const std::size_t want = std::size_t(std::min<std::int64_t>(std::int64_t(mine.size()), size - at));
        std::size_t got = 0;
        while (got < want) {
            const ssize_t a = ::pread(source, mine.data() + got, want - got, off_t(at + std::int64_t(got)));
            if (a < 0 && errno == EINTR) continue;
            // Zero means the file ended before the size measured earlier, so it shrank meanwhile
            // and cannot be called equal.
            if (a <= 0) return false;
            got += std::size_t(a);
        }
        for (std::size_t have = 0; have < want;) {
            const ssize_t b = ::pread(other.fd, theirs.data() + have, want - have, off_t(at + std::int64_t(have)));
            if (b < 0 && errno == EINTR) continue;
            if (b <= 0) return false;
            have += std::size_t(b);
        }
        if (std::memcmp(mine.data(), theirs.data(), want) != 0) return false;
        at += std::int64_t(want);
    }
    return true;
}

std::string nextName(const std::string& stem, const std::string& extension, int counter)
{
    std::string name = stem + " " + std::to_string(counter);
    if (!extension.empty()) name += "." + extension;
    return name;
}

// A copy proven equal to its source that has no name yet: an unnamed file in the folder, or where the file
// system has none a hidden one, removed unless it takes a name.
class ProvenCopy {
public:
    ProvenCopy(int folder, fs::path folderPath) : folder_(folder), folderPath_(std::move(folderPath)) {}
    ~ProvenCopy()
    {
        // hidden_ is empty when the file never had a name or has already taken its final one, so a
        // finished copy is not removed here.
        file_.reset();
        if (!hidden_.empty()) ::unlinkat(folder_, hidden_.c_str(), 0);
    }
    ProvenCopy(const ProvenCopy&) = delete;
    ProvenCopy& operator=(const ProvenCopy&) = delete;

    // 0, or the errno of the step that failed.
    int open()
    {
        // Opened for reading too, because the copy is read back through this same descriptor. The
        // four errno values below lead to the hidden file; any other is a real failure and is
        // returned.
        file_.fd = ::openat(folder_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
        if (file_.fd >= 0) return 0;
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) return errno;
        std::string pattern = (folderPath_ / ".vantrel-copy-XXXXXX").string();
        file_.fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (file_.fd < 0) return errno;
        ::fchmod(file_.fd, 0644);
        // Set only once the file exists. From here on it marks which way takeName goes and what
        // the destructor removes.
        hidden_ = fs::path(pattern).filename().string();
        return 0;
    }
    int fd() const { return file_.fd; }

    // 0 when it took the name, EEXIST when the name was taken meanwhile, or another errno.
    int takeName(const std::string& name)
    {
        if (hidden_.empty()) {
            // An unnamed file gets its name by linking its entry in /proc, which AT_SYMLINK_FOLLOW
            // resolves to the open file. ENOENT can mean that /proc is not mounted, so the link is
            // then tried from the descriptor itself. linkat fails with EEXIST on a taken name.
            const std::string self = "/proc/self/fd/" + std::to_string(file_.fd);
            if (::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
            if (errno != ENOENT) return errno;
            if (::linkat(file_.fd, "", folder_, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
            return errno;
        }
        if (::renameat2(folder_, hidden_.c_str(), folder_, name.c_str(), RENAME_NOREPLACE) == 0) {
            // The hidden name is gone after the rename; clearing it keeps the destructor from
            // unlinking a name that is no longer this copy's.
            hidden_.clear();
            return 0;
        }
        if (errno != EINVAL) return errno;
        // A file system without the no-replace rename: a hard link never replaces either.
        if (::linkat(folder_, hidden_.c_str(), folder_, name.c_str(), 0) != 0) return errno;
        ::unlinkat(folder_, hidden_.c_str(), 0);
        hidden_.clear();
        return 0;
    }

private:
    int folder_;
    fs::path folderPath_;
    Descriptor file_;
    std::string hidden_;
};

const std::string stoppedText = "The copy was stopped.";

} // namespace

std::optional<fs::path> CloudDrive::folder(const std::string&)
{
    return std::nullopt;
}

std::optional<std::int64_t> CloudDrive::roomLeft()
{
    return std::nullopt;
}

CloudDrive::Reach CloudDrive::reach(const fs::path& folder)
{
    const auto listing = [](const fs::path& path) -> int {
        DIR* dir = ::opendir(path.c_str());
        if (!dir) return errno;
        ::closedir(dir);
        return 0;
    };
    // Only a successful listing counts as there. A refusal of the folder itself settles the
    // answer; for other errors the parent is listed too, since a refusal there also means the
    // program is kept out.
    const int own = listing(folder);
    if (own == 0) return Reach::there;
    if (isRefusalCode(own)) return Reach::refused;
    // A path with a trailing slash has an empty file name, and its parent_path only drops the
    // slash: "/a/b/" needs two steps to reach "/a", while "/a/b" needs one. A bare "b" has an
    // empty parent, which stands for the current directory.
    const fs::path parent = folder.has_relative_path() && folder.filename().empty() ? folder.parent_path().parent_path()
                                                                                    : folder.parent_path();
    const int up = listing(parent.empty() ? fs::path(".") : parent);
    if (isRefusalCode(up)) return Reach::refused;
    return Reach::notThere;
}

CloudDrive::Seen CloudDrive::look(const fs::path& at)
{
    struct stat seen {};
    if (::stat(at.c_str(), &seen) != 0) {
        // Only these two errors prove that nothing is there. After any other the file may still
        // stand, so it is reported as kept with size 0.
        if (errno == ENOENT || errno == ENOTDIR) return Seen{Standing::gone(), 0};
        return Seen{Standing::kept(), 0};
    }
    return Seen{Standing::kept(), std::int64_t(seen.st_size)};
}

std::optional<std::int64_t> CloudDrive::bytes(const std::string& in)
{
    if (in.find("quota remaining") == std::string::npos) return std::nullopt;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto first = std::find_if(in.begin(), in.end(), isDigit);
    if (first == in.end()) return std::nullopt;
    const auto end = std::find_if_not(first, in.end(), isDigit);
    std::int64_t value = 0;
    const char* begin = &*first;
    const char* stop = begin + (end - first);
    // A number too large for 64 bits gives an error and so no value. "quota remaining: 5000 of
    // 9000" gives 5000.
    const auto [at, error] = std::from_chars(begin, stop, value);
    if (error != std::errc() || at != stop) return std::nullopt;
    return value;
}

bool CloudDrive::isRefusal(const std::exception& error)
{
    if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
        // The same number means something else in another category, so only errno-style categories
        // are compared with EACCES and EPERM.
        const auto& category = system->code().category();
        if ((category == std::generic_category() || category == std::system_category()) &&
            isRefusalCode(system->code().value()))
            return true;
    }
    const auto* nested = dynamic_cast<const std::nested_exception*>(&error);
    // Rethrowing a null nested pointer would end the program, so it is checked first. The
    // recursion then follows the chain of causes to its end.
    if (!nested || !nested->nested_ptr()) return false;
    try {
        std::rethrow_exception(nested->nested_ptr());
    } catch (const std::exception& cause) {
        return isRefusal(cause);
    } catch (...) {
        return false;
    }
}

CloudDrive::CopyOutcome CloudDrive::writeFailure(int code, std::int64_t bytes)
{
    if (isRefusalCode(code)) return Outcome::refused();
    if (code == ENOSPC || code == EDQUOT) return Outcome::noRoom(bytes);
    return Outcome::failed(errorText(code));
}

void CloudDrive::setHoldAfterFirstBlock(bool hold)
{
    holdAfterFirstBlock = hold;
}

void CloudDrive::setBeforeTakingName(std::function<void(const fs::path&)> hook)
{
    std::lock_guard lock(hookMutex);
    beforeTakingHook() = std::move(hook);
}

CloudDrive::CopyOutcome CloudDrive::copy(const fs::path& file, const std::string& named, const fs::path& folder,
                                         std::optional<std::int64_t> room, std::stop_token stop)
{
    if (!holdAfterFirstBlock) return copy(file, named, folder, room, [stop] { return stop.stop_requested(); });
    // The third ask is the first after a block: one comes before the name is looked at, one before the first block.
    return copy(file, named, folder, room, [stop, asked = 0]() mutable {
        // Each copy has its own count, as the lambda starts from 0 for each call. The wait's
        // predicate is always false, so only a stop request ends it.
        if (++asked == 3) {
            qCInfo(FoundationKit::logCategory("cloud"), "the copy is held after its first block");
            std::mutex mutex;
            std::condition_variable_any stopped;
            std::unique_lock lock(mutex);
            stopped.wait(lock, stop, [] { return false; });
        }
        return stop.stop_requested();
    });
}

CloudDrive::CopyOutcome CloudDrive::copy(const fs::path& file, const std::string& named, const fs::path& folder,
                                         std::optional<std::int64_t> room, const std::function<bool()>& stopped)
{
    const std::string unreadable = file.filename().string() + " can no longer be read.";
    // Without blocking: a pipe or a device under the name would otherwise hold the copy for ever.
    Descriptor source(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat before {};
    // The source is checked before the folder is made, so an unreadable file leaves no new folder
    // behind.
    if (source.fd < 0 || ::fstat(source.fd, &before) != 0 || !S_ISREG(before.st_mode)) return Outcome::failed(unreadable);
    const std::int64_t size = before.st_size;
    // The name is later resolved relative to the folder, so it must be a single plain name.
    if (!FoundationKit::isPlainFileName(named)) return Outcome::failed(named + " is not a file name.");

    std::error_code made;
    fs::create_directories(folder, made);
    if (made) return isRefusalCode(made.value()) ? Outcome::refused() : Outcome::failed(errorText(made.value()));
    Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.fd < 0) return isRefusalCode(errno) ? Outcome::refused() : Outcome::failed(errorText(errno));

    const fs::path asked(named);
    const std::string stem = asked.stem().string();
    std::string extension = asked.extension().string();
    if (!extension.empty()) extension.erase(0, 1);

    // Lives across rounds of the loop, so the bytes are copied at most once however many names are
    // tried. Declared after `directory`, it is destroyed first, while the folder descriptor its
    // cleanup uses is still open.
    std::optional<ProvenCopy> proven;
    std::string candidate = named;
    int counter = 2;
    // With "clip.mov" and "clip 2.mov" taken by other contents, the third round finds "clip 3.mov"
    // free. If "clip 2.mov" held the same bytes, the second round would answer with it and write
    // nothing.
    for (;;) {
        if (stopped()) return Outcome::failed(stoppedText);
        struct stat standing {};
        // Links are not followed, so even a dangling link counts as a taken name.
        if (::fstatat(directory.fd, candidate.c_str(), &standing, AT_SYMLINK_NOFOLLOW) == 0) {
            if (holdsTheSame(source.fd, size, directory.fd, candidate, stopped))
                return Outcome::kept(candidate, look(folder / candidate), false);
            if (stopped()) return Outcome::failed(stoppedText);
            candidate = nextName(stem, extension, counter++);
            continue;
        }
        if (errno != ENOENT) return isRefusalCode(errno) ? Outcome::refused() : Outcome::failed(errorText(errno));

        // Room is asked about only once a free name is found, so an equal file is still found when
        // the room is too small. Without a value for `room` there is no check beforehand, and a
        // full disk shows up as a write error.
        if (!proven) {
            if (room && *room < size) return Outcome::noRoom(size);
            proven.emplace(directory.fd, folder);
            if (const int failed = proven->open()) return CloudDrive::writeFailure(failed, size);
            std::optional<FoundationKit::CopiedWhole> copied;
            std::optional<FoundationKit::CopiedWhole> readBack;
            try {
                copied = FoundationKit::copyWhole(source.fd, proven->fd(), blockBytes, stopped);
                if (copied) readBack = FoundationKit::hashWhole(proven->fd(), blockBytes, stopped);
            } catch (const std::system_error& error) {
                return CloudDrive::writeFailure(error.code().value(), size);
            }
            if (!copied || !readBack) return Outcome::failed(stoppedText);
            struct stat after {};
            // Matching hashes prove only that the copy equals what was read. This catches a source
            // rewritten halfway, which would give a mix of old and new bytes.
            if (::fstat(source.fd, &after) != 0 || !sameFile(before, after) || copied->bytes != std::uint64_t(size))
                return Outcome::failed(file.filename().string() + " changed while it was copied.");
            if (readBack->bytes != copied->bytes || readBack->hash != copied->hash)
                return Outcome::failed("The copy of " + file.filename().string() + " did not read back the same.");
        }

        {
            std::lock_guard lock(hookMutex);
            // The hook runs with hookMutex held, so it must not call setBeforeTakingName itself,
            // and copies on other threads wait here until it returns.
            if (beforeTakingHook()) beforeTakingHook()(folder / candidate);
        }
        const int taken = proven->takeName(candidate);
        // Taken meanwhile: what stands there now is looked at like any other file under that name.
        if (taken == EEXIST) continue;
        if (taken != 0) return CloudDrive::writeFailure(taken, size);
        ::fsync(directory.fd);
        return Outcome::kept(candidate, look(folder / candidate), true);
    }
}

} // namespace CloudDriveKit
