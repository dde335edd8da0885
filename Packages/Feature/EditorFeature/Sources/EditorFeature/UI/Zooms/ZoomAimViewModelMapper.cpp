/*
 * Builds the zoom section's model from the placed zooms, the selection, the aim area's size and
 * the still. The selection is first resolved to a placed zoom; its focus and the presence of a
 * pointer then decide which rows the model carries.
 */
#include "EditorFeature/UI/Zooms/ZoomAimViewModel.h"

#include <MappingKit/Mapping.h>

#include <algorithm>

namespace EditorFeature {

static_assert(MappingKit::Mapping<ZoomAimViewModelMapper>);

namespace {

constexpr const char* aimModelFollowNote = "The picture moves with the cursor while it is zoomed in.";
constexpr const char* aimModelDragNote = "Drag the frame to the part of the screen this zoom should show.";

// Sides of 1 or less count as 1, so a zero shape is square.
double aimModelAspectOf(FoundationKit::Size shape)
{
    const double width = shape.width <= 1 ? 1 : shape.width;
    const double height = shape.height <= 1 ? 1 : shape.height;
    return width / height;
}

// Not clamped: a spot near an edge puts part of the frame outside the area.
AimFrameViewModel aimModelAimFrame(const AimPart& entry, FoundationKit::Point focus, const ZoomAimInput& input)
{
    // Levels below 1 count as 1, so the frame is never larger than the area and the division is
    // never by zero.
    const double level = entry.level <= 1 ? 1 : entry.level;
    const FoundationKit::Size size{input.aimSize.width / level, input.aimSize.height / level};
    // The frame is centred on the focus. In an area of 320 by 180 at level 2 it measures 160 by
    // 90; focus (0.5, 0.5) puts its origin at (80, 45), focus (0, 0) at (-80, -45).
    const FoundationKit::Point origin{focus.x * input.aimSize.width - size.width * 0.5,
                                      focus.y * input.aimSize.height - size.height * 0.5};
    return {input.picture, aimModelAspectOf(input.part.shape), {origin, size}, "Drag to choose what this zoom shows"};
}

} // namespace

ZoomAimViewModel ZoomAimViewModelMapper::map(const ZoomAimInput& input) const
{
    const auto* zoom = input.selection ? std::get_if<EditorSelection::Zoom>(&input.selection->value) : nullptr;
    const auto* placed = zoom ? std::get_if<ZoomStretchID::Placed>(&zoom->zoom.value) : nullptr;
    // No selection, another kind of selection and an unknown id all end up at `end()`, so one test
    // covers them.
    const auto found = placed ? input.part.placed.find(placed->id) : input.part.placed.end();
    if (found == input.part.placed.end()) return ZoomAimViewModel::empty();

    const AimPart& entry = found->second;
    ZoomAimViewModel model;
    model.zoom = placed->id;
    // Without a pointer there is nothing to follow, so no modes are offered, even for a zoom that
    // stays on a spot.
    if (input.part.hasPointer)
        model.modes = std::vector<ZoomModeViewModel>{{"Follows the cursor", false, !entry.focus},
                                                     {"Stays on a spot", true, entry.focus.has_value()}};
    if (entry.focus) {
        model.aim = aimModelAimFrame(entry, *entry.focus, input);
        model.note = aimModelDragNote;
    } else if (input.part.hasPointer) {
        model.note = aimModelFollowNote;
    } else {
        // Neither a spot nor a pointer: the button is the way to give the zoom a spot.
        model.choose = ZoomChooseViewModel{"Choose what it shows", "Says which part of the picture this zoom closes in on"};
    }
    return model;
}

} // namespace EditorFeature
