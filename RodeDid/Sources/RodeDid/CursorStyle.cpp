/*
 * Converts a pointer style to and from JSON, with its enumerations as text, and keeps the last
 * chosen one in a defaults suite. The text functions work in pairs: toString names a case, and
 * fromString looks a name up among the cases listed in the header. The remembered functions
 * without a suite pass the standard one to the overloads that do the work.
 */
#include "RodeDid/CursorStyle.h"

#include "RodeDid/RecordReading.h"
#include "RodeDid/RememberedLook.h"

namespace RodeDid {

namespace Json = FoundationKit::Json;

std::string_view toString(CursorStyle::Shape value)
{
    switch (value) {
    case CursorStyle::Shape::system: return "system";
    case CursorStyle::Shape::arrow: return "arrow";
    case CursorStyle::Shape::dot: return "dot";
    case CursorStyle::Shape::ring: return "ring";
    case CursorStyle::Shape::image: return "image";
    }
    // Reached for a value outside the enumerators. Here and in the two functions below, the
    // fallback is the name of the default that CursorStyle gives the field.
    return "arrow";
}

std::string_view toString(CursorStyle::Tint value)
{
    switch (value) {
    case CursorStyle::Tint::ink: return "ink";
    case CursorStyle::Tint::black: return "black";
    case CursorStyle::Tint::warm: return "warm";
    case CursorStyle::Tint::amber: return "amber";
    case CursorStyle::Tint::green: return "green";
    case CursorStyle::Tint::blue: return "blue";
    case CursorStyle::Tint::pink: return "pink";
    }
    return "ink";
}

std::string_view toString(CursorStyle::ClickEffect value)
{
    switch (value) {
    case CursorStyle::ClickEffect::none: return "none";
    case CursorStyle::ClickEffect::ripple: return "ripple";
    case CursorStyle::ClickEffect::pulse: return "pulse";
    }
    return "ripple";
}

// Searches the CaseList in the header, so a shape added to the enumeration must be added there as
// well or its name will not be found.
std::optional<CursorStyle::Shape> fromString(FoundationKit::EnumTag<CursorStyle::Shape>, std::string_view text)
{
    return FoundationKit::findCase(allCases<CursorStyle::Shape>, text);
}

std::optional<CursorStyle::Tint> fromString(FoundationKit::EnumTag<CursorStyle::Tint>, std::string_view text)
{
    return FoundationKit::findCase(allCases<CursorStyle::Tint>, text);
}

std::optional<CursorStyle::ClickEffect> fromString(FoundationKit::EnumTag<CursorStyle::ClickEffect>,
                                                   std::string_view text)
{
    return FoundationKit::findCase(allCases<CursorStyle::ClickEffect>, text);
}

// Starts from a default style and offers each field's current value as the fallback, so the
// defaults are written down just once, in the struct.
CursorStyle CursorStyle::fromJson(const Json::Value& value)
{
    Json::requireObject(value);
    CursorStyle s;
    s.isVisible = Json::lenient(value, "isVisible", s.isVisible);
    s.shape = Json::lenient(value, "shape", s.shape);
    s.size = Json::lenient(value, "size", s.size);
    s.tint = Json::lenient(value, "tint", s.tint);
    s.smoothing = Json::lenient(value, "smoothing", s.smoothing);
    s.click = Json::lenient(value, "click", s.click);
    s.shrinksOnPress = Json::lenient(value, "shrinksOnPress", s.shrinksOnPress);
    s.hidesWhenIdle = Json::lenient(value, "hidesWhenIdle", s.hidesWhenIdle);
    s.trail = Json::lenient(value, "trail", s.trail);
    // This field has no default picture to fall back on, so it is read as an optional.
    s.imagePath = RecordReading::lenientOptional<std::string>(value, "imagePath");
    s.imageCentred = Json::lenient(value, "imageCentred", s.imageCentred);
    return s;
}

// The keys must match those in fromJson; a field added to one needs adding to the other, or it is
// lost between saving and loading.
Json::Value CursorStyle::toJson() const
{
    Json::Value v = Json::Value::object();
    Json::put(v, "isVisible", isVisible);
    Json::put(v, "shape", shape);
    Json::put(v, "size", size);
    Json::put(v, "tint", tint);
    Json::put(v, "smoothing", smoothing);
    Json::put(v, "click", click);
    Json::put(v, "shrinksOnPress", shrinksOnPress);
    Json::put(v, "hidesWhenIdle", hidesWhenIdle);
    Json::put(v, "trail", trail);
    Json::put(v, "imagePath", imagePath);
    Json::put(v, "imageCentred", imageCentred);
    return v;
}

CursorStyle CursorStyle::remembered()
{
    return remembered(FoundationKit::DefaultsSuite::tavro());
}

// Takes the suite as a parameter, so a caller can read from one other than the standard suite.
CursorStyle CursorStyle::remembered(const FoundationKit::DefaultsSuite& suite)
{
    return RememberedLook::read<CursorStyle>(suite, "cursorStyle");
}

void CursorStyle::setRemembered(const CursorStyle& look)
{
    setRemembered(look, FoundationKit::DefaultsSuite::tavro());
}

void CursorStyle::setRemembered(const CursorStyle& look, FoundationKit::DefaultsSuite& suite)
{
    // The key must stay the same as the one remembered() reads, or the saved choice is no longer
    // found.
    RememberedLook::write(suite, "cursorStyle", look);
}

} // namespace RodeDid
