/*
 * Changes the levels of the take's own sounds, its clips, and the muting of a whole lane. Each
 * method edits a copy of the mix from take.levels() and passes it to editsComputingSoundsStored,
 * which puts it into a copy of the take only if it differs. In the visits a lambda returns whether
 * it could act, and false becomes a refusal. Clip changes name times in the recording, so
 * clipChange uses the take's reel to turn them into output seconds where it needs lengths.
 */
#include "EditorFeature/Data/Repository/EditsComputing.h"

#include "EditorFeature/Data/Mapper/NameMapper.h"

#include <algorithm>

namespace EditorFeature {

using Computed = EditsComputing::Computed;
using FoundationKit::Uuid;
using RodeDid::Mix;
using RodeDid::Take;

namespace {

// Merges the lambdas of a visit into one overload set. They must all return the same type, here
// bool.
template <class... Cases>
struct editsComputingSoundsOverloaded : Cases... {
    using Cases::operator()...;
};

// Clips start no later than this before the recording's end.
constexpr double clipEndRoom = 0.3;

// A take without a mix gains one only when something changed.
Computed editsComputingSoundsStored(const Take& take, Mix mix)
{
    // Stands in the comparison for a mix the take does not have, so an untouched default counts as
    // no change.
    static const Mix none;
    // Compared with the take's own mix, not a copy of it.
    const bool same = mix == (take.mix ? *take.mix : none);
    Take copy = take;
    if (!same) copy.mix = std::move(mix);
    return Computed::changed(std::move(copy), !same, std::nullopt, std::nullopt);
}

} // namespace

Computed EditsComputing::soundChange(OwnSoundKind sound, const OwnSoundChange& change, const Take& take)
{
    Mix mix = take.levels();
    // Refers into the local mix, so edits made through level are stored with it. It must not be
    // used once mix has been moved from.
    Mix::Level& level = mix[NameMapper::map<RodeDid::SoundKind>(sound)];
    const double lasting = take.duration;
    const bool done = std::visit(editsComputingSoundsOverloaded{
                                     [&](const OwnSoundChange::Volume& c) {
                                         // Setting a volume also unmutes the sound.
                                         level.volume = c.volume;
                                         level.muted = false;
                                         return true;
                                     },
                                     [&](const OwnSoundChange::Muted& c) {
                                         // The volume is kept, so unmuting returns to the earlier
                                         // loudness.
                                         level.muted = c.muted;
                                         return true;
                                     },
                                     [&](const OwnSoundChange::Split& c) { return level.split(c.at, lasting); },
                                     [&](const OwnSoundChange::RemovePart& c) { return level.remove(c.part); },
                                     [&](const OwnSoundChange::MovePartEnd& c) {
                                         // Counts as done whatever its effect; if nothing moved,
                                         // the comparison on storing finds the mix equal.
                                         level.move(c.part, c.starts, c.to, lasting);
                                         return true;
                                     },
                                     [&](const OwnSoundChange::PartVolume& c) {
                                         level.setVolume(c.volume, c.part);
                                         return true;
                                     },
                                 },
                                 change.value);
    if (!done) return Computed::refused(ChangeRefusal::nothingThere);
    return editsComputingSoundsStored(take, std::move(mix));
}

Computed EditsComputing::clipChange(const Uuid& id, const ClipChange& change, const Take& take)
{
    Mix mix = take.levels();
    const auto found = std::find_if(mix.clips.begin(), mix.clips.end(), [&](const Mix::Clip& c) { return c.id == id; });
    if (found == mix.clips.end()) {
        const bool split = std::holds_alternative<ClipChange::Split>(change.value);
        // Only a split is refused for an unknown clip; the other changes quietly return the take
        // as it is.
        return split ? Computed::refused(ChangeRefusal::nothingThere) : Computed::changed(take);
    }
    const std::size_t i = std::size_t(found - mix.clips.begin());
    // A copy of the clip as it was before the change, which stays valid and unaltered while the
    // vector is edited.
    const Mix::Clip clip = *found;
    const double d = take.duration;
    // Laid out only for the changes that need it: a long take's reel costs more than the rest of a move.
    std::optional<RodeDid::Reel> laid;
    const auto reelOf = [&]() -> const RodeDid::Reel& {
        // Built on the first call and reused by later ones.
        if (!laid) laid.emplace(take.reel());
        return *laid;
    };
    // How far into the clip a time lies, in the output's seconds: the cut-away time does not play.
    const auto into = [&](double t) { return reelOf().output(t) - reelOf().output(clip.start); };

    const bool done = std::visit(
        editsComputingSoundsOverloaded{
            [&](const ClipChange::Split& c) { return reelOf().holds(c.at) && mix.split(id, into(c.at), c.at); },
            [&](const ClipChange::Move& c) {
                // In a 10 s take the latest start is 9.7 s, and a request for -2 gives 0. A take
                // shorter than the end room always gives 0.
                mix.clips[i].start = std::min(std::max(0.0, d - clipEndRoom), std::max(0.0, c.to));
                return true;
            },
            [&](const ClipChange::Trim& c) {
                // Negative when the time lies before the clip's start. For a clip starting at 3 s
                // with 4 to 6 s cut away, a drag to 8 s gives 3, not 5.
                const double by = into(c.to);
                if (!c.starts) {
                    mix.trim(id, false, by, std::nullopt);
                    return true;
                }
                // Earlier than the file's beginning nothing is revealed; later, the shortest piece stays heard.
                const double lower = clip.from && *clip.from > 0 ? -std::min(*clip.from, clip.duration) : 0;
                // With 2 s hidden at the front of a longer file, a drag by -5 is held at -2. The
                // upper limit is applied last, so it wins if the two conflict.
                const double limited = std::min(clip.heard() - Mix::Level::shortest, std::max(by, lower));
                // An unlimited drag keeps the exact time asked for; a limited one is converted
                // back from output seconds to a time in the recording.
                const double at = limited == by ? c.to : reelOf().source(reelOf().output(clip.start) + limited);
                mix.trim(id, true, limited, at);
                return true;
            },
            [&](const ClipChange::Volume& c) {
                // Replaces the whole level, so the clip is also unmuted and whatever the third
                // value held is dropped.
                mix.clips[i].level = Mix::Level{c.volume, false, std::nullopt};
                return true;
            },
            [&](const ClipChange::Muted& c) {
                // Keeps the volume but, like a volume change, leaves the third value empty.
                mix.clips[i].level = Mix::Level{clip.level.volume, c.muted, std::nullopt};
                return true;
            },
            [&](const ClipChange::Remove&) {
                mix.clips.erase(mix.clips.begin() + std::ptrdiff_t(i));
                return true;
            },
        },
        change.value);
    if (!done) return Computed::refused(ChangeRefusal::nothingThere);
    return editsComputingSoundsStored(take, std::move(mix));
}

Computed EditsComputing::laneMuted(const RecordingChange::LaneMuted& change, const Take& take)
{
    Mix mix = take.levels();
    for (Mix::Clip& clip : mix.clips) {
        // Touches only the muted flag, so the rest of each level survives, unlike when a single
        // clip is muted. A lane without clips leaves the mix equal.
        if (clip.lane() == change.lane) clip.level.muted = change.muted;
    }
    return editsComputingSoundsStored(take, std::move(mix));
}

} // namespace EditorFeature
