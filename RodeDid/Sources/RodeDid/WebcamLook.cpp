/*
 * Stores the camera look as JSON and keeps the last chosen one in a defaults suite. The versions
 * of remembered and setRemembered without a suite pass the shared one on to those that take a
 * suite, so reading and writing each go through a single place.
 */
#include "RodeDid/WebcamLook.h"

#include "RodeDid/RememberedLook.h"

namespace RodeDid {

namespace Json = FoundationKit::Json;

std::string_view toString(WebcamLook::Shape value)
{
    switch (value) {
    case WebcamLook::Shape::circle: return "circle";
    case WebcamLook::Shape::squircle: return "squircle";
    case WebcamLook::Shape::square: return "square";
    case WebcamLook::Shape::wide: return "wide";
    case WebcamLook::Shape::portrait: return "portrait";
    }
    // Only a value outside the enumerators gets here; it is named like the default shape.
    return "circle";
}

std::optional<WebcamLook::Shape> fromString(FoundationKit::EnumTag<WebcamLook::Shape>, std::string_view text)
{
    return FoundationKit::findCase(allCases<WebcamLook::Shape>, text);
}

WebcamLook WebcamLook::fromJson(const Json::Value& value)
{
    Json::requireObject(value);
    WebcamLook look;
    // Nothing falls back to the member defaults here, so toJson has to write all six of these keys
    // for its output to be readable again.
    look.isOn = Json::required<bool>(value, "isOn");
    look.shape = Json::required<Shape>(value, "shape");
    look.size = Json::required<double>(value, "size");
    look.x = Json::required<double>(value, "x");
    look.y = Json::required<double>(value, "y");
    look.mirrored = Json::required<bool>(value, "mirrored");
    return look;
}

Json::Value WebcamLook::toJson() const
{
    Json::Value v = Json::Value::object();
    Json::put(v, "isOn", isOn);
    Json::put(v, "shape", shape);
    Json::put(v, "size", size);
    Json::put(v, "x", x);
    Json::put(v, "y", y);
    Json::put(v, "mirrored", mirrored);
    return v;
}

WebcamLook WebcamLook::remembered()
{
    return remembered(FoundationKit::DefaultsSuite::tavro());
}

WebcamLook WebcamLook::remembered(const FoundationKit::DefaultsSuite& suite)
{
    // The key must match the one in setRemembered, or a stored look would not be found.
    return RememberedLook::read<WebcamLook>(suite, "webcamLook");
}

void WebcamLook::setRemembered(const WebcamLook& look)
{
    setRemembered(look, FoundationKit::DefaultsSuite::tavro());
}

void WebcamLook::setRemembered(const WebcamLook& look, FoundationKit::DefaultsSuite& suite)
{
    RememberedLook::write(suite, "webcamLook", look);
}

} // namespace RodeDid
