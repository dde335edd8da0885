#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"
#include "EditorFeature/UI/Zooms/ZoomsPart.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

#include <optional>
#include <string>
#include <vector>

namespace EditorFeature {

// An automatic zoom's block on the zoom row; x in the row's points, the inset and scroll already in.
struct ClickZoomBlockViewModel {
    ZoomStretchID stretch;
    double x = 0;
    // At least 8.
    double width = 8;
    bool isOff = false;
    bool isPicked = false;
    std::optional<std::string> label;
    // The label's centre, from x.
    double labelX = 0;
    std::string help;

    bool operator==(const ClickZoomBlockViewModel&) const = default;
    STOREKIT_FIELDS(stretch, x, width, isOff, isPicked, label, labelX, help)
};

// A zoom placed by hand, with grips at its ends.
struct PlacedZoomBlockViewModel {
    FoundationKit::Uuid id;
    double x = 0;
    // At least 14.
    double width = 14;
    bool isPicked = false;
    // The zoom's level.
    std::optional<std::string> label;
    std::string help;

    bool operator==(const PlacedZoomBlockViewModel&) const = default;
    STOREKIT_FIELDS(id, x, width, isPicked, label, help)
};

// The zoom row worked out in points; views do no arithmetic on time.
struct ZoomsTrackViewModel {
    // Only on a track without zooms.
    std::optional<std::string> emptyNote;
    double emptyNoteX = 0;
    std::vector<ClickZoomBlockViewModel> clickBlocks;
    std::vector<PlacedZoomBlockViewModel> placedBlocks;

    static ZoomsTrackViewModel empty() { return {}; }

    bool operator==(const ZoomsTrackViewModel&) const = default;
    STOREKIT_FIELDS(emptyNote, emptyNoteX, clickBlocks, placedBlocks)
};

struct ZoomsTrackInput {
    ZoomsPart part;
    TrackFrame frame;
    bool operator==(const ZoomsTrackInput&) const = default;
};

struct ZoomsTrackViewModelMapper {
    using Input = ZoomsTrackInput;
    using Output = ZoomsTrackViewModel;

    // Widths and label thresholds, in points.
    static constexpr double clickMinWidth = 8;
    static constexpr double clickLabelAbove = 86;
    static constexpr double placedMinWidth = 14;
    static constexpr double placedLabelAbove = 52;
    static constexpr double labelMargin = 52;

    ZoomsTrackViewModel map(const ZoomsTrackInput& input) const;
};

} // namespace EditorFeature
