/*
 * Makes, reads and writes identifiers as sixteen bytes held in text order, so the first
 * hexadecimal pair is byte 0. Reading takes either case and writing gives upper case, so a
 * lower-case text comes back changed in case but equal in value.
 */
#include "FoundationKit/Uuid.h"

#include <random>

namespace FoundationKit {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isHyphenPosition(std::size_t i)
{
    return i == 8 || i == 13 || i == 18 || i == 23;
}

} // namespace

Uuid Uuid::random()
{
    // One engine per thread, seeded from the system's entropy source.
    thread_local std::mt19937_64 engine{[] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }()};
    Uuid id;
    for (std::size_t i = 0; i < 16; i += 8) {
        std::uint64_t word = engine();
        for (std::size_t j = 0; j < 8; ++j) {
            // Takes the low byte first by shifting, so the result doesn't depend on the machine's
            // byte order.
            id.bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
        }
    }
    // Only the high half is replaced: 0xAB becomes 0x4B.
    id.bytes[6] = static_cast<std::uint8_t>((id.bytes[6] & 0x0F) | 0x40); // version 4
    id.bytes[8] = static_cast<std::uint8_t>((id.bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return id;
}

std::optional<Uuid> Uuid::parse(std::string_view text)
{
    if (text.size() != 36) return std::nullopt;
    Uuid id;
    std::size_t byte = 0;
    for (std::size_t i = 0; i < 36;) {
        if (isHyphenPosition(i)) {
            if (text[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        int high = hexValue(text[i]);
        // Each group has an even number of digits, so the last pair starts at 34 and i + 1 stays
        // inside the 36 characters.
        int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0 || isHyphenPosition(i + 1)) return std::nullopt;
        id.bytes[byte++] = static_cast<std::uint8_t>(high * 16 + low);
        i += 2;
    }
    return id;
}

std::string Uuid::toString() const
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        // Counted in bytes, not characters: byte 6 follows twelve digits and one hyphen, which
        // puts its hyphen at text position 13.
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

// True for a default-made Uuid, whose bytes start at zero, but not for one from random(), which
// has its version and variant bits set.
bool Uuid::isNull() const
{
    for (auto b : bytes) {
        if (b != 0) return false;
    }
    return true;
}

} // namespace FoundationKit
