/*
 * Treats a movie file as nested boxes, each headed by a 32-bit big-endian size and a four-letter
 * type, and rebuilds it in memory with a new edit list. setEdits walks down from the top level
 * through moov and trak to mdia to find the old boxes and the two timescales. It then builds from
 * the inside out, elst, edts, trak, moov, so that each outer size is computed from a finished
 * body. The media data in front of moov keeps its place, so the sample offsets stored in the movie
 * remain right.
 */
#pragma once

// Rewrites the edit list of a movie's first track, for fixtures with gaps or damaged boxes.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace MediaKitTests {

struct Edit {
    double seconds = 0;         // how long the edit lasts
    std::optional<double> from;  // media time it shows; none for an empty edit
};

namespace editListDetail {

inline uint32_t be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
// Writes the low 32 bits of v, highest byte first. The wider parameter lets box sizes and 64-bit
// values be passed in directly; put64 relies on this by calling it once per half.
inline void put32(std::vector<unsigned char>& out, uint64_t v)
{
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
}
inline void put64(std::vector<unsigned char>& out, uint64_t v)
{
    put32(out, v >> 32);
    put32(out, v & 0xffffffffu);
}
// The size field counts its own eight header bytes. An elst body with one 32-bit entry is 4 + 4 +
// 12 = 20 bytes, so 28 is written.
inline void box(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& body)
{
    put32(out, body.size() + 8);
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
}

struct Found {
    std::string type;
    std::size_t at = 0;    // of the header
    std::size_t size = 0;  // whole box
};
// Lists the boxes lying side by side between two file positions, without going into them. To list
// what is inside a box, pass at + 8 as the start, which steps over its header.
inline std::vector<Found> children(const std::vector<unsigned char>& d, std::size_t from, std::size_t to)
{
    std::vector<Found> found;
    while (from + 8 <= to) {
        const std::size_t size = be32(&d[from]);
        found.push_back({std::string(reinterpret_cast<const char*>(&d[from + 4]), 4), from, size});
        from += size;
    }
    return found;
}
// Returns the first match, which is why setEdits works on the first trak. The pointer points into
// `boxes`, so that vector must outlive it and stay unchanged.
inline const Found* find(const std::vector<Found>& boxes, const std::string& type)
{
    for (const auto& b : boxes)
        if (b.type == type) return &b;
    return nullptr;
}

} // namespace editListDetail

// Gives the first track of `file` (a movie whose movie box comes last, as ffmpeg writes it) these edits, in
// 64-bit form when `wide`; `count` overrides the entry count written, for a damaged list. True on success.
inline bool setEdits(const std::filesystem::path& file, const std::vector<Edit>& edits, bool wide = false,
                     std::optional<uint32_t> count = std::nullopt)
{
    using namespace editListDetail;
    std::vector<unsigned char> d;
    {
        std::ifstream in(file, std::ios::binary);
        d.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto top = children(d, 0, d.size());
    const Found* moov = find(top, "moov");
    // Changing the size of moov would shift whatever follows it, so a movie box that does not end
    // exactly at the end of the file is refused before anything is written.
    if (!moov || moov->at + moov->size != d.size()) return false;
    const auto inMoov = children(d, moov->at + 8, moov->at + moov->size);
    const Found* mvhd = find(inMoov, "mvhd");
    const Found* trak = find(inMoov, "trak");
    if (!mvhd || !trak) return false;
    // The 8 skips the box header; the 12 skips version and flags, creation time and modification
    // time, four bytes each in the version 0 layout. The timescale follows. mdhd begins the same
    // way.
    const uint32_t movieScale = be32(&d[mvhd->at + 8 + 12]);
    const auto inTrak = children(d, trak->at + 8, trak->at + trak->size);
    const Found* mdia = find(inTrak, "mdia");
    if (!mdia) return false;
    const auto inMdia = children(d, mdia->at + 8, mdia->at + mdia->size);
    const Found* mdhd = find(inMdia, "mdhd");
    if (!mdhd) return false;
    const uint32_t mediaScale = be32(&d[mdhd->at + 8 + 12]);

    // Version 1 announces 64-bit lengths and media times, version 0 32-bit ones; three zero flag
    // bytes follow.
    std::vector<unsigned char> elst{static_cast<unsigned char>(wide ? 1 : 0), 0, 0, 0};
    put32(elst, count.value_or(uint32_t(edits.size())));
    for (const auto& e : edits) {
        // An edit's length counts in the movie's timescale but its start in the track's own media
        // timescale. With a movie timescale of 1000, 0.5 seconds becomes 500. A media time of -1
        // marks an empty edit.
        const auto length = static_cast<uint64_t>(e.seconds * movieScale + 0.5);
        const int64_t media = e.from ? static_cast<int64_t>(*e.from * mediaScale + 0.5) : -1;
        if (wide) {
            put64(elst, length);
            put64(elst, static_cast<uint64_t>(media));
        } else {
            put32(elst, length);
            put32(elst, static_cast<uint32_t>(media));
        }
        put32(elst, 0x00010000);  // rate 1
    }
    std::vector<unsigned char> elstBox, edts;
    box(elstBox, "elst", elst);
    box(edts, "edts", elstBox);

    std::vector<unsigned char> trakBody;
    for (const auto& c : inTrak) {
        // The old edit list is left out, so the track ends up with one edts box, placed right
        // after tkhd.
        if (c.type == "edts") continue;
        trakBody.insert(trakBody.end(), d.begin() + std::ptrdiff_t(c.at), d.begin() + std::ptrdiff_t(c.at + c.size));
        if (c.type == "tkhd") trakBody.insert(trakBody.end(), edts.begin(), edts.end());
    }
    std::vector<unsigned char> moovBody;
    for (const auto& c : inMoov) {
        // Compared by position because further tracks have the type "trak" too, and those must be
        // copied unchanged.
        if (c.at == trak->at) box(moovBody, "trak", trakBody);
        else moovBody.insert(moovBody.end(), d.begin() + std::ptrdiff_t(c.at), d.begin() + std::ptrdiff_t(c.at + c.size));
    }
    d.resize(moov->at);
    box(d, "moov", moovBody);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(d.data()), std::streamsize(d.size()));
    return bool(out);
}

} // namespace MediaKitTests
