#pragma once

#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/Domain/Model/RecordingChange.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"
#include "EditorFeature/UI/Zooms/ZoomAimDragReducer.h"
#include "EditorFeature/UI/Zooms/ZoomAimPart.h"
#include "EditorFeature/UI/Zooms/ZoomAimViewModel.h"

#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>

namespace EditorFeature {

// What a picked placed zoom looks at: following the pointer or staying on a spot, the still of the zoom's
// middle the aim picture shows, and the model the zoom section draws. The drag child moves the spot. Every
// change goes to the edit engine as a single step; the new aim comes back with the next `Laid`.
class ZoomAimReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        ZoomAimPart part = ZoomAimPart::empty();
        std::optional<TrackFrame> frame;
        ZoomAimViewModel view = ZoomAimViewModel::empty();
        // Points of the aim picture's area.
        FoundationKit::Size aimSize;
        std::optional<Picture> aimPicture;
        // The moment the aim picture is made, or being made, for.
        std::optional<double> aimMoment;
        ZoomAimDragReducer::State drag;

        static State make(FoundationKit::Uuid id);

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, part, frame, view, aimSize, aimPicture, aimMoment, drag)
    };

    // A mode chip: `fixed` for "Stays on a spot".
    struct ModeChosen {
        bool fixed = false;
        bool operator==(const ModeChosen&) const = default;
        STOREKIT_FIELDS(fixed)
    };
    struct AimSized {
        FoundationKit::Size size;
        bool operator==(const AimSized&) const = default;
        STOREKIT_FIELDS(size)
    };
    struct ChooseTapped {
        bool operator==(const ChooseTapped&) const = default;
    };
    using View = std::variant<ModeChosen, AimSized, ChooseTapped>;

    struct Laid {
        ZoomAimPart part;
        TrackFrame frame;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(part, frame)
    };
    struct Answered {
        ChangeOutcome outcome;
        bool operator==(const Answered&) const = default;
        STOREKIT_FIELDS(outcome)
    };
    // The still for a moment, or none when the player had none.
    struct AimPictureMade {
        double moment = 0;
        std::optional<Picture> picture;
        bool operator==(const AimPictureMade&) const = default;
        STOREKIT_FIELDS(moment, picture)
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<Laid, Answered, AimPictureMade, SceneFinished>;

    using Action = std::variant<View, Internal, ZoomAimDragReducer::Action>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    enum class CancelID { aimPicture };
    using Effect = StoreKit::Effect<Action>;

    Effect own(State& state, const Action& action) const;
    Effect on(State& state, const ModeChosen& action) const;
    Effect on(State& state, const AimSized& action) const;
    Effect on(State& state, const ChooseTapped& action) const;
    Effect on(State& state, const Laid& action) const;
    Effect on(State& state, const Answered& action) const;
    Effect on(State& state, const AimPictureMade& action) const;
    Effect on(State& state, const SceneFinished& action) const;

    static std::optional<FoundationKit::Uuid> pickedZoom(const State& state);
    void relaid(State& state) const;
    static Effect remakingPicture(State& state);
    static Effect changing(RecordingChange change, const State& state);

    ZoomAimDragReducer drag_;
    ZoomAimViewModelMapper mapper_;
};

} // namespace EditorFeature
