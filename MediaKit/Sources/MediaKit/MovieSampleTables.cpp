#include <MediaKit/MovieSampleTables.h>

#include <MediaKit/MediaReader.h>
#include <MediaKit/MovieBoxes.h>

extern "C" {
#include <libavutil/mathematics.h>
}

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <limits>
#include <string_view>
#include <tuple>

namespace MediaKit {

namespace {

// More boxes than this side by side is not a movie of the common kind (a fragmented one has a box per
// fragment): it is left to the demuxer rather than listed.
constexpr std::size_t mostChildren = 4096;
// A sample description larger than this is not an AAC track's.
constexpr uint64_t largestDescription = 64u << 10;
// An AAC packet is well under this for any channel count; the packets are read through a window this size.
constexpr std::size_t packetWindow = 64u << 10;
// Each table is read this many bytes at a time.
constexpr std::size_t tableWindow = 16u << 10;

uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint64_t be64(const uint8_t* p) { return uint64_t(be32(p)) << 32 | be32(p + 4); }

std::string_view typeOf(const uint8_t* p) { return {reinterpret_cast<const char*>(p), 4}; }

ReaderError damaged() { return ReaderError(ReaderError::Kind::cannotDecode, "the sound track's tables are damaged"); }

// The file, read at given places; a read that would pass its end fails.
class File {
public:
    explicit File(const std::filesystem::path& path) : in_(path, std::ios::binary)
    {
        if (!in_) return;
        in_.seekg(0, std::ios::end);
        const auto end = in_.tellg();
        if (end > 0) size_ = uint64_t(end);
    }

    uint64_t size() const { return size_; }

    bool read(uint64_t at, void* into, std::size_t length)
    {
        if (at > size_ || length > size_ - at) return false;
        in_.clear();
        in_.seekg(std::streamoff(at));
        return bool(in_.read(static_cast<char*>(into), std::streamsize(length)));
    }

private:
    std::ifstream in_;
    uint64_t size_ = 0;
};

// A stretch of the file kept in memory, read again only when what is asked for lies outside it.
class Window {
public:
    explicit Window(std::size_t capacity) : capacity_(capacity) {}

    // `length` bytes at `at`, none of them at or past `limit`; null when they are or the file cannot be read.
    const uint8_t* get(File& file, uint64_t at, std::size_t length, uint64_t limit)
    {
        if (at >= start_ && at - start_ <= filled_ && length <= filled_ - (at - start_))
            return bytes_.data() + (at - start_);
        if (length > capacity_ || at > limit || length > limit - at) return nullptr;
        const auto wanted = std::size_t(std::min<uint64_t>(capacity_, limit - at));
        bytes_.resize(wanted);
        filled_ = 0;
        if (!file.read(at, bytes_.data(), wanted)) return nullptr;
        start_ = at;
        filled_ = wanted;
        return bytes_.data();
    }

private:
    std::size_t capacity_;
    std::vector<uint8_t> bytes_;
    uint64_t start_ = 0;
    std::size_t filled_ = 0;
};

// The entries of one sample table, all of one size, read through a window of their own.
struct Table {
    uint64_t first = 0;  // where entry 0 lies in the file
    uint32_t count = 0;
    uint32_t entrySize = 0;
    Window window{tableWindow};

    const uint8_t* entry(File& file, uint32_t index)
    {
        if (index >= count) return nullptr;
        return window.get(file, first + uint64_t(index) * entrySize, entrySize, first + uint64_t(count) * entrySize);
    }
};

// The body of a box.
struct Box {
    std::array<char, 4> name{};
    uint64_t at = 0;
    uint64_t size = 0;

    std::string_view type() const { return {name.data(), name.size()}; }
};

struct Boxes {
    std::vector<Box> list;

    const Box* find(std::string_view type) const
    {
        for (const auto& box : list)
            if (box.type() == type) return &box;
        return nullptr;
    }
};

// The boxes inside `parent`'s body, read from the file; none when a header does not fit its parent.
std::optional<Boxes> children(File& file, const Box& parent)
{
    Boxes found;
    uint64_t at = parent.at;
    const uint64_t end = parent.at + parent.size;
    while (end - at >= 8) {
        if (found.list.size() == mostChildren) return std::nullopt;
        uint8_t header[16];
        const std::size_t length = std::size_t(std::min<uint64_t>(16, end - at));
        if (!file.read(at, header, length)) return std::nullopt;
        const auto head = MovieBoxes::header({header, length}, end - at);
        if (!head) return std::nullopt;
        Box box{{}, at + head->length, head->size - head->length};
        std::memcpy(box.name.data(), header + 4, 4);
        found.list.push_back(box);
        at += head->size;
    }
    return found;
}

// The boxes inside `size` bytes in memory, as (type, body, size); none when a header does not fit.
struct MemoryBox {
    std::string_view type;
    const uint8_t* body = nullptr;
    std::size_t size = 0;
};

std::optional<std::vector<MemoryBox>> children(const uint8_t* data, std::size_t size)
{
    std::vector<MemoryBox> found;
    std::size_t at = 0;
    while (size - at >= 8) {
        if (found.size() == mostChildren) return std::nullopt;
        const auto head = MovieBoxes::header({data + at, std::min<std::size_t>(16, size - at)}, size - at);
        if (!head) return std::nullopt;
        found.push_back({typeOf(data + at + 4), data + at + head->length, std::size_t(head->size - head->length)});
        at += std::size_t(head->size);
    }
    return found;
}

// A box's first `length` bytes, read into memory; none when it is shorter.
std::optional<std::vector<uint8_t>> head(File& file, const Box& box, std::size_t length)
{
    if (box.size < length) return std::nullopt;
    std::vector<uint8_t> bytes(length);
    if (!file.read(box.at, bytes.data(), length)) return std::nullopt;
    return bytes;
}

// The AudioSpecificConfig of a sample description holding one `mp4a` entry.
std::optional<std::vector<uint8_t>> aacConfig(File& file, const Box& stsd)
{
    if (stsd.size > largestDescription) return std::nullopt;
    const auto body = head(file, stsd, std::size_t(stsd.size));
    if (!body || body->size() < 8 || be32(body->data() + 4) != 1) return std::nullopt;
    const auto entries = children(body->data() + 8, body->size() - 8);
    if (!entries || entries->size() != 1 || entries->front().type != "mp4a") return std::nullopt;
    const MemoryBox& entry = entries->front();
    // Six reserved bytes, the data reference, then the sound fields: 20 bytes in version 0, 16 and 36 more in
    // QuickTime's versions 1 and 2.
    if (entry.size < 28) return std::nullopt;
    const uint32_t reference = be16(entry.body + 6);
    if (reference > 1) return std::nullopt;
    const uint32_t version = be16(entry.body + 8);
    const std::size_t fields = version == 0 ? 28 : version == 1 ? 44 : version == 2 ? 64 : 0;
    if (fields == 0 || entry.size < fields) return std::nullopt;
    const auto parts = children(entry.body + fields, entry.size - fields);
    if (!parts) return std::nullopt;
    for (const auto& part : *parts) {
        if (part.type == "esds") return MovieBoxes::audioSpecificConfig({part.body, part.size});
        if (part.type == "wave") {  // QuickTime keeps it one level down
            const auto inner = children(part.body, part.size);
            if (!inner) return std::nullopt;
            for (const auto& box : *inner)
                if (box.type == "esds") return MovieBoxes::audioSpecificConfig({box.body, box.size});
        }
    }
    return std::nullopt;
}

// True when the track's data lies in the file itself (its first data reference says so, or it has none).
bool selfContained(File& file, const Box& minf)
{
    const auto parts = children(file, minf);
    if (!parts) return false;
    const Box* dinf = parts->find("dinf");
    if (!dinf) return true;
    const auto data = children(file, *dinf);
    if (!data) return false;
    const Box* dref = data->find("dref");
    if (!dref) return true;
    const auto entries = head(file, *dref, 8 + 12);
    return entries && be32(entries->data() + 4) >= 1 && (be32(entries->data() + 8 + 8) & 1) != 0;
}

// A table's entries after `header` bytes of the box, when that many fit in it.
std::optional<Table> table(const Box& box, std::size_t header, uint32_t count, uint32_t entrySize)
{
    if (box.size < header || uint64_t(count) > (box.size - header) / entrySize) return std::nullopt;
    Table found;
    found.first = box.at + header;
    found.count = count;
    found.entrySize = entrySize;
    return found;
}

} // namespace

struct MovieSampleTables::Impl {
    File file;
    std::vector<uint8_t> config;
    uint32_t timescale = 0;
    int64_t priming = 0;
    uint32_t sampleCount = 0;
    uint32_t sampleSize = 0;  // one size for every sample, or 0 when stsz lists them
    Table sizes, chunksOfSamples, chunkOffsets, times;
    Window packets{packetWindow};

    // Where the walk stands.
    uint32_t sample = 0;
    uint32_t chunk = 0;
    bool inChunks = false;
    uint32_t leftInChunk = 0;
    uint32_t rule = 0;  // the stsc entry in force
    uint64_t offset = 0;

    explicit Impl(const std::filesystem::path& path) : file(path) {}

    bool readTables(const Box& stbl);
    bool readEdits(const Boxes& trakParts, uint32_t movieScale, uint64_t lastStart, uint64_t total);
    bool nextChunk();
};

bool MovieSampleTables::Impl::readTables(const Box& stbl)
{
    const auto parts = children(file, stbl);
    if (!parts) return false;
    const Box* stsd = parts->find("stsd");
    const Box* stts = parts->find("stts");
    const Box* stsc = parts->find("stsc");
    const Box* stsz = parts->find("stsz");
    const Box* stco = parts->find("stco");
    const Box* co64 = parts->find("co64");
    if (!stsd || !stts || !stsc || !stsz || (!stco && !co64) || (stco && co64)) return false;
    auto found = aacConfig(file, *stsd);
    if (!found) return false;
    config = std::move(*found);

    const auto sizeHead = head(file, *stsz, 12);
    if (!sizeHead) return false;
    sampleSize = be32(sizeHead->data() + 4);
    sampleCount = be32(sizeHead->data() + 8);
    if (sampleCount == 0) return false;
    if (sampleSize == 0) {
        auto listed = table(*stsz, 12, sampleCount, 4);
        if (!listed) return false;
        sizes = std::move(*listed);
    }
    const Box& offsets = stco ? *stco : *co64;
    for (auto [box, entrySize, into] : {std::tuple{stts, 8u, &times}, std::tuple{stsc, 12u, &chunksOfSamples},
                                        std::tuple{&offsets, stco ? 4u : 8u, &chunkOffsets}}) {
        const auto counted = head(file, *box, 8);
        if (!counted) return false;
        auto listed = table(*box, 8, be32(counted->data() + 4), entrySize);
        if (!listed || listed->count == 0) return false;
        *into = std::move(*listed);
    }
    const uint8_t* rule = chunksOfSamples.entry(file, 0);
    return rule && be32(rule) == 1;
}

bool MovieSampleTables::Impl::readEdits(const Boxes& trakParts, uint32_t movieScale, uint64_t lastStart, uint64_t total)
{
    const Box* edts = trakParts.find("edts");
    if (!edts) return true;
    const auto edits = children(file, *edts);
    if (!edits) return false;
    const Box* elst = edits->find("elst");
    if (!elst) return true;
    const auto list = head(file, *elst, 8);
    if (!list || be32(list->data() + 4) != 1) return false;
    const bool wide = (*list)[0] == 1;
    const auto entry = head(file, *elst, wide ? 28 : 20);
    if (!entry) return false;
    const uint8_t* e = entry->data() + 8;
    const uint64_t duration = wide ? be64(e) : be32(e);
    const int64_t mediaTime = wide ? int64_t(be64(e + 8)) : int32_t(be32(e + 4));
    const uint32_t rate = be32(e + (wide ? 16 : 8));
    if (rate != 0x10000 || mediaTime < 0 || uint64_t(mediaTime) >= total || duration == 0 ||
        duration > uint64_t(std::numeric_limits<int64_t>::max()) || movieScale == 0)
        return false;
    // The demuxer drops the packets after the one that reaches the edit's end; taking every packet is only
    // the same when the last one starts inside the edit, as an encoder's padding does.
    const int64_t end = av_rescale(int64_t(duration), timescale, movieScale);
    if (end > std::numeric_limits<int64_t>::max() - mediaTime || lastStart >= uint64_t(mediaTime + end)) return false;
    priming = mediaTime;
    return true;
}

bool MovieSampleTables::Impl::nextChunk()
{
    const uint32_t next = inChunks ? chunk + 1 : 0;
    if (next >= chunkOffsets.count) return false;
    inChunks = true;
    chunk = next;
    // The stsc entry for this chunk (its numbers count from 1): the last one starting at or before it.
    const uint8_t* current = chunksOfSamples.entry(file, rule);
    if (!current) return false;
    uint32_t firstChunk = be32(current);
    while (rule + 1 < chunksOfSamples.count) {
        const uint8_t* following = chunksOfSamples.entry(file, rule + 1);
        if (!following) return false;
        const uint32_t start = be32(following);
        if (start <= firstChunk) return false;
        if (uint64_t(start) > uint64_t(chunk) + 1) break;
        ++rule;
        firstChunk = start;
    }
    current = chunksOfSamples.entry(file, rule);
    if (!current || be32(current + 8) != 1) return false;  // one sample description
    leftInChunk = be32(current + 4);
    const uint8_t* where = chunkOffsets.entry(file, chunk);
    if (!where) return false;
    offset = chunkOffsets.entrySize == 4 ? be32(where) : be64(where);
    return true;
}

MovieSampleTables::MovieSampleTables(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
MovieSampleTables::~MovieSampleTables() = default;

std::unique_ptr<MovieSampleTables> MovieSampleTables::open(const std::filesystem::path& path, int track)
{
    if (track < 0) return nullptr;
    auto d = std::make_unique<Impl>(path);
    File& file = d->file;
    if (file.size() == 0) return nullptr;
    const auto top = children(file, Box{{}, 0, file.size()});
    if (!top) return nullptr;
    const Box* moov = nullptr;
    for (const auto& box : top->list) {
        if (box.type() == "moof" || (box.type() == "moov" && moov)) return nullptr;
        if (box.type() == "moov") moov = &box;
    }
    if (!moov) return nullptr;
    const auto movie = children(file, *moov);
    if (!movie || movie->find("mvex")) return nullptr;
    const Box* mvhd = movie->find("mvhd");
    const auto movieHead = mvhd ? head(file, *mvhd, 24) : std::nullopt;
    if (!movieHead) return nullptr;
    const uint32_t movieScale = be32(movieHead->data() + ((*movieHead)[0] == 1 ? 20 : 12));

    // Sound tracks are counted in the order of their boxes, as the demuxer numbers its streams.
    int sounds = 0;
    for (const auto& trak : movie->list) {
        if (trak.type() != "trak") continue;
        // A track without a handler is no sound track; one that cannot be read might be, and would shift the count.
        const auto parts = children(file, trak);
        if (!parts) return nullptr;
        const Box* mdia = parts->find("mdia");
        if (!mdia) continue;
        const auto media = children(file, *mdia);
        if (!media) return nullptr;
        const Box* hdlr = media->find("hdlr");
        if (!hdlr) continue;
        const auto handler = head(file, *hdlr, 12);
        if (!handler) return nullptr;
        if (typeOf(handler->data() + 8) != "soun" || sounds++ != track) continue;

        const Box* mdhd = media->find("mdhd");
        const Box* minf = media->find("minf");
        const auto mediaHead = mdhd ? head(file, *mdhd, 24) : std::nullopt;
        if (!mediaHead || !minf || !selfContained(file, *minf)) return nullptr;
        d->timescale = be32(mediaHead->data() + ((*mediaHead)[0] == 1 ? 20 : 12));
        const auto info = children(file, *minf);
        const Box* stbl = info ? info->find("stbl") : nullptr;
        if (d->timescale == 0 || !stbl || !d->readTables(*stbl)) return nullptr;

        // The times must count the same samples as the sizes; their sum and the last start place the edit.
        uint64_t counted = 0, total = 0, lastStart = 0;
        for (uint32_t i = 0; i < d->times.count; ++i) {
            const uint8_t* entry = d->times.entry(file, i);
            if (!entry) return nullptr;
            const uint64_t count = be32(entry), delta = be32(entry + 4);
            if (count == 0) continue;
            lastStart = total + (count - 1) * delta;
            counted += count;
            total += count * delta;
            if (counted > d->sampleCount || total > (uint64_t(1) << 62)) return nullptr;
        }
        if (counted != d->sampleCount || !d->readEdits(*parts, movieScale, lastStart, total)) return nullptr;
        return std::unique_ptr<MovieSampleTables>(new MovieSampleTables(std::move(d)));
    }
    return nullptr;
}

const std::vector<uint8_t>& MovieSampleTables::audioSpecificConfig() const { return impl_->config; }
uint32_t MovieSampleTables::timescale() const { return impl_->timescale; }
int64_t MovieSampleTables::priming() const { return impl_->priming; }

std::optional<std::span<const uint8_t>> MovieSampleTables::next()
{
    Impl& d = *impl_;
    if (d.sample >= d.sampleCount) return std::nullopt;
    while (d.leftInChunk == 0)
        if (!d.nextChunk()) throw damaged();
    uint32_t size = d.sampleSize;
    if (size == 0) {
        const uint8_t* entry = d.sizes.entry(d.file, d.sample);
        if (!entry) throw damaged();
        size = be32(entry);
    }
    const uint8_t* bytes = d.packets.get(d.file, d.offset, size, d.file.size());
    if (!bytes) throw damaged();
    d.offset += size;
    --d.leftInChunk;
    ++d.sample;
    return std::span<const uint8_t>(bytes, size);
}

} // namespace MediaKit
