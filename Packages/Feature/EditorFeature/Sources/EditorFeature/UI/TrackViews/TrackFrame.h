#pragma once

#include "EditorFeature/Domain/Model/EditorSelection.h"
#include "EditorFeature/Domain/Model/ReelMap.h"
#include "EditorFeature/Domain/Model/TimeScale.h"
#include "EditorFeature/Domain/Model/TrackLanes.h"
#include "EditorFeature/Domain/Model/TrackPlaces.h"
#include "EditorFeature/Domain/Model/TrackRow.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

#include <optional>
#include <string>
#include <vector>

namespace EditorFeature {

// Everything the tracks' geometry depends on, gathered by the timeline before each lay-out.
struct TrackFrameInput {
    ReelMap reel;
    // Seconds of the source time axis.
    double duration = 0;
    int fps = 0;
    // Points.
    double width = 0;
    // 1: the whole laid length fits the usable width.
    double magnified = 1;
    double offset = 0;
    // The cut held open while a piece end beside it is dragged.
    std::optional<OpenedCut> opened;
    // Points opened at each place for something carried; only widths above 0 count.
    std::vector<double> rooms;
    std::optional<TimeScale::Arrival> arrival;
    // How far the arriving stretch has opened, 0...1.
    double spread = 0;
    std::vector<std::string> angleFiles;
    std::vector<OwnSoundKind> soundKinds;
    std::vector<FoundationKit::Uuid> lanes;
    bool bandStands = false;
    bool bandIsHeld = false;
    std::optional<EditorSelection> selection;
    // Something is being carried onto the recording or put into it.
    bool isParting = false;

    bool operator==(const TrackFrameInput&) const = default;
    STOREKIT_FIELDS(reel, duration, fps, width, magnified, offset, opened, rooms, arrival, spread, angleFiles,
                    soundKinds, lanes, bandStands, bandIsHeld, selection, isParting)
};

// The one geometry every track, mark, drag and seek reads. `plain` folds the gaps between kept pieces and
// nothing more; `drawn` adds the rooms opened for carried things and squeezes an arriving stretch. The tracks
// are drawn on `drawn`, drop places are measured on `plain`.
struct TrackFrame {
    // What the tracks that only draw along time compare before they are laid again.
    struct AlongTime {
        TimeScale drawn{0, 0};
        double duration = 0;
        std::optional<EditorSelection> selection;

        bool operator==(const AlongTime&) const = default;
        STOREKIT_FIELDS(drawn, duration, selection)
    };

    ReelMap reel;
    double duration = 0;
    int fps = 0;
    double width = 0;
    TimeScale drawn{0, 0};
    TimeScale plain{0, 0};
    std::vector<TrackPlace> places;
    std::vector<TrackRow> rows;
    // All rows together.
    double height = 0;
    // The height the area asks for: a band only held open for a carried thing asks for nothing.
    double needed = 0;
    bool bandIsHeld = false;
    std::optional<EditorSelection> selection;
    bool isParting = false;
    bool isOpened = false;

    // The rows as drop lanes and the places as x on `plain`; computed on each read, for the carrying tracks.
    TrackLanes lanes() const;
    AlongTime alongTime() const { return {drawn, duration, selection}; }

    bool operator==(const TrackFrame&) const = default;
    STOREKIT_FIELDS(reel, duration, fps, width, drawn, plain, places, rows, height, needed, bandIsHeld, selection,
                    isParting, isOpened)
};

// Rebuilds the whole frame on every call; pure.
class TrackFrameMapper {
public:
    using Input = TrackFrameInput;
    using Output = TrackFrame;

    TrackFrame map(const TrackFrameInput& input) const;

    // The gaps between consecutive pieces that fold away: not the opened cut's, and one whose later piece has
    // no cut only while some cut is open.
    static std::vector<RodeDid::ClosedRange> folds(const ReelMap& reel, const std::optional<OpenedCut>& opened);

    bool operator==(const TrackFrameMapper&) const = default;
};

} // namespace EditorFeature
