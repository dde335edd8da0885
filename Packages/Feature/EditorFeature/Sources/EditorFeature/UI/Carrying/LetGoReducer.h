#pragma once

#include "EditorFeature/Domain/Model/Carrying.h"
#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/Model/EditWork.h"
#include "EditorFeature/UI/Carrying/CarriedViewModel.h"
#include "EditorFeature/UI/Carrying/DropAim.h"
#include "EditorFeature/UI/Carrying/LettingGo.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <filesystem>
#include <optional>
#include <variant>
#include <vector>

namespace EditorFeature {

// What letting go of a carried thing over the tracks does: a sound clip, one or several angles, a guest handed
// to the room between two pieces, a refusal, or a wait for the dragged files' addresses. The target is worked
// out again from what is carried and where, never taken from the aim, so a let-go does what the tracks say at
// that moment. After a landing further let-gos are ignored for 2 s: a drop is often seen twice (the drop and the
// mouse button), and one drop must do one thing. Add tasks have no identity: the data layer finishes their work
// even when the scene ends.
class LetGoReducer {
public:
    static constexpr double landedHeld = 2;

    // One let-go, as the drop hands it over.
    struct Ask {
        // In the lanes' own points, when known.
        std::optional<FoundationKit::Point> point;
        LettingGo way = LettingGo::drop;
        // A recording carried out of the list.
        std::optional<CarriedViewModel> guest;
        // In drag order; empty while the addresses have not been read.
        std::vector<std::filesystem::path> files;
        // How many files are dragged, read or not.
        int providers = 0;
        // The aim current when the let-go was handed over.
        std::optional<DropAim> aimed;

        bool operator==(const Ask&) const = default;
        STOREKIT_FIELDS(point, way, guest, files, providers, aimed)
    };

    struct State {
        FoundationKit::Uuid id;
        std::optional<TrackFrame> frame;
        Receiving receiving{0, 5, false, false};
        // Something landed less than 2 s ago.
        bool hasLanded = false;
        // The add-angle band is held open for what was let go on it, until the add answers.
        bool heldBand = false;

        static State make(FoundationKit::Uuid id);

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, frame, receiving, hasLanded, heldBand)
    };

    struct Laid {
        Receiving receiving;
        TrackFrame frame;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(receiving, frame)
    };
    struct LetGo {
        Ask ask;
        bool operator==(const LetGo&) const = default;
        STOREKIT_FIELDS(ask)
    };
    struct AngleAnswered {
        AngleOutcome outcome = AngleOutcome::notAdded;
        bool operator==(const AngleAnswered&) const = default;
        STOREKIT_FIELDS(outcome)
    };
    struct SoundAnswered {
        ChangeOutcome outcome;
        bool operator==(const SoundAnswered&) const = default;
        STOREKIT_FIELDS(outcome)
    };
    struct LandedOver {
        bool operator==(const LandedOver&) const = default;
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<Laid, LetGo, AngleAnswered, SoundAnswered, LandedOver, SceneFinished>;

    // Let the guest go between two pieces at that place (its index among the lanes' places); the length in
    // seconds of a carried recording, none for a file.
    struct LetGoBetween {
        int place = 0;
        Guest guest;
        std::optional<double> length;
        bool operator==(const LetGoBetween&) const = default;
        STOREKIT_FIELDS(place, guest, length)
    };
    // A sound clip was added: always a clip.
    struct PlacedReport {
        Placed placed;
        bool operator==(const PlacedReport&) const = default;
        STOREKIT_FIELDS(placed)
    };
    // The aim holds the refused target, the let-go point and the lanes, for the refusal to be shown there.
    struct Refused {
        DropAim aim;
        bool operator==(const Refused&) const = default;
        STOREKIT_FIELDS(aim)
    };
    // The files' kinds cannot be told yet: let go again at this point once their addresses are read.
    struct ToBeSeen {
        std::optional<FoundationKit::Point> point;
        bool operator==(const ToBeSeen&) const = default;
        STOREKIT_FIELDS(point)
    };
    // Let go, and not between two pieces.
    struct CarriedAway {
        bool operator==(const CarriedAway&) const = default;
    };
    // An add-angle task has ended, whatever its outcome.
    struct AngleAdded {
        bool operator==(const AngleAdded&) const = default;
    };
    using Delegate = std::variant<LetGoBetween, PlacedReport, Refused, ToBeSeen, CarriedAway, AngleAdded>;

    using Action = std::variant<Internal, Delegate>;

    enum class CancelID { landed };

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    Effect reduce(State& state, const Internal& action) const;
    Effect go(State& state, const Ask& ask) const;
    static Effect landed(State& state);
};

} // namespace EditorFeature
