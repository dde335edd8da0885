#pragma once

#include <RodeDid/ClosedRange.h>

#include <memory>
#include <optional>
#include <vector>

namespace EditorFeature {

// Source seconds against points on the tracks, with an inset of 14 points at each end. Folded stretches take
// no width and one stretch may be squeezed by a factor. Every track, mark and hit test converts through
// x(of:) and time(at:), so both are one bisection over precomputed laid starts.
class TimeScale {
public:
    struct Squeeze {
        RodeDid::ClosedRange range;
        double by = 1;
        bool operator==(const Squeeze&) const = default;
    };

    // A stretch opening out on the tracks for something put in.
    struct Arrival {
        double from = 0;
        double to = 0;
        // Points the stretch takes when the opening begins.
        double width = 0;
        bool operator==(const Arrival&) const = default;
    };

    static constexpr double inset = 14;

    // Folds ascending and apart.
    TimeScale(double duration, double width, double zoom = 1, double offset = 0,
              std::vector<RodeDid::ClosedRange> folds = {}, std::optional<double> pace = std::nullopt,
              double taken = 0, std::optional<Squeeze> squeeze = std::nullopt);

    double duration() const { return duration_; }
    double width() const { return width_; }
    // Copies share the folds and stretches (the tracks' geometry is copied into every track's lay-out); no
    // move either, so a moved-from scale still holds them.
    TimeScale(const TimeScale&) = default;
    TimeScale& operator=(const TimeScale&) = default;

    const std::vector<RodeDid::ClosedRange>& folds() const { return laid_->folds; }
    const std::optional<Squeeze>& squeeze() const { return squeeze_; }

    // These change on a copy without touching the stretches.
    double zoom = 1;
    double offset = 0;
    // Points per second in place of the fitted value.
    std::optional<double> pace;
    // Width taken from the usable width by the rooms opened on the tracks.
    double taken = 0;

    double pointsPerSecond() const;
    // Seconds as laid on the tracks: held within the duration, folds count 0, a squeeze by its factor.
    double laid(double time) const { return laid_->stretches.laid(time, duration_); }
    double x(double time) const;
    // Lands past a fold.
    double time(double x) const;
    // The largest scroll offset.
    double reach() const;
    // A copy with the range squeezed: at fraction 0 so that it takes about startWidth points of a fitted
    // scale, easing to its natural width at fraction 1.
    TimeScale opening(RodeDid::ClosedRange range, double startWidth, double fraction) const;

    // The derived stretches take no part.
    bool operator==(const TimeScale& other) const;

private:
    struct Stretches {
        std::vector<double> marks;
        std::vector<double> weights;
        std::vector<double> before;

        Stretches(double duration, const std::vector<RodeDid::ClosedRange>& folds,
                  const std::optional<Squeeze>& squeeze);
        std::size_t count() const { return weights.size(); }
        double laid(double time, double duration) const;
        double laidLength() const { return before.back(); }
    };

    struct Laid {
        std::vector<RodeDid::ClosedRange> folds;
        Stretches stretches;
    };

    double usableWidth() const;

    double duration_;
    double width_;
    std::optional<Squeeze> squeeze_;
    std::shared_ptr<const Laid> laid_;
};

} // namespace EditorFeature
