#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/UI/Pictures/StillViewModel.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

#include <map>
#include <string>
#include <vector>

namespace EditorFeature {

// What the timeline draws from the player: the recording's filmstrip, one per angle, the waveforms and the
// recorded clicks. Stills compare by their images' identity, so a new set holding the same images is equal.
struct PicturesViewModel {
    // In the player's order.
    std::vector<StillViewModel> filmstrip;
    // By the angle's file name, as the player gives it.
    std::map<std::string, std::vector<StillViewModel>> angleStrips;
    std::map<OwnSoundKind, std::vector<float>> waveforms;
    // By clip id.
    std::map<FoundationKit::Uuid, std::vector<float>> clipWaveforms;
    // Seconds of recording time.
    std::vector<double> clicks;

    // The timeline's value before the first pictures arrive: everything empty.
    static const PicturesViewModel& none();

    bool operator==(const PicturesViewModel&) const = default;
    STOREKIT_FIELDS(filmstrip, angleStrips, waveforms, clipWaveforms, clicks)
};

} // namespace EditorFeature
