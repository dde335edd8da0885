/*
 * Gathers pointer pictures, looks and the image cache from the slot's current player when that is
 * a take player, and falls back to an empty set otherwise.
 */
#include "EditorFeature/UI/Panel/PanelSamples.h"

#include "EditorFeature/Data/LocalDataSource/TakeScenePlayer.h"
#include "EditorFeature/Slots/PlayerSlot.h"

#include <MediaKit/TakePlayer.h>

namespace EditorFeature {

PanelSamples::PanelSamples() : images(std::make_shared<MediaKit::CursorImages>()) {}

PanelSamples::PanelSamples(const PlayerSlot& slot)
{
    if (const auto player = TakeScenePlayer::takePlayer(slot.current())) {
        pictures = player->track().images;
        looks = player->track().looks;
        images = player->images();
    }
    // Covers both no take player and one without a cache, so images is set after either
    // constructor.
    if (!images) images = std::make_shared<MediaKit::CursorImages>();
}

} // namespace EditorFeature
