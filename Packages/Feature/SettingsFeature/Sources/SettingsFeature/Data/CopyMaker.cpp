/*
 * Chooses the file and name under which a recording is copied, sums the sizes of such files, and
 * passes copies to the drive data source. weight() and copy() both go through source(), so they
 * follow the same rule, but each looks at the disk anew and can pick differently if the brought-in
 * file changes in between.
 */
#include "SettingsFeature/Data/CopyMaker.h"

#include <AsyncKit/Executor.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SettingsFeature {

namespace {

// A regular file (links followed) that opens for reading. The type is looked at first, so a pipe or a device
// is never opened.
bool isReadableRegularFile(const std::string& path)
{
    struct stat seen {};
    if (::stat(path.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode)) return false;
    // Opening is the real test of read permission. O_NONBLOCK keeps the call from waiting should
    // the path have become a pipe since stat().
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::int64_t sizeOf(const std::filesystem::path& path)
{
    struct stat seen {};
    if (::stat(path.c_str(), &seen) != 0) return 0;
    return std::int64_t(seen.st_size);
}

} // namespace

CopyMaker::CopyMaker(std::shared_ptr<const CloudDriveLocalDataSourcing> drive) : drive_(std::move(drive)) {}

std::string CopyMaker::videoName(const std::string& recordingName)
{
    // A slash would split the name into folders, so it becomes a dash, as does a colon: "a/b:c"
    // gives "a-b-c.mov". An empty name gives "Video.mov".
    std::string name = recordingName;
    std::replace(name.begin(), name.end(), '/', '-');
    std::replace(name.begin(), name.end(), ':', '-');
    if (name.empty()) name = "Video";
    return name + ".mov";
}

CopyMaker::Source CopyMaker::source(const CopyRecording& recording) const
{
    if (recording.originalPath && isReadableRegularFile(*recording.originalPath)) {
        const std::filesystem::path original(*recording.originalPath);
        return Source{original, original.filename().string()};
    }
    return Source{std::filesystem::path(recording.madeVideoPath), videoName(recording.name)};
}

AsyncKit::Task<std::int64_t> CopyMaker::weight(std::vector<CopyRecording> recordings) const
{
    // Leaves the caller's thread before the first stat(), since each recording costs file system
    // calls.
    co_await AsyncKit::onPool();
    std::int64_t total = 0;
    for (const auto& recording : recordings) total += sizeOf(source(recording).url);
    co_return total;
}

AsyncKit::Task<CloudDriveKit::CopyOutcome> CopyMaker::copy(CopyRecording recording, std::filesystem::path folder,
                                                           std::optional<std::int64_t> room, std::stop_token stop) const
{
    // The switch comes before source(), so that its blocking look at the disk also happens on the
    // utility executor.
    co_await AsyncKit::on(AsyncKit::utilityExecutor());
    const Source picked = source(recording);
    co_return co_await drive_->copy(picked.url, picked.name, folder, room, stop);
}

} // namespace SettingsFeature
