/*
 * Turns a transition's settings into JSON and back, and its three enums into text and back. The
 * toString overloads supply a fixed name for each case, and the fromString overloads look a text
 * up among the cases of their enum. fromJson and toJson use the same five keys, so a key renamed
 * in one must be renamed in the other or saved values are no longer found.
 */
#include "RodeDid/Transition.h"

namespace RodeDid {

namespace Json = FoundationKit::Json;

std::string_view toString(Transition::Kind value)
{
    switch (value) {
    case Transition::Kind::dissolve: return "dissolve";
    case Transition::Kind::blurDissolve: return "blurDissolve";
    case Transition::Kind::fade: return "fade";
    case Transition::Kind::fadeWhite: return "fadeWhite";
    case Transition::Kind::slide: return "slide";
    case Transition::Kind::wipe: return "wipe";
    case Transition::Kind::zoom: return "zoom";
    }
    // Reached only by a value that is no enumerator, such as one cast from an integer, and then
    // names the default kind. The switch has no default label, so a compiler can warn when a new
    // Kind lacks a name.
    return "dissolve";
}

std::string_view toString(Transition::Curve value)
{
    switch (value) {
    case Transition::Curve::snappy: return "snappy";
    case Transition::Curve::smooth: return "smooth";
    case Transition::Curve::linear: return "linear";
    }
    return "snappy";
}

std::string_view toString(Transition::Direction value)
{
    switch (value) {
    case Transition::Direction::left: return "left";
    case Transition::Direction::right: return "right";
    case Transition::Direction::up: return "up";
    case Transition::Direction::down: return "down";
    }
    return "left";
}

// The unnamed tag carries no data. It picks the overload, since the three functions otherwise
// differ only in return type.
std::optional<Transition::Kind> fromString(FoundationKit::EnumTag<Transition::Kind>, std::string_view text)
{
    return FoundationKit::findCase(allCases<Transition::Kind>, text);
}

std::optional<Transition::Curve> fromString(FoundationKit::EnumTag<Transition::Curve>, std::string_view text)
{
    return FoundationKit::findCase(allCases<Transition::Curve>, text);
}

std::optional<Transition::Direction> fromString(FoundationKit::EnumTag<Transition::Direction>, std::string_view text)
{
    return FoundationKit::findCase(allCases<Transition::Direction>, text);
}

Transition Transition::fromJson(const Json::Value& value)
{
    Json::requireObject(value);
    Transition t;
    // Each fallback is the value t was built with, so defaults are kept in the struct alone: an
    // object without "duration" gives 0.5.
    t.kind = Json::lenient(value, "kind", t.kind);
    t.duration = Json::lenient(value, "duration", t.duration);
    t.curve = Json::lenient(value, "curve", t.curve);
    t.direction = Json::lenient(value, "direction", t.direction);
    t.crossfadesAudio = Json::lenient(value, "crossfadesAudio", t.crossfadesAudio);
    return t;
}

Json::Value Transition::toJson() const
{
    Json::Value v = Json::Value::object();
    Json::put(v, "kind", kind);
    Json::put(v, "duration", duration);
    Json::put(v, "curve", curve);
    Json::put(v, "direction", direction);
    Json::put(v, "crossfadesAudio", crossfadesAudio);
    return v;
}

} // namespace RodeDid
