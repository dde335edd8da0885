/*
 * Carries a guest's values over unchanged and adds the length as ready-made text.
 */
#include "EditorFeature/UI/Carrying/CarriedViewModelMapper.h"

#include <DesignKit/ClockText.h>
#include <MappingKit/Mapping.h>

namespace EditorFeature {

// Stops the build if the mapper no longer fits the mapping concept.
static_assert(MappingKit::Mapping<CarriedViewModelMapper>);

CarriedViewModel CarriedViewModelMapper::map(const CarriedGuest& guest) const
{
    return {guest.id, guest.name, guest.length, DesignKit::clockText(guest.length, false).toStdString(), guest.carried};
}

} // namespace EditorFeature
