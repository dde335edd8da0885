/*
 * Feeds single look changes to computed(), takes the resulting take from newTake() and compares it
 * with the expected record. The tests cover the pointer style, the backdrop and the camera look,
 * both for changes of one value and for presets and resets that set several fields together. Where
 * leftovers matter, the starting take holds values unlike the defaults, so a field that a change
 * misses shows up in the comparison. A result is fed back in only where a second change is the
 * point.
 */
#include "EditsComputingSamples.h"

#include <EditorFeature/Data/Repository/LookPresets.h>

#include <RodeDid/CursorStylePresets.h>

#include <gtest/gtest.h>

using namespace EditsComputingSamples;
using C = RecordingChange;
using Style = RodeDid::CursorStyle;
using Backdrop = RodeDid::Backdrop;
using Look = RodeDid::WebcamLook;

namespace {

// Applies one pointer change to a take and returns only the style. The take is not altered, so
// checks that share one do not build on each other.
Style styled(const Take& take, CursorChange change)
{
    return newTake(computed({C::Cursor{std::move(change)}}, take)).style;
}

} // namespace

TEST(LooksComputing, PointerChanges)
{
    Take take = screenTake(10);
    // The pointer starts hidden, so the checks below can tell whether choosing a picture or a
    // shape also brings it back into view.
    take.style.isVisible = false;
    take.style.imagePath = "/home/u/.local/share/Vantrel/Cursors/hand.png";
    take.style.imageCentred = true;

    // One change has three effects: the pointer becomes visible, its shape becomes image, and the
    // new path replaces the old one.
    const Style picture = styled(take, {CursorChange::Picture{"/pictures/p.png"}});
    EXPECT_TRUE(picture.isVisible);
    EXPECT_EQ(picture.shape, Style::Shape::image);
    EXPECT_EQ(picture.imagePath, "/pictures/p.png");

    const Style shape = styled(take, {CursorChange::Shape{CursorShape::ring}});
    EXPECT_TRUE(shape.isVisible);
    EXPECT_EQ(shape.shape, Style::Shape::ring);

    // A pointer preset keeps the picture and how it sits.
    const Style preset = styled(take, {CursorChange::Preset{CursorPreset::focus}});
    // The expected style is the preset itself with only the two picture fields carried over, so
    // comparing whole records also proves that visibility comes from the preset and not from the
    // hidden take.
    Style expected = RodeDid::style(Style::Preset::focus);
    expected.imagePath = take.style.imagePath;
    expected.imageCentred = true;
    EXPECT_EQ(preset, expected);

    EXPECT_EQ(styled(take, {CursorChange::Tint{CursorTint::amber}}).tint, Style::Tint::amber);
    EXPECT_EQ(styled(take, {CursorChange::Click{ClickEffect::none}}).click, Style::ClickEffect::none);
    // The size is stored as given: 7.5 lies beyond the 4.0 at which the panel's size range ends.
    // The smoothing of -1 below is likewise neither clamped nor refused.
    EXPECT_EQ(styled(take, {CursorChange::Size{7.5}}).size, 7.5);
    EXPECT_EQ(styled(take, {CursorChange::Smoothing{-1}}).smoothing, -1);
    EXPECT_FALSE(styled(take, {CursorChange::PictureCentred{false}}).imageCentred);
    EXPECT_TRUE(styled(take, {CursorChange::Visible{true}}).isVisible);
    EXPECT_TRUE(styled(take, {CursorChange::Trail{true}}).trail);
    EXPECT_TRUE(styled(take, {CursorChange::HidesWhenIdle{true}}).hidesWhenIdle);
    EXPECT_FALSE(styled(take, {CursorChange::ShrinksOnPress{false}}).shrinksOnPress);
}

TEST(LooksComputing, ResetsAreTheRecordsDefaults)
{
    Take take = screenTake(10);
    // The style, backdrop and camera look are all moved away from their defaults first, pictures
    // included, so a reset that left something behind would fail.
    take.style = RodeDid::style(Style::Preset::focus);
    take.style.imagePath = "p.png";
    take.backdrop = Backdrop{true, Backdrop::Ground::image, 0.1, 0.1, 0.1, Backdrop::Shape::tall, "b.png"};
    take.webcamLook = Look{false, Look::Shape::wide, 0.3, 0.2, 0.1, false};

    const Style style = styled(take, {CursorChange::Reset{}});
    // The record's own default and the spelled-out values are both compared. The first alone would
    // still pass if somebody changed the default itself. The picture path is gone too, whereas a
    // preset keeps it.
    EXPECT_EQ(style, Style{});
    // As the looks inspector words it.
    EXPECT_EQ(style, (Style{true, Style::Shape::arrow, 1.6, Style::Tint::ink, 0.45, Style::ClickEffect::ripple, true,
                            false, false, std::nullopt, false}));
    const Take backdrop = newTake(computed({C::Backdrop{{BackdropChange::Reset{}}}}, take));
    // The backdrop field is optional, and it has to hold a default record here: a reset of a take
    // that had a backdrop does not empty the field.
    EXPECT_EQ(backdrop.backdrop,
              (Backdrop{false, Backdrop::Ground::dots, 0.07, 0.022, 0.6, Backdrop::Shape::source, std::nullopt}));
    const Take camera = newTake(computed({C::Camera{{CameraChange::Reset{}}}}, take));
    EXPECT_EQ(camera.webcamLook, (Look{true, Look::Shape::circle, 0.18, 1, 1, true}));
}

TEST(LooksComputing, BackdropChanges)
{
    const Take bare = screenTake(10);
    // Reads the result through framing(), which yields a plain Backdrop to compare even when the
    // starting take had none.
    const auto backdrop = [](const Take& take, BackdropChange change) {
        return newTake(computed({C::Backdrop{std::move(change)}}, take)).framing();
    };
    // A take without a backdrop gains one only when it differs from the default.
    EXPECT_EQ(newTake(computed({C::Backdrop{{BackdropChange::On{false}}}}, bare)), bare);

    Take wide = bare;
    // Choosing a shape switches the backdrop on. Going back to the source shape, checked next from
    // this result, leaves it on.
    wide.backdrop = backdrop(bare, {BackdropChange::Shape{BackdropShape::wide}});
    EXPECT_TRUE(wide.backdrop->isOn);
    EXPECT_EQ(wide.backdrop->shape, Backdrop::Shape::wide);
    const Backdrop source = backdrop(wide, {BackdropChange::Shape{BackdropShape::source}});
    EXPECT_TRUE(source.isOn);
    EXPECT_EQ(source.shape, Backdrop::Shape::source);

    // A picture also sets the ground to image but, unlike a shape, does not switch the backdrop
    // on.
    const Backdrop picture = backdrop(bare, {BackdropChange::Picture{"/b/sea.jpg"}});
    EXPECT_EQ(picture.ground, Backdrop::Ground::image);
    EXPECT_EQ(picture.imagePath, "/b/sea.jpg");
    EXPECT_FALSE(picture.isOn);
    EXPECT_EQ(backdrop(bare, {BackdropChange::Ground{BackdropGround::pink}}).ground, Backdrop::Ground::pink);
    EXPECT_EQ(backdrop(bare, {BackdropChange::Margin{0.2}}).margin, 0.2);
    // Rounding is stored unclamped as well: 0.3 is far above the 0.08 at which the panel's range
    // ends.
    EXPECT_EQ(backdrop(bare, {BackdropChange::Rounding{0.3}}).rounding, 0.3);
    EXPECT_EQ(backdrop(bare, {BackdropChange::Shadow{0.9}}).shadow, 0.9);
}

TEST(LooksComputing, BackdropPresetsAsTheTableHasThem)
{
    Take take = screenTake(10);
    // The three 0.5 values and the square shape occur in no preset, so every row must replace
    // them. Green survives only in the clean row, and the picture path must survive in all four.
    take.backdrop = Backdrop{true, Backdrop::Ground::green, 0.5, 0.5, 0.5, Backdrop::Shape::square, "/b/sea.jpg"};
    struct Case {
        BackdropPreset preset;
        Backdrop backdrop;
    };
    const Case cases[] = {
        // The clean backdrop keeps the ground chosen.
        {BackdropPreset::clean,
         {false, Backdrop::Ground::green, 0.07, 0.022, 0.6, Backdrop::Shape::source, "/b/sea.jpg"}},
        {BackdropPreset::darkGrid,
         {true, Backdrop::Ground::dots, 0.08, 0.024, 0.65, Backdrop::Shape::wide, "/b/sea.jpg"}},
        {BackdropPreset::lightPaper,
         {true, Backdrop::Ground::paper, 0.08, 0.024, 0.55, Backdrop::Shape::wide, "/b/sea.jpg"}},
        {BackdropPreset::vertical,
         {true, Backdrop::Ground::black, 0.06, 0.028, 0.6, Backdrop::Shape::tall, "/b/sea.jpg"}},
    };
    for (const Case& c : cases) {
        const Take result = newTake(computed({C::Backdrop{{BackdropChange::Preset{c.preset}}}}, take));
        EXPECT_EQ(result.backdrop, c.backdrop) << toString(c.preset);
    }
    // Ties the preset table to the enum: a new BackdropPreset case without an entry changes one
    // count and fails here. The rows above need extending by hand.
    EXPECT_EQ(LookPresets::backdrops().size(), RodeDid::allCases<BackdropPreset>.size());
}

TEST(LooksComputing, LookPresetsSetPointerAndBackdropAndNothingElse)
{
    Take take = screenTake(10);
    take.style.imagePath = "/c/hand.png";
    take.style.imageCentred = true;
    take.backdrop = Backdrop{true, Backdrop::Ground::green, 0.5, 0.5, 0.5, Backdrop::Shape::square, "/b/sea.jpg"};
    // An unusual camera look, so that a look preset which reset it would be noticed.
    take.webcamLook = Look{false, Look::Shape::wide, 0.3, 0.2, 0.1, false};
    take.zoom = RodeDid::ZoomStyle{};
    struct Case {
        LookPreset preset;
        Style::Preset cursor;
        Backdrop backdrop;
    };
    // Apart from the clean demo, the rows carry the same backdrop values as the backdrop presets.
    // The social look, for example, joins the focus pointer to the vertical backdrop with 0.06,
    // 0.028 and 0.6.
    const Case cases[] = {
        // The clean demo look takes dots, where the clean backdrop keeps the ground.
        {LookPreset::cleanDemo, Style::Preset::clean,
         {false, Backdrop::Ground::dots, 0.07, 0.022, 0.6, Backdrop::Shape::source, "/b/sea.jpg"}},
        {LookPreset::showcaseDark, Style::Preset::showcase,
         {true, Backdrop::Ground::dots, 0.08, 0.024, 0.65, Backdrop::Shape::wide, "/b/sea.jpg"}},
        {LookPreset::minimalLight, Style::Preset::minimal,
         {true, Backdrop::Ground::paper, 0.08, 0.024, 0.55, Backdrop::Shape::wide, "/b/sea.jpg"}},
        {LookPreset::socialVertical, Style::Preset::focus,
         {true, Backdrop::Ground::black, 0.06, 0.028, 0.6, Backdrop::Shape::tall, "/b/sea.jpg"}},
    };
    for (const Case& c : cases) {
        const Take once = newTake(computed({C::ApplyLookPreset{c.preset}}, take));
        // The picture stays; a whole look sets how it sits back, where a pointer preset keeps it.
        Style style = RodeDid::style(c.cursor);
        style.imagePath = "/c/hand.png";
        EXPECT_EQ(once.style, style) << toString(c.preset);
        EXPECT_FALSE(once.style.imageCentred);
        EXPECT_EQ(once.backdrop, c.backdrop) << toString(c.preset);
        EXPECT_EQ(once.webcamLook, take.webcamLook);
        EXPECT_EQ(once.zoom, take.zoom);
        // Applying the same look to its own result must change nothing, so choosing a preset twice
        // is harmless.
        EXPECT_EQ(newTake(computed({C::ApplyLookPreset{c.preset}}, once)), once) << toString(c.preset);
    }
}

TEST(LooksComputing, CameraChanges)
{
    const Take bare = screenTake(10);
    const auto look = [](const Take& take, CameraChange change) {
        return newTake(computed({C::Camera{std::move(change)}}, take)).facing();
    };
    // A take without a camera look gains one only when it differs from the default.
    EXPECT_EQ(newTake(computed({C::Camera{{CameraChange::Shown{true}}}}, bare)), bare);
    // Shown is on by default, so only switching it off gives the bare take a look that differs
    // from the default.
    EXPECT_FALSE(look(bare, {CameraChange::Shown{false}}).isOn);
    EXPECT_EQ(look(bare, {CameraChange::Shape{CameraShape::portrait}}).shape, Look::Shape::portrait);
    EXPECT_EQ(look(bare, {CameraChange::Size{0.3}}).size, 0.3);
    const Look placed = look(bare, {CameraChange::Place{0.25, 0.75}});
    EXPECT_EQ(placed.x, 0.25);
    EXPECT_EQ(placed.y, 0.75);
    EXPECT_FALSE(look(bare, {CameraChange::Mirrored{false}}).mirrored);
    const FoundationKit::Point to{960, 540};
    const FoundationKit::Size frame{1920, 1080};
    // The change must match what moved() does to a default look. The test relies on that method
    // for the arithmetic and passes the middle of a 1920 by 1080 frame.
    EXPECT_EQ(look(bare, {CameraChange::Moved{to, frame}}), Look{}.moved(to, frame));

    // Detaching the camera video leaves its look as it was.
    Take withCamera = bare;
    withCamera.webcam = RodeDid::Webcam{};
    // The look differs from the default in every field, so removing the video cannot pass by
    // resetting the look.
    withCamera.webcamLook = Look{false, Look::Shape::wide, 0.3, 0.2, 0.1, false};
    const Take removed = newTake(computed({C::Camera{{CameraChange::RemoveWebcam{}}}}, withCamera));
    EXPECT_EQ(removed.webcam, std::nullopt);
    EXPECT_EQ(removed.webcamLook, withCamera.webcamLook);
}
