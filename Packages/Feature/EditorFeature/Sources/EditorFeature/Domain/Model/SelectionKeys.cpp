/*
 * Turns a pick into the matching RecordingChange without carrying it out. Both functions visit the
 * selection's variant. Cutting has a fallback for picks that cannot split by themselves, while
 * removing answers for each kind of pick and also says whether the pick should be dropped.
 */
#include "EditorFeature/Domain/Model/SelectionKeys.h"

namespace EditorFeature {

namespace {

// Merges several lambdas into one visitor. The using line brings all their call operators into one
// overload set, so the pick's type chooses the handler.
template <class... Handlers>
struct selectionKeysOverloaded : Handlers... {
    using Handlers::operator()...;
};

} // namespace

RecordingChange SelectionKeys::cut(const std::optional<EditorSelection>& selection, double at)
{
    if (!selection) return {RecordingChange::Split{at}};
    // A handler naming the exact type wins over the generic one at the end, which therefore
    // catches just the remaining kinds.
    return std::visit(
        selectionKeysOverloaded{
            [at](const EditorSelection::Clip& pick) -> RecordingChange {
                return {RecordingChange::Clip{pick.clip, {ClipChange::Split{at}}}};
            },
            // The whole sound of that kind splits, whichever part was picked.
            [at](const EditorSelection::Sound& pick) -> RecordingChange {
                return {RecordingChange::OwnSound{pick.sound, {OwnSoundChange::Split{at}}}};
            },
            [at](const EditorSelection::Angle& pick) -> RecordingChange {
                return {RecordingChange::SplitAnglePiece{pick.piece, at}};
            },
            [at](const auto&) -> RecordingChange { return {RecordingChange::Split{at}}; },
        },
        selection->value);
}

SelectionKeys::Deletion SelectionKeys::remove(const EditorSelection& selection)
{
    // There is no generic handler, so a new kind of selection fails to compile here until it gets
    // an answer.
    return std::visit(
        selectionKeysOverloaded{
            // A zoom made from clicks only switches off and stays on the track, so it stays picked.
            [](const EditorSelection::Zoom& pick) -> Deletion {
                return {{RecordingChange::RemoveZoom{pick.zoom}},
                        std::holds_alternative<ZoomStretchID::Placed>(pick.zoom.value)};
            },
            [](const EditorSelection::Clip& pick) -> Deletion {
                // Leaving out the second member keeps clearsSelection at its default of true.
                return {{RecordingChange::Clip{pick.clip, {ClipChange::Remove{}}}}};
            },
            [](const EditorSelection::Sound& pick) -> Deletion {
                return {{RecordingChange::OwnSound{pick.sound, {OwnSoundChange::RemovePart{pick.part}}}}};
            },
            [](const EditorSelection::Piece& pick) -> Deletion { return {{RecordingChange::RemovePiece{pick.piece}}}; },
            [](const EditorSelection::Cut& pick) -> Deletion { return {{RecordingChange::Join{pick.cut}}}; },
            [](const EditorSelection::Transition& pick) -> Deletion {
                return {{RecordingChange::RemoveTransition{pick.on}}};
            },
            [](const EditorSelection::Angle& pick) -> Deletion {
                return {{RecordingChange::RemoveAnglePiece{pick.piece}}};
            },
        },
        selection.value);
}

} // namespace EditorFeature
