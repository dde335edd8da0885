/*
 * Reads and writes a take's zoom settings as JSON and remembers the general ones in a defaults
 * suite. The style is read leniently around its strictly read placed zooms, so one bad entry costs
 * only itself and not the whole style. The calls without a suite forward to those with one, using
 * the shared suite.
 */
#include "RodeDid/ZoomStyle.h"

#include "RodeDid/RecordReading.h"
#include "RodeDid/RememberedLook.h"

namespace RodeDid {

namespace Json = FoundationKit::Json;
using FoundationKit::Uuid;

ZoomStyle::Placed ZoomStyle::Placed::fromJson(const Json::Value& value)
{
    Json::requireObject(value);
    Placed p;
    // Replaces the random id that Placed starts with, so a zoom keeps its identity across saving
    // and loading.
    p.id = Json::required<Uuid>(value, "id");
    p.start = Json::required<double>(value, "start");
    p.end = Json::required<double>(value, "end");
    // These three may be missing and then stay empty, which differs from 0: an x of 0 is a real
    // aim at the picture's edge.
    p.scale = Json::optional<double>(value, "scale");
    p.x = Json::optional<double>(value, "x");
    p.y = Json::optional<double>(value, "y");
    return p;
}

Json::Value ZoomStyle::Placed::toJson() const
{
    Json::Value v = Json::Value::object();
    Json::put(v, "id", id);
    Json::put(v, "start", start);
    Json::put(v, "end", end);
    Json::put(v, "scale", scale);
    Json::put(v, "x", x);
    Json::put(v, "y", y);
    return v;
}

ZoomStyle ZoomStyle::fromJson(const Json::Value& value)
{
    Json::requireObject(value);
    ZoomStyle z;
    z.isOn = Json::lenient(value, "isOn", z.isOn);
    z.scale = Json::lenient(value, "scale", z.scale);
    z.skipped = RecordReading::lenientList<double>(value, "skipped", "skipped zoom time");
    z.placed = RecordReading::lenientList<Placed>(value, "placed", "placed zoom");
    return z;
}

Json::Value ZoomStyle::toJson() const
{
    Json::Value v = Json::Value::object();
    Json::put(v, "isOn", isOn);
    Json::put(v, "scale", scale);
    Json::put(v, "skipped", skipped);
    Json::put(v, "placed", placed);
    return v;
}

ZoomStyle ZoomStyle::remembered()
{
    return remembered(FoundationKit::DefaultsSuite::tavro());
}

ZoomStyle ZoomStyle::remembered(const FoundationKit::DefaultsSuite& suite)
{
    // Must be the same key that setRemembered writes.
    return RememberedLook::read<ZoomStyle>(suite, "zoomStyle");
}

void ZoomStyle::setRemembered(const ZoomStyle& look)
{
    setRemembered(look, FoundationKit::DefaultsSuite::tavro());
}

void ZoomStyle::setRemembered(const ZoomStyle& look, FoundationKit::DefaultsSuite& suite)
{
    // Starts from a fresh style and copies two members, so the lists stay empty: a look with scale
    // 2 and three placed zooms is stored with scale 2 and none. A new setting that should be
    // remembered has to be copied here too.
    ZoomStyle kept;
    kept.isOn = look.isOn;
    kept.scale = look.scale;
    RememberedLook::write(suite, "zoomStyle", kept);
}

} // namespace RodeDid
