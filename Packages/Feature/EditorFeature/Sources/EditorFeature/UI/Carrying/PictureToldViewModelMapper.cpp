/*
 * Turns the tracks' offers into the hint's words, and marks a refusal exactly when the offers hold
 * `None`.
 */
#include "EditorFeature/UI/Carrying/PictureToldViewModelMapper.h"

#include "EditorFeature/EditorStrings.h"

namespace EditorFeature {

PictureToldViewModel PictureToldViewModelMapper::map(const PictureToldInput& input) const
{
    return {EditorStrings::Drop::hint(input.offers, input.tracksShown),
            std::holds_alternative<TrackDrop::Offers::None>(input.offers.value)};
}

} // namespace EditorFeature
