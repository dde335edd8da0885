/*
 * Turns the lanes of an angles part into what the name cells and the options sheet show. One
 * mapper gives an entry for each lane, the other looks up a single lane by its file. Both read
 * only their input, so equal inputs give equal results.
 */
#include "EditorFeature/UI/Angles/AngleNameViewModel.h"

#include "EditorFeature/EditorStrings.h"

#include <FoundationKit/NumberText.h>
#include <MappingKit/Mapping.h>
#include <RodeDid/CaseList.h>

namespace EditorFeature {

// Stops the build here if a mapper no longer meets the Mapping concept.
static_assert(MappingKit::Mapping<AngleNameViewModelMapper>);
static_assert(MappingKit::Mapping<AngleOptionsViewModelMapper>);

namespace Strings = EditorStrings::Angles;

std::vector<AngleNameViewModel> AngleNameViewModelMapper::map(const AngleNamesInput& input) const
{
    std::vector<AngleNameViewModel> names;
    names.reserve(input.part.lanes.size());
    for (const AngleLanePart& lane : input.part.lanes) {
        // The values go in by position, so their order must follow the struct's fields; two
        // swapped strings would still compile. With no sheet open optionsShown is empty and equals
        // no lane's file, so isShowingOptions is false throughout.
        names.push_back({lane.file, "video", lane.title, FoundationKit::fixedText(lane.number, 0), lane.isHidden,
                         lane.isHidden ? "eye.slash" : "eye.fill", lane.visibilityHelp, !lane.matched,
                         lane.settingsHelp, lane.nameHelp, input.optionsShown == lane.file});
    }
    return names;
}

std::optional<AngleOptionsViewModel> AngleOptionsViewModelMapper::map(const AngleOptionsInput& input) const
{
    if (!input.file) return std::nullopt;
    const AngleLanePart* lane = nullptr;
    for (const AngleLanePart& candidate : input.part.lanes) {
        if (candidate.file != *input.file) continue;
        // Points into the input, which outlives this call; the first lane with the file wins.
        lane = &candidate;
        break;
    }
    if (!lane) return std::nullopt;
    const auto& steps = RodeDid::CaseList<AngleSlide>::values;
    std::vector<AngleSlideViewModel> slides;
    slides.reserve(steps.size());
    for (const AngleSlide step : steps) {
        // Only the sign matters: a step with negative seconds gets the earlier help, any other the
        // later help.
        const bool earlier = seconds(step, 1) < 0;
        slides.push_back({std::string(Strings::slideTitle(step)), step,
                          std::string(earlier ? Strings::earlierHelp : Strings::laterHelp)});
    }
    // While angling work is present the line-up button changes its title and is disabled; its help
    // stays the same.
    const bool listening = input.anglingHere.has_value();
    // Also filled by position. Start over depends on anyPieces of the whole part, not on this
    // lane.
    return AngleOptionsViewModel{*input.file,
                                 lane->title,
                                 lane->name,
                                 lane->optionsNote,
                                 !lane->matched,
                                 std::string(Strings::startsTitle),
                                 lane->startedText,
                                 std::move(slides),
                                 std::string(listening ? Strings::listening : Strings::lineUpTitle),
                                 !listening,
                                 std::string(Strings::lineUpHelp),
                                 std::string(Strings::startOverTitle),
                                 input.part.anyPieces,
                                 std::string(Strings::startOverHelp),
                                 std::string(Strings::takeAwayTitle),
                                 std::string(Strings::takeAwayHelp)};
}

} // namespace EditorFeature
