#pragma once

#include "EditorFeature/Domain/Model/EditorSelection.h"
#include "EditorFeature/EditorStrings.h"
#include "EditorFeature/UI/Clips/ClipsPart.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

#include <optional>
#include <string>
#include <vector>

namespace EditorFeature {

// One added sound in the audio section.
struct ClipRowViewModel {
    FoundationKit::Uuid id;
    std::string title;
    std::string note;
    std::string levelText;
    // The clip is muted.
    bool levelIsWarning = false;
    double volume = 1;
    bool sliderIsDimmed = false;
    std::string muteSymbol;
    std::string muteHelp;
    // The timeline's selection is this clip.
    bool isPicked = false;
    std::string removeTitle;
    std::string removeHelp;

    bool operator==(const ClipRowViewModel&) const = default;
    STOREKIT_FIELDS(id, title, note, levelText, levelIsWarning, volume, sliderIsDimmed, muteSymbol, muteHelp, isPicked,
                    removeTitle, removeHelp)
};

// The audio section's added-sounds half.
struct ClipSectionViewModel {
    std::string title;
    // Shown beside the title.
    std::optional<std::string> count;
    std::optional<std::string> emptyNote;
    std::vector<ClipRowViewModel> rows;
    std::string addTitle;
    std::string addHelp;

    // No clips yet, with the section's own words.
    static ClipSectionViewModel empty()
    {
        return {std::string(EditorStrings::Clips::sectionTitle), std::nullopt, std::nullopt, {},
                std::string(EditorStrings::Clips::addTitle), std::string(EditorStrings::Clips::addHelp)};
    }

    bool operator==(const ClipSectionViewModel&) const = default;
    STOREKIT_FIELDS(title, count, emptyNote, rows, addTitle, addHelp)
};

struct ClipSectionInput {
    ClipsPart part;
    // Absent while the clips have no track frame yet.
    std::optional<EditorSelection> selection;

    bool operator==(const ClipSectionInput&) const = default;
};

struct ClipSectionViewModelMapper {
    using Input = ClipSectionInput;
    using Output = ClipSectionViewModel;

    ClipSectionViewModel map(const ClipSectionInput& input) const;
};

} // namespace EditorFeature
