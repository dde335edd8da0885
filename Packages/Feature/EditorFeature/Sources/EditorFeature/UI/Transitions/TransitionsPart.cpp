/*
 * Maps a recording to its TransitionsPart in two independent passes, the reel's pieces giving the
 * joins with their played lengths and the recording's cuts giving the options with their stored
 * durations.
 */
#include "EditorFeature/UI/Transitions/TransitionsPart.h"

#include "EditorFeature/UI/Transitions/TransitionKindTable.h"

#include <FoundationKit/NumberText.h>

namespace EditorFeature {

TransitionsPart TransitionsPartMapper::map(const EditedRecording& recording) const
{
    TransitionsPart part;
    const auto& pieces = recording.reel.pieces;
    for (const ReelPiece& piece : pieces) {
        // A piece with no cut before it has no join, so there can be fewer joins than pieces.
        if (!piece.cutBefore) continue;
        part.joins.push_back({*piece.cutBefore, piece.from, piece.transition, piece.transitionLength});
    }
    part.hasTwoPieces = pieces.size() > 1;
    for (const CutMark& cut : recording.cuts) {
        // A bare cut gets no entry, so finding a cut in `options` means a transition stands on it.
        if (!cut.transition) continue;
        const TransitionLook& look = *cut.transition;
        const TransitionKindEntry& words = TransitionKindTable::of(look.kind);
        // Never the user's locale: the text reads the same everywhere. A repeated id keeps the first cut's.
        part.options.try_emplace(cut.id, TransitionOptionsPart{look.kind,
                                look.curve,
                                look.direction,
                                look.crossfadesAudio,
                                std::string(words.title),
                                std::string(words.note),
                                FoundationKit::fixedText(look.duration, 2) + " s",
                                look.duration});
    }
    return part;
}

} // namespace EditorFeature
