#pragma once

#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/Model/RecordingChange.h"
#include "EditorFeature/UI/Timeline/TimelinePick.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"
#include "EditorFeature/UI/Zooms/ZoomSectionViewModel.h"
#include "EditorFeature/UI/Zooms/ZoomsPart.h"
#include "EditorFeature/UI/Zooms/ZoomsTrackViewModel.h"

#include <FoundationKit/Uuid.h>
#include <RodeDid/ClosedRange.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>

namespace EditorFeature {

// The zoom row and the inspector's zoom section. It never edits the recording: every edit is a change handed
// to the edit engine, and the zooms' new state only comes back with the next `Laid`. One drag of a placed
// zoom is one gesture, so one undo step; its moves are all measured from the span held at the press.
class ZoomsReducer {
public:
    // The placed zoom a drag holds, and its span when the hold began.
    struct HeldZoom {
        FoundationKit::Uuid id;
        ZoomGrip grip = ZoomGrip::whole;
        RodeDid::ClosedRange span;

        bool operator==(const HeldZoom&) const = default;
        STOREKIT_FIELDS(id, grip, span)
    };

    struct State {
        FoundationKit::Uuid id;
        ZoomsPart part = ZoomsPart::empty();
        std::optional<TrackFrame> frame;
        ZoomsTrackViewModel track = ZoomsTrackViewModel::empty();
        ZoomSectionViewModel section = ZoomSectionViewModel::empty();
        std::optional<HeldZoom> held;
        std::optional<FoundationKit::Uuid> gesture;
        // The latest change sent while a gesture is open.
        std::optional<RecordingChange> lastSent;

        static State make(FoundationKit::Uuid id);

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, part, frame, track, section, held, gesture, lastSent)
    };

    // A click on a click-zoom block.
    struct StretchTapped {
        ZoomStretchID id;
        bool operator==(const StretchTapped&) const = default;
        STOREKIT_FIELDS(id)
    };
    // Every change of a placed block's drag; dx is the whole translation since the press, in points.
    struct PlacedDragged {
        FoundationKit::Uuid id;
        ZoomGrip grip = ZoomGrip::whole;
        double dx = 0;
        bool operator==(const PlacedDragged&) const = default;
        STOREKIT_FIELDS(id, grip, dx)
    };
    struct RemoveTapped {
        FoundationKit::Uuid id;
        bool operator==(const RemoveTapped&) const = default;
        STOREKIT_FIELDS(id)
    };
    // The picked click zoom's own switch; start in source seconds.
    struct HereSwitchTapped {
        double start = 0;
        bool operator==(const HereSwitchTapped&) const = default;
        STOREKIT_FIELDS(start)
    };
    // The click zooms' level.
    struct LevelChanged {
        double level = 1;
        bool operator==(const LevelChanged&) const = default;
        STOREKIT_FIELDS(level)
    };
    struct PlacedLevelChanged {
        FoundationKit::Uuid id;
        double level = 1;
        bool operator==(const PlacedLevelChanged&) const = default;
        STOREKIT_FIELDS(id, level)
    };
    struct StepZoom {
        bool forward = true;
        bool operator==(const StepZoom&) const = default;
        STOREKIT_FIELDS(forward)
    };
    struct PlacedLetGo {
        bool operator==(const PlacedLetGo&) const = default;
    };
    // A zoom at the playhead (the Z key, the row's plus, the section's add).
    struct AddTapped {
        bool operator==(const AddTapped&) const = default;
    };
    struct ClicksSwitchTapped {
        bool operator==(const ClicksSwitchTapped&) const = default;
    };
    using View = std::variant<StretchTapped, PlacedDragged, RemoveTapped, HereSwitchTapped, LevelChanged,
                              PlacedLevelChanged, StepZoom, PlacedLetGo, AddTapped, ClicksSwitchTapped>;

    struct Laid {
        ZoomsPart part;
        TrackFrame frame;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(part, frame)
    };
    struct Answered {
        ChangeOutcome outcome;
        bool operator==(const Answered&) const = default;
        STOREKIT_FIELDS(outcome)
    };
    struct RemoveAnswered {
        FoundationKit::Uuid id;
        ChangeOutcome outcome;
        bool operator==(const RemoveAnswered&) const = default;
        STOREKIT_FIELDS(id, outcome)
    };
    // Asked from the add menu.
    struct AddAsked {
        bool operator==(const AddAsked&) const = default;
    };
    using Internal = std::variant<Laid, Answered, RemoveAnswered, AddAsked>;

    struct Picked {
        TimelinePick pick;
        bool operator==(const Picked&) const = default;
        STOREKIT_FIELDS(pick)
    };
    struct PlacedReport {
        Placed placed;
        bool operator==(const PlacedReport&) const = default;
        STOREKIT_FIELDS(placed)
    };
    using Delegate = std::variant<Picked, PlacedReport>;

    using Action = std::variant<View, Internal, Delegate>;

    // A drag moves nothing until it has gone further than this, in points.
    static constexpr double dragThreshold = 1.5;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    Effect reduce(State& state, const View& action) const;
    Effect reduce(State& state, const Internal& action) const;
    Effect reduce(State&, const Delegate&) const { return {}; }

    Effect on(State& state, const StretchTapped& action) const;
    Effect on(State& state, const PlacedDragged& action) const;
    Effect on(State& state, const RemoveTapped& action) const;
    Effect on(State& state, const HereSwitchTapped& action) const;
    Effect on(State& state, const LevelChanged& action) const;
    Effect on(State& state, const PlacedLevelChanged& action) const;
    Effect on(State& state, const StepZoom& action) const;
    Effect on(State& state, const PlacedLetGo& action) const;
    Effect on(State& state, const AddTapped& action) const;
    Effect on(State& state, const ClicksSwitchTapped& action) const;
    Effect on(State& state, const Laid& action) const;
    Effect on(State& state, const Answered& action) const;
    Effect on(State& state, const RemoveAnswered& action) const;
    Effect on(State& state, const AddAsked& action) const;

    static Effect changing(RecordingChange change, State& state);
    static Effect placing(const State& state);
    void relaid(State& state) const;
    static Effect answering(const ChangeOutcome& outcome);

    ZoomsTrackViewModelMapper trackMapper_;
    ZoomSectionViewModelMapper sectionMapper_;
};

} // namespace EditorFeature
