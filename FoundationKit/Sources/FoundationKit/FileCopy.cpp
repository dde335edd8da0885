#include "FoundationKit/FileCopy.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace FoundationKit {

namespace {

constexpr std::uint64_t hashMultiplier = 0x9E3779B97F4A7C15ull;

std::uint64_t mixed(std::uint64_t state, std::uint64_t value)
{
    state = (state ^ value) * hashMultiplier;
    return state ^ (state >> 29);
}

[[noreturn]] void throwErrno(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

constexpr std::size_t hashBlock = std::size_t(4) << 20;

} // namespace

void ContentHasher::block(const std::uint8_t* bytes)
{
    for (std::size_t lane = 0; lane < 4; ++lane) {
        std::uint64_t value;
        std::memcpy(&value, bytes + 8 * lane, 8);
        lanes_[lane] = mixed(lanes_[lane], value);
    }
}

void ContentHasher::feed(const std::uint8_t* bytes, std::size_t count)
{
    count_ += count;
    if (tailCount_ > 0) {
        const std::size_t taken = std::min(count, blockBytes - tailCount_);
        std::memcpy(tail_ + tailCount_, bytes, taken);
        tailCount_ += taken;
        bytes += taken;
        count -= taken;
        if (tailCount_ < blockBytes) return;
        block(tail_);
        tailCount_ = 0;
    }
    for (; count >= blockBytes; bytes += blockBytes, count -= blockBytes) block(bytes);
    std::memcpy(tail_, bytes, count);
    tailCount_ = count;
}

std::uint64_t ContentHasher::finish() const
{
    // The lanes, the tail and the length are mixed in last, so a run cut short (even by zero bytes) differs.
    std::uint64_t h = 0;
    for (std::uint64_t lane : lanes_) h = mixed(h, lane);
    for (std::size_t at = 0; at < tailCount_; at += 8) {
        std::uint64_t value = 0;
        std::memcpy(&value, tail_ + at, std::min<std::size_t>(8, tailCount_ - at));
        h = mixed(h, value);
    }
    h = (h ^ count_) * hashMultiplier;
    return h ^ (h >> 32);
}

std::uint64_t contentHash(const std::uint8_t* bytes, std::size_t count)
{
    ContentHasher hasher;
    hasher.feed(bytes, count);
    return hasher.finish();
}

std::optional<CopiedWhole> copyWhole(int from, int to, std::size_t block, const std::function<bool()>& stopped)
{
    std::uint64_t done = 0;
    loff_t in = 0;
    bool inKernel = true;
    std::vector<std::uint8_t> buffer;
    for (;;) {
        if (stopped && stopped()) return std::nullopt;
        ssize_t copied = 0;
        if (inKernel) {
            copied = ::copy_file_range(from, &in, to, nullptr, block, 0);
            // Between file systems that cannot copy in the kernel, the bytes go through this process.
            if (copied < 0 && done == 0 && (errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP || errno == ENOSYS)) {
                inKernel = false;
                continue;
            }
        } else {
            if (buffer.empty()) buffer.resize(std::max<std::size_t>(block, 1));
            copied = ::pread(from, buffer.data(), buffer.size(), off_t(done));
            for (ssize_t written = 0; copied > 0 && written < copied;) {
                const ssize_t n = ::write(to, buffer.data() + written, std::size_t(copied - written));
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) throwErrno("write");
                written += n;
            }
        }
        if (copied < 0) {
            if (errno == EINTR) continue;
            throwErrno("copy");
        }
        if (copied == 0) break;
        // The disk starts writing each block while the next is copied, so the flush at the end has little
        // left to do. Only a hint: a file system without it flushes everything at the end.
        ::sync_file_range(to, off_t(done), off_t(copied), SYNC_FILE_RANGE_WRITE);
        done += std::uint64_t(copied);
    }
    // The copy goes to disk while the source is hashed: the two take about as long, and neither waits for the
    // other. (The future's end waits for the flush on every way out.)
    auto flushed = std::async(std::launch::async, [to] { return ::fsync(to) == 0 ? 0 : errno; });
    ContentHasher hasher;
    std::vector<std::uint8_t> chunk(hashBlock);
    for (std::uint64_t at = 0; at < done;) {
        if (stopped && stopped()) return std::nullopt;
        const ssize_t n = ::pread(from, chunk.data(), std::min<std::uint64_t>(chunk.size(), done - at), off_t(at));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throwErrno("read");
        if (n == 0) throw std::system_error(EIO, std::generic_category(), "read");
        hasher.feed(chunk.data(), std::size_t(n));
        at += std::uint64_t(n);
    }
    if (const int error = flushed.get()) throw std::system_error(error, std::generic_category(), "fsync");
    return CopiedWhole{done, hasher.finish()};
}

std::optional<CopiedWhole> hashWhole(int file, std::size_t block, const std::function<bool()>& stopped)
{
    ContentHasher hasher;
    std::vector<std::uint8_t> chunk(std::max<std::size_t>(block, 1));
    std::uint64_t at = 0;
    for (;;) {
        if (stopped && stopped()) return std::nullopt;
        const ssize_t n = ::pread(file, chunk.data(), chunk.size(), off_t(at));
        if (n < 0) {
            if (errno == EINTR) continue;
            throwErrno("read");
        }
        if (n == 0) break;
        hasher.feed(chunk.data(), std::size_t(n));
        at += std::uint64_t(n);
    }
    return CopiedWhole{at, hasher.finish()};
}

} // namespace FoundationKit
