#pragma once

#include "EditorFeature/UI/Pictures/StillViewModel.h"
#include "EditorFeature/UI/Pieces/PieceEndsReducer.h"
#include "EditorFeature/UI/Pieces/PiecesPart.h"
#include "EditorFeature/UI/Timeline/TimelinePick.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <FoundationKit/Uuid.h>
#include <RodeDid/ClosedRange.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>
#include <vector>

namespace EditorFeature {

// The screen row's pieces and cuts. For now what it is laid with, the selected range and the cut of that range;
// trimming, picking pieces and the ends' drag come with the pieces track.
class PiecesReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        PiecesPart part;
        std::optional<TrackFrame> frame;
        std::vector<StillViewModel> stills;
        // Seconds of recorded clicks.
        std::vector<double> clicks;
        // Seconds, set while a range of the track is selected.
        std::optional<RodeDid::ClosedRange> selectedRange;
        PiecesTrackViewModel track;
        PieceEndsReducer::State ends;

        static State make(FoundationKit::Uuid id);
        // The cut held open while a piece end is dragged.
        const std::optional<OpenedCut>& opened() const { return ends.opened; }

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, part, frame, stills, clicks, selectedRange, track, ends)
    };

    // Ripple trim of the piece under the playhead, from its start or its end.
    struct RippleTrimTapped {
        bool fromStart = false;
        bool operator==(const RippleTrimTapped&) const = default;
        STOREKIT_FIELDS(fromStart)
    };
    struct TrimStartTapped {
        bool operator==(const TrimStartTapped&) const = default;
    };
    struct TrimEndTapped {
        bool operator==(const TrimEndTapped&) const = default;
    };
    struct TrimResetTapped {
        bool operator==(const TrimResetTapped&) const = default;
    };
    // Two x in the tracks' points.
    struct RangeDragged {
        double startX = 0;
        double endX = 0;
        bool operator==(const RangeDragged&) const = default;
        STOREKIT_FIELDS(startX, endX)
    };
    struct RangeCleared {
        bool operator==(const RangeCleared&) const = default;
    };
    struct CutSelectedRangeTapped {
        bool operator==(const CutSelectedRangeTapped&) const = default;
    };
    using View = std::variant<RippleTrimTapped, TrimStartTapped, TrimEndTapped, TrimResetTapped, RangeDragged,
                              RangeCleared, CutSelectedRangeTapped>;

    struct Laid {
        PiecesPart part;
        TrackFrame frame;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(part, frame)
    };
    struct Pictured {
        std::vector<StillViewModel> stills;
        std::vector<double> clicks;
        bool operator==(const Pictured&) const = default;
        STOREKIT_FIELDS(stills, clicks)
    };
    using Internal = std::variant<Laid, Pictured>;

    struct Picked {
        TimelinePick pick;
        bool operator==(const Picked&) const = default;
        STOREKIT_FIELDS(pick)
    };
    // The cut held open changed.
    struct OpenedChanged {
        bool operator==(const OpenedChanged&) const = default;
    };
    // The user chose to cut.
    struct CutChosen {
        bool operator==(const CutChosen&) const = default;
    };
    using Delegate = std::variant<Picked, OpenedChanged, CutChosen>;

    using Action = std::variant<View, Internal, Delegate, PieceEndsReducer::Action>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    Effect reduceOwn(State& state, const Action& action) const;
    Effect on(State& state, const RangeDragged& action) const;
    Effect on(State& state, const RangeCleared& action) const;
    Effect on(State& state, const CutSelectedRangeTapped& action) const;
    Effect on(State& state, const Laid& action) const;
    Effect on(State& state, const Pictured& action) const;
    // Trimming comes with the pieces track.
    template <class Other>
    Effect on(State&, const Other&) const
    {
        return {};
    }

    static void remap(State& state);

    PieceEndsReducer ends_;
};

} // namespace EditorFeature
