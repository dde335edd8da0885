#pragma once

#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>

namespace EditorFeature {

// The tracks' width, time magnification and sideways scroll.
// - Every change answers `changed`; the parent lays a new frame out from `width`, `magnified` and `offset` and
//   hands it back with `laid`, so each decision is made on the frame laid last.
// - The magnification stays within 1 and min(80, half the duration in seconds); the offset within 0 and the
//   reach. Pinching and the bar's steps keep the time under their anchor where it was, unless the offset has
//   to stop at an end.
// - While a cut is held open (or before the width or a frame is known) pinching and the bar's steps do
//   nothing; scrolling and following still work.
class TracksZoomReducer {
public:
    struct State {
        double width = 0;
        double magnified = 1;
        double offset = 0;
        // The magnification when the pinch under way began.
        std::optional<double> pinchedFrom;
        std::optional<TrackFrame> frame;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(width, magnified, offset, pinchedFrom, frame)
    };

    // Relative to the gesture's start; x where it began, in the tracks' points.
    struct Pinched {
        double magnification = 1;
        double atX = 0;
        bool operator==(const Pinched&) const = default;
        STOREKIT_FIELDS(magnification, atX)
    };
    // Points, positive towards later times.
    struct Scrolled {
        double by = 0;
        bool operator==(const Scrolled&) const = default;
        STOREKIT_FIELDS(by)
    };
    struct NarrowTapped {
        bool operator==(const NarrowTapped&) const = default;
    };
    struct WidenTapped {
        bool operator==(const WidenTapped&) const = default;
    };
    struct FitTapped {
        bool operator==(const FitTapped&) const = default;
    };
    struct PinchEnded {
        bool operator==(const PinchEnded&) const = default;
    };
    using View = std::variant<Pinched, Scrolled, NarrowTapped, WidenTapped, FitTapped, PinchEnded>;

    struct WidthMeasured {
        double width = 0;
        bool operator==(const WidthMeasured&) const = default;
        STOREKIT_FIELDS(width)
    };
    struct Laid {
        TrackFrame frame;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(frame)
    };
    // The wanted magnification, not yet bounded, and the playhead read for it.
    struct Magnifying {
        double magnification = 1;
        double playhead = 0;
        bool operator==(const Magnifying&) const = default;
        STOREKIT_FIELDS(magnification, playhead)
    };
    // Seconds to bring into sight.
    struct Follow {
        double time = 0;
        bool operator==(const Follow&) const = default;
        STOREKIT_FIELDS(time)
    };
    using Internal = std::variant<WidthMeasured, Laid, Magnifying, Follow>;

    struct Changed {
        bool operator==(const Changed&) const = default;
    };
    using Delegate = std::variant<Changed>;

    using Action = std::variant<View, Internal, Delegate>;

    static constexpr double step = 1.6;
    static constexpr double most = 80;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

    // min(80, max(1, half the duration)).
    static double upper(const TrackFrame& frame);

private:
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const Pinched& action) const;
    Effect on(State& state, const Scrolled& action) const;
    Effect on(State& state, const NarrowTapped& action) const;
    Effect on(State& state, const WidenTapped& action) const;
    Effect on(State& state, const FitTapped& action) const;
    Effect on(State& state, const PinchEnded& action) const;
    Effect on(State& state, const WidthMeasured& action) const;
    Effect on(State& state, const Laid& action) const;
    Effect on(State& state, const Magnifying& action) const;
    Effect on(State& state, const Follow& action) const;

    Effect magnifying(const State& state, double to) const;
    static void reanchor(State& state, const TrackFrame& frame, double magnification, double anchor);
};

} // namespace EditorFeature
