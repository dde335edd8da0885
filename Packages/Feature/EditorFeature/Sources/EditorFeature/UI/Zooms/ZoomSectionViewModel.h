#pragma once

#include "EditorFeature/Domain/Model/EditorSelection.h"
#include "EditorFeature/UI/Zooms/ZoomsPart.h"

#include <FoundationKit/Uuid.h>
#include <RodeDid/ClosedRange.h>
#include <StoreKit/Fields.h>

#include <optional>
#include <string>
#include <vector>

namespace EditorFeature {

// The header of the picked-zoom card: "2 / 5", or "5 zooms" while none is picked.
struct ZoomStepperViewModel {
    std::string label;
    bool canStep = false;

    bool operator==(const ZoomStepperViewModel&) const = default;
    STOREKIT_FIELDS(label, canStep)
};

struct ZoomSwitchViewModel {
    std::string title;
    std::string detail;
    bool isOn = false;

    bool operator==(const ZoomSwitchViewModel&) const = default;
    STOREKIT_FIELDS(title, detail, isOn)
};

// Identified by its level.
struct ZoomQuickLevelViewModel {
    double level = 1;
    std::string title;
    // The current level counts as this one.
    bool isChosen = false;

    bool operator==(const ZoomQuickLevelViewModel&) const = default;
    STOREKIT_FIELDS(level, title, isChosen)
};

struct ZoomLevelViewModel {
    std::string title;
    std::string levelText;
    double level = 1;
    // What the slider's reset sets.
    double defaultLevel = 2;
    RodeDid::ClosedRange range{1.2, 3.0};
    std::vector<ZoomQuickLevelViewModel> quickLevels;

    bool operator==(const ZoomLevelViewModel&) const = default;
    STOREKIT_FIELDS(title, levelText, level, defaultLevel, range, quickLevels)
};

// The picked stretch: a click zoom has its start and here-switch, a placed zoom its id and level.
struct PickedZoomViewModel {
    std::string title;
    std::string spanText;
    std::optional<FoundationKit::Uuid> placed;
    std::optional<double> clickStart;
    std::optional<ZoomSwitchViewModel> hereSwitch;
    std::optional<ZoomLevelViewModel> level;
    std::string removeTitle;
    std::string removeHelp;

    bool operator==(const PickedZoomViewModel&) const = default;
    STOREKIT_FIELDS(title, spanText, placed, clickStart, hereSwitch, level, removeTitle, removeHelp)
};

// The inspector's zoom section.
struct ZoomSectionViewModel {
    // Absent without stretches.
    std::optional<ZoomStepperViewModel> stepper;
    std::optional<PickedZoomViewModel> picked;
    // Shown in place of the picked stretch.
    std::optional<std::string> pickNote;
    // Absent without a recorded pointer.
    std::optional<ZoomSwitchViewModel> clicksSwitch;
    std::optional<ZoomLevelViewModel> clicksLevel;
    std::string ownTitle;
    std::optional<std::string> ownCount;
    std::string ownNote;
    std::string addTitle;
    std::string addHelp;

    static ZoomSectionViewModel empty();

    bool operator==(const ZoomSectionViewModel&) const = default;
    STOREKIT_FIELDS(stepper, picked, pickNote, clicksSwitch, clicksLevel, ownTitle, ownCount, ownNote, addTitle,
                    addHelp)
};

struct ZoomSectionInput {
    ZoomsPart part;
    std::optional<EditorSelection> selection;
    bool operator==(const ZoomSectionInput&) const = default;
};

struct ZoomSectionViewModelMapper {
    using Input = ZoomSectionInput;
    using Output = ZoomSectionViewModel;

    static constexpr double quickLevels[] = {1.5, 2.0, 2.5};
    // A level closer than this to a quick level counts as it.
    static constexpr double quickLevelReach = 0.08;

    ZoomSectionViewModel map(const ZoomSectionInput& input) const;
    static ZoomLevelViewModel levelViewModel(const std::string& levelText, double level);

private:
    static PickedZoomViewModel picked(const ZoomsPart& part, const ZoomStretchPart& stretch);
};

} // namespace EditorFeature
