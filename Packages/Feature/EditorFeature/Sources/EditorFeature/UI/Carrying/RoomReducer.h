#pragma once

#include "EditorFeature/Domain/Model/EditWork.h"
#include "EditorFeature/UI/Carrying/ArrivalReducer.h"
#include "EditorFeature/UI/Carrying/ComingViewModel.h"
#include "EditorFeature/UI/Carrying/JoinReducer.h"
#include "EditorFeature/UI/Carrying/RoomInput.h"
#include "EditorFeature/UI/Carrying/RoomViewModel.h"
#include "EditorFeature/UI/Timeline/JoinedSpan.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <set>
#include <variant>
#include <vector>

namespace EditorFeature {

// The room opened on the tracks between two pieces while a recording or a file is carried over them.
// - At most one room is open; it follows the carried thing from place to place, and no room opens while any
//   put-in runs.
// - Let go in the room, the join child gets the landing and puts the guest in; the room stays open while the
//   landing is held, and closes once the changed recording shows (`arrive`) or cannot be shown (`notShown`).
// - Every open, move and close restarts a quiet time of 0.5 s; when it ends the closed places stop standing
//   and the join child may report a held put-in.
// The rules and widths are RoomMaking's. Everything comes from the carrying root as internal actions;
// everything goes back up as delegates. The timeline reads `rooms`, the arrival's `arrival` and `spread` and
// the join's `landing`; the lanes draw `view`.
class RoomReducer {
public:
    struct State {
        // The open recording; the join child's is the same.
        FoundationKit::Uuid id;
        std::optional<TrackFrame> frame;
        std::optional<RoomInput> input;
        // Points open at each place of `frame`; 0 is closed; at most one above 0.
        std::vector<double> rooms;
        // The place whose room is open.
        std::optional<int> making;
        // Places opened since the rooms last settled: drawn while they close.
        std::set<int> standing;
        ArrivalReducer::State arrival;
        JoinReducer::State join;
        std::optional<ComingViewModel> coming;
        // The drop rules offer what is carried a place between pieces.
        bool offersBetween = false;
        // What the tracks draw of the rooms.
        RoomViewModel view = RoomViewModel::empty();

        static State make(FoundationKit::Uuid id);

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, frame, input, rooms, making, standing, arrival, join, coming, offersBetween, view)
    };

    // The carried thing is aimed between pieces at `place`; `length` in seconds when known.
    struct CarriedTo {
        int place = 0;
        std::optional<double> length;
        bool operator==(const CarriedTo&) const = default;
        STOREKIT_FIELDS(place, length)
    };
    // Let go between pieces at `place`.
    struct Land {
        int place = 0;
        Guest guest;
        std::optional<double> length;
        bool operator==(const Land&) const = default;
        STOREKIT_FIELDS(place, guest, length)
    };
    // Sent only when the input or the frame differs from the last.
    struct Laid {
        RoomInput input;
        TrackFrame frame;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(input, frame)
    };
    struct Coming {
        std::optional<ComingViewModel> coming;
        bool offersBetween = false;
        bool operator==(const Coming&) const = default;
        STOREKIT_FIELDS(coming, offersBetween)
    };
    // No longer aimed between pieces, or nothing carried any more.
    struct Settle {
        bool operator==(const Settle&) const = default;
    };
    // From the settling wait only.
    struct Settled {
        bool operator==(const Settled&) const = default;
    };
    // The changed recording with the joined span now shows.
    struct Arrive {
        bool operator==(const Arrive&) const = default;
    };
    // The changed recording's video could not be shown: what `arrive` does, without opening anything out.
    struct NotShown {
        bool operator==(const NotShown&) const = default;
    };
    struct MediaAsked {
        bool operator==(const MediaAsked&) const = default;
    };
    struct CancelPutIn {
        bool operator==(const CancelPutIn&) const = default;
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal =
        std::variant<CarriedTo, Land, Laid, Coming, Settle, Settled, Arrive, NotShown, MediaAsked, SceneFinished,
                     CancelPutIn>;

    struct Joined {
        JoinedSpan span;
        bool operator==(const Joined&) const = default;
        STOREKIT_FIELDS(span)
    };
    // The open widths changed.
    struct RoomsChanged {
        bool operator==(const RoomsChanged&) const = default;
    };
    // The arriving stretch or its spread changed.
    struct ArrivalChanged {
        bool operator==(const ArrivalChanged&) const = default;
    };
    using Delegate = std::variant<Joined, RoomsChanged, ArrivalChanged>;

    using Action = std::variant<Internal, Delegate, ArrivalReducer::Action, JoinReducer::Action>;

    enum class CancelID { settling };

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

    // What the drawn rooms are made from.
    static RoomViewModelInput viewInput(const State& state);

private:
    using Effect = StoreKit::Effect<Action>;

    Effect reduceOwn(State& state, const Action& action) const;
    Effect on(State& state, const CarriedTo& action) const;
    Effect on(State& state, const Land& action) const;
    Effect on(State& state, const Laid& action) const;
    Effect on(State& state, const Coming& action) const;
    Effect on(State& state, const Settle& action) const;
    Effect on(State& state, const Settled& action) const;
    Effect on(State& state, const Arrive& action) const;
    Effect on(State& state, const NotShown& action) const;
    Effect on(State& state, const MediaAsked& action) const;
    Effect on(State& state, const CancelPutIn& action) const;
    Effect on(State& state, const SceneFinished& action) const;
    Effect onArrival(State& state, const ArrivalReducer::Action& action) const;
    Effect onJoin(State& state, const JoinReducer::Action& action) const;
    void remap(State& state) const;

    ArrivalReducer arrival_;
    JoinReducer join_;
    RoomViewModelMapper mapper_;
};

} // namespace EditorFeature
