/*
 * Turns the state of the rooms into what the tracks draw. `map` gathers the standing places into
 * three parallel lists (place, x, width), from which `roomSlices` cuts the content and `roomChips`
 * places the chips. Both keep a running sum of widths from left to right, so the lists must stay
 * in ascending order and of equal length.
 */
#include "EditorFeature/UI/Carrying/RoomViewModel.h"

#include "EditorFeature/EditorStrings.h"

#include <MappingKit/Mapping.h>

#include <cstddef>

namespace EditorFeature {

static_assert(MappingKit::Mapping<RoomViewModelMapper>);

namespace {

// Slice i runs from the (i-1)th x to the ith, moved right by the widths of every room left of it.
std::vector<SliceViewModel> roomSlices(const std::vector<double>& xs, const std::vector<double>& widths)
{
    // There is always one slice more than there are cuts; with no cuts a single slice, open on
    // both sides, shows everything. Cuts at 100 and 250 with widths 40 and 20 give offsets 0, 40
    // and 60.
    std::vector<SliceViewModel> slices;
    slices.reserve(xs.size() + 1);
    double offset = 0;
    for (std::size_t i = 0; i <= xs.size(); ++i) {
        SliceViewModel slice;
        if (i > 0) slice.from = xs[i - 1];
        if (i < xs.size()) slice.to = xs[i];
        slice.offset = offset;
        slices.push_back(slice);
        // Added after the slice is stored, so a room moves only what lies to its right.
        if (i < widths.size()) offset += widths[i];
    }
    return slices;
}

void roomChipFace(ArrivingViewModel& chip, const RoomViewModelInput& input)
{
    namespace Room = EditorStrings::Room;
    const auto& coming = input.coming;
    // Work under way wins over anything carried, and its chip prefers the guest's own picture to
    // the carried one.
    if (const auto& work = input.puttingInHere) {
        chip.words = Room::working(work->importing, work->percent);
        chip.symbol = RoomViewModelMapper::workingSymbol;
        chip.picture = input.guestPicture ? input.guestPicture : coming ? coming->picture : std::nullopt;
        return;
    }
    if (!coming) chip.words = Room::here;
    else if (coming->lengthText) chip.words = *coming->lengthText;
    else if (coming->fileName) chip.words = Room::addHere;
    else chip.words = Room::here;
    chip.symbol = RoomViewModelMapper::comingSymbol;
    if (coming) chip.picture = coming->picture;
}

std::vector<ArrivingViewModel> roomChips(const std::vector<int>& shown, const std::vector<double>& xs,
                                         const std::vector<double>& widths, const RoomViewModelInput& input)
{
    std::vector<ArrivingViewModel> chips;
    double before = 0;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const double width = widths[k];
        if (width <= RoomViewModelMapper::openedOver) continue;
        if (width > RoomViewModelMapper::chipOver) {
            ArrivingViewModel chip;
            chip.place = shown[k];
            // Rooms of 40 at x 100 and 20 at x 250 give chips at 103, 34 wide, and at 293, 14
            // wide.
            chip.x = before + xs[k] + RoomViewModelMapper::chipInset;
            chip.width = width - 2 * RoomViewModelMapper::chipInset;
            roomChipFace(chip, input);
            chips.push_back(std::move(chip));
        }
        // Also reached by rooms too narrow for a chip: one 8 wide shows none but still pushes the
        // later chips by 8.
        before += width;
    }
    return chips;
}

} // namespace

RoomViewModel RoomViewModelMapper::map(const RoomViewModelInput& input) const
{
    RoomViewModel model;
    model.rooms = input.rooms;
    model.spread = input.spread;
    // With no frame there are no x positions, so only the widths and the spread are passed on.
    if (!input.frame) return model;
    const TrackFrame& frame = *input.frame;
    const int count = int(frame.places.size());

    std::vector<int> shown;
    std::vector<double> xs;
    std::vector<double> widths;
    // A set is ascending already.
    for (const int place : input.standing) {
        if (place < 0 || place >= count) continue;
        shown.push_back(place);
        xs.push_back(frame.drawn.x(frame.places[std::size_t(place)].at));
        widths.push_back(std::size_t(place) < input.rooms.size() ? input.rooms[std::size_t(place)] : 0);
    }

    model.slices = roomSlices(xs, widths);
    model.arriving = roomChips(shown, xs, widths, input);
    // Uses every place of the frame, not just the standing ones, and stays empty while a room is
    // open.
    if (input.offersBetween && !input.making) {
        model.waiting.reserve(frame.places.size());
        for (const TrackPlace& place : frame.places) model.waiting.push_back(frame.drawn.x(place.at));
    }
    return model;
}

} // namespace EditorFeature
