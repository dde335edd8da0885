#pragma once

#include <RodeDid/CursorKind.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace CaptureKit {

// The 64-bit FNV-1a hash of a pointer picture's raw bytes. Two looks with the same pixels share it, across
// takes too, so it names the picture's file.
std::uint64_t cursorPictureHash(const void* bytes, std::size_t length);

// The hash in lower-case hexadecimal without leading zeros: the picture's file name without ".png".
std::string cursorPictureName(std::uint64_t hash);

// The standard pointer kind of a cursor by its name in the X cursor theme (freedesktop, CSS and the older X
// cursor-font names); `other` for any other name and for none.
RodeDid::CursorKind cursorKindOfName(std::string_view name);

} // namespace CaptureKit
