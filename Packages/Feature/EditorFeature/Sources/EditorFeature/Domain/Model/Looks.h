/*
 * Defines the vocabulary and the value types that describe how a recording looks: cursor,
 * backdrop, camera, and cuts with their transitions. The enums come first, then their case lists
 * in RodeDid, then the text conversions and the structs built from them. That order matters,
 * because a CaseList specialisation has to be declared before anything makes use of it, which is
 * why the EditorFeature namespace is closed and opened again. The structs are plain values with
 * memberwise equality; they check no ranges and keep no links between fields.
 */
#pragma once

#include <FoundationKit/EnumText.h>
#include <FoundationKit/Uuid.h>
#include <RodeDid/CaseList.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace EditorFeature {

// The editor's words for how a recording looks. Each mirrors the take's own record case for case, and is
// stored and converted by its case name.
enum class CursorShape { system, arrow, dot, ring, image };
// The first case is the default in CursorLook and also the fallback of toString, so moving another
// case to the front leaves both of those places to be checked.
enum class CursorTint { ink, black, warm, amber, green, blue, pink };
enum class ClickEffect { none, ripple, pulse };
// A preset is a name for a whole cursor look; CursorLook has no field that remembers which preset
// was applied.
enum class CursorPreset { clean, showcase, minimal, focus, hidden };
// Not a field of CursorLook, which holds its smoothing as a number instead.
enum class CursorMotionPreset { off, snappy, smooth, cinematic };
enum class BackdropGround { dots, paper, black, white, warm, amber, green, blue, pink, image };
enum class BackdropShape { source, wide, classic, square, tall };
enum class BackdropPreset { clean, darkGrid, lightPaper, vertical };
enum class CameraShape { circle, squircle, square, wide, portrait };
// Names a look as a whole, while CursorPreset and BackdropPreset each name one part of it.
enum class LookPreset { cleanDemo, showcaseDark, minimalLight, socialVertical };
// hasDirection and supportsAudioCrossfade sort these kinds, so a new one has to be placed in both.
enum class TransitionKind { dissolve, blurDissolve, fade, fadeWhite, slide, wipe, zoom };
enum class TransitionCurve { snappy, smooth, linear };
enum class TransitionDirection { left, right, up, down };

} // namespace EditorFeature

namespace RodeDid {

// The specialisation must sit in the namespace of the primary template, hence the switch to
// RodeDid.
template <>
struct CaseList<EditorFeature::CursorShape> {
    // The array takes its length from the list, so an enumerator missing here is no compile error;
    // the case would just be absent from the list that fromString searches.
    static constexpr std::array values{EditorFeature::CursorShape::system, EditorFeature::CursorShape::arrow, EditorFeature::CursorShape::dot, EditorFeature::CursorShape::ring, EditorFeature::CursorShape::image};
};
template <>
struct CaseList<EditorFeature::CursorTint> {
    static constexpr std::array values{EditorFeature::CursorTint::ink, EditorFeature::CursorTint::black, EditorFeature::CursorTint::warm, EditorFeature::CursorTint::amber, EditorFeature::CursorTint::green, EditorFeature::CursorTint::blue, EditorFeature::CursorTint::pink};
};
template <>
struct CaseList<EditorFeature::ClickEffect> {
    static constexpr std::array values{EditorFeature::ClickEffect::none, EditorFeature::ClickEffect::ripple, EditorFeature::ClickEffect::pulse};
};
template <>
struct CaseList<EditorFeature::CursorPreset> {
    static constexpr std::array values{EditorFeature::CursorPreset::clean, EditorFeature::CursorPreset::showcase, EditorFeature::CursorPreset::minimal, EditorFeature::CursorPreset::focus, EditorFeature::CursorPreset::hidden};
};
template <>
struct CaseList<EditorFeature::CursorMotionPreset> {
    static constexpr std::array values{EditorFeature::CursorMotionPreset::off, EditorFeature::CursorMotionPreset::snappy, EditorFeature::CursorMotionPreset::smooth, EditorFeature::CursorMotionPreset::cinematic};
};
template <>
struct CaseList<EditorFeature::BackdropGround> {
    // Keeps the same order as the enum, with dots first and image last.
    static constexpr std::array values{EditorFeature::BackdropGround::dots, EditorFeature::BackdropGround::paper, EditorFeature::BackdropGround::black, EditorFeature::BackdropGround::white, EditorFeature::BackdropGround::warm, EditorFeature::BackdropGround::amber, EditorFeature::BackdropGround::green, EditorFeature::BackdropGround::blue, EditorFeature::BackdropGround::pink, EditorFeature::BackdropGround::image};
};
template <>
struct CaseList<EditorFeature::BackdropShape> {
    static constexpr std::array values{EditorFeature::BackdropShape::source, EditorFeature::BackdropShape::wide, EditorFeature::BackdropShape::classic, EditorFeature::BackdropShape::square, EditorFeature::BackdropShape::tall};
};
template <>
struct CaseList<EditorFeature::BackdropPreset> {
    static constexpr std::array values{EditorFeature::BackdropPreset::clean, EditorFeature::BackdropPreset::darkGrid, EditorFeature::BackdropPreset::lightPaper, EditorFeature::BackdropPreset::vertical};
};
template <>
struct CaseList<EditorFeature::CameraShape> {
    static constexpr std::array values{EditorFeature::CameraShape::circle, EditorFeature::CameraShape::squircle, EditorFeature::CameraShape::square, EditorFeature::CameraShape::wide, EditorFeature::CameraShape::portrait};
};
template <>
struct CaseList<EditorFeature::LookPreset> {
    static constexpr std::array values{EditorFeature::LookPreset::cleanDemo, EditorFeature::LookPreset::showcaseDark, EditorFeature::LookPreset::minimalLight, EditorFeature::LookPreset::socialVertical};
};
template <>
struct CaseList<EditorFeature::TransitionKind> {
    // All seven kinds are listed, including those without a direction or an audio cross-fade.
    static constexpr std::array values{EditorFeature::TransitionKind::dissolve, EditorFeature::TransitionKind::blurDissolve, EditorFeature::TransitionKind::fade, EditorFeature::TransitionKind::fadeWhite, EditorFeature::TransitionKind::slide, EditorFeature::TransitionKind::wipe, EditorFeature::TransitionKind::zoom};
};
template <>
struct CaseList<EditorFeature::TransitionCurve> {
    static constexpr std::array values{EditorFeature::TransitionCurve::snappy, EditorFeature::TransitionCurve::smooth, EditorFeature::TransitionCurve::linear};
};
template <>
struct CaseList<EditorFeature::TransitionDirection> {
    static constexpr std::array values{EditorFeature::TransitionDirection::left, EditorFeature::TransitionDirection::right, EditorFeature::TransitionDirection::up, EditorFeature::TransitionDirection::down};
};

} // namespace RodeDid

namespace EditorFeature {

std::string_view toString(CursorShape value);
// The tag selects the overload by enum type; an empty result has to be handled by the caller.
std::optional<CursorShape> fromString(FoundationKit::EnumTag<CursorShape>, std::string_view text);
std::string_view toString(CursorTint value);
std::optional<CursorTint> fromString(FoundationKit::EnumTag<CursorTint>, std::string_view text);
std::string_view toString(ClickEffect value);
std::optional<ClickEffect> fromString(FoundationKit::EnumTag<ClickEffect>, std::string_view text);
std::string_view toString(CursorPreset value);
std::optional<CursorPreset> fromString(FoundationKit::EnumTag<CursorPreset>, std::string_view text);
std::string_view toString(CursorMotionPreset value);
std::optional<CursorMotionPreset> fromString(FoundationKit::EnumTag<CursorMotionPreset>, std::string_view text);
std::string_view toString(BackdropGround value);
std::optional<BackdropGround> fromString(FoundationKit::EnumTag<BackdropGround>, std::string_view text);
std::string_view toString(BackdropShape value);
std::optional<BackdropShape> fromString(FoundationKit::EnumTag<BackdropShape>, std::string_view text);
std::string_view toString(BackdropPreset value);
std::optional<BackdropPreset> fromString(FoundationKit::EnumTag<BackdropPreset>, std::string_view text);
std::string_view toString(CameraShape value);
std::optional<CameraShape> fromString(FoundationKit::EnumTag<CameraShape>, std::string_view text);
std::string_view toString(LookPreset value);
std::optional<LookPreset> fromString(FoundationKit::EnumTag<LookPreset>, std::string_view text);
std::string_view toString(TransitionKind value);
std::optional<TransitionKind> fromString(FoundationKit::EnumTag<TransitionKind>, std::string_view text);
std::string_view toString(TransitionCurve value);
std::optional<TransitionCurve> fromString(FoundationKit::EnumTag<TransitionCurve>, std::string_view text);
std::string_view toString(TransitionDirection value);
std::optional<TransitionDirection> fromString(FoundationKit::EnumTag<TransitionDirection>, std::string_view text);

// Only a slide and a wipe go somewhere.
bool hasDirection(TransitionKind kind);
// A fade passes through a plain colour, so there is nothing to cross-fade the sound against.
bool supportsAudioCrossfade(TransitionKind kind);

// A default cursor is visible, of size 1 and free of effects. preview sets size, smoothing, click
// and shrinksOnPress to other values so that the sample shows something.
struct CursorLook {
    bool isVisible = true;
    // image is the case that goes with imagePath. The two are separate fields, so changing the
    // shape does not drop the path.
    CursorShape shape = CursorShape::system;
    double size = 1;
    CursorTint tint = CursorTint::ink;
    double smoothing = 0;
    ClickEffect click = ClickEffect::none;
    bool shrinksOnPress = false;
    bool hidesWhenIdle = false;
    bool trail = false;
    // Absent means no picture has been given, which is not the same value as an empty string.
    std::optional<std::string> imagePath;
    bool imageCentred = false;

    // The looks inspector's sample.
    static const CursorLook& preview();

    // Doubles are compared exactly and the picture by its path, not its contents. A field added to
    // the struct joins the comparison by itself.
    bool operator==(const CursorLook&) const = default;
};

// margin and rounding are fractions of different rectangles. On a 1920 by 1080 canvas a margin of
// 0.05 is 54 pixels, while the same rounding is measured on the video's own shorter side.
struct BackdropLook {
    // Kept apart from the other fields, so a backdrop can be turned off without losing its
    // settings.
    bool isOn = false;
    BackdropGround ground = BackdropGround::dots;
    // Fraction of the canvas's shorter side.
    double margin = 0;
    // Fraction of the video's shorter side.
    double rounding = 0;
    double shadow = 0;
    // This is about proportions and is independent of the ground that is painted.
    BackdropShape shape = BackdropShape::source;
    // Meant for the image ground; it may stay filled while another ground is chosen.
    std::optional<std::string> imagePath;

    bool operator==(const BackdropLook&) const = default;
};

// Size and place are relative to the frame, so the same look can be used with frames of any
// resolution. The defaults describe a camera that is off, with size 0.
struct CameraLook {
    bool isOn = false;
    CameraShape shape = CameraShape::circle;
    // Fraction of the frame.
    double size = 0;
    // Place in the frame, 0 ... 1.
    double x = 0;
    double y = 0;
    bool mirrored = false;

    bool operator==(const CameraLook&) const = default;
};

// One struct serves every kind, so some fields have no meaning for some kinds. The struct does not
// clear them.
struct TransitionLook {
    TransitionKind kind = TransitionKind::dissolve;
    double duration = 0;
    TransitionCurve curve = TransitionCurve::snappy;
    // Counts only where hasDirection is true, yet equality always compares it: two dissolves with
    // different directions are not equal.
    TransitionDirection direction = TransitionDirection::left;
    // Read it together with supportsAudioCrossfade, since a fade can hold true here as well.
    bool crossfadesAudio = false;

    bool operator==(const TransitionLook&) const = default;
};

// One cut as the editor shows it; identified by id.
struct CutMark {
    FoundationKit::Uuid id;
    // Recorded seconds the cut removes.
    double start = 0;
    // The length of the cut is end minus start. The struct does not enforce that end comes after
    // start.
    double end = 0;
    // Absent means a hard cut.
    std::optional<TransitionLook> transition;

    // The looks inspector's sample.
    static const CutMark& preview();

    // The id takes part, so two cuts over the same seconds with different ids are not equal, and
    // one cut with a changed transition is not equal to its earlier self.
    bool operator==(const CutMark&) const = default;
};

} // namespace EditorFeature
