#pragma once

#include "EditorFeature/Domain/Model/RecordingChange.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"
#include "EditorFeature/UI/Zooms/ZoomAimPart.h"

#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>

namespace EditorFeature {

// Dragging the picture to aim a placed zoom. For now its state and the stage's two actions, which do nothing
// yet; the aiming comes with the zoom aim.
class ZoomAimDragReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        ZoomAimPart part = ZoomAimPart::empty();
        std::optional<TrackFrame> frame;
        FoundationKit::Size aimSize;
        std::optional<FoundationKit::Uuid> gesture;
        std::optional<RecordingChange> lastSent;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, part, frame, aimSize, gesture, lastSent)
    };

    // The drag's whole translation and the framed picture's size, points.
    struct PictureDragged {
        FoundationKit::Uuid zoom;
        FoundationKit::Size translation;
        FoundationKit::Size across;
        bool operator==(const PictureDragged&) const = default;
        STOREKIT_FIELDS(zoom, translation, across)
    };
    struct PictureLetGo {
        bool operator==(const PictureLetGo&) const = default;
    };
    using View = std::variant<PictureDragged, PictureLetGo>;

    using Action = std::variant<View>;

    StoreKit::Effect<Action> reduce(State&, const Action&) const { return {}; }
};

} // namespace EditorFeature
