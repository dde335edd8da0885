#pragma once

#include "EditorFeature/Domain/Model/Carrying.h"
#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/Model/EditWork.h"
#include "EditorFeature/UI/Carrying/AimReducer.h"
#include "EditorFeature/UI/Carrying/CarriedViewModel.h"
#include "EditorFeature/UI/Carrying/ComingViewModel.h"
#include "EditorFeature/UI/Carrying/DropAim.h"
#include "EditorFeature/UI/Carrying/DropViewModel.h"
#include "EditorFeature/UI/Carrying/DropViewModelMapper.h"
#include "EditorFeature/UI/Carrying/FilesOverReducer.h"
#include "EditorFeature/UI/Carrying/LetGoReducer.h"
#include "EditorFeature/UI/Carrying/ListCarryReducer.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <filesystem>
#include <optional>
#include <variant>
#include <vector>

namespace EditorFeature {

// Everything carried over the tracks: files dragged in from outside, and a recording carried out of the list.
// - Four children do the work: `files` (the dragged files and the watch on the button), `guests` (the list's
//   carry), `aiming` (where it would land) and `letGo` (what letting go does). Each runs first on its own
//   actions; this step then routes their reports to a sibling or up.
// - What is carried and what would arrive are read from the children on every read, never stored: a
//   recording from the list wins over files on the same drag.
// - Its own effects are only sends, delivered at once in the order listed; the children own every wait.
// - The drop marks are mapped again after every action of `files` or `aiming`; an equal result is no change.
class DropReducer {
public:
    struct State {
        // The open recording.
        FoundationKit::Uuid id;
        DropViewModel view;
        FilesOverReducer::State files;
        ListCarryReducer::State guests;
        AimReducer::State aiming;
        LetGoReducer::State letGo;

        static State make(FoundationKit::Uuid id);

        // The recording carried out of the list now.
        const std::optional<CarriedViewModel>& carried() const { return guests.carried; }
        const std::optional<CarriedViewModel>& lastCarried() const { return guests.lastCarried; }
        // How the last carry from the list ended.
        const std::optional<Released>& released() const { return guests.released; }
        // That end came a moment ago.
        bool isReleaseRecent() const { return guests.isReleaseRecent; }
        const std::optional<TrackFrame>& frame() const { return aiming.frame; }
        const std::optional<DropAim>& aim() const { return aiming.aim; }
        // What is carried over the tracks now; a file is `unknown` while its address is not read.
        std::optional<Carried> carrying() const;
        // What would arrive in a room between two pieces; nothing for files not read yet.
        std::optional<ComingViewModel> coming() const;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, view, files, guests, aiming, letGo)
    };

    // From the tracks' drop handling, in the lanes' points. `urls` are the addresses the drag shows now;
    // `fileCount` the items that carry one (none for a recording from the list).
    struct CarriedOver {
        FoundationKit::Point point;
        std::vector<std::filesystem::path> urls;
        int fileCount = 0;
        bool operator==(const CarriedOver&) const = default;
        STOREKIT_FIELDS(point, urls, fileCount)
    };
    // The addresses read from the drag's items.
    struct FilesLookedAt {
        std::vector<std::filesystem::path> urls;
        bool operator==(const FilesLookedAt&) const = default;
        STOREKIT_FIELDS(urls)
    };
    struct DroppedHere {
        FoundationKit::Point point;
        int fileCount = 0;
        bool operator==(const DroppedHere&) const = default;
        STOREKIT_FIELDS(point, fileCount)
    };
    // The carrying root is shown.
    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    // The drop handling starts reading the addresses from the drag's items.
    struct LookingAtFiles {
        bool operator==(const LookingAtFiles&) const = default;
    };
    struct LeftTracks {
        bool operator==(const LeftTracks&) const = default;
    };
    using View = std::variant<CarriedOver, FilesLookedAt, DroppedHere, OnAppear, LookingAtFiles, LeftTracks>;

    struct Laid {
        Receiving receiving;
        TrackFrame frame;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(receiving, frame)
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<Laid, SceneFinished>;

    // Aimed between two pieces: a room should open at that place for a guest this long (none for files).
    struct CarriedTo {
        int place = 0;
        std::optional<double> length;
        bool operator==(const CarriedTo&) const = default;
        STOREKIT_FIELDS(place, length)
    };
    struct LetGoBetween {
        int place = 0;
        Guest guest;
        std::optional<double> length;
        bool operator==(const LetGoBetween&) const = default;
        STOREKIT_FIELDS(place, guest, length)
    };
    // Something was added for the timeline to pick.
    struct PlacedReport {
        Placed placed;
        bool operator==(const PlacedReport&) const = default;
        STOREKIT_FIELDS(placed)
    };
    // What is carried, or its facts, changed: the parent reads `carrying` and `coming` again.
    struct CarryingChanged {
        bool operator==(const CarryingChanged&) const = default;
    };
    // No longer aimed between pieces.
    struct CarriedAway {
        bool operator==(const CarriedAway&) const = default;
    };
    using Delegate = std::variant<CarriedTo, LetGoBetween, PlacedReport, CarryingChanged, CarriedAway>;

    using Action = std::variant<View, Internal, Delegate, FilesOverReducer::Action, ListCarryReducer::Action,
                                AimReducer::Action, LetGoReducer::Action>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    Effect reduceOwn(State& state, const Action& action) const;
    Effect on(State& state, const CarriedOver& action) const;
    Effect on(State& state, const FilesLookedAt& action) const;
    Effect on(State& state, const DroppedHere& action) const;
    Effect on(State& state, const OnAppear& action) const;
    Effect on(State& state, const LookingAtFiles& action) const;
    Effect on(State& state, const LeftTracks& action) const;
    Effect on(State& state, const Laid& action) const;
    Effect on(State& state, const SceneFinished& action) const;
    Effect onFiles(State& state, const FilesOverReducer::Delegate& action) const;
    Effect onGuests(State& state, const ListCarryReducer::Delegate& action) const;
    Effect onLetGo(State& state, const LetGoReducer::Delegate& action) const;

    // The aim asked at a point, with what is carried now and the carried recording's length.
    static Effect aimingAt(const State& state, FoundationKit::Point point);
    // Hands one let-go over with the aim it lands on; the aim is cleared first unless a landing shows.
    static Effect letting(const State& state, LetGoReducer::Ask ask);
    void remap(State& state) const;

    FilesOverReducer files_;
    ListCarryReducer guests_;
    AimReducer aiming_;
    LetGoReducer letGo_;
    DropViewModelMapper mapper_;
};

} // namespace EditorFeature
