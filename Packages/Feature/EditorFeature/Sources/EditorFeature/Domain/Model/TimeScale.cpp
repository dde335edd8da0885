/*
 * Maps time to horizontal points and back, with folded ranges taking no room and one range
 * optionally squeezed. Stretches cuts the duration at each fold and squeeze edge and keeps a
 * running laid length; x() and time() search those tables in opposite directions. The scale's
 * tables are built once in the constructor, and opening() returns a new scale.
 */
#include "EditorFeature/Domain/Model/TimeScale.h"

#include <algorithm>

namespace EditorFeature {

using RodeDid::ClosedRange;

namespace {

void appendUnique(std::vector<double>& marks, double value)
{
    // Touching folds, or a fold starting at 0, would otherwise leave a stretch of no length.
    if (marks.empty() || marks.back() != value) marks.push_back(value);
}

void insertSorted(double value, std::vector<double>& marks)
{
    auto at = std::lower_bound(marks.begin(), marks.end(), value);
    if (at != marks.end() && *at == value) return;
    marks.insert(at, value);
}

} // namespace

// Folds must come sorted and apart, since their edges are appended unsorted. Duration 10 with a
// fold from 2 to 4 gives marks 0, 2, 4, 10, weights 1, 0, 1 and before 0, 2, 2, 8.
TimeScale::Stretches::Stretches(double duration, const std::vector<ClosedRange>& folds,
                                const std::optional<Squeeze>& squeeze)
{
    auto clamp = [duration](double v) { return std::min(duration, std::max(v, 0.0)); };
    marks.reserve(2 * folds.size() + 4);
    appendUnique(marks, clamp(0));
    for (const ClosedRange& fold : folds) {
        appendUnique(marks, clamp(fold.lower));
        appendUnique(marks, clamp(fold.upper));
    }
    appendUnique(marks, clamp(duration));
    if (squeeze) {
        insertSorted(clamp(squeeze->range.lower), marks);
        insertSorted(clamp(squeeze->range.upper), marks);
    }

    before.push_back(0);
    if (marks.size() < 2) return;
    weights.reserve(marks.size() - 1);
    before.reserve(marks.size());
    std::size_t fold = 0;
    for (std::size_t i = 0; i + 1 < marks.size(); ++i) {
        const double a = marks[i];
        const double b = marks[i + 1];
        // No stretch crosses an edge, so its middle speaks for all of it. The fold test comes
        // first, so a squeeze never reopens a fold.
        const double m = (a + b) * 0.5;
        while (fold < folds.size() && folds[fold].upper <= m) ++fold;
        double rate = 1;
        if (fold < folds.size() && folds[fold].lower < m && m < folds[fold].upper) {
            rate = 0;
        } else if (squeeze && squeeze->range.lower < m && m < squeeze->range.upper) {
            rate = squeeze->by;
        }
        weights.push_back(rate);
        before.push_back(before.back() + (b - a) * rate);
    }
}

double TimeScale::Stretches::laid(double time, double duration) const
{
    const double t = std::min(duration, std::max(time, 0.0));
    const std::size_t n = count();
    if (n == 0) return 0;
    const std::size_t i = std::size_t(std::lower_bound(marks.begin(), marks.begin() + std::ptrdiff_t(n), t) - marks.begin());
    if (i == 0) return 0;
    // In the example above, time 5 gives 2 + 1 * (5 - 4) = 3.
    return before[i - 1] + weights[i - 1] * (std::min(t, marks[i]) - marks[i - 1]);
}

TimeScale::TimeScale(double duration, double width, double zoom, double offset, std::vector<ClosedRange> folds,
                     std::optional<double> pace, double taken, std::optional<Squeeze> squeeze)
    : zoom(zoom), offset(offset), pace(pace), taken(taken), duration_(duration), width_(width),
      squeeze_(squeeze)
{
    // Must run before folds is moved away on the next line.
    Stretches stretches(duration_, folds, squeeze_);
    laid_ = std::make_shared<const Laid>(Laid{std::move(folds), std::move(stretches)});
}

double TimeScale::usableWidth() const
{
    return std::max(1.0, width_ - 2 * inset);
}

double TimeScale::pointsPerSecond() const
{
    if (pace) return *pace;
    // A fixed pace wins over fitting. Otherwise 800 usable points over 8 laid seconds give 100;
    // the floors prevent a zero or negative scale.
    return std::max(1.0, zoom * usableWidth() - taken) / std::max(0.001, laid_->stretches.laidLength());
}

double TimeScale::x(double time) const
{
    return inset + laid(time) * pointsPerSecond() - offset;
}

double TimeScale::time(double x) const
{
    const std::size_t n = laid_->stretches.count();
    if (n == 0) return duration_;
    const double length = laid_->stretches.laidLength();
    double l = std::max(0.0, (x + offset - inset) / pointsPerSecond());
    l = length <= 0.001 ? std::min(l, 0.001) : std::min(l, length);

    const std::vector<double>& before = laid_->stretches.before;
    // The last laid start below l, 0 when none is.
    std::size_t j = std::size_t(std::lower_bound(before.begin(), before.end(), l) - before.begin());
    j = j == 0 ? 0 : j - 1;
    // A laid time on a fold belongs to the stretch after it.
    while (j < n && laid_->stretches.weights[j] == 0) ++j;
    if (j >= n) return duration_;
    // The loop has passed the zero weights, so the division holds. Laid 3 gives 4 + (3 - 2) / 1 =
    // 5.
    return laid_->stretches.marks[j] + (l - before[j]) / laid_->stretches.weights[j];
}

double TimeScale::reach() const
{
    // With 100 points per second, 8 laid seconds, nothing taken and 600 usable points, this is
    // 200.
    return std::max(0.0, taken + pointsPerSecond() * std::max(0.001, laid_->stretches.laidLength()) - usableWidth());
}

TimeScale TimeScale::opening(ClosedRange range, double startWidth, double fraction) const
{
    const double without = std::max(0.001, Stretches(duration_, laid_->folds, Squeeze{range, 0}).laidLength());
    const double natural = std::max(0.001, Stretches(duration_, laid_->folds, std::nullopt).laidLength());
    const double rangeLength = natural - without;
    const double zoomed = zoom * usableWidth();
    double factor = 1;
    // Solves for the weight that draws the range startWidth wide when nothing is taken and no pace
    // is set. With 6 seconds outside, 2 inside, 800 points and a start of 80, it is 480 / 1440, a
    // third; fraction then leads it to 1.
    if (rangeLength > 0 && startWidth < zoomed) factor = startWidth * without / (rangeLength * (zoomed - startWidth));
    factor = factor + fraction * (1 - factor);
    // A weight of 0 would make time() skip the range like a fold.
    if (factor <= 0.01) factor = 0.01;
    return TimeScale(duration_, width_, zoom, offset, laid_->folds, pace, taken, Squeeze{range, factor});
}

bool TimeScale::operator==(const TimeScale& other) const
{
    // The stretches follow from duration, folds and squeeze, so they need no comparison; a shared
    // layout also spares comparing the folds.
    return duration_ == other.duration_ && width_ == other.width_ && zoom == other.zoom && offset == other.offset &&
           (laid_ == other.laid_ || laid_->folds == other.laid_->folds) && pace == other.pace && taken == other.taken && squeeze_ == other.squeeze_;
}

} // namespace EditorFeature
