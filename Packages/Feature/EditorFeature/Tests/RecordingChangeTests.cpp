/*
 * Checks how a change is classed for undo and when two changes count as equal, without computing
 * any take. A table gives the expected kind and aloneness for sample changes; the first test
 * compares it with kind and isAlone, and also proves that the table covers the alternatives of the
 * change and of its cursor, backdrop and camera payloads. The other tests show that the kind
 * ignores ids, numbers and payload cases, and that equality looks at the case and at each value
 * inside it.
 */
#include <EditorFeature/Domain/Model/RecordingChange.h>

#include <gtest/gtest.h>

#include <string>
#include <variant>

using namespace EditorFeature;
using FoundationKit::Uuid;
using C = RecordingChange;

namespace {

// One expectation: the change, the kind that groups it and whether it stands alone. The name
// appears only in failure messages, where the change itself would be hard to recognise.
struct Row {
    const char* name;
    RecordingChange change;
    EditKind kind;
    bool alone;
};

// The table that decides what one Undo takes back: one row per case, and per payload where the payload decides.
std::vector<Row> kindTable()
{
    // All rows that need an id share this one. It belongs to nothing, which does no harm, as no
    // take is involved and the classing does not look it up.
    const Uuid id = Uuid::random();
    using CC = CursorChange;
    using BC = BackdropChange;
    using KC = CameraChange;
    // Kind and aloneness are separate answers. movePieceEnd and rippleTrim share the kind
    // pieceEnd, yet only the second is alone; cutRange counts as removePiece, and a whole look
    // preset as backdrop. Cursor, backdrop and camera changes each keep one kind while the payload
    // decides aloneness: presets, resets and removing the webcam are alone, single settings are
    // not. Values need not make sense, as the backwards range 3 to 1 in cutRange shows.
    return {
        {"split", {C::Split{1}}, EditKind::split, true},
        {"removePiece", {C::RemovePiece{0}}, EditKind::removePiece, true},
        {"movePieceEnd", {C::MovePieceEnd{0, true, 2}}, EditKind::pieceEnd, false},
        {"join", {C::Join{id}}, EditKind::join, true},
        {"rippleTrim", {C::RippleTrim{true, 2}}, EditKind::pieceEnd, true},
        {"cutRange", {C::CutRange{3, 1}}, EditKind::removePiece, true},
        {"putTransition", {C::PutTransition{TransitionKind::fade, std::nullopt, 2}}, EditKind::transition, true},
        {"moveTransition", {C::MoveTransition{TransitionLook{}, std::nullopt, id}}, EditKind::transition, true},
        {"transitionKind", {C::TransitionKind{TransitionKind::wipe, id}}, EditKind::transition, true},
        {"transitionLength", {C::TransitionLength{0.5, id}}, EditKind::transition, false},
        {"transitionCurve", {C::TransitionCurve{TransitionCurve::linear, id}}, EditKind::transition, true},
        {"transitionDirection", {C::TransitionDirection{TransitionDirection::up, id}}, EditKind::transition, true},
        {"transitionCrossfadesAudio", {C::TransitionCrossfadesAudio{true, id}}, EditKind::transition, true},
        {"applyTransitionToAll", {C::ApplyTransitionToAll{id}}, EditKind::transition, true},
        {"removeTransition", {C::RemoveTransition{id}}, EditKind::transition, true},
        {"trimStart", {C::TrimStart{1}}, EditKind::trim, false},
        {"trimEnd", {C::TrimEnd{9}}, EditKind::trim, false},
        {"placeZoom", {C::PlaceZoom{4}}, EditKind::zoom, false},
        {"moveZoom", {C::MoveZoom{id, ZoomGrip::end, {1, 3}, 0.2}}, EditKind::zoom, false},
        {"removeZoom", {C::RemoveZoom{ZoomStretchID::clicks(2)}}, EditKind::zoom, false},
        {"zoomStyle", {C::ZoomStyle{{ZoomStyleChange::Level{2}}}}, EditKind::zoom, false},
        {"placedZoom", {C::PlacedZoom{id, {PlacedZoomChange::Aim{}}}}, EditKind::zoom, false},
        {"cursor visible", {C::Cursor{{CC::Visible{false}}}}, EditKind::cursorStyle, false},
        {"cursor preset", {C::Cursor{{CC::Preset{CursorPreset::focus}}}}, EditKind::cursorStyle, true},
        {"cursor shape", {C::Cursor{{CC::Shape{CursorShape::dot}}}}, EditKind::cursorStyle, false},
        {"cursor picture", {C::Cursor{{CC::Picture{"/tmp/p.png"}}}}, EditKind::cursorStyle, false},
        {"cursor pictureCentred", {C::Cursor{{CC::PictureCentred{true}}}}, EditKind::cursorStyle, false},
        {"cursor size", {C::Cursor{{CC::Size{2}}}}, EditKind::cursorStyle, false},
        {"cursor tint", {C::Cursor{{CC::Tint{CursorTint::blue}}}}, EditKind::cursorStyle, false},
        {"cursor smoothing", {C::Cursor{{CC::Smoothing{0.5}}}}, EditKind::cursorStyle, false},
        {"cursor click", {C::Cursor{{CC::Click{ClickEffect::ripple}}}}, EditKind::cursorStyle, false},
        {"cursor shrinksOnPress", {C::Cursor{{CC::ShrinksOnPress{true}}}}, EditKind::cursorStyle, false},
        {"cursor hidesWhenIdle", {C::Cursor{{CC::HidesWhenIdle{true}}}}, EditKind::cursorStyle, false},
        {"cursor trail", {C::Cursor{{CC::Trail{true}}}}, EditKind::cursorStyle, false},
        {"cursor reset", {C::Cursor{{CC::Reset{}}}}, EditKind::cursorStyle, true},
        {"backdrop on", {C::Backdrop{{BC::On{true}}}}, EditKind::backdrop, false},
        {"backdrop ground", {C::Backdrop{{BC::Ground{BackdropGround::paper}}}}, EditKind::backdrop, false},
        {"backdrop picture", {C::Backdrop{{BC::Picture{"/tmp/b.png"}}}}, EditKind::backdrop, false},
        {"backdrop margin", {C::Backdrop{{BC::Margin{0.1}}}}, EditKind::backdrop, false},
        {"backdrop rounding", {C::Backdrop{{BC::Rounding{0.1}}}}, EditKind::backdrop, false},
        {"backdrop shadow", {C::Backdrop{{BC::Shadow{0.1}}}}, EditKind::backdrop, false},
        {"backdrop shape", {C::Backdrop{{BC::Shape{BackdropShape::tall}}}}, EditKind::backdrop, false},
        {"backdrop preset", {C::Backdrop{{BC::Preset{BackdropPreset::darkGrid}}}}, EditKind::backdrop, true},
        {"backdrop reset", {C::Backdrop{{BC::Reset{}}}}, EditKind::backdrop, true},
        {"camera shown", {C::Camera{{KC::Shown{true}}}}, EditKind::camera, false},
        {"camera shape", {C::Camera{{KC::Shape{CameraShape::wide}}}}, EditKind::camera, false},
        {"camera size", {C::Camera{{KC::Size{0.2}}}}, EditKind::camera, false},
        {"camera place", {C::Camera{{KC::Place{0.1, 0.9}}}}, EditKind::camera, false},
        {"camera mirrored", {C::Camera{{KC::Mirrored{true}}}}, EditKind::camera, false},
        {"camera moved", {C::Camera{{KC::Moved{{10, 20}, {100, 50}}}}}, EditKind::camera, false},
        {"camera reset", {C::Camera{{KC::Reset{}}}}, EditKind::camera, true},
        {"camera removeWebcam", {C::Camera{{KC::RemoveWebcam{}}}}, EditKind::camera, true},
        {"applyLookPreset", {C::ApplyLookPreset{LookPreset::showcaseDark}}, EditKind::backdrop, true},
        {"ownSound", {C::OwnSound{OwnSoundKind::microphone, {OwnSoundChange::Muted{true}}}}, EditKind::sound, false},
        {"clip", {C::Clip{id, {ClipChange::Remove{}}}}, EditKind::sound, false},
        {"laneMuted", {C::LaneMuted{id, true}}, EditKind::sound, false},
        {"showAngle", {C::ShowAngle{"angle-1.mov", 3}}, EditKind::angle, true},
        {"toggleAngleHidden", {C::ToggleAngleHidden{"angle-1.mov"}}, EditKind::angle, true},
        {"splitAnglePiece", {C::SplitAnglePiece{id, 2}}, EditKind::angle, true},
        {"removeAnglePiece", {C::RemoveAnglePiece{id}}, EditKind::angle, true},
        {"moveAnglePieceEnd", {C::MoveAnglePieceEnd{id, false, 5}}, EditKind::angleEnd, false},
        {"moveAnglePiece", {C::MoveAnglePiece{id, 5}}, EditKind::angleMoved, false},
        {"slideAngle", {C::SlideAngle{"angle-1.mov", -0.5}}, EditKind::angleMoved, false},
        {"removeAngle", {C::RemoveAngle{"angle-1.mov"}}, EditKind::angle, true},
        {"trimReset", {C::TrimReset{}}, EditKind::trim, false},
        {"clearAnglePieces", {C::ClearAnglePieces{}}, EditKind::angle, true},
    };
}

} // namespace

TEST(RecordingChange, KindAndAloneOfEveryChange)
{
    const std::vector<Row> rows = kindTable();
    // Sized from the variant itself, so a new alternative adds a slot that stays false, and the
    // test fails until the table has a row for it. The three vectors below do the same for the
    // nested payloads.
    std::vector<bool> seen(std::variant_size_v<decltype(RecordingChange::value)>, false);
    std::vector<bool> cursorSeen(std::variant_size_v<decltype(CursorChange::value)>, false);
    std::vector<bool> backdropSeen(std::variant_size_v<decltype(BackdropChange::value)>, false);
    std::vector<bool> cameraSeen(std::variant_size_v<decltype(CameraChange::value)>, false);
    for (const Row& row : rows) {
        // EXPECT rather than ASSERT, so one wrong row does not hide the others and the marks below
        // are still set for each row.
        EXPECT_EQ(kind(row.change), row.kind) << row.name;
        EXPECT_EQ(isAlone(row.change), row.alone) << row.name;
        seen[row.change.value.index()] = true;
        // get_if answers null for any other alternative, so only cursor rows reach the nested
        // variant. The row "cursor tint" marks the cursor slot in seen and the tint slot here.
        // Payloads of sounds, clips and zooms are not tracked this way; they have one row each.
        if (const auto* c = std::get_if<C::Cursor>(&row.change.value)) cursorSeen[c->change.value.index()] = true;
        if (const auto* c = std::get_if<C::Backdrop>(&row.change.value)) backdropSeen[c->change.value.index()] = true;
        if (const auto* c = std::get_if<C::Camera>(&row.change.value)) cameraSeen[c->change.value.index()] = true;
    }
    // The table itself leaves no case out.
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i]) << "change case " << i;
    // The message can give only the position in the variant. To find the missing case, count from
    // 0 through the alternatives in the order they are declared.
    for (std::size_t i = 0; i < cursorSeen.size(); ++i) EXPECT_TRUE(cursorSeen[i]) << "cursor case " << i;
    for (std::size_t i = 0; i < backdropSeen.size(); ++i) EXPECT_TRUE(backdropSeen[i]) << "backdrop case " << i;
    for (std::size_t i = 0; i < cameraSeen.size(); ++i) EXPECT_TRUE(cameraSeen[i]) << "camera case " << i;
    // Pins the number of alternatives, so adding one fails here even if the table already has its
    // row. The fuzz test relies on the same 39 for its draw and its counters, and has to be
    // changed along with it.
    EXPECT_EQ(seen.size(), 39u);
}

TEST(RecordingChange, KindDependsOnTheCaseOnly)
{
    const Uuid a = Uuid::random();
    const Uuid b = Uuid::random();
    // Two different pieces and two distant times still give one kind, so the kind alone cannot
    // tell whether two changes act on the same thing.
    EXPECT_EQ(kind({C::MoveAnglePiece{a, 1}}), kind({C::MoveAnglePiece{b, 99}}));
    // These two payloads differ in aloneness, as the table shows: reset is alone and size is not.
    // The kind stays the same all the same.
    EXPECT_EQ(kind({C::Cursor{{CursorChange::Reset{}}}}), kind({C::Cursor{{CursorChange::Size{3}}}}));
}

TEST(RecordingChange, EqualByCaseAndPayload)
{
    const Uuid zoom = Uuid::random();
    // Serves as a cut in one comparison and as a clip in another. For equality an id is just a
    // value, so what it names does not matter.
    const Uuid cut = Uuid::random();
    // The base for the comparisons below, each of which changes at most one value, so a failure
    // points at the field that equality got wrong.
    const RecordingChange drag{C::MoveZoom{zoom, ZoomGrip::whole, {1, 2}, 0.25}};
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas inside them would split the macro's arguments.
    EXPECT_EQ(drag, (RecordingChange{C::MoveZoom{zoom, ZoomGrip::whole, {1, 2}, 0.25}}));
    // The numbers are 0.00000000001 apart, which a double can still tell apart near 0.25. Equality
    // must therefore be exact; a comparison with a tolerance would fail here.
    EXPECT_NE(drag, (RecordingChange{C::MoveZoom{zoom, ZoomGrip::whole, {1, 2}, 0.25000000001}}));
    // Same zoom, stretch and number, but another grip, so the grip has to take part in the
    // comparison.
    EXPECT_NE(drag, (RecordingChange{C::MoveZoom{zoom, ZoomGrip::start, {1, 2}, 0.25}}));

    // Naming the nearest cut is still another change than asking for the nearest one.
    EXPECT_NE((RecordingChange{C::PutTransition{TransitionKind::fade, std::nullopt, 2}}),
              (RecordingChange{C::PutTransition{TransitionKind::fade, cut, 2}}));

    // No file: the recording's own video.
    const RecordingChange own{C::ShowAngle{std::nullopt, 4}};
    // Two empty files are equal to each other, and the next line checks that an empty one differs
    // from a named one.
    EXPECT_EQ(own, (RecordingChange{C::ShowAngle{std::nullopt, 4}}));
    EXPECT_NE(own, (RecordingChange{C::ShowAngle{"angle-1.mov", 4}}));
    // The table holds only a row with a named file. This line and the next make sure that leaving
    // the file out changes neither the kind nor the aloneness.
    EXPECT_EQ(kind(own), EditKind::angle);
    EXPECT_TRUE(isAlone(own));

    // Same payload shape, another case.
    EXPECT_NE((RecordingChange{C::TrimStart{1}}), (RecordingChange{C::TrimEnd{1}}));
    // The outer case, the id and the number 1 all agree; only the case inside the clip change
    // differs. Equality must therefore reach into the nested variant and compare which alternative
    // it holds, not just the number.
    EXPECT_NE((RecordingChange{C::Clip{cut, {ClipChange::Split{1}}}}),
              (RecordingChange{C::Clip{cut, {ClipChange::Move{1}}}}));
}
