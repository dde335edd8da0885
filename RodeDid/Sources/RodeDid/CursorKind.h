#pragma once

#include <FoundationKit/EnumText.h>

#include <optional>
#include <string_view>

namespace RodeDid {

// The kind of pointer the system showed, stored by its case name. `absent` draws nothing.
enum class CursorKind { arrow, text, link, crosshair, grab, grabbing, resizeH, resizeV, forbidden, other, absent };

std::string_view toString(CursorKind kind);
std::optional<CursorKind> fromString(FoundationKit::EnumTag<CursorKind>, std::string_view text);

} // namespace RodeDid
