/*
 * Turns one edited recording into the chips, texts, flags and numbers of the looks sections,
 * without changing the recording. `map` hands the pointer, backdrop and camera looks to a method
 * of their own and builds the sample pointer from the same pointer look, so section and sample
 * agree. The chip rows follow the case lists, and their marks come from comparing the look with
 * the value or preset of the chip. Sliders deliver inexact numbers, so sizes and fractions are
 * compared with a tolerance, while cases and switches must be equal. The small functions ahead of
 * `initial` hold the wording and thresholds.
 */
#include "EditorFeature/UI/Looks/LooksPartMapper.h"

#include "EditorFeature/Data/Mapper/BackdropMapper.h"
#include "EditorFeature/Data/Mapper/CursorStyleMapper.h"
#include "EditorFeature/Data/Mapper/NameMapper.h"
#include "EditorFeature/EditorStrings.h"

#include <FoundationKit/NumberText.h>
#include <MappingKit/Mapping.h>
#include <RodeDid/CaseList.h>
#include <RodeDid/CursorStylePresets.h>

#include <cmath>
#include <string>
#include <string_view>

namespace EditorFeature {

static_assert(MappingKit::Mapping<LooksPartMapper>);

namespace {

// Strictly greater, as `near` is strictly less: a difference of exactly the tolerance is neither
// apart nor near. Use this one for "modified" and `near` for marking a chip.
bool apart(double a, double b, double tolerance)
{
    return std::abs(a - b) > tolerance;
}

bool near(double a, double b, double tolerance)
{
    return std::abs(a - b) < tolerance;
}

// Raises a first letter from a to z and leaves the rest alone, so inner capitals stay as they are;
// an empty name stays empty.
std::string capitalised(std::string_view name)
{
    std::string text(name);
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
    return text;
}

// "1.6×": one decimal of the exact binary value, so 1.55 reads 1.6.
std::string timesText(double size)
{
    return FoundationKit::fixedText(size, 1) + "×";
}

// Rounded to nearest, halves away from zero: 12.5 is 13.
std::string roundedText(double value)
{
    return FoundationKit::fixedText(std::round(value), 0);
}

std::string truncatedPercent(double fraction)
{
    return std::to_string(FoundationKit::wholePercent(fraction)) + "%";
}

// Rounds after scaling: 0.125 becomes 12.5 and reads "13%".
std::string roundedPercent(double fraction)
{
    return roundedText(fraction * 100) + "%";
}

// One chip without a symbol per case, in case order.
template <class Value, class Title, class Chosen>
std::vector<PanelChipViewModel<Value>> chips(Title title, Chosen isChosen)
{
    std::vector<PanelChipViewModel<Value>> row;
    for (const Value value : RodeDid::CaseList<Value>::values)
        row.push_back({value, std::string(title(value)), std::nullopt, isChosen(value)});
    return row;
}

// Views into text kept elsewhere, so that text must outlive them; the sections copy them into
// `std::string` before the model leaves the mapper.
struct ShapeWords {
    std::string_view title;
    std::string_view symbol;
    std::string_view note;
};

ShapeWords looksPartMapperWords(CursorShape shape)
{
    switch (shape) {
    case CursorShape::system:
        return {EditorStrings::Looks::Cursor::systemTitle, "cursorarrow", EditorStrings::Looks::Cursor::systemNote};
    case CursorShape::arrow: return {"Arrow", "location.north.fill", "Vantrel's arrowhead. A bar over text."};
    case CursorShape::dot: return {"Dot", "circle.fill", "A dot. A bar over text, a ring around it over a link."};
    case CursorShape::ring: return {"Ring", "circle", "A ring, as when showing touches."};
    case CursorShape::image: return {"Your own", "photo", "A picture of your own."};
    }
    // Reached just by a value outside the named cases; it gives empty words. The switch has no
    // default, so a compiler that checks enum switches can point at a case left out.
    return {};
}

std::string_view title(CursorPreset preset)
{
    switch (preset) {
    case CursorPreset::clean: return "Clean";
    case CursorPreset::showcase: return "Showcase";
    case CursorPreset::minimal: return "Minimal";
    case CursorPreset::focus: return "Focus";
    case CursorPreset::hidden: return "Hidden";
    }
    return {};
}

std::string_view symbol(ClickEffect click)
{
    switch (click) {
    case ClickEffect::none: return "nosign";
    case ClickEffect::ripple: return "dot.radiowaves.left.and.right";
    case ClickEffect::pulse: return "circle.inset.filled";
    }
    return {};
}

std::string_view title(BackdropPreset preset)
{
    switch (preset) {
    case BackdropPreset::clean: return "Clean";
    case BackdropPreset::darkGrid: return "Dark Grid";
    case BackdropPreset::lightPaper: return "Light Paper";
    case BackdropPreset::vertical: return "9:16";
    }
    return {};
}

// Each rule holds for one preset at most: off, on and wide, on and tall.
bool chosen(BackdropPreset preset, const BackdropLook& look)
{
    // The rules need not cover a look: dots on a 4:3 backdrop mark no preset at all. Clean and
    // vertical ignore the ground, so changing it keeps their mark.
    switch (preset) {
    case BackdropPreset::clean: return !look.isOn && look.shape == BackdropShape::source;
    case BackdropPreset::darkGrid:
        return look.isOn && look.ground == BackdropGround::dots && look.shape == BackdropShape::wide;
    case BackdropPreset::lightPaper:
        return look.isOn && look.ground == BackdropGround::paper && look.shape == BackdropShape::wide;
    case BackdropPreset::vertical: return look.isOn && look.shape == BackdropShape::tall;
    }
    return false;
}

// The pair is title and note here, but title and symbol in the camera overload below; the
// argument's type picks between them.
std::pair<std::string_view, std::string_view> looksPartMapperWords(BackdropShape shape)
{
    switch (shape) {
    case BackdropShape::source: return {"As recorded", "The same shape as what you recorded."};
    case BackdropShape::wide: return {"16:9", "Wide, as most video players and YouTube show it."};
    case BackdropShape::classic: return {"4:3", "The shape of slides and older screens."};
    case BackdropShape::square: return {"1:1", "Square, for feeds."};
    case BackdropShape::tall: return {"9:16", "Upright, for phones."};
    }
    return {};
}

std::pair<std::string_view, std::string_view> looksPartMapperWords(CameraShape shape)
{
    switch (shape) {
    case CameraShape::circle: return {"Circle", "circle"};
    case CameraShape::squircle: return {"Squircle", "app"};
    case CameraShape::square: return {"Square", "square"};
    case CameraShape::wide: return {"16:9", "rectangle"};
    case CameraShape::portrait: return {"4:5", "rectangle.portrait"};
    }
    return {};
}

// Lower bounds belong to the band: 0.45 is already smooth. The values the reducer sends for the
// four presets (0, 0.35, 0.55, 0.85) must stay inside their own bands, or a chosen preset would
// show as another one.
CursorMotionPreset motionOf(double smoothing)
{
    if (smoothing < 0.08) return CursorMotionPreset::off;
    if (smoothing < 0.45) return CursorMotionPreset::snappy;
    if (smoothing < 0.72) return CursorMotionPreset::smooth;
    return CursorMotionPreset::cinematic;
}

// Filled by position, so the order must follow the fields of `CursorPreviewViewModel`. Swapping
// two neighbouring switches would still compile and show the wrong one.
CursorPreviewViewModel previewOf(const CursorLook& look)
{
    return {look.isVisible,     look.shape,         look.size,  look.tint,      look.smoothing,   look.click,
            look.shrinksOnPress, look.hidesWhenIdle, look.trail, look.imagePath, look.imageCentred};
}

} // namespace

const LooksPart& LooksPart::initial()
{
    // Made on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const LooksPart part = LooksPartMapper{}.map(EditedRecording::preview());
    return part;
}

LooksPart LooksPartMapper::map(const EditedRecording& recording) const
{
    // By position again: the last two flags are both bool, pointer first, then ground. The reducer
    // reads them to decide whether choosing a picture opens a panel.
    return {cursor(recording.cursor, recording.hasPointer),
            backdrop(recording.backdrop),
            camera(recording.camera, recording.hasCamera),
            previewOf(recording.cursor),
            recording.cursor.imagePath.has_value(),
            recording.backdrop.imagePath.has_value()};
}

// The picture and its anchor take no part in "modified".
CursorSectionViewModel LooksPartMapper::cursor(const CursorLook& look, bool hasPointer) const
{
    // The default look is made once, from a default `CursorStyle` passed through its mapper, and
    // serves as the yardstick for `isModified`.
    static const CursorLook standard = CursorStyleMapper::map(RodeDid::CursorStyle{});
    CursorSectionViewModel model;
    model.hasPointer = hasPointer;
    model.isVisible = look.isVisible;
    // The lambda around `title` is needed: the name is overloaded, and a template parameter cannot
    // be deduced from a set of overloads.
    model.presets = chips<CursorPreset>([](CursorPreset preset) { return title(preset); },
                                        [&](CursorPreset preset) { return matches(look, preset); });
    for (const CursorShape shape : RodeDid::CaseList<CursorShape>::values) {
        const ShapeWords said = looksPartMapperWords(shape);
        model.shapes.push_back({shape, std::string(said.title), std::string(said.symbol), shape == look.shape});
    }
    model.shapeNote = looksPartMapperWords(look.shape).note;
    model.showsPicture = look.shape == CursorShape::image;
    // Both chips read the same switch, so exactly one of them is chosen.
    model.anchors = {{false, "Corner", std::nullopt, !look.imageCentred},
                     {true, "Centre", std::nullopt, look.imageCentred}};
    model.size = look.size;
    model.sizeText = timesText(look.size);
    // The steps lie 0.5 apart and the tolerance is 0.08, so at most one is marked: 1.55 marks
    // 1.5×, while 1.6 marks none.
    for (const double step : {1.0, 1.5, 2.0}) model.sizeSteps.push_back({step, timesText(step), near(look.size, step, 0.08)});
    for (const CursorTint tint : RodeDid::CaseList<CursorTint>::values) {
        const RodeDid::TintColour colour = RodeDid::rgb(CursorStyleMapper::map(tint));
        model.tints.push_back(
            {tint, capitalised(toString(tint)), colour.red, colour.green, colour.blue, tint == look.tint});
    }
    model.tintsAreEnabled = look.shape != CursorShape::system && look.shape != CursorShape::image;
    model.smoothing = look.smoothing;
    // The text turns to "Off" below 0.02, but the motion preset is off up to 0.08: a smoothing of
    // 0.05 shows a percentage beside the off preset.
    model.smoothingText = look.smoothing < 0.02 ? std::string("Off") : truncatedPercent(look.smoothing);
    model.motionPreset = motionOf(look.smoothing);
    for (const ClickEffect click : RodeDid::CaseList<ClickEffect>::values)
        model.clicks.push_back({click, capitalised(toString(click)), std::string(symbol(click)), click == look.click});
    model.shrinksOnPress = look.shrinksOnPress;
    model.hidesWhenIdle = look.hidesWhenIdle;
    model.trail = look.trail;
    // Tolerances keep a slider brought back almost to its default from counting as a change:
    // against a default size of 1.6, 1.61 is unmodified and 1.65 is modified. A new setting that
    // the reset button should notice must be added to this list.
    model.isModified = look.isVisible != standard.isVisible || look.shape != standard.shape ||
                       apart(look.size, standard.size, 0.02) || look.tint != standard.tint ||
                       apart(look.smoothing, standard.smoothing, 0.02) || look.click != standard.click ||
                       look.shrinksOnPress != standard.shrinksOnPress || look.hidesWhenIdle != standard.hidesWhenIdle ||
                       look.trail != standard.trail;
    return model;
}

bool LooksPartMapper::matches(const CursorLook& look, CursorPreset preset) const
{
    const CursorLook style =
        CursorStyleMapper::map(RodeDid::style(NameMapper::map<RodeDid::CursorStyle::Preset>(preset)));
    // A preset that hides the pointer compares nothing else, since the remaining settings of an
    // unseen pointer do not show. Visible presets in turn require a visible look, so a hidden
    // pointer cannot mark them by its leftover shape.
    if (!style.isVisible) return !look.isVisible;
    return look.isVisible && look.shape == style.shape && near(look.size, style.size, 0.05) &&
           look.tint == style.tint && near(look.smoothing, style.smoothing, 0.05) && look.click == style.click &&
           look.hidesWhenIdle == style.hidesWhenIdle && look.trail == style.trail;
}

// The picture takes no part in "modified".
BackdropSectionViewModel LooksPartMapper::backdrop(const BackdropLook& look) const
{
    static const BackdropLook standard = BackdropMapper::map(RodeDid::Backdrop{});
    BackdropSectionViewModel model;
    model.isOn = look.isOn;
    model.presets = chips<BackdropPreset>([](BackdropPreset preset) { return title(preset); },
                                          [&](BackdropPreset preset) { return chosen(preset, look); });
    for (const BackdropGround ground : RodeDid::CaseList<BackdropGround>::values) {
        // The image case gets words of its own; the other grounds show their case name with a
        // capital.
        std::string help = ground == BackdropGround::image ? "A picture of your own" : capitalised(toString(ground));
        model.grounds.push_back({ground, std::move(help), ground == look.ground});
    }
    model.picturePath = look.imagePath;
    model.showsPicture = look.ground == BackdropGround::image;
    model.margin = look.margin;
    model.marginText = roundedPercent(look.margin);
    model.rounding = look.rounding;
    // The fraction is shown as pixels at a factor of 600: 0.022 gives 13.2 and reads "13 px", and
    // the range's end, 0.08, reads "48 px". Without the first test, 0.0009 would give 0.54 and
    // read "1 px".
    model.roundingText = look.rounding < 0.001 ? std::string("0 px") : roundedText(look.rounding * 600) + " px";
    model.shadow = look.shadow;
    // Below 0.02 the word replaces the number; 0.6 reads "60%".
    model.shadowText = look.shadow < 0.02 ? std::string("None") : roundedPercent(look.shadow);
    model.shapes = chips<BackdropShape>([](BackdropShape shape) { return looksPartMapperWords(shape).first; },
                                        [&](BackdropShape shape) { return shape == look.shape; });
    model.shapeNote = looksPartMapperWords(look.shape).second;
    // The tolerances follow the small fractions of the margin and rounding: against a default
    // margin of 0.07, 0.074 is unmodified and 0.08 is modified. A tolerance of 0.02, as for the
    // shadow, would hide visible changes of rounding.
    model.isModified = look.isOn != standard.isOn || look.ground != standard.ground ||
                       apart(look.margin, standard.margin, 0.005) || apart(look.rounding, standard.rounding, 0.002) ||
                       apart(look.shadow, standard.shadow, 0.02) || look.shape != standard.shape;
    return model;
}

CameraSectionViewModel LooksPartMapper::camera(const CameraLook& look, bool hasCamera) const
{
    CameraSectionViewModel model;
    model.hasCamera = hasCamera;
    model.isOn = look.isOn;
    model.shape = look.shape;
    for (const CameraShape shape : RodeDid::CaseList<CameraShape>::values) {
        // Inside this loop the two names hide the functions `title` and `symbol` above.
        const auto [title, symbol] = looksPartMapperWords(shape);
        model.shapes.push_back({shape, std::string(title), std::string(symbol), shape == look.shape});
    }
    model.size = look.size;
    model.sizeText = roundedPercent(look.size);
    // Exactly in the corner: a camera dragged near one is not in it.
    const auto corner = [&](std::string title, double across, double down) {
        // Plain equality works because 0 and 1 are exact in binary. A camera at 0.995 across and 1
        // down marks no corner, yet `isModified` below still takes it for the default place.
        return CameraCornerViewModel{std::move(title), across, down, look.x == across && look.y == down};
    };
    model.corners = {corner("Top left", 0, 0), corner("Top right", 1, 0), corner("Bottom left", 0, 1),
                     corner("Bottom right", 1, 1)};
    model.isMirrored = look.mirrored;
    // The defaults are written out here instead of coming from a default look. The slider's own
    // default, 0.22, is 0.04 away from 0.18 and so counts as modified.
    model.isModified = !look.isOn || look.shape != CameraShape::circle || apart(look.size, 0.18, 0.01) ||
                       apart(look.x, 1, 0.01) || apart(look.y, 1, 0.01) || !look.mirrored;
    return model;
}

} // namespace EditorFeature
