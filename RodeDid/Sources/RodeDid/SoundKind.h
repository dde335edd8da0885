/*
 * Defines the sounds a take records itself, with their case list and text conversions; a new kind
 * needs an entry in the list and in toString.
 */
#pragma once

#include "RodeDid/CaseList.h"

#include <FoundationKit/EnumText.h>

#include <optional>
#include <string_view>

namespace RodeDid {

// One of a take's own recorded sounds.
enum class SoundKind { system, microphone };

template <>
struct CaseList<SoundKind> {
    static constexpr std::array values{SoundKind::system, SoundKind::microphone};
};

std::string_view toString(SoundKind value);
std::optional<SoundKind> fromString(FoundationKit::EnumTag<SoundKind>, std::string_view text);

} // namespace RodeDid
