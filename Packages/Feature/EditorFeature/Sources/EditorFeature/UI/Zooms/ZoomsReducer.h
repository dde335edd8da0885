#pragma once

#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/Model/RecordingChange.h"
#include "EditorFeature/UI/Timeline/TimelinePick.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"
#include "EditorFeature/UI/Zooms/ZoomsPart.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>

namespace EditorFeature {

// The zoom row as drawn; its stretches come with the zoom track.
struct ZoomsTrackViewModel {
    static ZoomsTrackViewModel empty() { return {}; }
    bool operator==(const ZoomsTrackViewModel&) const = default;
};

// The inspector's zoom section; its controls come with the zoom track.
struct ZoomSectionViewModel {
    static ZoomSectionViewModel empty() { return {}; }
    bool operator==(const ZoomSectionViewModel&) const = default;
};

// The zoom track. For now what it is laid with and the actions the timeline and its keys send; adding,
// dragging and picking zooms come with the zoom track.
class ZoomsReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        ZoomsPart part = ZoomsPart::empty();
        std::optional<TrackFrame> frame;
        ZoomsTrackViewModel track = ZoomsTrackViewModel::empty();
        ZoomSectionViewModel section = ZoomSectionViewModel::empty();
        std::optional<FoundationKit::Uuid> gesture;
        std::optional<RecordingChange> lastSent;

        static State make(FoundationKit::Uuid id);

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, part, frame, track, section, gesture, lastSent)
    };

    // A zoom at the playhead (the Z key, the row's plus).
    struct AddTapped {
        bool operator==(const AddTapped&) const = default;
    };
    using View = std::variant<AddTapped>;

    struct Laid {
        ZoomsPart part;
        TrackFrame frame;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(part, frame)
    };
    // Asked from the add menu.
    struct AddAsked {
        bool operator==(const AddAsked&) const = default;
    };
    using Internal = std::variant<Laid, AddAsked>;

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

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;
};

} // namespace EditorFeature
