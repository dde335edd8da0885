/*
 * Carries enumeration values between the take's types and the editor's by way of their text.
 * NameMapper turns a value into its name, looks that name up in the target enumeration and, when
 * it is not found, takes the target's NameFallback. Origins are the exception: they have no
 * fallback and become empty.
 */
#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/Domain/Model/Looks.h"

#include <FoundationKit/EnumText.h>
#include <RodeDid/Backdrop.h>
#include <RodeDid/CursorStyle.h>
#include <RodeDid/CursorStylePresets.h>
#include <RodeDid/SoundKind.h>
#include <RodeDid/Take.h>
#include <RodeDid/Transition.h>
#include <RodeDid/WebcamLook.h>

#include <optional>
#include <string_view>
#include <type_traits>

// The take's enumerations and the editor's carry the same case names, so a value crosses over by its name.
// A name the other side lacks becomes that side's fallback case.
namespace EditorFeature {

// Declared without a body, so mapping into an enumeration that has no specialization fails to
// compile instead of choosing a value silently. A new target enumeration needs its own entry
// below.
template <class To>
struct NameFallback;

// Targets on the editor's side, used when a take is read.
template <>
struct NameFallback<RecordingSourceKind> {
    static constexpr auto value = RecordingSourceKind::display;
};
template <>
struct NameFallback<OwnSoundKind> {
    static constexpr auto value = OwnSoundKind::system;
};
template <>
struct NameFallback<TransitionKind> {
    static constexpr auto value = TransitionKind::dissolve;
};
template <>
struct NameFallback<TransitionCurve> {
    static constexpr auto value = TransitionCurve::snappy;
};
template <>
struct NameFallback<TransitionDirection> {
    static constexpr auto value = TransitionDirection::left;
};
template <>
struct NameFallback<CameraShape> {
    static constexpr auto value = CameraShape::circle;
};
template <>
struct NameFallback<BackdropGround> {
    static constexpr auto value = BackdropGround::dots;
};
template <>
struct NameFallback<BackdropShape> {
    static constexpr auto value = BackdropShape::source;
};
template <>
struct NameFallback<CursorShape> {
    static constexpr auto value = CursorShape::arrow;
};
template <>
struct NameFallback<CursorTint> {
    static constexpr auto value = CursorTint::ink;
};
template <>
struct NameFallback<ClickEffect> {
    static constexpr auto value = ClickEffect::ripple;
};

// Targets on the take's side, used when an editor value is written back. Where both sides have an
// entry, the fallbacks carry the same case name; keep them in step when changing one.
template <>
struct NameFallback<RodeDid::SoundKind> {
    static constexpr auto value = RodeDid::SoundKind::system;
};
template <>
struct NameFallback<RodeDid::Transition::Kind> {
    static constexpr auto value = RodeDid::Transition::Kind::dissolve;
};
template <>
struct NameFallback<RodeDid::Transition::Curve> {
    static constexpr auto value = RodeDid::Transition::Curve::snappy;
};
template <>
struct NameFallback<RodeDid::Transition::Direction> {
    static constexpr auto value = RodeDid::Transition::Direction::left;
};
template <>
struct NameFallback<RodeDid::WebcamLook::Shape> {
    static constexpr auto value = RodeDid::WebcamLook::Shape::circle;
};
template <>
struct NameFallback<RodeDid::Backdrop::Ground> {
    static constexpr auto value = RodeDid::Backdrop::Ground::dots;
};
template <>
struct NameFallback<RodeDid::Backdrop::Shape> {
    static constexpr auto value = RodeDid::Backdrop::Shape::source;
};
template <>
struct NameFallback<RodeDid::CursorStyle::Shape> {
    static constexpr auto value = RodeDid::CursorStyle::Shape::arrow;
};
template <>
struct NameFallback<RodeDid::CursorStyle::Tint> {
    static constexpr auto value = RodeDid::CursorStyle::Tint::ink;
};
template <>
struct NameFallback<RodeDid::CursorStyle::ClickEffect> {
    static constexpr auto value = RodeDid::CursorStyle::ClickEffect::ripple;
};
// The preset has no counterpart among the editor's entries above, just as RecordingSourceKind has
// none among the take's.
template <>
struct NameFallback<RodeDid::CursorStyle::Preset> {
    static constexpr auto value = RodeDid::CursorStyle::Preset::showcase;
};

struct NameMapper {
    NameMapper() = delete;

    // The case of that name, or the fallback.
    template <class To>
    static To map(std::string_view name)
    {
        // The tag brings the target type into overload resolution, since a return type alone
        // cannot select a fromString.
        return fromString(FoundationKit::EnumTag<To>{}, name).value_or(NameFallback<To>::value);
    }

    // Limited to enumerations, so text goes to the overload above and the call inside does not
    // come back here. CursorTint::ink, for example, passes through its name to the take's
    // Tint::ink.
    template <class To, class From>
        requires std::is_enum_v<From>
    static To map(From value)
    {
        return map<To>(toString(value));
    }

    // An origin whose name the editor lacks is no origin.
    static std::optional<RecordingOrigin> origin(std::optional<RodeDid::Take::Source::Origin> origin)
    {
        // The lookup's optional is returned as it is, so callers cannot tell an absent origin from
        // an unknown one.
        if (!origin) return std::nullopt;
        return fromString(FoundationKit::EnumTag<RecordingOrigin>{}, toString(*origin));
    }
};

} // namespace EditorFeature
