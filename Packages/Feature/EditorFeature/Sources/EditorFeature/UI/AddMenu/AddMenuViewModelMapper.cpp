/*
 * Builds the add menu's whole view from its state: texts, dimmed entries, picker rows and the
 * list's height. map() starts from a copy of the empty view, which already carries the fixed
 * texts, and then fills in what depends on the state. Whether a recording can be chosen is decided
 * by TrackDrop::angle, and its refusal becomes the row's text. repictured() changes a still in a
 * finished view without mapping again.
 */
#include "EditorFeature/UI/AddMenu/AddMenuViewModelMapper.h"

#include "EditorFeature/Domain/Model/TrackDrop.h"
#include "EditorFeature/EditorStrings.h"

#include <algorithm>

namespace EditorFeature {

namespace S = EditorStrings::AddMenu;

namespace {

std::string addMenuText(std::string_view text)
{
    return std::string(text);
}

// What the timeline always lays the menu out with, until it has.
Receiving receivingOf(const std::optional<AddMenuInput>& input)
{
    if (!input) return Receiving{0, 5, false, false};
    return input->receiving;
}

// Being full is tested first and wins when both reasons hold. With `most` at 5, a count of 5 gives
// the full text, while 4 with `anglingHere` gives the angling text; both are dimmed. A count of 4
// without it gives the plain text, undimmed.
AddItemViewModel angleItem(const AddMenuPart& part, int most, bool anglingHere)
{
    AddItemViewModel item{AddItemKind::angle, "video", addMenuText(S::angleTitle), {}, false};
    if (part.angleCount >= most) item.detail = addMenuText(S::anglesFullDetail);
    else if (anglingHere) item.detail = addMenuText(S::anglingDetail);
    else item.detail = addMenuText(S::angleDetail);
    item.isDimmed = part.angleCount >= most || anglingHere;
    return item;
}

AngleCandidateRowViewModel row(const AngleCandidatePart& part, const Receiving& receiving,
                               const std::map<FoundationKit::Uuid, Picture>& pictures)
{
    AngleCandidateRowViewModel row;
    row.id = part.id;
    row.name = part.name;
    // A candidate without a still keeps an empty `picture`; the picker draws a plain frame for it
    // and may report it as shown.
    if (const auto found = pictures.find(part.id); found != pictures.end()) row.picture = found->second;
    const DropTarget target = TrackDrop::angle(Carried::recording(part.carried), receiving);
    if (const auto* refused = std::get_if<DropTarget::Refused>(&target.value)) {
        // The reason for the refusal takes the place of the recording's own detail.
        row.detail = EditorStrings::Drop::refusal(refused->refusal);
        row.detailIsWarning = true;
        row.isChoosable = false;
    } else {
        row.detail = part.detail;
        // A recording without sound is marked as a warning but can still be chosen.
        row.detailIsWarning = !part.hasSound;
        row.isChoosable = true;
    }
    return row;
}

} // namespace

std::string_view toString(AddItemKind kind)
{
    switch (kind) {
    case AddItemKind::angle: return "angle";
    case AddItemKind::sound: return "sound";
    case AddItemKind::zoom: return "zoom";
    case AddItemKind::media: return "media";
    }
    return {};
}

const AnglePickerViewModel& AnglePickerViewModel::empty()
{
    // Built at the first call and shared from then on; map() works on a copy.
    static const AnglePickerViewModel picker{addMenuText(S::pickerTitle), addMenuText(S::pickerIntro), {}, 0,
                                             addMenuText(S::fileTitle), addMenuText(S::fileHelp)};
    return picker;
}

const AddMenuViewModel& AddMenuViewModel::empty()
{
    static const AddMenuViewModel view{addMenuText(S::addTitle), addMenuText(S::addHelp), false, false, {},
                                       AnglePickerViewModel::empty()};
    return view;
}

AddMenuViewModel AddMenuViewModelMapper::map(const AddMenuViewInput& input) const
{
    const Receiving receiving = receivingOf(input.input);
    const bool anglingHere = input.input && input.input->anglingHere;

    AddMenuViewModel view = AddMenuViewModel::empty();
    view.showsAdd = input.showsAdd;
    view.isChoosing = input.isChoosing;
    // The order counts: the menu's view gives these items to its buttons by position.
    view.items = {
        angleItem(input.part, receiving.most, anglingHere),
        {AddItemKind::sound, "music.note", addMenuText(S::soundTitle), addMenuText(S::soundDetail), false},
        {AddItemKind::zoom, "plus.magnifyingglass", addMenuText(S::zoomTitle), addMenuText(S::zoomDetail), false},
        {AddItemKind::media, "film", addMenuText(S::mediaTitle), addMenuText(S::mediaDetail), false},
    };
    auto& rows = view.picker.rows;
    rows.reserve(input.candidates.size());
    for (const auto& candidate : input.candidates) rows.push_back(row(candidate, receiving, input.pictures));
    // Three rows give 126 and none gives 0. Five would give 210, with a gap after the last row,
    // and are held to 208, which is 5 * 40 + 4 * 2.
    view.picker.listHeight = std::min(rowPitch * double(input.candidates.size()), mostListHeight);
    return view;
}

// An id without a row changes nothing, and an empty `picture` takes the row's still away.
void AddMenuViewModelMapper::repictured(AddMenuViewModel& view, const FoundationKit::Uuid& id,
                                        const std::optional<Picture>& picture) const
{
    for (auto& row : view.picker.rows)
        if (row.id == id) row.picture = picture;
}

} // namespace EditorFeature
