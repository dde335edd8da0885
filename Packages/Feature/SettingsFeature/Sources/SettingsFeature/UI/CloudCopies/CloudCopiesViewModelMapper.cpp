/*
 * Translates the keeper's standing into the texts, tones and flags the copies section shows. map()
 * fills a fresh model from one CloudCopies value and keeps nothing between calls, so equal
 * standings give equal wording. It leaves the two longer choices, the standing sentence and the
 * note about room, to static helpers.
 */
#include "SettingsFeature/UI/CloudCopies/CloudCopiesViewModelMapper.h"

#include "SettingsFeature/SettingsStrings.h"

#include <DesignKit/SizeText.h>

#include <filesystem>

namespace SettingsFeature {

namespace C = SettingsStrings::Cloud;

namespace {

std::string sizeOf(std::int64_t bytes)
{
    return DesignKit::sizeText(bytes).toStdString();
}


} // namespace

CloudCopiesViewModel CloudCopiesViewModelMapper::map(const CloudCopies& copies) const
{
    CloudCopiesViewModel model;
    // Lack of room counts only while copies are on. With the switch off and noRoom at 3, the
    // figure keeps its primary tone and no shortage note appears.
    const bool isShort = copies.isOn && copies.counts.noRoom > 0;
    std::tie(model.roomNote, model.roomNoteTone) = roomNote(copies, isShort);
    if (copies.folder) {
        // The copies' folder itself is opened, not its parent with it selected; where it is not made yet, the
        // folder it will be made in (the workspace looks when it opens).
        model.finderPlace = FinderPlace::opening(copies.folder->path);
    }
    model.canShowCopies = copies.folder.has_value();
    model.standingLine = standingLine(copies);
    if (copies.trouble) {
        // A missing cloud folder is a warning only when copies are on, since nothing is held up
        // while they are off. A refusal is a warning either way.
        switch (*copies.trouble) {
        case CopiesTrouble::noCloudDrive:
            model.trouble = CloudTroubleViewModel{C::noCloudFolderTrouble, copies.isOn ? NoteTone::warning : NoteTone::note,
                                                  C::openSettings, CloudTroubleDestination::iCloud};
            break;
        case CopiesTrouble::refused:
            model.trouble = CloudTroubleViewModel{C::refusedTrouble, NoteTone::warning, C::openSettings,
                                                  CloudTroubleDestination::privacy};
            break;
        }
    }
    // Only an absent figure reads as not known; a room of 0 bytes is still shown as a size.
    model.roomLeftText = copies.roomLeft ? sizeOf(*copies.roomLeft) : C::notKnown;
    model.roomTone = isShort ? NoteTone::warning : NoteTone::primary;
    model.isOn = copies.isOn;
    model.switchTitle = C::switchTitle;
    model.switchDetail = C::switchDetail;
    return model;
}

std::optional<std::string> CloudCopiesViewModelMapper::standingLine(const CloudCopies& copies)
{
    const auto& counts = copies.counts;
    if (counts.wanted < 1) return std::nullopt;
    // The leading space belongs to the size, so without a weight the sentence closes up with no
    // gap.
    const std::string size = copies.weight ? " (" + sizeOf(*copies.weight) + ")" : std::string();
    const std::string those = C::broughtInSoFar(counts.wanted);
    if (!copies.isOn) return C::willBeCopied(those, size, counts.wanted);
    if (counts.kept == counts.wanted) return C::allKept(those, size, counts.wanted);
    // With 5 wanted, 2 kept, 1 on its way and 2 without room, the line becomes "Now on: 2 of 5
    // have their copy in …, 1 on the way up, 2 with no room."
    std::string line = "Now on: " + C::keptOf(counts.kept, counts.wanted);
    const std::pair<std::int64_t, const char*> parts[] = {{counts.onItsWay, " on the way up"},
                                                          {counts.noRoom, " with no room"},
                                                          {counts.failed, " that could not be copied"},
                                                          {counts.gone, " whose copy was taken out of the folder"}};
    // Parts follow the order of the array, and counts of zero are left out.
    for (const auto& [count, words] : parts)
        if (count > 0) line += ", " + std::to_string(count) + words;
    return line + ".";
}

std::pair<std::optional<std::string>, NoteTone> CloudCopiesViewModelMapper::roomNote(const CloudCopies& copies, bool isShort)
{
    // The order of these checks sets the priority. A shortage is told even when there is also a
    // trouble; otherwise a trouble suppresses the note, as it has its own line. Only then does it
    // matter whether the room left is known.
    if (isShort && copies.counts.noRoom == 1) return {C::noRoomForOne, NoteTone::warning};
    if (isShort) return {C::noRoomForMany(copies.counts.noRoom), NoteTone::warning};
    if (copies.trouble) return {std::nullopt, NoteTone::note};
    if (!copies.roomLeft) return {C::roomNotTold, NoteTone::note};
    return {C::roomShared, NoteTone::note};
}

} // namespace SettingsFeature
