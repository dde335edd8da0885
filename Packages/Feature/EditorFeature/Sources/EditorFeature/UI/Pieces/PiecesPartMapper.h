/*
 * Declares the stateless mapper from an edited recording to the pieces track's part; any two of
 * them compare equal.
 */
#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/UI/Pieces/PiecesPart.h"

namespace EditorFeature {

struct PiecesPartMapper {
    using Input = EditedRecording;
    using Output = PiecesPart;

    PiecesPart map(const EditedRecording& recording) const;

    bool operator==(const PiecesPartMapper&) const = default;
};

} // namespace EditorFeature
