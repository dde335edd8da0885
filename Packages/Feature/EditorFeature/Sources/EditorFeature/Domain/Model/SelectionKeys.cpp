#include "EditorFeature/Domain/Model/SelectionKeys.h"

namespace EditorFeature {

namespace {

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

} // namespace

SelectionKeys::Change SelectionKeys::cut(const std::optional<EditorSelection>& selection, double at)
{
    if (!selection) return {Change::Split{at}};
    return std::visit(
        Overloaded{
            [at](const EditorSelection::Clip& pick) -> Change { return {Change::SplitClip{pick.clip, at}}; },
            // The whole sound of that kind splits, whichever part was picked.
            [at](const EditorSelection::Sound& pick) -> Change { return {Change::SplitOwnSound{pick.sound, at}}; },
            [at](const EditorSelection::Angle& pick) -> Change { return {Change::SplitAnglePiece{pick.piece, at}}; },
            [at](const auto&) -> Change { return {Change::Split{at}}; },
        },
        selection->value);
}

SelectionKeys::Deletion SelectionKeys::remove(const EditorSelection& selection)
{
    return std::visit(
        Overloaded{
            // A zoom made from clicks only switches off and stays on the track, so it stays picked.
            [](const EditorSelection::Zoom& pick) -> Deletion {
                return {{Change::RemoveZoom{pick.zoom}},
                        std::holds_alternative<ZoomStretchID::Placed>(pick.zoom.value)};
            },
            [](const EditorSelection::Clip& pick) -> Deletion { return {{Change::RemoveClip{pick.clip}}}; },
            [](const EditorSelection::Sound& pick) -> Deletion {
                return {{Change::RemoveOwnSoundPart{pick.sound, pick.part}}};
            },
            [](const EditorSelection::Piece& pick) -> Deletion { return {{Change::RemovePiece{pick.piece}}}; },
            [](const EditorSelection::Cut& pick) -> Deletion { return {{Change::Join{pick.cut}}}; },
            [](const EditorSelection::Transition& pick) -> Deletion {
                return {{Change::RemoveTransition{pick.on}}};
            },
            [](const EditorSelection::Angle& pick) -> Deletion { return {{Change::RemoveAnglePiece{pick.piece}}}; },
        },
        selection.value);
}

} // namespace EditorFeature
