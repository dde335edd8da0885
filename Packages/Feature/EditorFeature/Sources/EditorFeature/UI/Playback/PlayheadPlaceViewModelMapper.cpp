/*
 * Works out, for one playhead time, which eye is lit, which pieces a cut there would split and
 * which zoom is aimed. The eyes are first split into the recording's own and the angles', then the
 * angle shown at that time decides how they are lit. Nothing is kept between calls, so the result
 * depends on the input and the fallback eye alone.
 */
#include "EditorFeature/UI/Playback/PlayheadPlaceViewModelMapper.h"

#include "EditorFeature/EditorStrings.h"

#include <MappingKit/Mapping.h>

namespace EditorFeature {

static_assert(MappingKit::Mapping<PlayheadPlaceViewModelMapper>);

namespace {

// Both margins as the cut itself measures them, so a piece shown cuttable is one the cut accepts.
constexpr double playheadPlaceShortestPiece = 0.2;
constexpr double playheadPlaceShortestAnglePiece = 0.1;

EyeViewModel playheadPlaceEye(bool isLit, std::string help)
{
    return EyeViewModel{isLit, isLit ? "eye.fill" : "eye.slash", std::move(help)};
}

} // namespace

PlayheadPlaceViewModel PlayheadPlaceViewModelMapper::map(const PlaybackInput& input) const
{
    namespace Bar = EditorStrings::Bar;
    const double t = input.time;
    const PlayheadPart& part = input.inputs.part;
    const ReelMap& reel = input.inputs.frame.reel;
    PlayheadPlaceViewModel place;

    // Filled in step with showings, so one index names the same angle in both. The pointers reach
    // into the input's eyes and are used only within this call.
    std::vector<const EyeInput*> angleEyes;
    std::vector<AngleShowing> showings;
    const EyeInput* recordingInput = nullptr;
    for (const EyeInput& eye : part.eyes) {
        if (!eye.file) {
            if (!recordingInput) recordingInput = &eye;
            continue;
        }
        angleEyes.push_back(&eye);
        // An eye without a showing never shows.
        showings.push_back(eye.showing.value_or(AngleShowing{}));
    }
    const std::optional<std::size_t> shown = AngleShowing::shown(t, showings);

    if (const auto i = reel.index(t)) {
        const ReelPiece& piece = reel.pieces[*i];
        // A piece from 4 to 10 is cuttable at 4.5, but not at 4.1, where the left part would be
        // only 0.1 long.
        if (t - piece.from >= playheadPlaceShortestPiece && piece.to - t >= playheadPlaceShortestPiece)
            place.cuttablePieces.insert(static_cast<int>(*i));
    }

    if (!angleEyes.empty()) {
        const EyeInput& recording = recordingInput ? *recordingInput : own;
        // The recording is lit exactly when no angle is shown.
        const bool lit = !shown;
        place.recordingEye = playheadPlaceEye(lit, Bar::eyeHelp(!recording.file, lit, recording.number));
        for (std::size_t k = 0; k < angleEyes.size(); ++k) {
            // An empty shown equals no index, so every angle eye is then unlit.
            const bool angleLit = shown == k;
            // A later eye of the same file replaces an earlier one.
            place.angleEyes.insert_or_assign(*angleEyes[k]->file,
                                             playheadPlaceEye(angleLit, Bar::eyeHelp(false, angleLit, angleEyes[k]->number)));
        }
    }

    for (const auto& [id, range] : part.anglePieces)
        if (t - range.lower >= playheadPlaceShortestAnglePiece && range.upper - t >= playheadPlaceShortestAnglePiece)
            place.cuttableAnglePieces.insert(id);

    // Both ends are excluded: a zoom from 5 to 8 is aimed at 6, but not at 5 or 8.
    if (const auto& aimable = input.inputs.aimable)
        if (!input.playing && aimable->start < t && t < aimable->end) place.aimedZoom = aimable->id;
    return place;
}

} // namespace EditorFeature
