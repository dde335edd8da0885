#pragma once

#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/Model/RecordingChange.h"
#include "EditorFeature/UI/Timeline/TimelinePick.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"
#include "EditorFeature/UI/Transitions/TransitionsPart.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>

namespace EditorFeature {

// The transitions standing on cuts: a length dragged by its grip (one gesture, so one undo step), the options
// popover and what it changes, a preview of the stretch around the cut. It changes the recording only by
// sending changes; the engine keeps the limits.
class TransitionBlockReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        TransitionsPart part;
        std::optional<TrackFrame> frame;
        std::optional<HeldLength> held;
        std::optional<FoundationKit::Uuid> gesture;
        // The latest change sent while a gesture is open.
        std::optional<RecordingChange> lastSent;
        std::optional<FoundationKit::Uuid> optionsShown;

        static State make(FoundationKit::Uuid id);

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, part, frame, held, gesture, lastSent, optionsShown)
    };

    // dx: points from where the drag began.
    struct LengthDragged {
        FoundationKit::Uuid cut;
        double dx = 0;
        bool operator==(const LengthDragged&) const = default;
        STOREKIT_FIELDS(cut, dx)
    };
    struct OptionsOpened {
        FoundationKit::Uuid cut;
        bool operator==(const OptionsOpened&) const = default;
        STOREKIT_FIELDS(cut)
    };
    struct OptionsKindChosen {
        FoundationKit::Uuid cut;
        TransitionKind kind = TransitionKind::dissolve;
        bool operator==(const OptionsKindChosen&) const = default;
        STOREKIT_FIELDS(cut, kind)
    };
    struct OptionsCurveChosen {
        FoundationKit::Uuid cut;
        TransitionCurve curve = TransitionCurve::snappy;
        bool operator==(const OptionsCurveChosen&) const = default;
        STOREKIT_FIELDS(cut, curve)
    };
    struct OptionsDirectionChosen {
        FoundationKit::Uuid cut;
        TransitionDirection direction = TransitionDirection::left;
        bool operator==(const OptionsDirectionChosen&) const = default;
        STOREKIT_FIELDS(cut, direction)
    };
    struct OptionsCrossfadeAudioToggled {
        FoundationKit::Uuid cut;
        bool crossfades = false;
        bool operator==(const OptionsCrossfadeAudioToggled&) const = default;
        STOREKIT_FIELDS(cut, crossfades)
    };
    struct OptionsLengthChanged {
        FoundationKit::Uuid cut;
        double seconds = 0;
        bool operator==(const OptionsLengthChanged&) const = default;
        STOREKIT_FIELDS(cut, seconds)
    };
    struct PreviewTapped {
        FoundationKit::Uuid cut;
        bool operator==(const PreviewTapped&) const = default;
        STOREKIT_FIELDS(cut)
    };
    struct ApplyToAllTapped {
        FoundationKit::Uuid cut;
        bool operator==(const ApplyToAllTapped&) const = default;
        STOREKIT_FIELDS(cut)
    };
    struct TakeOffTapped {
        FoundationKit::Uuid cut;
        bool operator==(const TakeOffTapped&) const = default;
        STOREKIT_FIELDS(cut)
    };
    struct LengthLetGo {
        bool operator==(const LengthLetGo&) const = default;
    };
    struct OptionsDismissed {
        bool operator==(const OptionsDismissed&) const = default;
    };
    using View = std::variant<LengthDragged, OptionsOpened, OptionsKindChosen, OptionsCurveChosen,
                              OptionsDirectionChosen, OptionsCrossfadeAudioToggled, OptionsLengthChanged,
                              PreviewTapped, ApplyToAllTapped, TakeOffTapped, LengthLetGo, OptionsDismissed>;

    struct Laid {
        TransitionsPart part;
        TrackFrame frame;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(part, frame)
    };
    struct Answered {
        ChangeOutcome outcome;
        bool operator==(const Answered&) const = default;
        STOREKIT_FIELDS(outcome)
    };
    using Internal = std::variant<Laid, Answered>;

    struct Picked {
        TimelinePick pick;
        bool operator==(const Picked&) const = default;
        STOREKIT_FIELDS(pick)
    };
    using Delegate = std::variant<Picked>;

    using Action = std::variant<View, Internal, Delegate>;

    enum class CancelID { preview };

    // A length drag sends nothing until it has gone further than this, in points.
    static constexpr double dragSlack = 1.5;
    // The preview plays this long on either side of the transition, in seconds.
    static constexpr double previewMargin = 0.4;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    Effect reduce(State& state, const View& action) const;
    Effect reduce(State& state, const Internal& action) const;

    static Effect lengthDragged(State& state, const FoundationKit::Uuid& cut, double dx);
    static Effect finished(State& state);
    static Effect preview(const State& state, const FoundationKit::Uuid& cut);
    static Effect changing(RecordingChange change, State& state);
};

} // namespace EditorFeature
