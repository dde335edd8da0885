#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace FoundationKit {

// A 64-bit hash of bytes fed in any pieces: the same bytes give the same hash however they are cut.
class ContentHasher {
public:
    void feed(const std::uint8_t* bytes, std::size_t count);
    std::uint64_t finish() const;

private:
    // Four lanes over 32-byte blocks: their multiplications do not wait for each other.
    static constexpr std::size_t blockBytes = 32;
    void block(const std::uint8_t* bytes);
    std::uint64_t lanes_[4] = {0xCBF29CE484222325ull, 0x84222325CBF29CE4ull, 0x9E3779B97F4A7C15ull,
                               0xC2B2AE3D27D4EB4Full};
    std::uint64_t count_ = 0;
    std::uint8_t tail_[blockBytes] = {};
    std::size_t tailCount_ = 0;
};
std::uint64_t contentHash(const std::uint8_t* bytes, std::size_t count);

// What copyWhole read and wrote.
struct CopiedWhole {
    std::uint64_t bytes = 0;
    std::uint64_t hash = 0; // contentHash of the bytes read from the source
};

// Copies everything from the open file `from` (at its start) to the open file `to` in blocks of `block`
// bytes, asking `stopped` before each block, then flushes `to` to disk while the source is read again and
// hashed. None when stopped. Throws std::system_error naming the step that failed.
std::optional<CopiedWhole> copyWhole(int from, int to, std::size_t block, const std::function<bool()>& stopped);

// The length of an open file and contentHash of its bytes, read from its start; none when stopped. Throws
// std::system_error.
std::optional<CopiedWhole> hashWhole(int file, std::size_t block, const std::function<bool()>& stopped);

} // namespace FoundationKit
