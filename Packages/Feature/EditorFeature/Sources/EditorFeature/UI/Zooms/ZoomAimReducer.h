#pragma once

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

// What a placed zoom looks at. For now what it is laid with and the drag's seed.
class ZoomAimReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        ZoomAimPart part = ZoomAimPart::empty();
        std::optional<TrackFrame> frame;
        ZoomAimViewModel view = ZoomAimViewModel::empty();
        FoundationKit::Size aimSize;
        std::optional<double> aimMoment;
        ZoomAimDragReducer::State drag;

        static State make(FoundationKit::Uuid id);

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, part, frame, view, aimSize, aimMoment, drag)
    };

    struct Laid {
        ZoomAimPart part;
        TrackFrame frame;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(part, frame)
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<Laid, SceneFinished>;

    using Action = std::variant<Internal, ZoomAimDragReducer::Action>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    ZoomAimDragReducer drag_;
};

} // namespace EditorFeature
