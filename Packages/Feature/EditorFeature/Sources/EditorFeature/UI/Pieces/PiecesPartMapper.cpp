/*
 * Turns the edited recording into the plain values and ready texts that the pieces track shows.
 * The mapping fills the name cell, the flags and the piece count, words each cut's options from
 * the length of its gap, then gathers the stretches that visible angles cover. A separate starting
 * value has the same shape for the time before a recording arrives. Nothing is kept between calls.
 */
#include "EditorFeature/UI/Pieces/PiecesPartMapper.h"

#include <FoundationKit/NumberText.h>

namespace EditorFeature {

namespace {

const char* const piecesPlainHelp =
    "What you recorded. Drag its ends to trim it; press C to cut it in two, and Delete to leave a piece out.";
const char* const piecesAnglesHelp =
    "What you recorded. It is dimmed where an angle below shows in its place: press 1 to show this one from the "
    "playhead on, and an angle's number for that angle.";

CutOptionsPart cutOptionsOf(const CutMark& cut)
{
    const double gap = cut.end - cut.start;
    // Gaps are in seconds and pass two thresholds: above 0.005 the cut counts as leaving something
    // out, above 0.05 it also gets a label. A gap of 0.02 s is worded as left out but has no
    // label; a cut from 4 to 6.5 has a gap of 2.5 and gets both.
    const bool leavesOut = gap > 0.005;
    CutOptionsPart part;
    part.id = cut.id;
    part.leavesOut = leavesOut ? "Leaves out " + FoundationKit::fixedText(gap, 1) +
                                     " s of the recording. The pieces on either side play one after the other."
                               : "The recording is in two pieces here. Nothing is left out.";
    if (gap > 0.05) part.gapLabel = "\u2212" + FoundationKit::fixedText(gap, 1) + " s";
    part.joinTitle = leavesOut ? "Put it back" : "Join the pieces";
    part.hasTransition = cut.transition.has_value();
    // Ctrl+T: the key word of this platform.
    part.transitionNote = part.hasTransition ? "It has a transition on it: click the transition badge to customize "
                                               "or preview it, or press Delete to remove it."
                                             : "Pick a transition below to apply it in one click, or press Ctrl+T.";
    return part;
}

} // namespace

PiecesPart PiecesPart::empty()
{
    PiecesPart part;
    part.screen = {"display", "Screen", piecesPlainHelp, false};
    // One piece agrees with isCut staying false, which map sets only from two pieces up.
    part.pieceCount = 1;
    return part;
}

PiecesPart PiecesPartMapper::map(const EditedRecording& recording) const
{
    PiecesPart part;
    const bool brought = recording.source.origin.has_value();
    // Hidden lanes count here but not in covered below, so a recording whose lanes are all hidden
    // has hasAngles true and covered empty.
    const bool hasAngles = !recording.angles.empty();
    part.screen = {brought ? "film" : "display", brought ? "Video" : "Screen", hasAngles ? piecesAnglesHelp : piecesPlainHelp,
                   hasAngles};
    part.hasAngles = hasAngles;
    part.pieceCount = static_cast<int>(recording.reel.pieces.size());
    part.isCut = part.pieceCount > 1;
    part.isTrimmed = recording.trim.isTrimmed;
    part.cuts.reserve(recording.cuts.size());
    for (const auto& cut : recording.cuts) part.cuts.push_back(cutOptionsOf(cut));
    for (const auto& lane : recording.angles) {
        if (lane.isHidden) continue;
        // A piece whose start lies after its end covers nothing.
        for (const auto& piece : lane.pieces)
            if (piece.start <= piece.end) part.covered.push_back({piece.start, piece.end});
    }
    return part;
}

} // namespace EditorFeature
