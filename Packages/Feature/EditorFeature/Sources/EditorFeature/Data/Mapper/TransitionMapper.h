#pragma once

#include "EditorFeature/Domain/Model/Looks.h"

#include <RodeDid/Transition.h>

namespace EditorFeature {

// Transitions cross over field by field, kind, curve and direction by name.
struct TransitionMapper {
    TransitionMapper() = delete;

    static RodeDid::Transition::Kind map(TransitionKind kind);
    static RodeDid::Transition map(const TransitionLook& look);
    static TransitionLook map(const RodeDid::Transition& transition);
};

} // namespace EditorFeature
