#include "EditorFeature/Data/Mapper/CarriedMapper.h"

namespace EditorFeature {

Carried::Recording CarriedMapper::map(const RodeDid::Take& take, const RodeDid::Take& open)
{
    Carried::Recording facts;
    facts.isPicture = take.source.origin == RodeDid::Take::Source::Origin::picture;
    // Recorded sound only: added clips do not count.
    facts.hasSound = take.sound && take.sound->isAny();
    facts.isOpen = take.id == open.id;
    const auto angles = open.angleList();
    for (std::size_t i = 0; i < angles.size(); ++i) {
        if (angles[i].recording == take.id) {
            // The open recording's own video is track 1, its first angle track 2.
            facts.angleKey = int(i) + 2;
            break;
        }
    }
    return facts;
}

} // namespace EditorFeature
