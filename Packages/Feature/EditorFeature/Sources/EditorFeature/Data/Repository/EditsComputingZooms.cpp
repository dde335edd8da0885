#include "EditorFeature/Data/Repository/EditsComputing.h"

#include "EditorFeature/Data/Mapper/EditorRecordingMapper.h"

#include <RodeDid/ZoomStyleEditing.h>

#include <algorithm>
#include <cmath>

namespace EditorFeature {

using Computed = EditsComputing::Computed;
using FoundationKit::Uuid;
using RodeDid::Take;
using RodeDid::ZoomStyle;
using Pointer = std::optional<EditorFeature::PointerTrackDataModel>;

namespace {

// An automatic zoom named by a start this close to a stretch's is that stretch.
constexpr double sameStart = 0.001;

// Zoom levels go in steps of 0.05.
double level(double requested)
{
    return std::round(requested * 20) / 20;
}

ZoomStyle::Placed* findPlaced(ZoomStyle& style, const Uuid& id)
{
    const auto it = std::find_if(style.placed.begin(), style.placed.end(),
                                 [&](const ZoomStyle::Placed& p) { return p.id == id; });
    return it == style.placed.end() ? nullptr : &*it;
}

// Keeps the zoomed window inside the picture: at that level the aim is at least m from every edge.
double aimed(double value, double level)
{
    const double m = 0.5 / std::max(level, 1.0);
    return std::min(1 - m, std::max(m, value));
}

// A take without zoom settings gains them only when something changed.
Computed editsComputingZoomsStored(const Take& take, ZoomStyle style, std::optional<Placed> placed = std::nullopt,
                std::optional<double> lookAt = std::nullopt)
{
    // Compared with the take's own settings, not a copy of them.
    const bool same = take.zoom ? style == *take.zoom : style == take.zooming();
    Take copy = take;
    if (!same) copy.zoom = std::move(style);
    return Computed::changed(std::move(copy), !same, std::move(placed), lookAt);
}

// Whether a new zoom has nothing to follow and so aims at the middle. A brought-in or camera-only take has a
// pointer only where it names a pointer file; a screen recording has one until its summary says otherwise.
bool hasNothingToFollow(const Take& take, const Pointer& pointer)
{
    const bool mayLackPointer = take.source.origin || take.source.kind == Take::Source::Kind::camera;
    if (pointer) return pointer->isEmpty;
    return mayLackPointer && !take.trackFile;
}

} // namespace

Computed EditsComputing::zoomChange(const RecordingChange::PlaceZoom& change, const Take& take,
                                    const Pointer& pointer)
{
    ZoomStyle style = take.zooming();
    const std::optional<ZoomStyle::Placed> zoom = RodeDid::place(style, change.at, take.duration);
    if (!zoom) return Computed::refused(ChangeRefusal::nothingThere);
    ZoomStyle::Placed* placed = findPlaced(style, zoom->id);
    if (placed && (!placed->x || !placed->y) && hasNothingToFollow(take, pointer)) {
        placed->x = 0.5;
        placed->y = 0.5;
    }
    return editsComputingZoomsStored(take, std::move(style), Placed{Placed::Zoom{zoom->id}});
}

Computed EditsComputing::zoomChange(const RecordingChange::MoveZoom& change, const Take& take, const Pointer&)
{
    ZoomStyle style = take.zooming();
    if (!findPlaced(style, change.zoom)) return Computed::changed(take);
    const RodeDid::ClosedRange room = RodeDid::room(style, change.zoom, take.duration);
    const double d = change.held.lower;
    const double e = change.held.upper;
    const double length = e - d;
    double start = d;
    double end = e;
    double lookAt = 0;
    switch (change.grip) {
    case ZoomGrip::whole:
        // The whole zoom keeps its length.
        start = std::min(std::max(room.lower, d + change.by), std::max(room.lower, room.upper - length));
        end = start + length;
        lookAt = start + length * 0.5;
        break;
    case ZoomGrip::start:
        // One end stops the shortest zoom short of the other.
        start = std::min(e - ZoomStyle::shortest, std::max(room.lower, d + change.by));
        lookAt = start;
        break;
    case ZoomGrip::end:
        end = std::max(d + ZoomStyle::shortest, std::min(room.upper, e + change.by));
        lookAt = end;
        break;
    }
    RodeDid::move(style, change.zoom, start, end, take.duration);
    return editsComputingZoomsStored(take, std::move(style), std::nullopt, lookAt);
}

Computed EditsComputing::zoomChange(const RecordingChange::RemoveZoom& change, const Take& take,
                                    const Pointer& pointer)
{
    ZoomStyle style = take.zooming();
    if (const auto* placed = std::get_if<ZoomStretchID::Placed>(&change.zoom.value)) {
        std::erase_if(style.placed, [&](const ZoomStyle::Placed& p) { return p.id == placed->id; });
        return editsComputingZoomsStored(take, std::move(style));
    }
    const double start = std::get<ZoomStretchID::Clicks>(change.zoom.value).start;
    // The stretches the player's camera makes, so a zoom switched off beside a cut really stops playing.
    const std::vector<RodeDid::Camera::Stretch> among = EditorRecordingMapper::automaticStretches(take, pointer);
    const auto match = std::find_if(among.begin(), among.end(), [&](const RodeDid::Camera::Stretch& s) {
        return std::fabs(s.start - start) < sameStart;
    });
    if (match != among.end()) RodeDid::toggle(style, *match, among);
    return editsComputingZoomsStored(take, std::move(style));
}

Computed EditsComputing::zoomChange(const RecordingChange::ZoomStyle& change, const Take& take, const Pointer&)
{
    ZoomStyle style = take.zooming();
    if (const auto* clicks = std::get_if<ZoomStyleChange::ClicksOn>(&change.change.value)) {
        style.isOn = clicks->on;
    } else {
        style.scale = level(std::get<ZoomStyleChange::Level>(change.change.value).level);
    }
    return editsComputingZoomsStored(take, std::move(style));
}

Computed EditsComputing::zoomChange(const RecordingChange::PlacedZoom& change, const Take& take, const Pointer&)
{
    ZoomStyle style = take.zooming();
    ZoomStyle::Placed* zoom = findPlaced(style, change.zoom);
    if (!zoom) return Computed::changed(take);
    if (const auto* requested = std::get_if<PlacedZoomChange::Level>(&change.change.value)) {
        zoom->scale = level(requested->level);
        // The aim follows the level as asked, not as rounded.
        if (zoom->x && zoom->y) {
            zoom->x = aimed(*zoom->x, requested->level);
            zoom->y = aimed(*zoom->y, requested->level);
        }
    } else if (const auto& aim = std::get<PlacedZoomChange::Aim>(change.change.value).aim) {
        const double scale = zoom->scale.value_or(style.scale);
        zoom->x = aimed(aim->x, scale);
        zoom->y = aimed(aim->y, scale);
    } else {
        RodeDid::setFocus(*zoom, std::nullopt);
    }
    return editsComputingZoomsStored(take, std::move(style));
}

} // namespace EditorFeature
