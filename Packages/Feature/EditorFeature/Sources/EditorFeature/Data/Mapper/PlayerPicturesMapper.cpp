/*
 * Repacks the player's pictures for the editor's panels. The filmstrip and each angle's strip go
 * through one shared helper, waveforms are rekeyed by the editor's sound kinds, and clicks shrink
 * to their press times.
 */
#include "EditorFeature/Data/Mapper/PlayerPicturesMapper.h"

#include "EditorFeature/Data/Mapper/NameMapper.h"

namespace EditorFeature {

namespace {

std::vector<PlayerStill> playerPicturesMapperStills(const std::vector<MediaKit::TakePlayer::Still>& strip)
{
    std::vector<PlayerStill> mapped;
    mapped.reserve(strip.size());
    for (const auto& still : strip) mapped.push_back({still.from, still.to, Picture{still.image}});
    return mapped;
}

} // namespace

PlayerPictures PlayerPicturesMapper::map(const ScenePlayer::Pictures& pictures)
{
    PlayerPictures mapped;
    mapped.filmstrip = playerPicturesMapperStills(pictures.filmstrip);
    for (const auto& [file, strip] : pictures.angleStrips) mapped.angleStrips.emplace(file, playerPicturesMapperStills(strip));
    // Peaks are assigned by key, so if two kinds fell back to the same editor case, the later one
    // would replace the earlier.
    for (const auto& [kind, peaks] : pictures.waveforms) mapped.waveforms[NameMapper::map<OwnSoundKind>(kind)] = peaks;
    mapped.clipWaveforms = pictures.clipWaveforms;
    mapped.clicks.reserve(pictures.clicks.size());
    for (const auto& click : pictures.clicks) mapped.clicks.push_back(click.down);
    return mapped;
}

} // namespace EditorFeature
