/*
 * Reads and edits the index of an ISO or QuickTime movie by walking its boxes in memory. A movie
 * lookup finds the "moov" box and loads its content, and the helpers then descend through child
 * boxes by type, with offsets that count from the start of that content. Fields whose width
 * depends on a box's version are checked against the box before they are read, and the readers
 * turn what they find into plain values. Replacing edits rebuilds the whole index in memory,
 * appends it to the file, syncs it, and only then turns the old index into free space. No state is
 * kept between calls.
 */
#include <MediaKit/MovieBoxes.h>

#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace MediaKit {

namespace {

// A movie box this large is no index of a movie anyone made; reading it whole would only waste memory.
constexpr uint64_t movieLimit = uint64_t(1) << 28;

using Bytes = std::span<const uint8_t>;

// The first child of that type inside `parent`.
std::optional<MovieBoxes::Box> child(Bytes bytes, const MovieBoxes::Box& parent, std::string_view type)
{
    // The walk covers one level only, so a deeper box takes one call for each level on the way
    // down.
    for (auto& box : MovieBoxes::boxes(bytes, parent.body, parent.end))
        if (box.type == type) return box;
    return std::nullopt;
}

// True when `count` bytes at `at` lie within the box.
bool holds(const MovieBoxes::Box& box, std::size_t at, std::size_t count)
{
    // The order of the tests matters: `at <= box.end` comes before the subtraction, which is
    // unsigned and would wrap for an offset past the end.
    return at >= box.body && at <= box.end && count <= box.end - at;
}

// The "tkhd" id, or none when the box is too short for it.
std::optional<uint32_t> trackId(Bytes bytes, const MovieBoxes::Box& tkhd)
{
    if (!holds(tkhd, tkhd.body, 1)) return std::nullopt;
    // Version 1 has two 8-byte times before the id where version 0 has two 4-byte ones: 4 + 8 + 8
    // = 20 against 4 + 4 + 4 = 12.
    const std::size_t at = tkhd.body + (bytes[tkhd.body] == 1 ? 20 : 12);
    if (!holds(tkhd, at, 4)) return std::nullopt;
    return uint32_t(MovieBoxes::number(bytes, at, 4));
}

// A version-0 or version-1 field: `narrow` bytes at `at0`, or `wide` bytes at `at1`.
std::optional<uint64_t> versioned(Bytes bytes, const MovieBoxes::Box& box, std::size_t at0, std::size_t at1,
                                  int narrow, int wide)
{
    // The version is the first content byte, so an empty box has none to choose the layout by. Any
    // version other than 1 is read with the version-0 layout.
    if (!holds(box, box.body, 1)) return std::nullopt;
    const bool one = bytes[box.body] == 1;
    const std::size_t at = box.body + (one ? at1 : at0);
    const int count = one ? wide : narrow;
    if (!holds(box, at, std::size_t(count))) return std::nullopt;
    return MovieBoxes::number(bytes, at, count);
}

// The "trak" whose "tkhd" carries the id, and that "tkhd".
struct Trak {
    MovieBoxes::Box trak;
    MovieBoxes::Box tkhd;
};
std::optional<Trak> findTrak(Bytes bytes, const std::vector<MovieBoxes::Box>& top, uint32_t id)
{
    for (const auto& trak : top) {
        if (trak.type != "trak") continue;
        const auto tkhd = child(bytes, trak, "tkhd");
        // An unreadable id is an empty optional, which equals no number, so such a track is passed
        // over and the search goes on.
        if (tkhd && trackId(bytes, *tkhd) == id) return Trak{trak, *tkhd};
    }
    return std::nullopt;
}

// The "mdhd" time scale of a track, as a signed number; none when a box or the field is missing.
std::optional<int64_t> mediaScale(Bytes bytes, const MovieBoxes::Box& trak)
{
    const auto mdia = child(bytes, trak, "mdia");
    const auto mdhd = mdia ? child(bytes, *mdia, "mdhd") : std::nullopt;
    if (!mdhd) return std::nullopt;
    // Both versions store the scale in 4 bytes; only its place differs, after two 4-byte times (4
    // + 8 = 12) or two 8-byte ones (4 + 16 = 20).
    const auto scale = versioned(bytes, *mdhd, 12, 20, 4, 4);
    if (!scale) return std::nullopt;
    // The narrowing to 32 bits comes first so that the top bit acts as a sign: 0xFFFFFFFF becomes
    // -1, which callers can refuse as below 1.
    return int64_t(int32_t(uint32_t(*scale)));
}

// An edit list located but not yet decoded. Entry offsets are valid only for indexes below
// `fitting`; `count` comes from the file and may promise more than there is.
struct Elst {
    MovieBoxes::Box box;
    bool wide = false;
    uint64_t count = 0;   // promised
    uint64_t fitting = 0; // whole entries the box holds, up to the count
    bool headed = false;  // the box holds its version and count
    std::size_t entrySize() const { return wide ? 20 : 12; }
    // The 8 bytes skipped are the version, the flags and the entry count. In a version-0 list,
    // entry 2 starts at body + 8 + 2 * 12 = body + 32.
    std::size_t entryAt(uint64_t i) const { return box.body + 8 + std::size_t(i) * entrySize(); }
};
// Tells a missing list from a damaged one: no "elst" gives none, while one too short for its count
// comes back with `headed` false and no entries.
std::optional<Elst> findElst(Bytes bytes, const MovieBoxes::Box& trak)
{
    const auto edts = child(bytes, trak, "edts");
    const auto elst = edts ? child(bytes, *edts, "elst") : std::nullopt;
    if (!elst) return std::nullopt;
    Elst found{*elst};
    if (!holds(*elst, elst->body, 8)) return found;
    found.headed = true;
    found.wide = bytes[elst->body] == 1;
    found.count = MovieBoxes::number(bytes, elst->body + 4, 4);
    // The entry size depends on `wide`, so the version must be stored first. With 40 content
    // bytes, version 0 and a count of 5, (40 - 8) / 12 = 2 entries fit.
    found.fitting = std::min<uint64_t>(found.count, (elst->end - elst->body - 8) / found.entrySize());
    return found;
}

// The media time of entry `i`, sign-extended so that a 4-byte 0xFFFFFFFF reads as -1, the mark of
// an empty edit. `i` must be below `fitting`, as nothing is checked here.
int64_t entryMediaTime(Bytes bytes, const Elst& elst, uint64_t i)
{
    const std::size_t at = elst.entryAt(i);
    return elst.wide ? int64_t(MovieBoxes::number(bytes, at + 8, 8)) : int64_t(int32_t(MovieBoxes::number(bytes, at + 4, 4)));
}

// The sample descriptions of a track of that handler, with the boxes after each one's fixed fields.
std::vector<MovieBoxes::SampleEntry> descriptions(Bytes bytes, const MovieBoxes::Box& trak, const std::string& handler)
{
    std::vector<MovieBoxes::SampleEntry> found;
    auto box = child(bytes, trak, "mdia");
    // Each step searches inside the box the last one found, so a missing level ends the descent
    // with an empty list.
    for (const char* type : {"minf", "stbl", "stsd"}) {
        if (!box) return found;
        box = child(bytes, *box, type);
    }
    if (!box || !holds(*box, box->body, 8)) return found;
    const uint64_t count = MovieBoxes::number(bytes, box->body + 4, 4);
    for (const auto& entry : MovieBoxes::boxes(bytes, box->body + 8, box->end)) {
        // The box may hold more entries than its count states; those beyond it are ignored, and a
        // count of 0 gives an empty list.
        if (found.size() == count) break;
        MovieBoxes::SampleEntry description{entry.type, {}};
        // Six reserved bytes and the data reference, then the fields of the kind of sample.
        std::size_t fields = 0;
        if (handler == "vide") {
            fields = 78;
        } else if (handler == "soun" && holds(entry, entry.body + 8, 2)) {
            const auto version = MovieBoxes::number(bytes, entry.body + 8, 2);
            // Version 0 has 8 + 20 = 28 bytes of fixed fields, and version 1 adds 16 to make 44.
            // An unknown version gives 0, which means the child boxes cannot be located: the
            // description is still listed, but without boxes.
            fields = version == 0 ? 28 : version == 1 ? 44 : version == 2 ? 64 : 0;
        }
        if (fields != 0 && entry.end - entry.body >= fields) {
            // The contents are copied out, so a description stays valid after the movie's bytes
            // are gone.
            for (const auto& inner : MovieBoxes::boxes(bytes, entry.body + fields, entry.end))
                description.boxes.emplace_back(inner.type,
                                               std::vector<uint8_t>(bytes.begin() + std::ptrdiff_t(inner.body),
                                                                    bytes.begin() + std::ptrdiff_t(inner.end)));
        }
        found.push_back(std::move(description));
    }
    return found;
}

// Reads from an open file descriptor, as much as it gives.
std::size_t readFrom(int fd, uint64_t at, std::span<uint8_t> into)
{
    std::size_t done = 0;
    while (done < into.size()) {
        // One call may return fewer bytes than asked, hence the loop. An error ends it just as the
        // end of the file does, so callers compare the count with what they needed.
        const ssize_t got = ::pread(fd, into.data() + done, into.size() - done, off_t(at + done));
        if (got <= 0) break;
        done += std::size_t(got);
    }
    return done;
}

// Writes all the bytes at that offset or answers false, in which case some of them may already be
// in the file.
bool writeTo(int fd, uint64_t at, Bytes bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(at + done));
        if (put <= 0) return false;
        done += std::size_t(put);
    }
    return true;
}

// Owns one file descriptor and closes it on every way out of a scope. Opening may fail, which
// leaves a negative number, so users test `get()` before relying on it.
class Descriptor {
public:
    Descriptor(const std::filesystem::path& file, int flags) : fd_(::open(file.c_str(), flags | O_CLOEXEC)) {}
    ~Descriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would hold the same number and close it a second time, perhaps after the system had
    // given it to another file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Appends the low `count` bytes of a value, highest first: 0x1234 in 4 bytes gives 00 00 12 34.
// Higher bytes are dropped, so the caller picks a width that fits.
void put(std::vector<uint8_t>& out, uint64_t value, int count)
{
    for (int shift = 8 * (count - 1); shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

// Writes a big-endian value over bytes already there, without changing the length. The caller must
// have checked that the field lies within the vector, as `durationField` does.
void overwrite(std::vector<uint8_t>& bytes, std::size_t at, uint64_t value, int count)
{
    for (int i = 0; i < count; ++i) bytes[at + std::size_t(i)] = uint8_t(value >> (8 * (count - 1 - i)));
}

// Copies the bytes from `from` up to but not including `to`. `out` must not be the vector that
// `bytes` looks into, since growing it could move the storage.
void append(std::vector<uint8_t>& out, Bytes bytes, std::size_t from, std::size_t to)
{
    out.insert(out.end(), bytes.begin() + std::ptrdiff_t(from), bytes.begin() + std::ptrdiff_t(to));
}

// A box of that type around the content, with an 8-byte header.
std::vector<uint8_t> wrapped(const char* type, const std::vector<uint8_t>& content)
{
    std::vector<uint8_t> box;
    // The size counts the header too: 4 content bytes make a box of size 12.
    put(box, content.size() + 8, 4);
    box.insert(box.end(), type, type + 4);
    box.insert(box.end(), content.begin(), content.end());
    return box;
}

// Builds a whole "edts" box with its "elst" inside. One version-0 entry gives 8 + 8 + 8 + 12 = 36
// bytes; no edits give a list with a count of 0.
std::vector<uint8_t> editBox(const std::vector<MovieBoxes::EditEntry>& edits)
{
    // The version covers the whole list, so a single value too large for 32 bits widens every
    // entry. An empty edit's -1 fits in 32 bits and does not.
    const bool wide = std::any_of(edits.begin(), edits.end(), [](const MovieBoxes::EditEntry& e) {
        return e.duration > std::numeric_limits<uint32_t>::max() || e.mediaTime < std::numeric_limits<int32_t>::min() ||
               e.mediaTime > std::numeric_limits<int32_t>::max();
    });
    std::vector<uint8_t> elst{uint8_t(wide ? 1 : 0), 0, 0, 0};
    put(elst, edits.size(), 4);
    for (const auto& e : edits) {
        put(elst, e.duration, wide ? 8 : 4);
        // A negative time keeps its two's complement form when cut to 4 bytes: -1 is written as FF
        // FF FF FF and read back as -1.
        put(elst, uint64_t(e.mediaTime), wide ? 8 : 4);
        put(elst, uint32_t(e.rate), 4);
    }
    return wrapped("edts", wrapped("elst", elst));
}

// Where a duration field of "tkhd" or "mvhd" lies, and its width.
std::optional<std::pair<std::size_t, int>> durationField(Bytes bytes, const MovieBoxes::Box& box, std::size_t at0,
                                                         std::size_t at1)
{
    // Gives the field's place instead of its value, so that a caller can overwrite it in a copy of
    // the box.
    if (!holds(box, box.body, 1)) return std::nullopt;
    const bool one = bytes[box.body] == 1;
    const std::size_t at = box.body + (one ? at1 : at0);
    const int width = one ? 8 : 4;
    if (!holds(box, at, std::size_t(width))) return std::nullopt;
    return std::pair{at, width};
}

// An MPEG-4 descriptor's tag and the bytes it holds, taken from the front of `bytes`.
bool descriptor(std::span<const uint8_t>& bytes, uint8_t& tag, std::span<const uint8_t>& body)
{
    if (bytes.empty()) return false;
    tag = bytes[0];
    std::size_t at = 1;
    uint32_t length = 0;
    // Two length bytes 0x81 0x00 give 1 << 7 | 0 = 128. Four bytes carry at most 28 bits, so the
    // length cannot overflow, and a fourth byte that announces a fifth is refused.
    for (int i = 0; i < 4; ++i) {  // seven bits a byte, the top bit saying another follows
        if (at >= bytes.size()) return false;
        const uint8_t b = bytes[at++];
        length = length << 7 | (b & 0x7f);
        if (!(b & 0x80)) break;
        if (i == 3) return false;
    }
    if (length > bytes.size() - at) return false;
    body = bytes.subspan(at, length);
    // `bytes` moves on only after success, so repeated calls step through neighbouring
    // descriptors.
    bytes = bytes.subspan(at + length);
    return true;
}

// The first descriptor tagged `wanted` among those in `bytes`.
std::optional<std::span<const uint8_t>> findDescriptor(std::span<const uint8_t> bytes, uint8_t wanted)
{
    uint8_t tag = 0;
    std::span<const uint8_t> body;
    // Each success takes at least two bytes off the front, so the loop ends, at the latest on an
    // empty span.
    while (descriptor(bytes, tag, body))
        if (tag == wanted) return body;
    return std::nullopt;
}

// The AudioSpecificConfig of an `esds` body whose stream is MPEG-4 audio (object type 0x40).
} // namespace

std::optional<std::vector<uint8_t>> MovieBoxes::audioSpecificConfig(std::span<const uint8_t> esds)
{
    // The first 4 bytes are the box's version and flags; the descriptors start after them.
    if (esds.size() < 4) return std::nullopt;
    auto es = findDescriptor(esds.subspan(4), 0x03);
    if (!es || es->size() < 3) return std::nullopt;
    // A 2-byte id comes before the flags, and the optional fields start at byte 3. With flags 0xA0
    // two 2-byte fields follow, so the next descriptor is at 3 + 2 + 2 = 7.
    const uint8_t flags = (*es)[2];
    std::size_t at = 3;
    if (flags & 0x80) at += 2;  // the stream it depends on
    if (flags & 0x40) {         // a URL
        if (at >= es->size()) return std::nullopt;
        at += 1 + std::size_t((*es)[at]);
    }
    if (flags & 0x20) at += 2;  // the clock reference stream
    // The optional fields are added up without checks, so the sum must be tested here: `subspan`
    // with an offset past the end is undefined.
    if (at > es->size()) return std::nullopt;
    auto config = findDescriptor(es->subspan(at), 0x04);
    // The stream type is the first of 13 fixed bytes, and the nested descriptor with the decoder's
    // own data comes after them.
    if (!config || config->size() < 13 || (*config)[0] != 0x40) return std::nullopt;
    auto specific = findDescriptor(config->subspan(13), 0x05);
    if (!specific || specific->size() < 2) return std::nullopt;
    return std::vector<uint8_t>(specific->begin(), specific->end());
}

std::optional<MovieBoxes::Header> MovieBoxes::header(std::span<const uint8_t> bytes, uint64_t room)
{
    if (bytes.size() < 8 || room < 8) return std::nullopt;
    uint64_t size = number(bytes, 0, 4);
    uint32_t length = 8;
    if (size == 0) {
        size = room;
    } else if (size == 1) {
        if (bytes.size() < 16 || room < 16) return std::nullopt;
        size = number(bytes, 8, 8);
        length = 16;
    }
    // Refusing a size below the header also keeps the walks moving: every accepted box is at least
    // 8 bytes long, so a loop that adds its size ends.
    if (size < length || size > room) return std::nullopt;
    return Header{size, length};
}

std::vector<MovieBoxes::Box> MovieBoxes::boxes(std::span<const uint8_t> bytes, std::size_t from, std::size_t to)
{
    std::vector<Box> found;
    to = std::min(to, bytes.size());
    while (from < to && to - from >= 8) {
        // The header gets no bytes beyond `to`, so a 64-bit size cut off by the container's end is
        // not completed from whatever follows it.
        const auto head = header(bytes.subspan(from, std::min<std::size_t>(16, to - from)), to - from);
        // Callers that need a full walk compare the last box's `end` with the container's end, as
        // `replaceEdits` does.
        if (!head) break;
        found.push_back({type(bytes, from + 4), from + head->length, from + std::size_t(head->size)});
        from += std::size_t(head->size);
    }
    return found;
}

uint64_t MovieBoxes::number(std::span<const uint8_t> bytes, std::size_t at, int count)
{
    // The 0 for missing bytes looks the same as a stored 0, so callers that must tell them apart
    // check the range first.
    if (count < 0 || count > 8 || at > bytes.size() || std::size_t(count) > bytes.size() - at) return 0;
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[at + std::size_t(i)];
    return value;
}

std::string MovieBoxes::type(std::span<const uint8_t> bytes, std::size_t at)
{
    if (at > bytes.size() || bytes.size() - at < 4) return {};
    // An invalid byte becomes a replacement character of three UTF-8 bytes, so the text can be
    // longer than four bytes.
    return QString::fromUtf8(reinterpret_cast<const char*>(bytes.data() + at), 4).toStdString();
}

std::optional<MovieBoxes::Movie> MovieBoxes::movie(const ReadAt& read, uint64_t fileSize)
{
    uint64_t at = 0;
    // The subtraction cannot wrap: `header` refuses a box larger than the room left, so `at` never
    // passes `fileSize`.
    while (fileSize - at >= 8) {
        std::array<uint8_t, 16> head{};
        const std::size_t got = read(at, head);
        if (got < 8) return std::nullopt;
        // Near the end of the file fewer than 16 bytes may arrive; passing just those keeps the
        // zero filling from being taken for a 64-bit size.
        const auto box = header(std::span(head).first(got), fileSize - at);
        if (!box) return std::nullopt;
        if (type(head, 4) != "moov") {
            at += box->size;
            continue;
        }
        const uint64_t length = box->size - box->length;
        // Tested before the buffer is sized, so a false size costs no memory.
        if (length >= movieLimit) return std::nullopt;
        Movie movie;
        movie.content.resize(std::size_t(length));
        if (read(at + box->length, movie.content) != length) return std::nullopt;
        movie.at = at + box->length;
        movie.boxAt = at;
        movie.fileSize = fileSize;
        movie.last = at + box->size == fileSize;
        for (const auto& inside : boxes(movie.content, 0, movie.content.size()))
            if (inside.type == "mvex") movie.fragmented = true;
        return movie;
    }
    return std::nullopt;
}

std::optional<MovieBoxes::Movie> MovieBoxes::movie(const std::filesystem::path& file)
{
    const Descriptor fd(file, O_RDONLY);
    struct stat status {};
    // Only a regular file has a size that can bound the walk, so pipes and devices are refused.
    if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return movie([&](uint64_t at, std::span<uint8_t> into) { return readFrom(fd.get(), at, into); },
                 uint64_t(status.st_size));
}

std::optional<MovieBoxes::Edit> MovieBoxes::edit(int32_t ofTrack, const std::filesystem::path& in)
{
    const auto found = movie(in);
    if (!found) return std::nullopt;
    const Bytes bytes = found->content;
    const auto top = boxes(bytes, 0, bytes.size());
    const auto trak = findTrak(bytes, top, uint32_t(ofTrack));
    if (!trak) return std::nullopt;
    const auto scale = mediaScale(bytes, trak->trak);
    if (!scale || *scale < 1) return std::nullopt;
    const Edit none{0, int32_t(*scale), std::nullopt, false};
    const auto elst = findElst(bytes, trak->trak);
    if (!elst) return none;
    // Looks for the first entry that is not empty. Only -1 marks an empty one; any other negative
    // time is returned as it stands.
    for (uint64_t i = 0; i < elst->fitting; ++i) {
        const int64_t mediaTime = entryMediaTime(bytes, *elst, i);
        if (mediaTime == -1) continue;
        // Must match the place `entryMediaTime` reads. For entry 1 of a version-0 list it is body
        // + 8 + 12 + 4 = body + 24, and adding `found->at` turns it into a file offset.
        const std::size_t field = elst->entryAt(i) + (elst->wide ? 8 : 4);
        return Edit{mediaTime, int32_t(*scale), found->at + field, elst->wide};
    }
    return none;
}

// The pointer leads into this entry's own vector, so it lasts only as long as the entry is neither
// destroyed nor changed.
const std::vector<uint8_t>* MovieBoxes::SampleEntry::box(std::string_view wanted) const
{
    for (const auto& [name, content] : boxes)
        if (name == wanted) return &content;
    return nullptr;
}

std::optional<MovieBoxes::Track> MovieBoxes::track(int32_t id, const std::filesystem::path& file)
{
    const auto found = movie(file);
    if (!found) return std::nullopt;
    const Bytes bytes = found->content;
    const auto top = boxes(bytes, 0, bytes.size());
    const auto trak = findTrak(bytes, top, uint32_t(id));
    if (!trak) return std::nullopt;
    Track track;
    track.id = uint32_t(id);
    track.fragmented = found->fragmented;
    track.flags = uint32_t(number(bytes, trak->tkhd.body + 1, 3));
    // `findTrak` has already read an id from this "tkhd", so its version byte is there.
    const std::size_t matrixAt = trak->tkhd.body + (bytes[trak->tkhd.body] == 1 ? 52 : 40);
    if (holds(trak->tkhd, matrixAt, 36)) {
        for (std::size_t i = 0; i < 9; ++i) track.matrix[i] = int32_t(uint32_t(number(bytes, matrixAt + 4 * i, 4)));
    } else {
        // A header too short for its matrix gets the identity: 0x10000 is 1.0 in 16.16 and
        // 0x40000000 is 1.0 in 2.30.
        track.matrix = {0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000};
    }
    for (const auto& box : top)
        if (box.type == "mvhd") {
            track.movieTimescale = uint32_t(versioned(bytes, box, 12, 20, 4, 4).value_or(0));
            break;
        }
    track.timescale = int32_t(mediaScale(bytes, trak->trak).value_or(0));
    if (const auto mdia = child(bytes, trak->trak, "mdia"))
        if (const auto hdlr = child(bytes, *mdia, "hdlr"); hdlr && holds(*hdlr, hdlr->body + 8, 4))
            track.handler = type(bytes, hdlr->body + 8);
    if (const auto elst = findElst(bytes, trak->trak)) {
        std::vector<EditEntry> entries;
        for (uint64_t i = 0; i < elst->fitting; ++i) {
            const std::size_t at = elst->entryAt(i);
            entries.push_back({number(bytes, at, elst->wide ? 8 : 4), entryMediaTime(bytes, *elst, i),
                               int32_t(uint32_t(number(bytes, at + (elst->wide ? 16 : 8), 4)))});
        }
        // Set even when no entry fits, so an empty list differs from a missing one, which leaves
        // `edits` unset.
        track.edits = std::move(entries);
        track.editsWhole = elst->headed && elst->fitting == elst->count;
    }
    // Needs `track.handler` from above, as the handler decides how many fixed bytes come before a
    // description's boxes.
    track.descriptions = descriptions(bytes, trak->trak, track.handler);
    return track;
}

// Lays the edits end to end, each starting where the one before stopped, with empty edits taking
// up time as well. Durations are divided by the movie's time scale, media times by the track's
// own.
std::optional<std::vector<MovieBoxes::Segment>> MovieBoxes::Track::segments() const
{
    if (!edits || !editsWhole || movieTimescale == 0 || timescale < 1) return std::nullopt;
    std::vector<Segment> found;
    double start = 0;
    for (const auto& entry : *edits) {
        Segment segment;
        segment.empty = entry.mediaTime == -1;
        segment.targetStart = start;
        segment.targetDuration = double(entry.duration) / movieTimescale;
        if (!segment.empty) {
            segment.sourceStart = double(entry.mediaTime) / timescale;
            // A rate of 0 dwells on one picture: it covers no media time.
            segment.sourceDuration = entry.rate == 0 ? 0 : segment.targetDuration / (entry.rate / 65536.0);
        }
        start += segment.targetDuration;
        found.push_back(segment);
    }
    return found;
}

std::optional<std::string> MovieBoxes::replaceEdits(const std::filesystem::path& file, int32_t trackId,
                                                    const std::vector<EditEntry>& edits)
{
    const auto found = movie(file);
    if (!found) return "it is not a movie that can be read";
    if (found->fragmented) return "the movie is fragmented";
    if (!found->last) return "the movie's index is not at its end";
    const Bytes bytes = found->content;
    const auto top = boxes(bytes, 0, bytes.size());
    const auto trak = findTrak(bytes, top, uint32_t(trackId));
    if (!trak) return "the movie has no such track";
    // Rebuilt from its boxes, the index must consist of nothing else: a walk that stops early would drop the rest.
    const auto inTrak = boxes(bytes, trak->trak.body, trak->trak.end);
    if (top.empty() || top.back().end != bytes.size() || inTrak.empty() || inTrak.back().end != trak->trak.end)
        return "the movie's index is damaged";

    uint64_t length = 0;
    for (const auto& e : edits) {
        // Compared before the addition, since an unsigned sum would wrap and look small.
        if (e.duration > std::numeric_limits<uint64_t>::max() - length) return "the edits are too long";
        length += e.duration;
    }
    // The track lasts as long as its edits; the movie as long as its longest track.
    std::vector<uint8_t> trakContent;
    std::size_t start = trak->trak.body;  // boxes lie side by side: each starts where the one before ended
    bool placed = false;
    for (const auto& box : inTrak) {
        // A box records its body and end but not its start, so `start` must advance for every box,
        // also for those dropped or replaced.
        const std::size_t boxAt = std::exchange(start, box.end);
        if (box.type == "edts") continue;
        const std::size_t at = trakContent.size();
        append(trakContent, bytes, boxAt, box.end);
        // The new list goes in once, straight after the first "tkhd"; `placed` keeps a second one
        // from adding another.
        if (box.type != "tkhd" || std::exchange(placed, true)) continue;
        // Moves the offsets from the old bytes to the copy: with an 8-byte header the body lies at
        // `at` + 8, wherever the box was before.
        const Box copied{box.type, at + (box.body - boxAt), trakContent.size()};
        if (const auto field = durationField(trakContent, copied, 20, 28)) {
            if (field->second == 4 && length > std::numeric_limits<uint32_t>::max())
                return "the edits are too long for the track's header";
            overwrite(trakContent, field->first, length, field->second);
        }
        const auto edts = editBox(edits);
        trakContent.insert(trakContent.end(), edts.begin(), edts.end());
    }
    uint64_t longest = length;
    for (const auto& box : top) {
        // The edited track is left out because its old duration no longer counts; its new one is
        // already in `longest`. It is known by its position, not its id.
        if (box.type != "trak" || box.body == trak->trak.body) continue;
        if (const auto tkhd = child(bytes, box, "tkhd"))
            longest = std::max<uint64_t>(longest, versioned(bytes, *tkhd, 20, 28, 4, 8).value_or(0));
    }
    std::vector<uint8_t> content;
    start = 0;
    for (const auto& box : top) {
        const std::size_t boxAt = std::exchange(start, box.end);
        if (box.body == trak->trak.body) {
            // The content may have changed length, so the box gets a new header. Its neighbours
            // are copied together with theirs.
            const auto replaced = wrapped("trak", trakContent);
            content.insert(content.end(), replaced.begin(), replaced.end());
            continue;
        }
        const std::size_t at = content.size();
        append(content, bytes, boxAt, box.end);
        if (box.type != "mvhd") continue;
        const Box copied{box.type, at + (box.body - boxAt), content.size()};
        if (const auto field = durationField(content, copied, 16, 24))
            if (field->second == 8 || longest <= std::numeric_limits<uint32_t>::max())
                overwrite(content, field->first, longest, field->second);
    }
    const auto moov = wrapped("moov", content);

    const Descriptor fd(file, O_RDWR);
    if (fd.get() < 0) return "the movie cannot be opened for writing";
    // The old index was the last box, so the new one starts right behind it. The sync must finish
    // before the old header changes, or a crash could leave the file with neither index.
    if (!writeTo(fd.get(), found->fileSize, moov) || ::fsync(fd.get()) != 0) {
        // The old index still comes first and is whole: the movie reads as before, and loses the half-written tail.
        [[maybe_unused]] const int ignored = ::ftruncate(fd.get(), off_t(found->fileSize));
        return "the new index could not be written";
    }
    // Only now does the old index step aside. An 8-byte header gets its size written out, as it may have been
    // 0 (to the file's end), which would now take in the new index; a 64-bit size stays as it is.
    std::vector<uint8_t> freed;
    const bool narrow = found->at - found->boxAt == 8;
    if (narrow) put(freed, found->fileSize - found->boxAt, 4);
    freed.insert(freed.end(), {'f', 'r', 'e', 'e'});
    // With a 64-bit size only the type, 4 bytes in, is overwritten. With an 8-byte header both go:
    // for a box at 1000 in a file of 5000 bytes the size becomes 4000, so a walk steps over it
    // onto the new index at 5000.
    const uint64_t freedAt = narrow ? found->boxAt : found->boxAt + 4;
    if (!writeTo(fd.get(), freedAt, freed) || ::fsync(fd.get()) != 0) return "the old index could not be set aside";
    return std::nullopt;
}

} // namespace MediaKit
