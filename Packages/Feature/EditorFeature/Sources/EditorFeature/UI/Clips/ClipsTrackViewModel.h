#pragma once

#include "EditorFeature/UI/Clips/ClipsPart.h"
#include "EditorFeature/UI/Sounds/SoundsTrackViewModel.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace EditorFeature {

// One clip on its lane, in points of the tracks' space; the lane view does no arithmetic on time.
struct ClipBlockViewModel {
    FoundationKit::Uuid id;
    // The left edge, already scrolled; negative when scrolled past.
    double x = 0;
    // Never below 10.
    double width = 10;
    // The visible stretch, from the block's left edge.
    double near = 0;
    double far = 0;
    // Only over the visible stretch; x from `near`, y from the block's top.
    std::vector<FoundationKit::Rect> bars;
    // 4 at full volume, 22 at none.
    double lineY = 4;
    std::string levelText;
    bool isPicked = false;
    bool isMuted = false;
    // Its volume line is being dragged.
    bool isHeld = false;
    std::string help;

    bool operator==(const ClipBlockViewModel&) const = default;
    STOREKIT_FIELDS(id, x, width, near, far, bars, lineY, levelText, isPicked, isMuted, isHeld, help)
};

struct ClipLaneViewModel {
    FoundationKit::Uuid lane;
    // In clip order; later ones lie above.
    std::vector<ClipBlockViewModel> blocks;

    const ClipBlockViewModel* block(const FoundationKit::Uuid& id) const;

    bool operator==(const ClipLaneViewModel&) const = default;
    STOREKIT_FIELDS(lane, blocks)
};

// The name cell of one clip lane.
struct ClipNameViewModel {
    FoundationKit::Uuid lane;
    std::string symbol;
    std::string title;
    bool isDimmed = false;
    std::string muteSymbol;
    bool muteIsWarning = false;
    std::string muteHelp;
    std::string help;

    bool operator==(const ClipNameViewModel&) const = default;
    STOREKIT_FIELDS(lane, symbol, title, isDimmed, muteSymbol, muteIsWarning, muteHelp, help)
};

struct ClipsTrackViewModel {
    std::vector<ClipLaneViewModel> lanes;
    std::vector<ClipNameViewModel> names;

    static ClipsTrackViewModel empty() { return {}; }
    // The first lane with that id.
    const ClipLaneViewModel* lane(const FoundationKit::Uuid& id) const;

    bool operator==(const ClipsTrackViewModel&) const = default;
    STOREKIT_FIELDS(lanes, names)
};

struct ClipsTrackInput {
    ClipsPart part;
    TrackFrame frame;
    // Per clip, its peaks spread evenly over the clip's whole file.
    std::map<FoundationKit::Uuid, std::vector<float>> waveforms;
    // The clip whose volume line is being dragged.
    std::optional<FoundationKit::Uuid> held;

    bool operator==(const ClipsTrackInput&) const = default;
};

// Bars only for each block's visible stretch, so a layout costs the visible width, not the clips' length.
struct ClipsTrackViewModelMapper {
    using Input = ClipsTrackInput;
    using Output = ClipsTrackViewModel;

    static constexpr double minWidth = 10;

    WaveBarsMapper waveBars;

    ClipsTrackViewModel map(const ClipsTrackInput& input) const;
    // The volume line's y: 4 at full volume, 22 at none or at a volume that is no finite number.
    static double lineY(double volume);

private:
    ClipBlockViewModel block(const ClipPart& clip, const ClipsTrackInput& input) const;
};

} // namespace EditorFeature
