#pragma once

#include <RodeDid/Camera.h>
#include <RodeDid/ClosedRange.h>
#include <RodeDid/ZoomStyle.h>

#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>

#include <optional>
#include <vector>

// What the editor does with a take's zoom settings: switching automatic zooms off and on, placing zooms by
// hand, moving them within their free room. Each edit changes only the settings it is given.
namespace RodeDid {

// The aim of a placed zoom when both coordinates are set.
std::optional<FoundationKit::Point> focus(const ZoomStyle::Placed& zoom);
// Sets both coordinates, or clears both.
void setFocus(ZoomStyle::Placed& zoom, std::optional<FoundationKit::Point> focus);

// Gives every placed zoom after the first with a given id a fresh one.
void tellApart(ZoomStyle& style);

// Whether this automatic stretch was switched off (a hand-placed one never is).
bool skips(const ZoomStyle& style, const Camera::Stretch& stretch);

// Switches an automatic stretch off or on again. With automatic zooms off, switching one on turns them on
// with every other stretch of `among` switched off.
void toggle(ZoomStyle& style, const Camera::Stretch& stretch, const std::vector<Camera::Stretch>& among);

// The free time around the placed zoom with this id, both ends included; the whole take when there is none.
ClosedRange room(const ZoomStyle& style, const FoundationKit::Uuid& of, double duration);

// The placed zoom now at the time: the one already there, or a new one; nothing when there is no room.
std::optional<ZoomStyle::Placed> place(ZoomStyle& style, double at, double duration);

// Sets a placed zoom's start and end as near the wished ones as its room allows, never shorter than
// ZoomStyle::shortest. Nothing changes for an unknown id or a room too small.
void move(ZoomStyle& style, const FoundationKit::Uuid& id, double start, double end, double duration);

} // namespace RodeDid
