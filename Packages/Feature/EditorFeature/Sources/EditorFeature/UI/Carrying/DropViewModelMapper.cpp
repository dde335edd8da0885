/*
 * Turns a drop aim and the track frame into the marks drawn over the lanes. `map` fills the
 * outline, the sound line and the flags from a live aim, then words the chip from that aim or,
 * without one, from the refusal still shown. Marks with a place need a frame and are left out
 * without it, while the flags are set either way.
 */
#include "EditorFeature/UI/Carrying/DropViewModelMapper.h"

#include "EditorFeature/EditorStrings.h"

#include <DesignKit/ClockText.h>

#include <algorithm>

namespace EditorFeature {

namespace {

bool dropViewModelAimsAtAngle(const DropTarget& target)
{
    return std::holds_alternative<DropTarget::Angle>(target.value) ||
           std::holds_alternative<DropTarget::Angles>(target.value);
}

std::optional<DropChipViewModel> dropViewModelChip(const DropAim& told, const TrackFrame& frame)
{
    std::optional<std::string> time;
    if (const auto* sound = std::get_if<DropTarget::Sound>(&told.target.value))
        time = DesignKit::clockText(frame.drawn.time(sound->x)).toStdString();
    std::optional<std::string> words = EditorStrings::Drop::chip(told.target, time);
    if (!words) return std::nullopt;
    const bool refuses = std::holds_alternative<DropTarget::Refused>(told.target.value);
    // Measured before the words are moved out below. With h = 49 on tracks 400 wide, a drop at x =
    // 390 is held at 351; on tracks 80 wide the upper bound would be 31, so 49 wins.
    const double h = DropViewModelMapper::chipHalfWidth(*words, refuses);
    // Held within the tracks; on tracks narrower than the chip, against the left edge.
    const double x = std::min(std::max(h, frame.width - h), std::max(told.point.x, h));
    // 18 points above the drop point, never closer than 13 to the top.
    const double y = std::max(13.0, told.point.y - 18);
    return DropChipViewModel{std::move(*words), refuses, {x, y}};
}

} // namespace

double DropViewModelMapper::chipHalfWidth(std::string_view words, bool refuses)
{
    std::size_t characters = 0;
    // UTF-8 continuation bytes (10xxxxxx) are skipped, so "é" counts once. Ten characters give (64
    // + 26) / 2 + 4 = 49, or 56 for a refusal.
    for (unsigned char byte : words) characters += (byte & 0xC0) != 0x80;
    return (double(characters) * 6.4 + (refuses ? 40 : 26)) * 0.5 + 4;
}

DropViewModel DropViewModelMapper::map(const DropViewModelInput& input) const
{
    DropViewModel view;
    view.wantsFilesLookedAt = input.wantsFilesLookedAt;
    if (input.aim) {
        const DropTarget& target = input.aim->target;
        view.aimsAtAngle = dropViewModelAimsAtAngle(target);
        if (view.aimsAtAngle && input.frame) {
            if (auto span = input.aim->lanes.angleSpan())
                view.outline = FoundationKit::Rect(14, span->lower, std::max(1.0, input.frame->width - 28),
                                                   span->upper - span->lower);
        }
        // Centred on the sound's x: at 100 the line runs from 99.3 to 100.7.
        if (const auto* sound = std::get_if<DropTarget::Sound>(&target.value); sound && input.frame)
            view.soundLine = FoundationKit::Rect(sound->x - 0.7, 0, 1.4, input.frame->height);
        view.proposesCopy = !std::holds_alternative<DropTarget::Refused>(target.value) &&
                            !std::holds_alternative<DropTarget::Off>(target.value);
    }
    // A live aim hides an older refusal. The flags above come from the live aim alone, so a
    // refusal still shown brings back only its chip.
    const std::optional<DropAim>& told = input.aim ? input.aim : input.refused;
    if (told && input.frame) view.chip = dropViewModelChip(*told, *input.frame);
    return view;
}

} // namespace EditorFeature
