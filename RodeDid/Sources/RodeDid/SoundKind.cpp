/*
 * Turns a sound kind into text, and looks text up among allCases<SoundKind> to get it back.
 */
#include "RodeDid/SoundKind.h"

namespace RodeDid {

std::string_view toString(SoundKind value)
{
    return value == SoundKind::microphone ? "microphone" : "system";
}

std::optional<SoundKind> fromString(FoundationKit::EnumTag<SoundKind>, std::string_view text)
{
    return FoundationKit::findCase(allCases<SoundKind>, text);
}

} // namespace RodeDid
