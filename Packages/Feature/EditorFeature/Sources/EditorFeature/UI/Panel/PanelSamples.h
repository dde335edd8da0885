#pragma once

#include <MediaKit/CursorImages.h>
#include <RodeDid/CursorTrack.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace EditorFeature {

class PlayerSlot;

// The recorded pointer's own pictures, for the panel's sections that draw a sample pointer. Made anew from the
// slot whenever its player changes; any player but the take player gives none, with a cache of no folder.
struct PanelSamples {
    std::map<std::string, RodeDid::CursorTrack::Picture> pictures;
    std::vector<RodeDid::CursorTrack::Look> looks;
    std::shared_ptr<MediaKit::CursorImages> images;

    // None, with a cache of no folder.
    PanelSamples();
    explicit PanelSamples(const PlayerSlot& slot);
};

} // namespace EditorFeature
