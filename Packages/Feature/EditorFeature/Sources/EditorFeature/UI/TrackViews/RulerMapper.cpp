/*
 * Turns the visible stretch of output time into ticks. It picks a step from the scale, divides it
 * by five, then walks tick by tick from just before the left edge, going from output time to
 * source time to x.
 */
#include "EditorFeature/UI/TrackViews/RulerMapper.h"

#include <FoundationKit/NumberText.h>
#include <MappingKit/Mapping.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace EditorFeature {

static_assert(MappingKit::Mapping<RulerMapper>);

namespace {

constexpr std::array<double, 11> steps{0.5, 1, 2, 5, 10, 30, 60, 120, 300, 600, 1800};
constexpr double fallbackStep = 3600;
constexpr double majorApart = 62;
// Output times this close past the end still get a tick; whole seconds are read this much late.
constexpr double slack = 0.0001;
constexpr double ticksBefore = 5;
constexpr double labelRoom = 40;
constexpr double pastEdge = 4;

std::string whole(long long n)
{
    return FoundationKit::fixedText(double(n), 0);
}

} // namespace

double RulerMapper::step(double pointsPerSecond)
{
    // The steps must stay in rising order, as the first that fits wins: at 40 points a second, 1
    // gives 40 and 2 gives 80, so 2 is taken.
    for (const double s : steps) {
        if (s * pointsPerSecond >= majorApart) return s;
    }
    return fallbackStep;
}

std::string RulerMapper::text(double output, bool tenths)
{
    // Without the slack, a time computed as 2.99999 would read as 0:02 instead of 0:03.
    const long long n = static_cast<long long>(output + slack);
    const long long seconds = n % 60;
    std::string out = whole(n / 60) + ":" + (seconds < 10 ? "0" : "") + whole(seconds);
    if (tenths) out += "." + whole(static_cast<long long>((output - double(n)) * 10 + 0.5));
    return out;
}

std::vector<RulerMarkViewModel> RulerMapper::map(const RulerInput& input) const
{
    const TimeScale& scale = input.scale;
    const std::vector<ReelPiece>& pieces = input.reel.pieces;
    const double s = step(scale.pointsPerSecond());
    const double apart = s / 5;
    const bool tenths = s < 1;
    const double left = input.reel.output(scale.time(0));
    const double k = std::trunc(left / apart);
    // A last piece placed at 8 that plays 20 to 25 ends the output at 13.
    const double end = pieces.empty() ? 0 : pieces.back().at + pieces.back().to - pieces.back().from;

    std::vector<RulerMarkViewModel> marks;
    // Going back five ticks takes in one major tick left of the edge, unless the output starts
    // sooner.
    for (long long i = static_cast<long long>(std::max(0.0, k - ticksBefore));; ++i) {
        const double o = apart * double(i);
        if (o > end + slack) break;
        const double source = std::clamp(input.reel.source(o), 0.0, std::max(0.0, scale.duration()));
        const double x = scale.x(source);
        // Written as a negation so that an x that is not a number also ends the loop.
        if (!(x < scale.width() + pastEdge)) break;
        RulerMarkViewModel mark;
        if (i % 5 != 0) {
            mark.rect = {x - 0.5, 20, 1, 4};
        } else {
            mark.rect = {x - 0.5, 16, 1, 8};
            // Too near the right edge a major tick keeps its mark but loses its label.
            if (x + labelRoom < scale.width()) mark.label = text(o, tenths);
        }
        mark.labelAt = {x + 4, 11};
        marks.push_back(std::move(mark));
    }
    return marks;
}

} // namespace EditorFeature
