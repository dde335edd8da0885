/*
 * Turns pointer kinds into their stored names and back: the switch names a kind, and the array
 * lists the candidates for reading a text. Both are kept by hand and must grow together.
 */
#include "RodeDid/CursorKind.h"

#include <array>

namespace RodeDid {

namespace {

// fromString searches just these, so a kind left out here still has a name but cannot be found
// again from it.
constexpr std::array kinds{CursorKind::arrow,   CursorKind::text,     CursorKind::link,
                           CursorKind::crosshair, CursorKind::grab,   CursorKind::grabbing,
                           CursorKind::resizeH, CursorKind::resizeV,  CursorKind::forbidden,
                           CursorKind::other,   CursorKind::absent};

} // namespace

std::string_view toString(CursorKind kind)
{
    switch (kind) {
    case CursorKind::arrow: return "arrow";
    case CursorKind::text: return "text";
    case CursorKind::link: return "link";
    case CursorKind::crosshair: return "crosshair";
    case CursorKind::grab: return "grab";
    case CursorKind::grabbing: return "grabbing";
    case CursorKind::resizeH: return "resizeH";
    case CursorKind::resizeV: return "resizeV";
    case CursorKind::forbidden: return "forbidden";
    case CursorKind::other: return "other";
    case CursorKind::absent: return "absent";
    }
    // Reached for a value outside the enumerators.
    return "";
}

std::optional<CursorKind> fromString(FoundationKit::EnumTag<CursorKind>, std::string_view text)
{
    return FoundationKit::findCase(kinds, text);
}

} // namespace RodeDid
