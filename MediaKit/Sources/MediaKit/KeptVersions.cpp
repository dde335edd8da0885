/*
 * Replaces an older movie by a small list from which its exact bytes can be rebuilt out of a newer
 * movie, and rebuilds it on request. Keeping matches the two movies' stored samples by content,
 * writes the list, plays it back against the old movie and then removes that movie. Bringing back
 * first restores the movie the list draws on, writes the bytes to a partial file and renames it
 * into place. Both directions share a process-wide lock and a set of movies in demand, which
 * decides whether a finished keeping may still remove its movie.
 */
#include "MediaKit/KeptVersions.h"

#include "MediaKit/FFmpegSupport.h"

#include <FoundationKit/AtomicFile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace MediaKit {

namespace fs = std::filesystem;

// Named, not anonymous: the kit is built in batches of files that share one unit.
namespace keptVersionsDetail {

constexpr char magic[8] = {'V', 'T', 'K', 'E', 'P', 'T', '1', '\n'};
// A list that draws on a list that draws on … stops here rather than loop.
constexpr int deepest = 256;
// Gaps between samples, and pieces being assembled, are copied in steps of this many bytes, so a
// long stretch is not held in memory at once by the copying buffer.
constexpr int64_t chunk = 1 << 20;

// Guards the set returned by asked() and the moment a movie is removed or brought back. The static
// is created on first use, so no start-up order matters.
std::mutex& folderLock()
{
    static std::mutex lock;
    return lock;
}

// Movies asked for since they were last released, by their whole path.
std::set<std::string>& asked()
{
    static std::set<std::string> movies;
    return movies;
}

// Works on the text of the path, so it also serves a movie that no longer exists: "/a/b/../c.mov"
// and "/a/c.mov" give the same key.
std::string keyOf(const fs::path& movie) { return fs::absolute(movie).lexically_normal().string(); }

struct Range {
    int64_t pos = 0;
    int64_t size = 0;
};

// FNV-1a, over the bytes in order.
struct Hash {
    uint64_t value = 14695981039346656037ull;
    // The value depends on the bytes and their order, not on how they are split among calls, so
    // listOf and assemble may cut the same movie differently and still agree. The cast to uint8_t
    // keeps a byte such as 0xff from being sign-extended and changing the upper bits.
    void add(const char* bytes, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            value ^= uint8_t(bytes[i]);
            value *= 1099511628211ull;
        }
    }
};

uint64_t hashOf(const std::string& bytes)
{
    Hash hash;
    hash.add(bytes.data(), bytes.size());
    return hash.value;
}

// Owns one descriptor for its lifetime, hence no copying: two owners would close it twice.
// Failures throw, and the callers' catch blocks turn that into a plain false.
class File {
public:
    File(const fs::path& path, int flags) : fd_(::open(path.c_str(), flags | O_CLOEXEC, 0644))
    {
        if (fd_ < 0) throw std::runtime_error("cannot open " + path.filename().string());
    }
    ~File()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    int64_t size() const
    {
        struct stat seen {};
        if (::fstat(fd_, &seen) != 0) throw std::runtime_error("cannot measure a file");
        return seen.st_size;
    }
    // Fills `into` with exactly `count` bytes or throws; reaching the end early counts as a
    // failure. pread leaves the file's own position alone, so reads may come in any order.
    void read(int64_t at, int64_t count, std::string& into) const
    {
        into.resize(std::size_t(count));
        int64_t done = 0;
        while (done < count) {
            const ssize_t got = ::pread(fd_, into.data() + done, std::size_t(count - done), at + done);
            if (got <= 0) throw std::runtime_error("cannot read a file to its end");
            done += got;
        }
    }
    // Appends at the descriptor's position. A write may take fewer bytes than offered, so the loop
    // goes on from where the last one stopped.
    void write(const char* bytes, int64_t count)
    {
        int64_t done = 0;
        while (done < count) {
            const ssize_t put = ::write(fd_, bytes + done, std::size_t(count - done));
            if (put <= 0) throw std::runtime_error("cannot write a file");
            done += put;
        }
    }
    void flush()
    {
        if (::fsync(fd_) != 0) throw std::runtime_error("cannot flush a file");
    }

private:
    int fd_;
};

// Every track's stored samples by where they lie in the file, none overlapping; none when FFmpeg cannot read it.
std::optional<std::vector<Range>> samplesOf(const fs::path& movie)
{
    detail::quietLibraries();
    AVFormatContext* context = nullptr;
    AVDictionary* options = nullptr;
    // With edit lists applied, the MOV demuxer can leave samples outside the edits out of its
    // index; here every stored sample counts, shown or not.
    av_dict_set(&options, "ignore_editlist", "1", 0);
    const int opened = avformat_open_input(&context, movie.c_str(), nullptr, &options);
    av_dict_free(&options);
    // A failed open has already freed the context, so there is nothing to close here.
    if (opened < 0) return std::nullopt;
    std::vector<Range> ranges;
    for (unsigned s = 0; s < context->nb_streams; ++s) {
        const int count = avformat_index_get_entries_count(context->streams[s]);
        for (int i = 0; i < count; ++i) {
            const AVIndexEntry* entry = avformat_index_get_entry(context->streams[s], i);
            if (entry && entry->pos >= 0 && entry->size > 0) ranges.push_back({entry->pos, entry->size});
        }
    }
    avformat_close_input(&context);
    std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.pos < b.pos; });
    std::vector<Range> apart;
    int64_t end = 0;
    for (const Range& range : ranges) {
        // A range starting inside the last accepted one is dropped, duplicates included: after
        // bytes 0 to 100, a range from 50 to 130 goes. Its bytes from 100 on are not lost, since
        // listOf stores whatever lies between ranges as the movie's own.
        if (range.pos < end) continue;
        apart.push_back(range);
        end = range.pos + range.size;
    }
    return apart;
}

// One stretch of the kept movie: its own bytes at `offset` of the list's stored bytes, or the newer movie's.
struct Piece {
    bool own = true;
    int64_t length = 0;
    int64_t offset = 0;
};

// `size` and `hash` describe the whole movie being kept, and the pieces' lengths add up to `size`.
// `drawsOnSize` is the newer movie's length when the list was made, which lets a replaced file be
// noticed early. `own` holds the bytes of all own pieces, one after another.
struct List {
    std::string drawsOn;
    int64_t drawsOnSize = 0;
    int64_t size = 0;
    uint64_t hash = 0;
    std::vector<Piece> pieces;
    std::string own;
};

// Lowest byte first whatever the machine's order: 0x0102 is stored as 02 01 and six zeros.
void put64(std::string& out, uint64_t value)
{
    for (int i = 0; i < 8; ++i) out.push_back(char((value >> (8 * i)) & 0xff));
}

uint64_t take64(const std::string& in, std::size_t& at)
{
    if (at + 8 > in.size()) throw std::runtime_error("the list is cut short");
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value |= uint64_t(uint8_t(in[at + i])) << (8 * i);
    at += 8;
    return value;
}

// The own bytes come last and without a length, so read() takes everything after the pieces as
// theirs. A change of order or width here must be made in read() too.
std::string written(const List& list)
{
    std::string out(magic, sizeof magic);
    put64(out, list.drawsOn.size());
    out += list.drawsOn;
    put64(out, uint64_t(list.drawsOnSize));
    put64(out, uint64_t(list.size));
    put64(out, list.hash);
    put64(out, list.pieces.size());
    for (const Piece& piece : list.pieces) {
        out.push_back(piece.own ? 0 : 1);
        put64(out, uint64_t(piece.length));
        put64(out, uint64_t(piece.offset));
    }
    out += list.own;
    return out;
}

// A zero byte is refused as well because the path is handed to open as a C string, which would end
// there and name a different file.
bool isPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

List read(const fs::path& at)
{
    const std::string in = FoundationKit::readFile(at);
    if (in.compare(0, sizeof magic, magic, sizeof magic) != 0) throw std::runtime_error("not a kept movie's list");
    std::size_t cursor = sizeof magic;
    List list;
    const uint64_t nameLength = take64(in, cursor);
    // The fixed limit is tested first, which also keeps the sum beside it from wrapping on a huge
    // length.
    if (nameLength > 4096 || cursor + nameLength > in.size()) throw std::runtime_error("the list is cut short");
    list.drawsOn = in.substr(cursor, nameLength);
    cursor += nameLength;
    // The list names one movie beside it, never a path.
    if (!isPlainName(list.drawsOn)) throw std::runtime_error("the list names no plain file");
    list.drawsOnSize = int64_t(take64(in, cursor));
    list.size = int64_t(take64(in, cursor));
    list.hash = take64(in, cursor);
    const uint64_t count = take64(in, cursor);
    // A piece takes 17 bytes: one flag and two 64-bit numbers. With 40 bytes left at most 2 fit,
    // so a damaged count is refused before the loop starts.
    if (count > (in.size() - cursor) / 17) throw std::runtime_error("the list is cut short");
    int64_t total = 0;
    for (uint64_t i = 0; i < count; ++i) {
        if (cursor >= in.size()) throw std::runtime_error("the list is cut short");
        Piece piece;
        piece.own = in[cursor++] == 0;
        piece.length = int64_t(take64(in, cursor));
        piece.offset = int64_t(take64(in, cursor));
        if (piece.length <= 0 || piece.offset < 0) throw std::runtime_error("the list is damaged");
        total += piece.length;
        list.pieces.push_back(piece);
    }
    list.own = in.substr(cursor);
    if (total != list.size) throw std::runtime_error("the list is damaged");
    for (const Piece& piece : list.pieces) {
        const int64_t bound = piece.own ? int64_t(list.own.size()) : list.drawsOnSize;
        // Compared by subtraction so that a huge offset plus length cannot overflow. With a bound
        // of 100, offset 90 and length 20 fail because 20 exceeds the 10 bytes left.
        if (piece.offset > bound || piece.length > bound - piece.offset) throw std::runtime_error("the list is damaged");
    }
    return list;
}

// Hands the kept movie's bytes, in order, to `take`; throws when they are not the ones it was kept with.
void assemble(const List& list, const fs::path& folder, const std::function<void(const std::string&)>& take)
{
    File source(folder / list.drawsOn, O_RDONLY);
    if (source.size() != list.drawsOnSize) throw std::runtime_error(list.drawsOn + " has changed");
    Hash hash;
    std::string bytes;
    for (const Piece& piece : list.pieces) {
        for (int64_t done = 0; done < piece.length; done += chunk) {
            const int64_t count = std::min(chunk, piece.length - done);
            if (piece.own) bytes.assign(list.own, std::size_t(piece.offset + done), std::size_t(count));
            else source.read(piece.offset + done, count, bytes);
            hash.add(bytes.data(), bytes.size());
            take(bytes);
        }
    }
    // This is known only after `take` has had every byte, so a caller must treat what it received
    // as provisional until assemble returns. It catches a newer movie that changed but kept its
    // length.
    if (hash.value != list.hash) throw std::runtime_error("the kept movie does not come out as it was");
}

// The list of `old` as stretches of `now`; none when they share less than half of `old`.
std::optional<List> listOf(const fs::path& old, const fs::path& now)
{
    const auto oldSamples = samplesOf(old);
    const auto nowSamples = samplesOf(now);
    if (!oldSamples || !nowSamples) return std::nullopt;
    File a(old, O_RDONLY);
    File b(now, O_RDONLY);
    const int64_t size = a.size();
    std::unordered_multimap<uint64_t, Range> found;
    std::string bytes;
    for (const Range& range : *nowSamples) {
        b.read(range.pos, range.size, bytes);
        // The key merely narrows the search; a match is accepted below after comparing size and
        // bytes, so two samples with equal keys do no harm.
        found.emplace(hashOf(bytes) ^ uint64_t(range.size), range);
    }

    List list;
    list.drawsOn = now.filename().string();
    list.drawsOnSize = b.size();
    list.size = size;
    Hash hash;
    int64_t shared = 0;
    // Own bytes are appended to `list.own` here alone, so if the last piece is an own one it ends
    // exactly where the new bytes go and can simply grow.
    const auto own = [&](const std::string& piece) {
        hash.add(piece.data(), piece.size());
        if (piece.empty()) return;
        if (!list.pieces.empty() && list.pieces.back().own) list.pieces.back().length += int64_t(piece.size());
        else list.pieces.push_back({true, int64_t(piece.size()), int64_t(list.own.size())});
        list.own += piece;
    };
    // Reads through the shared `bytes` buffer, so it has to run before a sample is read into that
    // buffer, not between the reading and the use of it.
    const auto ownStretch = [&](int64_t from, int64_t to) {
        for (int64_t at = from; at < to; at += chunk) {
            a.read(at, std::min(chunk, to - at), bytes);
            own(bytes);
        }
    };
    std::string theirs;
    int64_t cursor = 0;
    for (const Range& range : *oldSamples) {
        // Ranges are sorted by position; from one that runs past the end of the file on, the rest
        // is stored as own bytes by the last ownStretch.
        if (range.pos + range.size > size) break;
        ownStretch(cursor, range.pos);
        a.read(range.pos, range.size, bytes);
        std::optional<Range> match;
        const auto [first, last] = found.equal_range(hashOf(bytes) ^ uint64_t(range.size));
        for (auto it = first; it != last && !match; ++it) {
            if (it->second.size != range.size) continue;
            b.read(it->second.pos, it->second.size, theirs);
            if (theirs == bytes) match = it->second;
        }
        if (match) {
            hash.add(bytes.data(), bytes.size());
            shared += range.size;
            Piece* before = list.pieces.empty() ? nullptr : &list.pieces.back();
            // Samples that also follow one another in the newer movie become one piece: 200 bytes
            // at 1000 and then 300 at 1200 give a single piece of 500 at 1000.
            if (before && !before->own && before->offset + before->length == match->pos) before->length += range.size;
            else list.pieces.push_back({false, range.size, match->pos});
        } else {
            own(bytes);
        }
        cursor = range.pos + range.size;
    }
    ownStretch(cursor, size);
    list.hash = hash.value;
    // Exactly half is enough: of 1000 bytes, 500 shared give a list and 499 give none.
    if (shared * 2 < size) return std::nullopt;
    return list;
}

// The caller holds folderLock. The lock is not recursive, so the chain of lists is followed
// through this function rather than through bringBack.
bool bringBackHeld(const fs::path& movie, int depth)
{
    // Noted before looking at the disk, so that a keeping under way finds it even when the movie
    // is still there and nothing has to be written. The recursion notes each movie drawn on in the
    // same way.
    asked().insert(keyOf(movie));
    std::error_code error;
    if (fs::exists(movie, error)) return true;
    const fs::path kept = KeptVersions::listOf(movie);
    if (depth > deepest || !fs::exists(kept, error)) return false;
    const fs::path folder = movie.parent_path();
    const fs::path partial = folder / ("." + movie.filename().string() + ".back");
    try {
        const List list = read(kept);
        if (!bringBackHeld(folder / list.drawsOn, depth + 1)) return false;
        {
            // The inner block closes the file before it is renamed.
            File out(partial, O_WRONLY | O_CREAT | O_TRUNC);
            assemble(list, folder, [&](const std::string& bytes) { out.write(bytes.data(), int64_t(bytes.size())); });
            out.flush();
        }
        // Renaming within one folder swaps the name in one step, so the movie's name does not show
        // a half-written file. The list goes afterwards: if the process stops in between, the
        // whole movie is there and the next call returns at the check above.
        fs::rename(partial, movie);
        fs::remove(kept, error);
        return true;
    } catch (const std::exception&) {
        fs::remove(partial, error);
        return false;
    }
}

} // namespace keptVersionsDetail


fs::path KeptVersions::listOf(const fs::path& movie)
{
    return movie.parent_path() / ("." + movie.filename().string() + ".kept");
}

// Touches just the set in memory; without it, keep refuses to remove a movie that was brought back
// earlier in this process.
void KeptVersions::release(const fs::path& old)
{
    std::lock_guard held(keptVersionsDetail::folderLock());
    keptVersionsDetail::asked().erase(keptVersionsDetail::keyOf(old));
}

bool KeptVersions::keep(const fs::path& old, const fs::path& now)
{
    std::error_code error;
    // A list stores a bare file name looked up in its own folder, so both movies must share one,
    // and a movie cannot draw on itself.
    if (old.parent_path().lexically_normal() != now.parent_path().lexically_normal() || old == now) return false;
    if (!fs::is_regular_file(old, error) || !fs::is_regular_file(now, error)) return false;
    const fs::path kept = listOf(old);
    try {
        const std::optional<keptVersionsDetail::List> list = keptVersionsDetail::listOf(old, now);
        if (!list) return false;
        FoundationKit::writeFileAtomically(kept, keptVersionsDetail::written(*list));
        // Read back from the disk and compared with the movie before the movie goes.
        keptVersionsDetail::File a(old, O_RDONLY);
        int64_t at = 0;
        std::string mine;
        keptVersionsDetail::assemble(keptVersionsDetail::read(kept), old.parent_path(), [&](const std::string& bytes) {
            a.read(at, int64_t(bytes.size()), mine);
            if (mine != bytes) throw std::runtime_error("the list does not give the movie back");
            at += int64_t(bytes.size());
        });
        // The comparison above covers the bytes that were delivered; this one makes sure that none
        // are missing at the end.
        if (at != a.size()) throw std::runtime_error("the list does not give the movie back");
        // Taken after the slow reading and comparing, so a bringBack need not wait for them. The
        // check and the removal must stay under the one lock, or a movie could be asked for
        // between them and then vanish.
        std::lock_guard held(keptVersionsDetail::folderLock());
        if (keptVersionsDetail::asked().count(keptVersionsDetail::keyOf(old))) {
            fs::remove(kept, error);
            return false;
        }
        fs::remove(old);
        return true;
    } catch (const std::exception&) {
        // Also reached when removing the old movie fails; the list goes, as the movie itself is
        // still there.
        fs::remove(kept, error);
        return false;
    }
}

bool KeptVersions::bringBack(const fs::path& movie)
{
    std::lock_guard held(keptVersionsDetail::folderLock());
    return keptVersionsDetail::bringBackHeld(movie, 0);
}

} // namespace MediaKit
