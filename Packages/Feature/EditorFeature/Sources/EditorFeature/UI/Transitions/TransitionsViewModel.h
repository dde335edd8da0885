#pragma once

#include "EditorFeature/Domain/Model/Looks.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"
#include "EditorFeature/UI/Transitions/TransitionsPart.h"

#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>
#include <RodeDid/ClosedRange.h>
#include <StoreKit/Fields.h>

#include <optional>
#include <string>
#include <vector>

namespace EditorFeature {

// What the transitions reducer hands its mapper.
struct TransitionsInput {
    TransitionsPart part;
    std::optional<TrackFrame> frame;
    std::optional<CarriedTransition> carried;
    // The cut whose options are open.
    std::optional<FoundationKit::Uuid> optionsShown;
    // The cut whose transition length is being dragged.
    std::optional<FoundationKit::Uuid> draggingCut;
    bool showsMenu = false;
    bool isExplaining = false;

    bool operator==(const TransitionsInput&) const = default;
    STOREKIT_FIELDS(part, frame, carried, optionsShown, draggingCut, showsMenu, isExplaining)
};

// One kind in the menu.
struct ShelfChipViewModel {
    TransitionKind kind = TransitionKind::dissolve;
    std::string title;
    std::string symbol;
    std::string help;
    bool isDimmed = false;

    bool operator==(const ShelfChipViewModel&) const = default;
    STOREKIT_FIELDS(kind, title, symbol, help, isDimmed)
};

// The chip under the pointer while a transition is carried; `at` is its centre, in the timeline's points.
struct LiftedChipViewModel {
    std::string title;
    std::string symbol;
    FoundationKit::Point at;

    bool operator==(const LiftedChipViewModel&) const = default;
    STOREKIT_FIELDS(title, symbol, at)
};

// A placed transition on the track; x in the tracks' points.
struct TransitionBlockViewModel {
    FoundationKit::Uuid cut;
    double x = 0;
    double width = 0;
    double seamX = 0;
    // What the transition really covers; the block may be drawn wider.
    double shadeWidth = 0;
    bool isPicked = false;
    // Carried away from this cut just now.
    bool isAway = false;
    bool showsTitle = false;
    std::string title;
    std::string symbol;
    std::string help;
    // The badge while the length is dragged.
    std::optional<std::string> liveLengthText;
    double liveBadgeX = 0;

    bool operator==(const TransitionBlockViewModel&) const = default;
    STOREKIT_FIELDS(cut, x, width, seamX, shadeWidth, isPicked, isAway, showsTitle, title, symbol, help,
                    liveLengthText, liveBadgeX)
};

// A cut a carried transition can be let go on.
struct TransitionTargetViewModel {
    FoundationKit::Uuid cut;
    double x = 0;
    bool isAimed = false;
    double width = 0;
    std::string symbol;

    bool operator==(const TransitionTargetViewModel&) const = default;
    STOREKIT_FIELDS(cut, x, isAimed, width, symbol)
};

struct TransitionKindChoiceViewModel {
    std::string title;
    std::string symbol;
    TransitionKind kind = TransitionKind::dissolve;
    bool isChosen = false;

    bool operator==(const TransitionKindChoiceViewModel&) const = default;
    STOREKIT_FIELDS(title, symbol, kind, isChosen)
};

struct TransitionCurveChoiceViewModel {
    std::string title;
    TransitionCurve curve = TransitionCurve::snappy;
    bool isChosen = false;

    bool operator==(const TransitionCurveChoiceViewModel&) const = default;
    STOREKIT_FIELDS(title, curve, isChosen)
};

struct TransitionDirectionChoiceViewModel {
    std::string title;
    std::string symbol;
    TransitionDirection direction = TransitionDirection::left;
    bool isChosen = false;

    bool operator==(const TransitionDirectionChoiceViewModel&) const = default;
    STOREKIT_FIELDS(title, symbol, direction, isChosen)
};

// The options popover of one transition.
struct TransitionOptionsViewModel {
    FoundationKit::Uuid cut;
    std::vector<TransitionKindChoiceViewModel> kinds;
    std::vector<TransitionCurveChoiceViewModel> curves;
    TransitionCurve selectedCurve = TransitionCurve::snappy;
    std::vector<TransitionDirectionChoiceViewModel> directions;
    bool hasDirection = false;
    bool crossfadesAudio = false;
    bool supportsAudioCrossfade = false;
    bool canApplyToAll = false;
    std::string note;
    std::string lengthText;
    double duration = 0;
    // Seconds the length slider offers.
    RodeDid::ClosedRange range;

    bool operator==(const TransitionOptionsViewModel&) const = default;
    STOREKIT_FIELDS(cut, kinds, curves, selectedCurve, directions, hasDirection, crossfadesAudio,
                    supportsAudioCrossfade, canApplyToAll, note, lengthText, duration, range)
};

// Everything the transitions' views draw.
struct TransitionsViewModel {
    std::vector<TransitionBlockViewModel> blocks;
    // Only while a transition is carried.
    std::vector<TransitionTargetViewModel> targets;
    std::optional<LiftedChipViewModel> lifted;
    bool showsExplain = false;
    bool isHidden = false;
    bool showsMenu = false;
    std::vector<ShelfChipViewModel> menu;
    std::optional<TransitionOptionsViewModel> options;

    static TransitionsViewModel empty() { return {}; }

    bool operator==(const TransitionsViewModel&) const = default;
    STOREKIT_FIELDS(blocks, targets, lifted, showsExplain, isHidden, showsMenu, menu, options)
};

// Rebuilds the whole view model from the input; pure, so equal inputs give equal view models.
class TransitionsViewModelMapper {
public:
    using Input = TransitionsInput;
    using Output = TransitionsViewModel;

    // A block is never drawn narrower than this, in points.
    static constexpr double narrowest = 26;
    // A block wider than this shows its title.
    static constexpr double titledAbove = 78;
    static constexpr double aimedTargetWidth = 44;
    static constexpr double targetWidth = 26;
    // The lifted chip sits this far above the pointer.
    static constexpr double liftedRise = 4;
    static constexpr double badgeInset = 20;

    TransitionsViewModel map(const TransitionsInput& input) const;

    bool operator==(const TransitionsViewModelMapper&) const = default;

private:
    static std::optional<TransitionOptionsViewModel> options(const TransitionsInput& input);
    static std::vector<TransitionBlockViewModel> blocks(const TransitionsInput& input, const TrackFrame& frame);
    static std::vector<TransitionTargetViewModel> targets(const TransitionsInput& input, const TrackFrame& frame);
};

} // namespace EditorFeature
