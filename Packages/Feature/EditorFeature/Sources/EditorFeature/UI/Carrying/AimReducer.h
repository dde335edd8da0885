#pragma once

#include "EditorFeature/Domain/Model/Carrying.h"
#include "EditorFeature/UI/Carrying/DropAim.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <FoundationKit/Geometry.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>

namespace EditorFeature {

// Where a carried thing would land at each pointer position over the lanes. It tells its parent, on every
// move, whether the pointer is between two pieces (a room opens there) or not. After the thing leaves the
// lanes the last aim still counts for a quarter of a second, so a let-go just off the lanes lands where the
// pointer last aimed; an aim whose let-go was refused is held for 1.6 s so the refusal can be read. Both
// windows sleep on the store's clock; the next aim ends a shown refusal at once. Log lines only when an aim
// is first taken or its target changes: this runs on every pointer move.
class AimReducer {
public:
    static constexpr double lastAimKept = 0.25;
    static constexpr double refusalShown = 1.6;

    struct State {
        std::optional<TrackFrame> frame;
        Receiving receiving{0, 5, false, false};
        std::optional<DropAim> aim;
        std::optional<DropAim> lastAim;
        bool isLastAimRecent = false;
        std::optional<DropAim> refusedHere;

        // The aim a let-go lands on: the current one, else the last while it still counts.
        std::optional<DropAim> aimed() const;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(frame, receiving, aim, lastAim, isLastAimRecent, refusedHere)
    };

    struct Laid {
        Receiving receiving;
        TrackFrame frame;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(receiving, frame)
    };
    // The pointer over the lanes, with what is carried (none while nothing is known) and the length in
    // seconds of a recording from the list (none for files).
    struct AimAt {
        FoundationKit::Point point;
        std::optional<Carried> carrying;
        std::optional<double> length;
        bool operator==(const AimAt&) const = default;
        STOREKIT_FIELDS(point, carrying, length)
    };
    struct Refused {
        DropAim aim;
        bool operator==(const Refused&) const = default;
        STOREKIT_FIELDS(aim)
    };
    struct RefusalOver {
        DropAim aim;
        bool operator==(const RefusalOver&) const = default;
        STOREKIT_FIELDS(aim)
    };
    struct Left {
        bool operator==(const Left&) const = default;
    };
    struct Cleared {
        bool operator==(const Cleared&) const = default;
    };
    struct LastAimStale {
        bool operator==(const LastAimStale&) const = default;
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<Laid, AimAt, Refused, RefusalOver, Left, Cleared, LastAimStale, SceneFinished>;

    // Between two pieces at that place; the length given with the aim.
    struct CarriedTo {
        int place = 0;
        std::optional<double> length;
        bool operator==(const CarriedTo&) const = default;
        STOREKIT_FIELDS(place, length)
    };
    struct CarriedAway {
        bool operator==(const CarriedAway&) const = default;
    };
    using Delegate = std::variant<CarriedTo, CarriedAway>;

    using Action = std::variant<Internal, Delegate>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    enum class CancelID { lastAim, refusal };
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const Laid& action) const;
    Effect on(State& state, const AimAt& action) const;
    Effect on(State& state, const Refused& action) const;
    Effect on(State& state, const RefusalOver& action) const;
    Effect on(State& state, const Left& action) const;
    Effect on(State& state, const Cleared& action) const;
    Effect on(State& state, const LastAimStale& action) const;
    Effect on(State& state, const SceneFinished& action) const;

    // Sleeps on the store's clock, then sends `then`; a new window of the same identity starts the time again.
    static Effect window(CancelID id, double seconds, Internal then);
};

} // namespace EditorFeature
