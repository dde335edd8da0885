#include <MediaKit/EditList.h>

#include <FoundationKit/Log.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>

namespace MediaKit::EditList {

namespace {

const QLoggingCategory& log() { return FoundationKit::logCategory("media"); }

// A movie header larger than this is not a camera file's: reading it whole would only waste memory.
constexpr std::uint64_t largestMovieBox = 64u << 20;

uint32_t be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint64_t be64(const unsigned char* p) { return uint64_t(be32(p)) << 32 | be32(p + 4); }

// The bytes of one box, without its header.
struct Box {
    std::string_view type;
    const unsigned char* body = nullptr;
    std::size_t size = 0;
};

// The boxes inside `size` bytes at `data`; stops at the first box whose header or size does not fit.
std::vector<Box> children(const unsigned char* data, std::size_t size)
{
    std::vector<Box> boxes;
    std::size_t at = 0;
    while (size - at >= 8) {
        uint64_t length = be32(data + at);
        std::size_t header = 8;
        if (length == 1) {
            if (size - at < 16) break;
            length = be64(data + at + 8);
            header = 16;
        } else if (length == 0) {
            length = size - at;
        }
        if (length < header || length > size - at) break;
        boxes.push_back({std::string_view(reinterpret_cast<const char*>(data + at + 4), 4), data + at + header,
                         std::size_t(length - header)});
        at += std::size_t(length);
    }
    return boxes;
}

const Box* child(const std::vector<Box>& boxes, std::string_view type)
{
    for (const auto& box : boxes)
        if (box.type == type) return &box;
    return nullptr;
}

// The movie box of the file, read whole; none when it cannot be found or read.
std::optional<std::vector<unsigned char>> movieBox(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const auto fileSize = static_cast<uint64_t>(in.tellg());
    uint64_t at = 0;
    while (fileSize - at >= 8) {
        unsigned char header[16];
        in.seekg(std::streamoff(at));
        if (!in.read(reinterpret_cast<char*>(header), 8)) return std::nullopt;
        uint64_t length = be32(header);
        uint64_t headerSize = 8;
        if (length == 1) {
            if (fileSize - at < 16 || !in.read(reinterpret_cast<char*>(header + 8), 8)) return std::nullopt;
            length = be64(header + 8);
            headerSize = 16;
        } else if (length == 0) {
            length = fileSize - at;
        }
        if (length < headerSize || length > fileSize - at) return std::nullopt;
        if (std::memcmp(header + 4, "moov", 4) == 0) {
            if (length - headerSize > largestMovieBox) return std::nullopt;
            std::vector<unsigned char> body(std::size_t(length - headerSize));
            if (!in.read(reinterpret_cast<char*>(body.data()), std::streamsize(body.size()))) return std::nullopt;
            return body;
        }
        at += length;
    }
    return std::nullopt;
}

// The movie's time scale from mvhd.
std::optional<uint32_t> movieScale(const Box& mvhd)
{
    if (mvhd.size < 4) return std::nullopt;
    const std::size_t at = mvhd.body[0] == 1 ? 20 : 12;
    if (mvhd.size < at + 4) return std::nullopt;
    const uint32_t scale = be32(mvhd.body + at);
    if (scale == 0) return std::nullopt;
    return scale;
}

std::optional<uint32_t> trackId(const Box& tkhd)
{
    if (tkhd.size < 4) return std::nullopt;
    const std::size_t at = tkhd.body[0] == 1 ? 20 : 12;
    if (tkhd.size < at + 4) return std::nullopt;
    return be32(tkhd.body + at);
}

std::optional<std::vector<RodeDid::ClosedRange>> read(const Box& elst, uint32_t scale)
{
    if (elst.size < 8) return std::nullopt;
    const bool wide = elst.body[0] == 1;
    const uint64_t count = be32(elst.body + 4);
    const std::size_t entrySize = wide ? 20 : 12;
    if (count > (elst.size - 8) / entrySize) return std::nullopt;
    std::vector<RodeDid::ClosedRange> found;
    double start = 0;
    for (uint64_t i = 0; i < count; ++i) {
        const unsigned char* entry = elst.body + 8 + i * entrySize;
        const uint64_t length = wide ? be64(entry) : be32(entry);
        const bool empty = wide ? int64_t(be64(entry + 8)) == -1 : int32_t(be32(entry + 4)) == -1;
        const double end = start + double(length) / scale;
        if (!empty && std::isfinite(end) && end >= start) found.push_back({start, end});
        start = end;
    }
    return found;
}

} // namespace

std::optional<std::vector<RodeDid::ClosedRange>> segments(const std::filesystem::path& file, int wanted)
{
    const auto movie = movieBox(file);
    if (!movie) return std::nullopt;
    const auto boxes = children(movie->data(), movie->size());
    const Box* mvhd = child(boxes, "mvhd");
    const auto scale = mvhd ? movieScale(*mvhd) : std::nullopt;
    if (!scale) return std::nullopt;
    for (const auto& trak : boxes) {
        if (trak.type != "trak") continue;
        const auto parts = children(trak.body, trak.size);
        const Box* tkhd = child(parts, "tkhd");
        if (!tkhd || trackId(*tkhd) != uint32_t(wanted)) continue;
        const Box* edts = child(parts, "edts");
        if (!edts) return std::nullopt;
        const auto edits = children(edts->body, edts->size);
        const Box* elst = child(edits, "elst");
        if (!elst) return std::nullopt;
        auto found = read(*elst, *scale);
        if (!found) qCWarning(log(), "The edit list of %s is damaged; its track is taken whole", file.filename().c_str());
        return found;
    }
    return std::nullopt;
}

std::vector<RodeDid::ClosedRange> spans(const std::filesystem::path& file, int trackId, double length, double offset)
{
    std::vector<RodeDid::ClosedRange> result;
    if (const auto found = segments(file, trackId)) {
        for (const auto& segment : *found) result.push_back({offset + segment.lower, offset + segment.upper});
        return result;
    }
    if (length > 0) result.push_back({offset, offset + length});
    return result;
}

} // namespace MediaKit::EditList
