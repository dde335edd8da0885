#pragma once

#include "EditorFeature/UI/Looks/LooksPart.h"

#include <RodeDid/CursorStyle.h>

namespace EditorFeature {

// The sample pointer's look as the take's pointer style, field by field; a case the take lacks becomes its
// fallback (arrow, ink, ripple). Numbers cross unchanged.
struct CursorPreviewStyleMapper {
    RodeDid::CursorStyle map(const CursorPreviewViewModel& preview) const;
};

} // namespace EditorFeature
