/*
 * Reads whole files and replaces them so that a reader finds either the old contents or the
 * complete new ones. Writing goes to a temporary file beside the target, which is given its
 * permissions, filled, flushed to disk and closed before it is renamed over the target. Failures
 * up to and including the rename remove the temporary file and throw a FileError, leaving the
 * target as it was.
 */
#include "FoundationKit/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace FoundationKit {

namespace {

std::string describe(FileError::Kind kind, const std::filesystem::path& path, const std::string& detail)
{
    std::string verb;
    switch (kind) {
    case FileError::Kind::cannotCreate: verb = "could not be created"; break;
    case FileError::Kind::cannotWrite: verb = "could not be written"; break;
    case FileError::Kind::cannotReplace: verb = "could not be replaced"; break;
    case FileError::Kind::cannotRead: verb = "could not be read"; break;
    }
    // Only the file's name goes into the message, not its folder; the system's reason follows in
    // brackets when there is one.
    std::string text = "The file \"" + path.filename().string() + "\" " + verb + ".";
    if (!detail.empty()) text += " (" + detail + ")";
    return text;
}

bool writeAll(int fd, std::string_view bytes)
{
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than offered, so the loop moves on by what was accepted. An
        // interrupted call is simply repeated.
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

// The message is built from path_, not from the parameter, which has been moved from by then;
// path_ has to be initialised before message_.
FileError::FileError(Kind kind, std::filesystem::path path, std::string detail)
    : kind_(kind), path_(std::move(path)), message_(describe(kind_, path_, detail))
{
}

void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes)
{
    // The temporary file has to share the target's folder because rename cannot cross file
    // systems. A bare file name has no parent path, so the current folder stands in.
    const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkstemp overwrites the six X characters in pattern, so afterwards pattern holds the real
    // name that unlink and rename need.
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw FileError(FileError::Kind::cannotCreate, target, std::strerror(errno));

    auto fail = [&](FileError::Kind kind) {
        // Saved first because close and unlink can overwrite errno.
        const std::string reason = std::strerror(errno);
        ::close(fd);
        ::unlink(pattern.c_str());
        throw FileError(kind, target, reason);
    };
    // Keep the target's permissions when it exists; new files get the usual 0644.
    struct stat existing {};
    mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    // mkstemp creates the file readable and writable by its owner only, so the mode has to be set
    // explicitly.
    if (::fchmod(fd, mode) != 0) fail(FileError::Kind::cannotWrite);
    if (!writeAll(fd, bytes)) fail(FileError::Kind::cannotWrite);
    // The contents must be on disk before the rename; otherwise a crash could leave the new name
    // pointing at incomplete data.
    if (::fsync(fd) != 0) fail(FileError::Kind::cannotWrite);
    // fail is not used from here on because it would close the descriptor a second time.
    if (::close(fd) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(pattern.c_str());
        throw FileError(FileError::Kind::cannotWrite, target, reason);
    }
    if (::rename(pattern.c_str(), target.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(pattern.c_str());
        throw FileError(FileError::Kind::cannotReplace, target, reason);
    }
    // Make the rename itself durable.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // The new contents are already in place, so failing to open or sync the folder is not reported
    // as an error.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError(FileError::Kind::cannotRead, path, std::strerror(errno));
    std::ostringstream contents;
    contents << in.rdbuf();
    // Checks the input stream, not contents: inserting an empty file's buffer sets the fail bit on
    // contents, yet an empty file is valid and returns an empty string.
    if (in.bad()) throw FileError(FileError::Kind::cannotRead, path, "");
    return contents.str();
}

} // namespace FoundationKit
