/*
 * Gives a pointer picture its identity and its meaning: the pixels' hash becomes a file name, and
 * the theme's cursor name becomes a standard kind. The functions keep no state, so the same input
 * gives the same answer in any take.
 */
#include "CaptureKit/CursorPictureHash.h"

#include <array>
#include <charconv>
#include <utility>

namespace CaptureKit {

std::uint64_t cursorPictureHash(const void* bytes, std::size_t length)
{
    // With length 0 the loop is skipped and this starting value is the result; the bytes are then
    // not read at all.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const auto* byte = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < length; ++i) {
        // The byte goes in before the multiplication; swapping the two steps would give other
        // hashes, and so other file names for the same pictures.
        hash ^= byte[i];
        // Unsigned arithmetic wraps at 64 bits, which the hash relies on.
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string cursorPictureName(std::uint64_t hash)
{
    // Sixteen digits hold any 64-bit value in hexadecimal, so the conversion cannot run out of
    // room.
    std::array<char, 16> text{};
    // to_chars writes no terminator, so the string is cut at the returned end: 255 gives "ff" and
    // 0 gives "0".
    auto result = std::to_chars(text.data(), text.data() + text.size(), hash, 16);
    return std::string(text.data(), result.ptr);
}

RodeDid::CursorKind cursorKindOfName(std::string_view name)
{
    using RodeDid::CursorKind;
    // Themes name one picture several ways: the freedesktop and CSS names, and the older cursor-font names
    // that toolkits still ask for. The drag pointers that show an arrow count as arrows.
    static const std::pair<std::string_view, CursorKind> names[] = {
        {"default", CursorKind::arrow},         {"left_ptr", CursorKind::arrow},
        {"arrow", CursorKind::arrow},           {"top_left_arrow", CursorKind::arrow},
        {"left_arrow", CursorKind::arrow},      {"context-menu", CursorKind::arrow},
        {"copy", CursorKind::arrow},            {"dnd-copy", CursorKind::arrow},
        {"alias", CursorKind::arrow},           {"dnd-link", CursorKind::arrow},
        {"text", CursorKind::text},             {"xterm", CursorKind::text},
        {"ibeam", CursorKind::text},            {"vertical-text", CursorKind::text},
        {"pointer", CursorKind::link},          {"hand2", CursorKind::link},
        {"hand", CursorKind::link},             {"pointing_hand", CursorKind::link},
        {"hand1", CursorKind::link},            {"crosshair", CursorKind::crosshair},
        {"cross", CursorKind::crosshair},       {"tcross", CursorKind::crosshair},
        {"grab", CursorKind::grab},             {"openhand", CursorKind::grab},
        {"grabbing", CursorKind::grabbing},     {"closedhand", CursorKind::grabbing},
        {"ew-resize", CursorKind::resizeH},     {"col-resize", CursorKind::resizeH},
        {"h_double_arrow", CursorKind::resizeH}, {"sb_h_double_arrow", CursorKind::resizeH},
        {"size_hor", CursorKind::resizeH},      {"split_h", CursorKind::resizeH},
        {"ns-resize", CursorKind::resizeV},     {"row-resize", CursorKind::resizeV},
        {"v_double_arrow", CursorKind::resizeV}, {"sb_v_double_arrow", CursorKind::resizeV},
        {"size_ver", CursorKind::resizeV},      {"split_v", CursorKind::resizeV},
        {"not-allowed", CursorKind::forbidden}, {"forbidden", CursorKind::forbidden},
        {"crossed_circle", CursorKind::forbidden}, {"no-drop", CursorKind::forbidden},
        {"dnd-no-drop", CursorKind::forbidden},
    };
    // Names must match exactly, letter case included; an empty name matches no entry and falls
    // through to other.
    for (const auto& [known, kind] : names)
        if (known == name) return kind;
    return CursorKind::other;
}

} // namespace CaptureKit
