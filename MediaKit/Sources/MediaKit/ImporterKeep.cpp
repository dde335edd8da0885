#include "MediaKit/Importer.h"

#include <MediaKit/MediaReader.h>
#include <MediaKit/SoundShape.h>
#include <MediaKit/VideoShape.h>

#include <AsyncKit/CancellationError.h>
#include <AsyncKit/Task.h>

#include <FoundationKit/Log.h>
#include <FoundationKit/NumberText.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MediaKit {

namespace {

constexpr std::size_t copyChunk = std::size_t(64) << 20;

struct KeepFile {
    int fd = -1;
    explicit KeepFile(int fd) : fd(fd) {}
    ~KeepFile()
    {
        if (fd >= 0) ::close(fd);
    }
    KeepFile(const KeepFile&) = delete;
    KeepFile& operator=(const KeepFile&) = delete;
};

[[noreturn]] void throwErrno(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void removeQuietly(const std::filesystem::path& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

void syncFile(const std::filesystem::path& path)
{
    KeepFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) throwErrno("open " + path.string());
    if (::fsync(file.fd) != 0) throwErrno("fsync " + path.string());
}

// The length of a file and Importer::hash of its bytes, read back from disk.
std::pair<uint64_t, uint64_t> lengthAndHash(const std::filesystem::path& path)
{
    KeepFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) throwErrno("open " + path.string());
    Importer::Hasher hasher;
    uint64_t length = 0;
    std::vector<uint8_t> chunk(std::size_t(4) << 20);
    for (;;) {
        const ssize_t got = ::read(file.fd, chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            throwErrno("read " + path.string());
        }
        if (got == 0) break;
        hasher.feed(chunk.data(), std::size_t(got));
        length += uint64_t(got);
    }
    return {length, hasher.finish()};
}

} // namespace

int Importer::keptFps(double frameRate)
{
    const double rounded = std::round(frameRate);
    if (!std::isfinite(rounded)) return 1;
    return int(std::clamp(rounded, 1.0, 60.0));
}

namespace {

std::string lowerExtension(const std::filesystem::path& path)
{
    std::string ending = path.extension().string();
    if (!ending.empty()) ending.erase(0, 1);
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ending;
}

// Without a check of its own, the caller's task is asked.
bool keepCancelled(const std::function<bool()>& cancelled)
{
    return cancelled ? cancelled() : AsyncKit::isCancelled();
}

void stopWhenCancelled(const std::function<bool()>& cancelled)
{
    if (keepCancelled(cancelled)) throw AsyncKit::CancellationError();
}

} // namespace

uint64_t Importer::copyWhole(const std::filesystem::path& from, const std::filesystem::path& to,
                             const std::function<bool()>& cancelled)
{
    KeepFile in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.fd < 0) throwErrno("open " + from.string());
    KeepFile out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (out.fd < 0) throwErrno("create " + to.string());
    // The kernel copies; the hash reads the source alongside (from the page cache it has just filled).
    Hasher hasher;
    uint64_t done = 0;
    std::vector<uint8_t> chunk;
    for (;;) {
        if (cancelled && cancelled()) throw AsyncKit::CancellationError();
        const ssize_t copied = ::copy_file_range(in.fd, nullptr, out.fd, nullptr, copyChunk, 0);
        if (copied < 0) {
            if (errno == EINTR) continue;
            throwErrno("copy " + from.string());
        }
        if (copied == 0) break;
        chunk.resize(std::size_t(copied));
        const off_t at = off_t(done);
        std::size_t got = 0;
        while (got < chunk.size()) {
            const ssize_t n = ::pread(in.fd, chunk.data() + got, chunk.size() - got, at + off_t(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throwErrno("read " + from.string());
            got += std::size_t(n);
        }
        hasher.feed(chunk.data(), chunk.size());
        done += uint64_t(copied);
    }
    return hasher.finish();
}

std::optional<Importer::Kept> Importer::forget(const std::filesystem::path& destination, const std::string& reason)
{
    removeQuietly(destination);
    qCInfo(log(), "a video not kept as it was (%s): written again", reason.c_str());
    return std::nullopt;
}

std::optional<Importer::Kept> Importer::copy(const std::filesystem::path& source,
                                             const std::filesystem::path& destination, const Kept& making,
                                             const std::function<bool()>& cancelled, const Copier& copier)
{
    const auto sourceVideo = VideoShape::of(source);
    const auto sourceSound = SoundShape::of(source);
    std::optional<std::string> reason;
    if (!copiedKinds().contains(lowerExtension(source)))
        reason = "a file of another kind";
    else if (sourceSound)
        reason = sourceSound->refusal();
    if (reason) {
        qCInfo(log(), "not only copied, its sound written again: %s", reason->c_str());
        return std::nullopt;
    }

    stopWhenCancelled(cancelled);
    const auto start = std::chrono::steady_clock::now();
    removeQuietly(destination);
    uint64_t sourceHash = 0;
    try {
        sourceHash = copier(source, destination, [&cancelled] { return keepCancelled(cancelled); });
    } catch (const AsyncKit::CancellationError&) {
        removeQuietly(destination);
        throw;
    }
    stopWhenCancelled(cancelled);

    // Shapes alone would pass media cut short behind an index at the front: the bytes must be the source's.
    syncFile(destination);
    const auto [length, readBack] = lengthAndHash(destination);
    const Failure differs = Failure::writing("what was copied did not read the same");
    if (length != std::filesystem::file_size(source) || readBack != sourceHash) throw differs;
    if (VideoShape::of(destination) != sourceVideo || !sourceVideo) throw differs;
    if (SoundShape::of(destination) != sourceSound) throw differs;

    qCInfo(log(), "only copied, its sound as it was, in %s s", FoundationKit::fixedText(secondsSince(start), 2).c_str());
    Kept kept = making;
    kept.sound = sourceSound.has_value();
    return kept;
}

std::optional<Importer::Kept> Importer::keep(const std::filesystem::path& source,
                                             const std::filesystem::path& destination, const Proof& proving,
                                             const std::function<bool()>& cancelled, const Copier& copier)
{
    (void)proving;
    try {
        const auto shape = VideoShape::of(source);
        if (!shape) return std::nullopt;
        if (const auto refusal = shape->refusal()) {
            qCInfo(log(), "a video written again: %s", refusal->c_str());
            return std::nullopt;
        }
        const double duration = MediaReader(source).duration();
        if (!std::isfinite(duration) || !(duration > 0.05)) return std::nullopt;

        Kept making;
        making.size = shape->upright();
        making.duration = duration;
        making.fps = keptFps(shape->frameRate);
        if (auto whole = copy(source, destination, making, cancelled, copier)) return whole;
        // The sample-by-sample road is not built yet: the video is written again.
        return std::nullopt;
    } catch (const AsyncKit::CancellationError&) {
        removeQuietly(destination);
        throw;
    } catch (const std::exception& error) {
        return forget(destination, error.what());
    }
}

} // namespace MediaKit
