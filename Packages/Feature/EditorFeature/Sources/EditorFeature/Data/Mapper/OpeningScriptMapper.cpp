#include "EditorFeature/Data/Mapper/OpeningScriptMapper.h"

#include <FoundationKit/EnumText.h>

namespace EditorFeature {

OpeningScript OpeningScriptMapper::map(const EditorFeatureInterface::EditorScripted& scripted)
{
    OpeningScript opening;
    opening.seek = scripted.seek;
    opening.picksFirstZoom = scripted.picksFirstZoom;
    opening.tracksMagnified = scripted.tracksMagnified;
    opening.tracksOffset = scripted.tracksOffset;
    opening.plays = scripted.playsOnOpen;
    if (scripted.carry) {
        // The exact kind name: a script naming no kind carries nothing rather than a dissolve.
        if (auto kind = FoundationKit::enumFromString<TransitionKind>(scripted.carry->kind)) {
            opening.carry = ScriptedCarry{*kind, FoundationKit::Point{scripted.carry->x, scripted.carry->y},
                                          scripted.carry->letsGo};
        }
    }
    return opening;
}

} // namespace EditorFeature
