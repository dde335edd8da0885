/*
 * Stateless translation between the take's cursor style and the editor's; the whole style goes one
 * way, the tint both.
 */
#pragma once

#include "EditorFeature/Domain/Model/Looks.h"

#include <RodeDid/CursorStyle.h>

namespace EditorFeature {

struct CursorStyleMapper {
    CursorStyleMapper() = delete;

    static CursorLook map(const RodeDid::CursorStyle& style);
    static RodeDid::CursorStyle::Tint map(CursorTint tint);
    static CursorTint map(RodeDid::CursorStyle::Tint tint);
};

} // namespace EditorFeature
