/*
 * Gives the backdrop's enum cases their text names and carries the whole look to and from JSON.
 * The same look can be stored in and read back from a defaults suite, so the last choice outlives
 * the process. The text names and JSON keys are the stored form, and changing one cuts off values
 * saved before.
 */
#include "RodeDid/Backdrop.h"

#include "RodeDid/RecordReading.h"
#include "RodeDid/RememberedLook.h"

namespace RodeDid {

namespace Json = FoundationKit::Json;

// The switch has no default label, so a compiler can warn when a new case is left out. The last
// return covers a value outside the enum and matches the field's initial value. The views point to
// literals and stay valid.
std::string_view toString(Backdrop::Ground value)
{
    switch (value) {
    case Backdrop::Ground::dots: return "dots";
    case Backdrop::Ground::paper: return "paper";
    case Backdrop::Ground::black: return "black";
    case Backdrop::Ground::white: return "white";
    case Backdrop::Ground::warm: return "warm";
    case Backdrop::Ground::amber: return "amber";
    case Backdrop::Ground::green: return "green";
    case Backdrop::Ground::blue: return "blue";
    case Backdrop::Ground::pink: return "pink";
    case Backdrop::Ground::image: return "image";
    }
    return "dots";
}

std::string_view toString(Backdrop::Shape value)
{
    switch (value) {
    case Backdrop::Shape::source: return "source";
    case Backdrop::Shape::wide: return "wide";
    case Backdrop::Shape::classic: return "classic";
    case Backdrop::Shape::square: return "square";
    case Backdrop::Shape::tall: return "tall";
    }
    return "source";
}

// The tag argument carries no data; it selects the overload, since functions cannot differ by
// return type alone. A new case must also be added to the CaseList in the header, or its name will
// not be found here.
std::optional<Backdrop::Ground> fromString(FoundationKit::EnumTag<Backdrop::Ground>, std::string_view text)
{
    return FoundationKit::findCase(allCases<Backdrop::Ground>, text);
}

std::optional<Backdrop::Shape> fromString(FoundationKit::EnumTag<Backdrop::Shape>, std::string_view text)
{
    return FoundationKit::findCase(allCases<Backdrop::Shape>, text);
}

Backdrop Backdrop::fromJson(const Json::Value& value)
{
    Json::requireObject(value);
    Backdrop b;
    // Each field offers its current value as the fallback, so the defaults stand only in the
    // header: without a "margin" key the margin stays 0.07.
    b.isOn = Json::lenient(value, "isOn", b.isOn);
    b.ground = Json::lenient(value, "ground", b.ground);
    b.margin = Json::lenient(value, "margin", b.margin);
    b.rounding = Json::lenient(value, "rounding", b.rounding);
    b.shadow = Json::lenient(value, "shadow", b.shadow);
    b.shape = Json::lenient(value, "shape", b.shape);
    b.imagePath = RecordReading::lenientOptional<std::string>(value, "imagePath");
    return b;
}

Json::Value Backdrop::toJson() const
{
    Json::Value v = Json::Value::object();
    Json::put(v, "isOn", isOn);
    Json::put(v, "ground", ground);
    Json::put(v, "margin", margin);
    Json::put(v, "rounding", rounding);
    Json::put(v, "shadow", shadow);
    Json::put(v, "shape", shape);
    Json::put(v, "imagePath", imagePath);
    return v;
}

// The forms without a suite pass on the process's own; the others let a caller choose where the
// look is kept.
Backdrop Backdrop::remembered()
{
    return remembered(FoundationKit::DefaultsSuite::tavro());
}

Backdrop Backdrop::remembered(const FoundationKit::DefaultsSuite& suite)
{
    return RememberedLook::read<Backdrop>(suite, "backdrop");
}

void Backdrop::setRemembered(const Backdrop& look)
{
    setRemembered(look, FoundationKit::DefaultsSuite::tavro());
}

void Backdrop::setRemembered(const Backdrop& look, FoundationKit::DefaultsSuite& suite)
{
    // The key must be the same as in the reading above, or a stored look is not found again.
    RememberedLook::write(suite, "backdrop", look);
}

} // namespace RodeDid
