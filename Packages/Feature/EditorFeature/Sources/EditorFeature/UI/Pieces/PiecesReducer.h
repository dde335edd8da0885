/*
 * Holds the row's state and the messages that move it. View actions come from the user, Internal
 * ones bring in layouts, pictures and the answers to changes, and Delegate ones go out for the
 * parent to act on. The piece ends have their own reducer, whose state sits inside this one and
 * whose actions travel in the same Action. The track is derived from the other fields, so these
 * are the ones to change.
 */
#pragma once

#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/Model/RecordingChange.h"
#include "EditorFeature/UI/Pictures/StillViewModel.h"
#include "EditorFeature/UI/Pieces/PieceEndsReducer.h"
#include "EditorFeature/UI/Pieces/PiecesPart.h"
#include "EditorFeature/UI/Pieces/PiecesTrackViewModel.h"
#include "EditorFeature/UI/Pieces/PiecesTrackViewModelMapper.h"
#include "EditorFeature/UI/Timeline/TimelinePick.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <FoundationKit/Uuid.h>
#include <RodeDid/ClosedRange.h>
#include <StoreKit/StoreKit.h>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace EditorFeature {

// The screen row's pieces and cuts: picking, leaving out, joining, quick transitions, the selected range and
// trims at the playhead. The recording is changed only through the change use case; it comes back laid.
class PiecesReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        PiecesPart part = PiecesPart::empty();
        // Empty until the first Laid. Meanwhile the track is the empty one, and presses and range
        // drags do nothing, as x cannot be turned into seconds.
        std::optional<TrackFrame> frame;
        // Only remap writes it.
        PiecesTrackViewModel track;
        std::vector<StillViewModel> stills;
        // Seconds of recorded clicks.
        std::vector<double> clicks;
        // The cut whose options are open. A tap on a cut mark sets it; dismissing, joining or
        // choosing a quick transition clears it.
        std::optional<FoundationKit::Uuid> cutShown;
        // Seconds, set while a range of the track is selected.
        std::optional<RodeDid::ClosedRange> selectedRange;
        // Changed by the ends' reducer; this one sets its id in make and otherwise reaches it by
        // sending actions.
        PieceEndsReducer::State ends;

        // Start from here rather than from a plain State, which would leave the ids of the row and
        // of its ends unset.
        static State make(FoundationKit::Uuid id);
        // The cut held open while a piece end is dragged.
        const std::optional<OpenedCut>& opened() const { return ends.opened; }

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, part, frame, track, stills, clicks, cutShown, selectedRange, ends)
    };

    // `x` in the tracks' points; `isPress` while the pointer has not moved since it went down.
    struct PiecePressed {
        int piece = 0;
        double x = 0;
        bool isPress = false;
        bool operator==(const PiecePressed&) const = default;
        STOREKIT_FIELDS(piece, x, isPress)
    };
    // Takes the piece out of the recording. The pick is cleared only if the change is not refused.
    struct LeaveOutTapped {
        int piece = 0;
        bool operator==(const LeaveOutTapped&) const = default;
        STOREKIT_FIELDS(piece)
    };
    // Opens the cut's options and picks the cut; the recording stays as it is.
    struct CutMarkTapped {
        FoundationKit::Uuid cut;
        bool operator==(const CutMarkTapped&) const = default;
        STOREKIT_FIELDS(cut)
    };
    // Closes the options and clears the pick at once, then asks for the join.
    struct JoinTapped {
        FoundationKit::Uuid cut;
        bool operator==(const JoinTapped&) const = default;
        STOREKIT_FIELDS(cut)
    };
    // Picks the transition by its cut and closes the options, then asks for the change.
    struct QuickTransitionChosen {
        FoundationKit::Uuid cut;
        TransitionKind kind = TransitionKind::dissolve;
        bool operator==(const QuickTransitionChosen&) const = default;
        STOREKIT_FIELDS(cut, kind)
    };
    // Ripple trim of the piece under the playhead, from its start or its end.
    struct RippleTrimTapped {
        bool fromStart = false;
        bool operator==(const RippleTrimTapped&) const = default;
        STOREKIT_FIELDS(fromStart)
    };
    // Two x in the tracks' points.
    struct RangeDragged {
        double startX = 0;
        double endX = 0;
        bool operator==(const RangeDragged&) const = default;
        STOREKIT_FIELDS(startX, endX)
    };
    // Changes nothing here: it goes straight out as CutChosen, and the parent does the cutting.
    struct CutHereTapped {
        bool operator==(const CutHereTapped&) const = default;
    };
    struct CutOptionsDismissed {
        bool operator==(const CutOptionsDismissed&) const = default;
    };
    // Drops the selection only; the recording is not changed.
    struct RangeCleared {
        bool operator==(const RangeCleared&) const = default;
    };
    // Cuts the selected range out and drops the selection; without a range nothing happens.
    struct CutSelectedRangeTapped {
        bool operator==(const CutSelectedRangeTapped&) const = default;
    };
    // Carries no time: the playhead is read when the task runs, so the trim lands where it stands
    // then. TrimEndTapped works the same way.
    struct TrimStartTapped {
        bool operator==(const TrimStartTapped&) const = default;
    };
    struct TrimEndTapped {
        bool operator==(const TrimEndTapped&) const = default;
    };
    // Needs no playhead, so it goes out as a plain change.
    struct TrimResetTapped {
        bool operator==(const TrimResetTapped&) const = default;
    };
    using View = std::variant<PiecePressed, LeaveOutTapped, CutMarkTapped, JoinTapped, QuickTransitionChosen,
                              RippleTrimTapped, RangeDragged, CutHereTapped, CutOptionsDismissed, RangeCleared,
                              CutSelectedRangeTapped, TrimStartTapped, TrimEndTapped, TrimResetTapped>;

    // Part and frame come together, because the track is built from both. The ends are told of the
    // frame and of whether the recording is cut.
    struct Laid {
        PiecesPart part;
        TrackFrame frame;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(part, frame)
    };
    // Replaces both lists whole. The clicks also go on to the ends, as moments to snap to.
    struct Pictured {
        std::vector<StillViewModel> stills;
        std::vector<double> clicks;
        bool operator==(const Pictured&) const = default;
        STOREKIT_FIELDS(stills, clicks)
    };
    // The outcome of any change but leaving a piece out: it may move the playhead or sound a
    // refusal.
    struct Answered {
        ChangeOutcome outcome;
        bool operator==(const Answered&) const = default;
        STOREKIT_FIELDS(outcome)
    };
    // Kept apart from Answered because success must also clear the pick of the piece that is gone.
    struct LeftOut {
        ChangeOutcome outcome;
        bool operator==(const LeftOut&) const = default;
        STOREKIT_FIELDS(outcome)
    };
    using Internal = std::variant<Laid, Pictured, Answered, LeftOut>;

    // Sent for picks made here and for those the ends report. A pick without a selection means
    // nothing is picked.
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

    // The entry point: runs the ends' reducer and reduceOwn on the one state.
    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    // Finds which variant the action holds and calls the matching overload of on. A new View or
    // Internal action needs its own overload, or the visit does not compile.
    Effect reduceOwn(State& state, const Action& action) const;
    Effect on(State& state, const PiecePressed& action) const;
    Effect on(State& state, const LeaveOutTapped& action) const;
    Effect on(State& state, const CutMarkTapped& action) const;
    Effect on(State& state, const JoinTapped& action) const;
    Effect on(State& state, const QuickTransitionChosen& action) const;
    Effect on(State& state, const RippleTrimTapped& action) const;
    Effect on(State& state, const RangeDragged& action) const;
    Effect on(State& state, const CutHereTapped& action) const;
    Effect on(State& state, const CutOptionsDismissed& action) const;
    Effect on(State& state, const RangeCleared& action) const;
    Effect on(State& state, const CutSelectedRangeTapped& action) const;
    Effect on(State& state, const TrimStartTapped& action) const;
    Effect on(State& state, const TrimEndTapped& action) const;
    Effect on(State& state, const TrimResetTapped& action) const;
    Effect on(State& state, const Laid& action) const;
    Effect on(State& state, const Pictured& action) const;
    Effect on(State& state, const Answered& action) const;
    Effect on(State& state, const LeftOut& action) const;

    void remap(State& state) const;
    // The helpers from here on are static and get what they need as arguments, so their tasks hold
    // no reference to the state.
    static Effect changing(const RecordingChange& change, const FoundationKit::Uuid& id);
    // make turns the playhead's seconds into the change. It runs later, inside the task, so it
    // must own what it captures.
    static Effect trimming(const FoundationKit::Uuid& id, std::function<RecordingChange(double)> make);
    // Shared by Answered and LeftOut, so both follow an outcome in the same way.
    static Effect answered(const ChangeOutcome& outcome);
    static Effect seeking(double time);
    static Effect picking(std::optional<EditorSelection> selection);

    PieceEndsReducer ends_;
    PiecesTrackViewModelMapper mapper_;
};

} // namespace EditorFeature
