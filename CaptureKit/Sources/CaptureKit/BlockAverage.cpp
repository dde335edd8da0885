#include "CaptureKit/BlockAverage.h"

#include <bit>
#include <cstring>
#include <vector>

namespace CaptureKit {

namespace {

// Plain loops over bytes with nothing aliased, so the compiler turns them into wide vector adds (the file is
// built with -O3): it reads a whole camera picture 30 times a second.
void addRow(std::uint16_t* __restrict sums, const std::uint8_t* __restrict row, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) sums[i] = std::uint16_t(sums[i] + row[i]);
}

void firstRow(std::uint16_t* __restrict sums, const std::uint8_t* __restrict row, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) sums[i] = row[i];
}

// A pixel's four column sums sit in one 64-bit word, 16 bits each; sums of 16 × 16 bytes reach 65 280, so adding
// whole words never carries from one channel into the next.
static_assert(std::endian::native == std::endian::little, "a channel's sum is read from its place in the word");

template <int Factor>
void blocksAcross(const std::uint16_t* __restrict columns, std::uint8_t* __restrict out, int width, std::uint32_t scale,
                  int factor)
{
    const int f = Factor > 0 ? Factor : factor;
    for (int x = 0; x < width; ++x) {
        const std::uint16_t* block = columns + std::size_t(x) * f * 4;
        std::uint64_t sum = 0;
        for (int dx = 0; dx < f; ++dx) {
            std::uint64_t pixel;
            std::memcpy(&pixel, block + dx * 4, sizeof pixel);
            sum += pixel;
        }
        for (int c = 0; c < 4; ++c)
            out[x * 4 + c] = std::uint8_t(((std::uint32_t(sum >> (16 * c)) & 0xffffu) * scale + (1u << 23)) >> 24);
    }
}

} // namespace

MediaKit::Frame averagedBlocks(const std::uint8_t* first, std::ptrdiff_t stride, int width, int height, int factor)
{
    MediaKit::Frame out = MediaKit::Frame::unfilled(width, height);
    const std::size_t span = std::size_t(width) * factor * 4;
    std::vector<std::uint16_t> columns(span);
    const std::uint32_t scale = (1u << 24) / std::uint32_t(factor * factor);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = first + std::ptrdiff_t(y) * factor * stride;
        firstRow(columns.data(), in, span);
        for (int dy = 1; dy < factor; ++dy) addRow(columns.data(), in + dy * stride, span);
        std::uint8_t* row = out.row(y);
        // The usual factors get a fixed inner loop the compiler can unroll.
        switch (factor) {
        case 2: blocksAcross<2>(columns.data(), row, width, scale, factor); break;
        case 3: blocksAcross<3>(columns.data(), row, width, scale, factor); break;
        case 4: blocksAcross<4>(columns.data(), row, width, scale, factor); break;
        default: blocksAcross<0>(columns.data(), row, width, scale, factor); break;
        }
    }
    return out;
}

} // namespace CaptureKit
