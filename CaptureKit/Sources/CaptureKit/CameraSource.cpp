/*
 * Turns a camera's offers into the one mode to stream, and builds the message text for camera
 * errors. Unusable offers are dropped first, then the preset alone fixes the size, and only then
 * do the asked rate and the format decide among the offers of that size. An asked rate therefore
 * never changes the size.
 */
#include "CaptureKit/CameraSource.h"

#include <cmath>
#include <cstdlib>
#include <tuple>

namespace CaptureKit {

namespace {

std::string describe(CameraError::Reason reason, const std::string& systemText)
{
    switch (reason) {
    case CameraError::Reason::gone: return "The camera is no longer there.";
    case CameraError::Reason::inUse: return "The camera could not be used: it is in use";
    case CameraError::Reason::other: break;
    }
    return "The camera could not be used: " + systemText;
}

// Tolerance in frames per second for rounded rates: 29.995 counts as 30, 29.97 does not.
constexpr double rateSlack = 0.01;

bool contains(const CameraOffer& offer, double rate)
{
    for (const auto& range : offer.rates)
        if (range.minimum <= rate + rateSlack && range.maximum >= rate - rateSlack) return true;
    return false;
}

double fastest(const CameraOffer& offer)
{
    double best = 0;
    for (const auto& range : offer.rates) best = std::max(best, range.maximum);
    return best;
}

// The asked rate when offered, else the offered rate nearest to it (the faster one on a tie).
double nearestRate(const CameraOffer& offer, double target)
{
    if (contains(offer, target)) return target;
    double best = 0;
    double distance = INFINITY;
    // A target outside every range is nearest to one of their ends, so only the ends are tried:
    // for 20 with 15 and 25 offered, the tie gives 25.
    for (const auto& range : offer.rates)
        for (double rate : {range.minimum, range.maximum}) {
            double d = std::abs(rate - target);
            if (d < distance || (d == distance && rate > best)) {
                best = rate;
                distance = d;
            }
        }
    return best;
}

// Widened before multiplying, so large sizes cannot overflow int.
long long area(const CameraOffer& offer) { return (long long)offer.width * offer.height; }

} // namespace

// The base is initialised before the members, so describe() reads systemText before it is moved
// from.
CameraError::CameraError(Reason reason, std::string systemText)
    : std::runtime_error(describe(reason, systemText)), reason_(reason), systemText_(std::move(systemText))
{
}

std::optional<CameraMode> CameraMode::choose(const std::vector<CameraOffer>& offers, CameraPreset preset,
                                             std::optional<double> rate)
{
    // A missing, zero or negative rate becomes 30.
    const double target = rate && *rate > 0 ? *rate : 30.0;
    std::vector<const CameraOffer*> usable;
    for (const auto& offer : offers)
        if (offer.width > 0 && offer.height > 0 && !offer.rates.empty()) usable.push_back(&offer);
    if (usable.empty()) return std::nullopt;

    // First the size, from every format at once.
    const CameraOffer* sized = nullptr;
    if (preset == CameraPreset::high) {
        auto fits = [](const CameraOffer* o) { return o->width <= 1920 && o->height <= 1080; };
        auto larger = [](const CameraOffer* a, const CameraOffer* b) {
            return std::tuple(area(*a), a->width) > std::tuple(area(*b), b->width);
        };
        // The second pass runs only when no fitting size reaches 30, and then accepts slower ones.
        for (bool needFast : {true, false}) {
            for (const auto* offer : usable)
                if (fits(offer) && (!needFast || fastest(*offer) >= 30 - rateSlack) &&
                    (!sized || larger(offer, sized)))
                    sized = offer;
            if (sized) break;
        }
        if (!sized)
            for (const auto* offer : usable)
                if (!sized || larger(sized, offer)) sized = offer;
    } else {
        // 640×360 is 120 away and beats 800×600 at 280; equal distances go to the smaller area.
        auto distance = [](const CameraOffer* o) { return std::abs(o->width - 640) + std::abs(o->height - 480); };
        for (const auto* offer : usable)
            if (!sized || std::tuple(distance(offer), area(*offer)) < std::tuple(distance(sized), area(*sized)))
                sized = offer;
    }

    // Then the format at that size: one that gives the rate, uncompressed before MJPEG, then the faster.
    const CameraOffer* chosen = nullptr;
    // Compared left to right, so MJPEG at 30 beats YUYV limited to 10 when 30 is asked.
    auto rank = [&](const CameraOffer* o) {
        return std::tuple(contains(*o, target), fastest(*o) >= target - rateSlack,
                          o->format != CameraPixelFormat::mjpeg, fastest(*o));
    };
    // The offer that set the size matches itself, so chosen is not null afterwards.
    for (const auto* offer : usable)
        if (offer->width == sized->width && offer->height == sized->height && (!chosen || rank(offer) > rank(chosen)))
            chosen = offer;
    return CameraMode{chosen->format, chosen->width, chosen->height, nearestRate(*chosen, target)};
}

} // namespace CaptureKit
