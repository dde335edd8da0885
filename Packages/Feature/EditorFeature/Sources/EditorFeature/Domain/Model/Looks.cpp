/*
 * Converts the editor's look enums to and from their case names, answers two questions about
 * transition kinds, and holds the sample looks. Each enum has a pair of functions: toString
 * switches over the cases, and fromString hands the text and the enum's CaseList values to one
 * shared search. A new case therefore needs three matching edits: the enumerator, its CaseList
 * entry in the header and its line in the switch here. Nothing is shared between calls except the
 * two samples, which are built on first use and then only read.
 */
#include "EditorFeature/Domain/Model/Looks.h"

namespace EditorFeature {

// The views point at string literals, so they stay valid for the whole run and the caller owns
// nothing.
std::string_view toString(CursorShape value)
{
    switch (value) {
    case CursorShape::system: return "system";
    case CursorShape::arrow: return "arrow";
    case CursorShape::dot: return "dot";
    case CursorShape::ring: return "ring";
    case CursorShape::image: return "image";
    }
    // Reached only by a value outside the enumerators, such as one cast from a number. The switch
    // has no default label, which lets a compiler warn when a new case is left out.
    return "system";
}

// The unnamed tag carries no data. C++ cannot overload on the return type alone, so the tag's type
// is what picks this function among the other fromString overloads.
std::optional<CursorShape> fromString(FoundationKit::EnumTag<CursorShape>, std::string_view text)
{
    // The search covers the CaseList values and nothing else, so a case left out of that list
    // cannot be read back even though toString writes it.
    return FoundationKit::findCase(RodeDid::allCases<CursorShape>, text);
}

// Several of these words, such as warm and amber, are also BackdropGround names. The text alone
// does not say which enum it came from, so the reader has to know the type.
std::string_view toString(CursorTint value)
{
    switch (value) {
    case CursorTint::ink: return "ink";
    case CursorTint::black: return "black";
    case CursorTint::warm: return "warm";
    case CursorTint::amber: return "amber";
    case CursorTint::green: return "green";
    case CursorTint::blue: return "blue";
    case CursorTint::pink: return "pink";
    }
    return "ink";
}

std::optional<CursorTint> fromString(FoundationKit::EnumTag<CursorTint>, std::string_view text)
{
    return FoundationKit::findCase(RodeDid::allCases<CursorTint>, text);
}

std::string_view toString(ClickEffect value)
{
    switch (value) {
    case ClickEffect::none: return "none";
    case ClickEffect::ripple: return "ripple";
    case ClickEffect::pulse: return "pulse";
    }
    // The fallback is the first case, none, which is also what a default CursorLook holds.
    return "none";
}

std::optional<ClickEffect> fromString(FoundationKit::EnumTag<ClickEffect>, std::string_view text)
{
    return FoundationKit::findCase(RodeDid::allCases<ClickEffect>, text);
}

// Changing a string here changes what is written, and text kept under the old spelling would no
// longer match a case.
std::string_view toString(CursorPreset value)
{
    switch (value) {
    case CursorPreset::clean: return "clean";
    case CursorPreset::showcase: return "showcase";
    case CursorPreset::minimal: return "minimal";
    case CursorPreset::focus: return "focus";
    case CursorPreset::hidden: return "hidden";
    }
    return "clean";
}

std::optional<CursorPreset> fromString(FoundationKit::EnumTag<CursorPreset>, std::string_view text)
{
    return FoundationKit::findCase(RodeDid::allCases<CursorPreset>, text);
}

std::string_view toString(CursorMotionPreset value)
{
    switch (value) {
    case CursorMotionPreset::off: return "off";
    case CursorMotionPreset::snappy: return "snappy";
    case CursorMotionPreset::smooth: return "smooth";
    case CursorMotionPreset::cinematic: return "cinematic";
    }
    return "off";
}

std::optional<CursorMotionPreset> fromString(FoundationKit::EnumTag<CursorMotionPreset>, std::string_view text)
{
    return FoundationKit::findCase(RodeDid::allCases<CursorMotionPreset>, text);
}

// image is the one ground that names a picture rather than a colour or pattern; the path itself
// lives in BackdropLook::imagePath.
std::string_view toString(BackdropGround value)
{
    switch (value) {
    case BackdropGround::dots: return "dots";
    case BackdropGround::paper: return "paper";
    case BackdropGround::black: return "black";
    case BackdropGround::white: return "white";
    case BackdropGround::warm: return "warm";
    case BackdropGround::amber: return "amber";
    case BackdropGround::green: return "green";
    case BackdropGround::blue: return "blue";
    case BackdropGround::pink: return "pink";
    case BackdropGround::image: return "image";
    }
    return "dots";
}

std::optional<BackdropGround> fromString(FoundationKit::EnumTag<BackdropGround>, std::string_view text)
{
    return FoundationKit::findCase(RodeDid::allCases<BackdropGround>, text);
}

// wide and square are spelled the same in CameraShape, yet the two enums are unrelated types and
// do not convert into each other.
std::string_view toString(BackdropShape value)
{
    switch (value) {
    case BackdropShape::source: return "source";
    case BackdropShape::wide: return "wide";
    case BackdropShape::classic: return "classic";
    case BackdropShape::square: return "square";
    case BackdropShape::tall: return "tall";
    }
    return "source";
}

std::optional<BackdropShape> fromString(FoundationKit::EnumTag<BackdropShape>, std::string_view text)
{
    return FoundationKit::findCase(RodeDid::allCases<BackdropShape>, text);
}

// The names are camel case, as in darkGrid, and must keep the enumerator's exact spelling.
std::string_view toString(BackdropPreset value)
{
    switch (value) {
    case BackdropPreset::clean: return "clean";
    case BackdropPreset::darkGrid: return "darkGrid";
    case BackdropPreset::lightPaper: return "lightPaper";
    case BackdropPreset::vertical: return "vertical";
    }
    return "clean";
}

std::optional<BackdropPreset> fromString(FoundationKit::EnumTag<BackdropPreset>, std::string_view text)
{
    return FoundationKit::findCase(RodeDid::allCases<BackdropPreset>, text);
}

std::string_view toString(CameraShape value)
{
    switch (value) {
    case CameraShape::circle: return "circle";
    case CameraShape::squircle: return "squircle";
    case CameraShape::square: return "square";
    case CameraShape::wide: return "wide";
    case CameraShape::portrait: return "portrait";
    }
    return "circle";
}

// The result is optional, so a caller has to decide what stands in for text that names no camera
// shape.
std::optional<CameraShape> fromString(FoundationKit::EnumTag<CameraShape>, std::string_view text)
{
    return FoundationKit::findCase(RodeDid::allCases<CameraShape>, text);
}

std::string_view toString(LookPreset value)
{
    switch (value) {
    case LookPreset::cleanDemo: return "cleanDemo";
    case LookPreset::showcaseDark: return "showcaseDark";
    case LookPreset::minimalLight: return "minimalLight";
    case LookPreset::socialVertical: return "socialVertical";
    }
    return "cleanDemo";
}

std::optional<LookPreset> fromString(FoundationKit::EnumTag<LookPreset>, std::string_view text)
{
    return FoundationKit::findCase(RodeDid::allCases<LookPreset>, text);
}

std::string_view toString(TransitionKind value)
{
    switch (value) {
    case TransitionKind::dissolve: return "dissolve";
    case TransitionKind::blurDissolve: return "blurDissolve";
    case TransitionKind::fade: return "fade";
    case TransitionKind::fadeWhite: return "fadeWhite";
    case TransitionKind::slide: return "slide";
    case TransitionKind::wipe: return "wipe";
    case TransitionKind::zoom: return "zoom";
    }
    return "dissolve";
}

std::optional<TransitionKind> fromString(FoundationKit::EnumTag<TransitionKind>, std::string_view text)
{
    return FoundationKit::findCase(RodeDid::allCases<TransitionKind>, text);
}

// snappy and smooth are also CursorMotionPreset names, but a curve and a cursor motion are read
// through different tags.
std::string_view toString(TransitionCurve value)
{
    switch (value) {
    case TransitionCurve::snappy: return "snappy";
    case TransitionCurve::smooth: return "smooth";
    case TransitionCurve::linear: return "linear";
    }
    return "snappy";
}

std::optional<TransitionCurve> fromString(FoundationKit::EnumTag<TransitionCurve>, std::string_view text)
{
    return FoundationKit::findCase(RodeDid::allCases<TransitionCurve>, text);
}

std::string_view toString(TransitionDirection value)
{
    switch (value) {
    case TransitionDirection::left: return "left";
    case TransitionDirection::right: return "right";
    case TransitionDirection::up: return "up";
    case TransitionDirection::down: return "down";
    }
    return "left";
}

std::optional<TransitionDirection> fromString(FoundationKit::EnumTag<TransitionDirection>, std::string_view text)
{
    return FoundationKit::findCase(RodeDid::allCases<TransitionDirection>, text);
}

// Lists the kinds that do have a direction, so a newly added kind counts as having none until it
// is named here.
bool hasDirection(TransitionKind kind)
{
    return kind == TransitionKind::slide || kind == TransitionKind::wipe;
}

// Lists the kinds that do not cross-fade, so a newly added kind counts as supporting it by
// default. blurDissolve, slide, wipe and zoom give true along with dissolve; fade and fadeWhite
// give false.
bool supportsAudioCrossfade(TransitionKind kind)
{
    return kind != TransitionKind::fade && kind != TransitionKind::fadeWhite;
}

const CursorLook& CursorLook::preview()
{
    // A function-local static is built once, on the first call, and that is thread-safe in C++.
    // Designated initialisers must follow the order in which the struct declares its members, so
    // reordering CursorLook means reordering this list.
    static const CursorLook look{.isVisible = true,
                                 .shape = CursorShape::system,
                                 .size = 1.6,
                                 .tint = CursorTint::ink,
                                 .smoothing = 0.5,
                                 .click = ClickEffect::ripple,
                                 .shrinksOnPress = true,
                                 .hidesWhenIdle = false,
                                 .trail = false,
                                 .imagePath = std::nullopt,
                                 .imageCentred = false};
    return look;
}

const CutMark& CutMark::preview()
{
    // The random id is drawn once, when the sample is first built, so repeated calls return the
    // same mark and compare equal. It differs from one run to the next. The cut spans 8 to 10 and
    // so removes two recorded seconds.
    static const CutMark mark{.id = FoundationKit::Uuid::random(),
                              .start = 8,
                              .end = 10,
                              .transition = TransitionLook{.kind = TransitionKind::dissolve,
                                                           .duration = 0.5,
                                                           .curve = TransitionCurve::snappy,
                                                           .direction = TransitionDirection::left,
                                                           .crossfadesAudio = true}};
    return mark;
}

} // namespace EditorFeature
