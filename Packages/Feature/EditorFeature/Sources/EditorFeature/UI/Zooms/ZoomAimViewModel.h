#pragma once

#include "EditorFeature/Domain/Model/EditorSelection.h"
#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/UI/Zooms/ZoomAimPart.h"

#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

#include <optional>
#include <string>
#include <vector>

namespace EditorFeature {

struct ZoomAimInput {
    ZoomAimPart part;
    std::optional<EditorSelection> selection;
    // Points of the area laid out for the aim picture.
    FoundationKit::Size aimSize;
    // A still of the player at the zoom's middle.
    std::optional<Picture> picture;

    bool operator==(const ZoomAimInput&) const = default;
};

// One of the two mode chips; `isFixed` for the one that stays on a spot.
struct ZoomModeViewModel {
    std::string title;
    bool isFixed = false;
    bool isChosen = false;

    bool operator==(const ZoomModeViewModel&) const = default;
    STOREKIT_FIELDS(title, isFixed, isChosen)
};

// The aim picture and the part of it the zoom shows, in points of the aim area; not held inside it.
struct AimFrameViewModel {
    std::optional<Picture> picture;
    // Width over height of the recorded picture.
    double aspect = 1;
    FoundationKit::Rect frame;
    std::string help;

    bool operator==(const AimFrameViewModel&) const = default;
    STOREKIT_FIELDS(aspect, frame, help)
};

struct ZoomChooseViewModel {
    std::string title;
    std::string help;

    bool operator==(const ZoomChooseViewModel&) const = default;
    STOREKIT_FIELDS(title, help)
};

// What a picked placed zoom looks at.
struct ZoomAimViewModel {
    std::optional<FoundationKit::Uuid> zoom;
    std::string modeTitle = "What it looks at";
    std::optional<std::vector<ZoomModeViewModel>> modes;
    std::optional<AimFrameViewModel> aim;
    std::optional<std::string> note;
    std::optional<ZoomChooseViewModel> choose;

    static ZoomAimViewModel empty() { return {}; }

    bool operator==(const ZoomAimViewModel&) const = default;
    STOREKIT_FIELDS(zoom, modeTitle, modes, aim, note, choose)
};

struct ZoomAimViewModelMapper {
    using Input = ZoomAimInput;
    using Output = ZoomAimViewModel;

    ZoomAimViewModel map(const ZoomAimInput& input) const;
};

} // namespace EditorFeature
