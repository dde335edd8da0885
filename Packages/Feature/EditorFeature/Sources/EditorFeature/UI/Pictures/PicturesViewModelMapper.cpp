/*
 * Maps the player's pictures to the timeline's value: the filmstrip and each angle's strip go
 * through stills(), and the waveforms and clicks are assigned whole.
 */
#include "EditorFeature/UI/Pictures/PicturesViewModelMapper.h"

#include <MappingKit/Mapping.h>

namespace EditorFeature {

static_assert(MappingKit::Mapping<PicturesViewModelMapper>);

namespace {

std::vector<StillViewModel> stills(const std::vector<PlayerStill>& strip)
{
    std::vector<StillViewModel> mapped;
    mapped.reserve(strip.size());
    // Filled by position: from and to are both doubles, so a swap would compile and turn the span
    // round.
    for (const auto& still : strip) mapped.push_back({still.from, still.to, still.picture});
    return mapped;
}

} // namespace

PicturesViewModel PicturesViewModelMapper::map(const PlayerPictures& pictures) const
{
    PicturesViewModel mapped;
    mapped.filmstrip = stills(pictures.filmstrip);
    for (const auto& [file, strip] : pictures.angleStrips) mapped.angleStrips.emplace(file, stills(strip));
    mapped.waveforms = pictures.waveforms;
    mapped.clipWaveforms = pictures.clipWaveforms;
    mapped.clicks = pictures.clicks;
    return mapped;
}

} // namespace EditorFeature
