/*
 * Turns what is pressed, dragged and chosen in the looks sections into changes asked of
 * `ChangeRecordingUseCase`. Most view actions are translated by a `changeFor` overload and go
 * through `asking` as a single step; those that may need a picture, and the camera drag, have an
 * `on` handler instead. The use case's outcome returns as `Answered`. The shown part is replaced
 * by `Updated` alone, so asking for a change does not itself move a mark. Apart from that part,
 * the state changes just for a drag, which keeps its gesture and last change until the let-go.
 */
#include "EditorFeature/UI/Looks/LooksReducer.h"

#include "EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/ChooseFileUseCase.h"
#include "EditorFeature/Domain/UseCase/KeepLookPictureUseCase.h"
#include "EditorFeature/Domain/UseCase/SignalRefusalUseCase.h"

#include <type_traits>
#include <utility>

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;
using Looks = LooksReducer;

namespace {

using Change = std::optional<RecordingChange>;

// The three wrappers let a caller write `cursor({CursorChange::Size{2}})`: the inner braces make
// the pointer's change, and this puts it into the recording's.
RecordingChange cursor(CursorChange change)
{
    return {RecordingChange::Cursor{std::move(change)}};
}

RecordingChange backdrop(BackdropChange change)
{
    return {RecordingChange::Backdrop{std::move(change)}};
}

RecordingChange looksReducerCamera(CameraChange change)
{
    return {RecordingChange::Camera{std::move(change)}};
}

// The mapper's `motionOf` reads these numbers back into presets, so each must lie in its own band
// there: 0.35 lies between 0.08 and 0.45 and shows as snappy.
double smoothing(CursorMotionPreset preset)
{
    switch (preset) {
    case CursorMotionPreset::off: return 0.0;
    case CursorMotionPreset::snappy: return 0.35;
    case CursorMotionPreset::smooth: return 0.55;
    case CursorMotionPreset::cinematic: return 0.85;
    }
    return 0.0;
}

// One translation per view action; an action without one fails to compile.
Change changeFor(const Looks::CursorPresetChosen& a, const LooksPart&) { return cursor({CursorChange::Preset{a.preset}}); }
Change changeFor(const Looks::CursorMotionPresetChosen& a, const LooksPart&)
{
    return cursor({CursorChange::Smoothing{smoothing(a.preset)}});
}
// Empty because the action has a road of its own. The overload must still exist, since
// `simpleChange` visits all view actions. An empty answer for an action missing from `hasOwnRoad`
// would compile and do nothing, as `asking` drops it.
Change changeFor(const Looks::CursorShapeChosen&, const LooksPart&) { return std::nullopt; }
Change changeFor(const Looks::CursorAnchorChosen& a, const LooksPart&)
{
    return cursor({CursorChange::PictureCentred{a.centred}});
}
Change changeFor(const Looks::CursorSizeChanged& a, const LooksPart&) { return cursor({CursorChange::Size{a.size}}); }
Change changeFor(const Looks::CursorTintChosen& a, const LooksPart&) { return cursor({CursorChange::Tint{a.tint}}); }
Change changeFor(const Looks::CursorSmoothingChanged& a, const LooksPart&)
{
    return cursor({CursorChange::Smoothing{a.smoothing}});
}
Change changeFor(const Looks::CursorClickChosen& a, const LooksPart&) { return cursor({CursorChange::Click{a.click}}); }
// Sends the wanted value, not a request to flip: it is the opposite of what the part shows, so
// with the trail shown on, a tap asks for `Trail{false}`. The backdrop, camera and mirror switches
// work alike.
Change changeFor(const Looks::CursorSwitchTapped& a, const LooksPart& part)
{
    const CursorSectionViewModel& shown = part.cursor;
    switch (a.which) {
    case Looks::CursorSwitch::visible: return cursor({CursorChange::Visible{!shown.isVisible}});
    case Looks::CursorSwitch::shrinks: return cursor({CursorChange::ShrinksOnPress{!shown.shrinksOnPress}});
    case Looks::CursorSwitch::hides: return cursor({CursorChange::HidesWhenIdle{!shown.hidesWhenIdle}});
    case Looks::CursorSwitch::trail: return cursor({CursorChange::Trail{!shown.trail}});
    }
    return std::nullopt;
}
Change changeFor(const Looks::BackdropPresetChosen& a, const LooksPart&)
{
    return backdrop({BackdropChange::Preset{a.preset}});
}
// Empty for the same reason as the pointer's shape: choosing the image may first have to open a
// panel.
Change changeFor(const Looks::GroundChosen&, const LooksPart&) { return std::nullopt; }
Change changeFor(const Looks::MarginChanged& a, const LooksPart&) { return backdrop({BackdropChange::Margin{a.margin}}); }
Change changeFor(const Looks::RoundingChanged& a, const LooksPart&)
{
    return backdrop({BackdropChange::Rounding{a.rounding}});
}
Change changeFor(const Looks::ShadowChanged& a, const LooksPart&) { return backdrop({BackdropChange::Shadow{a.shadow}}); }
Change changeFor(const Looks::BackdropShapeChosen& a, const LooksPart&)
{
    return backdrop({BackdropChange::Shape{a.shape}});
}
Change changeFor(const Looks::CameraShapeChosen& a, const LooksPart&) { return looksReducerCamera({CameraChange::Shape{a.shape}}); }
Change changeFor(const Looks::CameraSizeChanged& a, const LooksPart&) { return looksReducerCamera({CameraChange::Size{a.size}}); }
// A tap sends `Place` with the corner's 0 or 1, which the mapper compares exactly to mark the
// corner; a drag sends `Moved` instead.
Change changeFor(const Looks::CornerTapped& a, const LooksPart&) { return looksReducerCamera({CameraChange::Place{a.x, a.y}}); }
Change changeFor(const Looks::FaceDragged&, const LooksPart&) { return std::nullopt; }
Change changeFor(const Looks::CursorPictureTapped&, const LooksPart&) { return std::nullopt; }
Change changeFor(const Looks::ResetCursorTapped&, const LooksPart&) { return cursor({CursorChange::Reset{}}); }
Change changeFor(const Looks::BackdropSwitchTapped&, const LooksPart& part)
{
    return backdrop({BackdropChange::On{!part.backdrop.isOn}});
}
Change changeFor(const Looks::BackdropPictureTapped&, const LooksPart&) { return std::nullopt; }
Change changeFor(const Looks::ResetBackdropTapped&, const LooksPart&) { return backdrop({BackdropChange::Reset{}}); }
Change changeFor(const Looks::CameraSwitchTapped&, const LooksPart& part)
{
    return looksReducerCamera({CameraChange::Shown{!part.camera.isOn}});
}
Change changeFor(const Looks::MirrorTapped&, const LooksPart& part)
{
    return looksReducerCamera({CameraChange::Mirrored{!part.camera.isMirrored}});
}
Change changeFor(const Looks::ResetCameraTapped&, const LooksPart&) { return looksReducerCamera({CameraChange::Reset{}}); }
Change changeFor(const Looks::RemoveCameraTapped&, const LooksPart&) { return looksReducerCamera({CameraChange::RemoveWebcam{}}); }
Change changeFor(const Looks::FaceLetGo&, const LooksPart&) { return std::nullopt; }

// The actions with a road of their own; the rest only translate.
template <class A>
constexpr bool hasOwnRoad =
    std::is_same_v<A, Looks::CursorShapeChosen> || std::is_same_v<A, Looks::GroundChosen> ||
    std::is_same_v<A, Looks::CursorPictureTapped> || std::is_same_v<A, Looks::BackdropPictureTapped> ||
    std::is_same_v<A, Looks::FaceDragged> || std::is_same_v<A, Looks::FaceLetGo>;

} // namespace

// The first of two visits: this one picks the group, view or internal, and the overload for that
// group picks the single action.
StoreKit::Effect<LooksReducer::Action> LooksReducer::reduce(State& state, const Action& action) const
{
    return std::visit([&](const auto& group) { return reduce(state, group); }, action);
}

// Gives nothing for the actions with a road of their own, so an empty result does not mean that
// the action has no effect.
std::optional<RecordingChange> LooksReducer::simpleChange(const View& action, const LooksPart& part)
{
    return std::visit([&](const auto& a) { return changeFor(a, part); }, action);
}

auto LooksReducer::reduce(State& state, const View& action) const -> Effect
{
    return std::visit(
        [&](const auto& a) -> Effect {
            // Must be decided at compile time: `on` is called just for the types listed in
            // `hasOwnRoad`, and the translated actions have no such handler. Listing a type there
            // therefore requires an `on` overload for it.
            if constexpr (hasOwnRoad<std::decay_t<decltype(a)>>) return on(state, a);
            else return asking(simpleChange(action, state.part), state, EditStep::single());
        },
        action);
}

auto LooksReducer::reduce(State& state, const Internal& action) const -> Effect
{
    return std::visit([&](const auto& a) { return on(state, a); }, action);
}

// A picture kept before is taken at once; without one, nothing changes until one is chosen and kept.
auto LooksReducer::on(State& state, const CursorShapeChosen& action) const -> Effect
{
    // The flag tells of a kept path, not of the shape now shown: going from image to dot and back
    // to image asks for the shape at once, without a panel.
    if (action.shape == CursorShape::image && !state.part.cursorHasPicture)
        return choosingPicture(PickedFileKind::cursorPicture, LookPictureKind::cursor, state);
    return asking(cursor({CursorChange::Shape{action.shape}}), state, EditStep::single());
}

auto LooksReducer::on(State& state, const GroundChosen& action) const -> Effect
{
    if (action.ground == BackdropGround::image && !state.part.groundHasPicture)
        return choosingPicture(PickedFileKind::backdropPicture, LookPictureKind::backdrop, state);
    // Reached by all grounds but the image, and by the image when its path is already kept.
    return asking(backdrop({BackdropChange::Ground{action.ground}}), state, EditStep::single());
}

// Always the panel: the button replaces the picture.
auto LooksReducer::on(State& state, const CursorPictureTapped&) const -> Effect
{
    return choosingPicture(PickedFileKind::cursorPicture, LookPictureKind::cursor, state);
}

auto LooksReducer::on(State& state, const BackdropPictureTapped&) const -> Effect
{
    return choosingPicture(PickedFileKind::backdropPicture, LookPictureKind::backdrop, state);
}

// Every movement sends, also one equal to the last; a drag left without a let-go goes on under its gesture.
auto LooksReducer::on(State& state, const FaceDragged& action) const -> Effect
{
    // The first movement makes the identifier and later ones reuse it, which ties the whole drag
    // to one edit step. Three movements and a let-go ask for four changes under one gesture; a new
    // identifier per movement would split them.
    if (!state.gesture) state.gesture = dependency<StoreKit::UuidGenerator>()();
    // Kept for the let-go, which brings no place of its own to this handler.
    state.lastSent = looksReducerCamera({CameraChange::Moved{action.to, action.in}});
    return asking(state.lastSent, state, EditStep{state.gesture});
}

// The last place once more, under the drag's gesture, so the step ends where the picture was let go.
auto LooksReducer::on(State& state, const FaceLetGo&) const -> Effect
{
    // Both are taken out and cleared before the test below, so the next drag starts with a new
    // gesture. A let-go without a movement before it, or a second one in a row, finds nothing to
    // send.
    const auto last = std::exchange(state.lastSent, std::nullopt);
    const auto gesture = std::exchange(state.gesture, std::nullopt);
    if (!last) return {};
    return asking(last, state, EditStep{gesture});
}

auto LooksReducer::on(State& state, const Updated& action) const -> Effect
{
    // Leaves the gesture and the last change alone: an update that arrives in the middle of a drag
    // must not break its step in two.
    state.part = action.part;
    return {};
}

// Only a recording that is gone sounds; the other refusals say nothing here.
auto LooksReducer::on(State&, const Answered& action) const -> Effect
{
    // Success ends here as well, since it is not equal to this refusal. The changed look arrives
    // through `Updated`, not through the answer.
    if (action.outcome != ChangeOutcome::refused(ChangeRefusal::nothingThere)) return {};
    return Effect::run([refuse = dependency<SignalRefusalUseCase>()]() -> Task<> { co_await refuse.execute(); });
}

// An open panel's answer is dropped; changes already asked for run to their end.
auto LooksReducer::on(State&, const SceneFinished&) const -> Effect
{
    // Each picture kind has a cancel identifier of its own, so both must be named. The effects
    // made by `asking` carry none and are not touched.
    return Effect::merge(Effect::cancel(CancelID::picture(LookPictureKind::cursor)),
                         Effect::cancel(CancelID::picture(LookPictureKind::backdrop)));
}

auto LooksReducer::asking(std::optional<RecordingChange> change, const State& state, EditStep step) -> Effect
{
    // An empty change ends here without an effect, so callers may pass on an optional without
    // testing it.
    if (!change) return {};
    // The effect runs after this function has returned, so it takes copies of the identifier, the
    // step and the change; a reference to `state` must not be captured. The use case is looked up
    // now, while the effect is built.
    return Effect::run([apply = dependency<ChangeRecordingUseCase>(), change = std::move(*change), id = state.id,
                        step](Send<Action> send) -> Task<> {
        const auto outcome = co_await apply.execute(change, id, step);
        // Success and refusal are both sent; the handler of `Answered` decides which of them is
        // heard.
        send(Internal{Answered{outcome}});
    });
}

// A cancelled panel, a picture that cannot be kept or a newer request of the same kind: nothing is sent and
// nothing sounds.
auto LooksReducer::choosingPicture(PickedFileKind file, LookPictureKind kind, const State& state) -> Effect
{
    // Three waits in a row: choose a file, keep the picture, ask for the change. The recording's
    // identifier is copied at the start, so the picture goes to the recording the panel was opened
    // for. The cancel identifier is per kind, so a pointer picture does not displace a backdrop
    // picture still being chosen.
    return Effect::run([choose = dependency<ChooseFileUseCase>(), keep = dependency<KeepLookPictureUseCase>(),
                        apply = dependency<ChangeRecordingUseCase>(), id = state.id, file,
                        kind](Send<Action> send) -> Task<> {
               const auto url = co_await choose.execute(file);
               // Cancelling may arrive during a wait, so it is tested after this one and the next.
               // Without the test, an answer no longer wanted would still change the recording.
               if (!url || send.isCancelled()) co_return;
               const auto path = co_await keep.execute(*url, kind);
               // An empty path means the picture was not kept, and the look stays as it was.
               if (!path || send.isCancelled()) co_return;
               // Carries the path `keep` returned, not the chosen file's own location. No separate
               // change of shape or ground is asked for along with it.
               const RecordingChange change = kind == LookPictureKind::cursor
                                                  ? cursor({CursorChange::Picture{*path}})
                                                  : backdrop({BackdropChange::Picture{*path}});
               const auto outcome = co_await apply.execute(change, id, EditStep::single());
               send(Internal{Answered{outcome}});
           })
        .cancellable(CancelID::picture(kind), true);
}

} // namespace EditorFeature
