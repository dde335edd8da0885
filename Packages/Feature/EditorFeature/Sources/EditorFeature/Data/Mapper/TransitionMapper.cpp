/*
 * Translates transitions between the take and the editor in both directions. Kind, curve and
 * direction cross by case name through NameMapper, falling back to dissolve, snappy and left;
 * duration and the audio crossfade are copied unchanged.
 */
#include "EditorFeature/Data/Mapper/TransitionMapper.h"

#include "EditorFeature/Data/Mapper/NameMapper.h"

namespace EditorFeature {

RodeDid::Transition::Kind TransitionMapper::map(TransitionKind kind)
{
    return NameMapper::map<RodeDid::Transition::Kind>(kind);
}

// The kind goes through the overload above, so a kind mapped alone and one inside a whole look
// come out the same.
RodeDid::Transition TransitionMapper::map(const TransitionLook& look)
{
    return RodeDid::Transition{.kind = map(look.kind),
                               .duration = look.duration,
                               .curve = NameMapper::map<RodeDid::Transition::Curve>(look.curve),
                               .direction = NameMapper::map<RodeDid::Transition::Direction>(look.direction),
                               .crossfadesAudio = look.crossfadesAudio};
}

TransitionLook TransitionMapper::map(const RodeDid::Transition& transition)
{
    return TransitionLook{.kind = NameMapper::map<TransitionKind>(transition.kind),
                          .duration = transition.duration,
                          .curve = NameMapper::map<TransitionCurve>(transition.curve),
                          .direction = NameMapper::map<TransitionDirection>(transition.direction),
                          .crossfadesAudio = transition.crossfadesAudio};
}

} // namespace EditorFeature
