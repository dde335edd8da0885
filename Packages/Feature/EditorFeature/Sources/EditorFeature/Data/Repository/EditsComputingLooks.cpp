/*
 * Applies changes to the pointer's style, the backdrop, the camera look, and pointer and backdrop
 * together as one look. A change carries a variant, and std::visit runs the one lambda that
 * matches what it holds. cursorChange and lookPresetChange write into the object the caller
 * passes, while backdropChange and cameraChange edit a copy and return it in a Computed. Presets
 * carry the chosen picture paths over; a reset does not.
 */
#include "EditorFeature/Data/Repository/EditsComputing.h"

#include "EditorFeature/Data/Mapper/NameMapper.h"
#include "EditorFeature/Data/Repository/LookPresets.h"

#include <RodeDid/CursorStylePresets.h>

namespace EditorFeature {

using Computed = EditsComputing::Computed;
using RodeDid::Take;

namespace {

// Joins several lambdas into one callable, so std::visit can choose by the type the variant holds.
// The using line puts all their call operators into one overload set; without it the call would be
// ambiguous. A variant type without a matching lambda does not compile, so a new kind of change
// must get a case.
template <class... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};

} // namespace

void EditsComputing::cursorChange(const CursorChange& change, RodeDid::CursorStyle& style)
{
    using Style = RodeDid::CursorStyle;
    // Fields that a case does not name keep their values. Only Preset and Reset replace the whole
    // style, and Reset also puts the picture fields back to their defaults.
    std::visit(Overloaded{
                   [&](const CursorChange::Visible& c) { style.isVisible = c.visible; },
                   [&](const CursorChange::Preset& c) {
                       // A pointer preset leaves the chosen picture and how it sits alone.
                       Style preset = RodeDid::style(NameMapper::map<Style::Preset>(c.preset));
                       // Both picture fields must be copied before the assignment below overwrites
                       // the old style.
                       preset.imagePath = style.imagePath;
                       preset.imageCentred = style.imageCentred;
                       style = preset;
                   },
                   [&](const CursorChange::Shape& c) {
                       // Choosing a shape also brings back a pointer that was hidden.
                       style.isVisible = true;
                       style.shape = NameMapper::map<Style::Shape>(c.shape);
                   },
                   [&](const CursorChange::Picture& c) {
                       style.isVisible = true;
                       // The path alone would leave the style on its former shape, so the two are
                       // set together.
                       style.shape = Style::Shape::image;
                       style.imagePath = c.path;
                   },
                   [&](const CursorChange::PictureCentred& c) { style.imageCentred = c.centred; },
                   [&](const CursorChange::Size& c) { style.size = c.size; },
                   [&](const CursorChange::Tint& c) { style.tint = NameMapper::map<Style::Tint>(c.tint); },
                   [&](const CursorChange::Smoothing& c) { style.smoothing = c.smoothing; },
                   [&](const CursorChange::Click& c) { style.click = NameMapper::map<Style::ClickEffect>(c.click); },
                   [&](const CursorChange::ShrinksOnPress& c) { style.shrinksOnPress = c.shrinks; },
                   [&](const CursorChange::HidesWhenIdle& c) { style.hidesWhenIdle = c.hides; },
                   [&](const CursorChange::Trail& c) { style.trail = c.trail; },
                   [&](const CursorChange::Reset&) { style = Style{}; },
               },
               change.value);
}

Computed EditsComputing::backdropChange(const BackdropChange& change, const Take& take)
{
    using Backdrop = RodeDid::Backdrop;
    // Edits start from what framing() answers, and the result is compared with that same answer at
    // the end.
    Backdrop b = take.framing();
    std::visit(Overloaded{
                   [&](const BackdropChange::On& c) { b.isOn = c.on; },
                   [&](const BackdropChange::Ground& c) { b.ground = NameMapper::map<Backdrop::Ground>(c.ground); },
                   [&](const BackdropChange::Picture& c) {
                       // Picks the image ground along with the path, but leaves isOn alone: a
                       // backdrop that is off stays off.
                       b.ground = Backdrop::Ground::image;
                       b.imagePath = c.path;
                   },
                   [&](const BackdropChange::Margin& c) { b.margin = c.margin; },
                   [&](const BackdropChange::Rounding& c) { b.rounding = c.rounding; },
                   [&](const BackdropChange::Shadow& c) { b.shadow = c.shadow; },
                   [&](const BackdropChange::Shape& c) {
                       // Going back to the source shape does not switch the backdrop off; isOn
                       // then keeps its value.
                       b.shape = NameMapper::map<Backdrop::Shape>(c.shape);
                       // A shape of its own needs the backdrop to show.
                       if (b.shape != Backdrop::Shape::source) b.isOn = true;
                   },
                   [&](const BackdropChange::Preset& c) {
                       const BackdropPresetRow& row = LookPresets::row(c.preset);
                       // A row may leave the ground open, and then the current one stays. The
                       // values go in by position, so their order must follow Backdrop's. The new
                       // value is complete before b is overwritten, which is why b can be read
                       // here.
                       b = Backdrop{row.isOn, row.ground.value_or(b.ground), row.margin, row.rounding, row.shadow,
                                    row.shape, b.imagePath};
                   },
                   [&](const BackdropChange::Reset&) { b = Backdrop{}; },
               },
               change.value);
    Take copy = take;
    // Setting a value that is already in force leaves the take's backdrop field untouched.
    if (b != take.framing()) copy.backdrop = b;
    return Computed::changed(std::move(copy));
}

Computed EditsComputing::cameraChange(const CameraChange& change, const Take& take)
{
    using Look = RodeDid::WebcamLook;
    // Handled ahead of the visit because it acts on the webcam field and not on the look. The
    // empty case further down is there only so that the visit covers every alternative.
    if (std::holds_alternative<CameraChange::RemoveWebcam>(change.value)) {
        // The camera video goes; its look stays for a camera video attached later.
        Take copy = take;
        copy.webcam.reset();
        return Computed::changed(std::move(copy));
    }
    Look w = take.facing();
    std::visit(Overloaded{
                   [&](const CameraChange::Shown& c) { w.isOn = c.shown; },
                   [&](const CameraChange::Shape& c) { w.shape = NameMapper::map<Look::Shape>(c.shape); },
                   [&](const CameraChange::Size& c) { w.size = c.size; },
                   [&](const CameraChange::Place& c) {
                       w.x = c.x;
                       w.y = c.y;
                   },
                   [&](const CameraChange::Mirrored& c) { w.mirrored = c.mirrored; },
                   [&](const CameraChange::Moved& c) { w = w.moved(c.to, c.in); },
                   [&](const CameraChange::Reset&) { w = Look{}; },
                   [&](const CameraChange::RemoveWebcam&) {},
               },
               change.value);
    Take copy = take;
    // As with the backdrop, an edit without effect does not write a look into the take.
    if (w != take.facing()) copy.webcamLook = w;
    return Computed::changed(std::move(copy));
}

// Writes straight into the caller's take and does not compare first, so both the style and the
// backdrop are assigned even if they end up equal.
void EditsComputing::lookPresetChange(LookPreset preset, Take& take)
{
    const LookPresetRow& row = LookPresets::row(preset);
    // A whole look sets how a picture pointer sits, but keeps the picture.
    RodeDid::CursorStyle style = RodeDid::style(row.cursor);
    // Must come before take.style is replaced, or the old path would be lost.
    style.imagePath = take.style.imagePath;
    take.style = style;
    // The old image path is read through framing() before the new backdrop is assigned.
    take.backdrop = RodeDid::Backdrop{row.isOn,  row.ground, row.margin, row.rounding,
                                      row.shadow, row.shape,  take.framing().imagePath};
}

} // namespace EditorFeature
