/*
 * Works out where a capture source lies, how it is written as text and whether two sources match,
 * by testing which alternative the variant holds. Display and window are tried first; the final
 * std::get takes whatever is left to be a region, so a fourth kind would need its own branch in
 * each method.
 */
#include "CaptureKit/CaptureSource.h"

#include <FoundationKit/NumberText.h>

namespace CaptureKit {

namespace {

// A number as the rectangle's debug text writes it: always with a fractional part.
std::string decimal(double value) { return FoundationKit::decimalText(value); }

} // namespace

FoundationKit::Rect CaptureSource::area() const
{
    if (auto* d = std::get_if<DisplaySource>(&value)) return d->display.frame;
    if (auto* w = std::get_if<WindowSource>(&value)) return w->window.frame;
    const auto& r = std::get<RegionSource>(value);
    FoundationKit::Rect moved = r.rect;
    // A region is stored relative to its display, so x 100 on a display whose left edge is 1920
    // becomes 2020; the size stays as it is.
    moved.origin.x += r.display.frame.minX();
    moved.origin.y += r.display.frame.minY();
    return moved;
}

std::string CaptureSource::id() const
{
    if (auto* d = std::get_if<DisplaySource>(&value)) return "display " + std::to_string(d->display.displayID);
    if (auto* w = std::get_if<WindowSource>(&value)) return "window " + std::to_string(w->window.windowID);
    const auto& r = std::get<RegionSource>(value);
    return "region " + std::to_string(r.display.displayID) + " (" + decimal(r.rect.x()) + ", " + decimal(r.rect.y())
        + ", " + decimal(r.rect.width()) + ", " + decimal(r.rect.height()) + ")";
}

bool CaptureSource::operator==(const CaptureSource& other) const
{
    // Past this check both hold the same alternative, so std::get on the other value cannot throw.
    if (value.index() != other.value.index()) return false;
    if (auto* d = std::get_if<DisplaySource>(&value))
        return d->display.displayID == std::get<DisplaySource>(other.value).display.displayID;
    if (auto* w = std::get_if<WindowSource>(&value))
        return w->window.windowID == std::get<WindowSource>(other.value).window.windowID;
    const auto& a = std::get<RegionSource>(value);
    const auto& b = std::get<RegionSource>(other.value);
    return a.display.displayID == b.display.displayID && a.rect == b.rect;
}

} // namespace CaptureKit
