/*
 * Joins the drop, room and picture reducers under one state and carries messages between them.
 * Each action first passes through the children, then through `reduceOwn`, which turns the root's
 * own actions into child actions and reads what the drop and room children report. The children do
 * not touch each other's state: a drop report becomes an internal action of the room, a delegate
 * of the root, or both. What the room reports goes up as a delegate.
 */
#include "EditorFeature/UI/Carrying/CarryingReducer.h"

#include "EditorFeature/Domain/Model/TrackDrop.h"

namespace EditorFeature {

namespace {

using CarryingAction = CarryingReducer::Action;

// The alternative is named outright because a child action is itself a variant; the wrapper then
// does not depend on which conversion the outer variant would pick.
CarryingAction toDrop(DropReducer::Action action)
{
    return CarryingAction(std::in_place_type<DropReducer::Action>, std::move(action));
}

CarryingAction toRoom(RoomReducer::Action action)
{
    return CarryingAction(std::in_place_type<RoomReducer::Action>, std::move(action));
}

CarryingAction toPicture(PictureDropReducer::Action action)
{
    return CarryingAction(std::in_place_type<PictureDropReducer::Action>, std::move(action));
}

// Letting go between two pieces is offered: the room shows what would arrive only then.
bool carryingOffersBetween(const DropReducer::State& drop)
{
    // With nothing carried there is nothing to offer. Otherwise the answer depends on what is
    // carried and on what the recording can receive, not on where the pointer is.
    const auto carried = drop.carrying();
    if (!carried) return false;
    const auto offers = TrackDrop::offers(*carried, drop.aiming.receiving);
    return std::holds_alternative<TrackDrop::Offers::Between>(offers.value) ||
           std::holds_alternative<TrackDrop::Offers::BetweenOrAngle>(offers.value);
}

} // namespace

// The root and its three children share one id, so build the state here rather than setting the
// parts one by one.
CarryingReducer::State CarryingReducer::State::make(FoundationKit::Uuid id)
{
    State state;
    state.id = id;
    state.drop = DropReducer::State::make(id);
    state.room = RoomReducer::State::make(id);
    state.picture.id = id;
    return state;
}

StoreKit::Effect<CarryingReducer::Action> CarryingReducer::reduce(State& state, const Action& action) const
{
    using StoreKit::child;
    // The order matters: the root's own step comes last, so it sees the children's state after
    // they have handled the same action.
    return StoreKit::compose(state, action, child(drop_, &State::drop), child(room_, &State::room),
                             child(picture_, &State::picture),
                             [this](State& state, const Action& action) { return reduceOwn(state, action); });
}

auto CarryingReducer::reduceOwn(State& state, const Action& action) const -> Effect
{
    if (const auto* view = std::get_if<View>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *view);
    if (const auto* internal = std::get_if<Internal>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *internal);
    // Only delegates are matched here. Other child actions were dealt with by the child itself and
    // end in the empty effect below, as do the picture child's delegates.
    if (const auto* drop = StoreKit::match<DropReducer::Action, DropReducer::Delegate>(action))
        return onDrop(state, *drop);
    if (const auto* room = StoreKit::match<RoomReducer::Action, RoomReducer::Delegate>(action)) return onRoom(*room);
    return {};
}

// The room has no work to start on appearing.
auto CarryingReducer::on(State&, const OnAppear&) const -> Effect
{
    return Effect::merge(Effect::send(toDrop(DropReducer::View{DropReducer::OnAppear{}})),
                         Effect::send(toPicture(PictureDropReducer::View{PictureDropReducer::OnAppear{}})));
}

auto CarryingReducer::on(State& state, const Laid& action) const -> Effect
{
    // The exchange stores the new value and hands back the old one, which the comparisons below
    // need.
    const std::optional<CarryingInput> before = std::exchange(state.input, action.input);
    const std::optional<TrackFrame> frameBefore = std::exchange(state.frame, action.frame);
    const CarryingInput& input = action.input;
    const bool frameChanged = frameBefore != action.frame;

    std::vector<Effect> sends;
    // Each child is told only when something it reads has changed. The first `Laid` has no
    // `before`, so it reaches all three; the test for it also has to come first, since the rest
    // dereference `before`.
    if (!before || before->receiving != input.receiving || frameChanged)
        sends.push_back(Effect::send(toDrop(DropReducer::Internal{DropReducer::Laid{input.receiving, action.frame}})));

    // Compared in the room's own reduced form, so a change in the input that the room does not
    // read sends it nothing.
    const RoomInput roomInput = RoomInput::of(input);
    if (!before || RoomInput::of(*before) != roomInput || frameChanged)
        sends.push_back(Effect::send(toRoom(RoomReducer::Internal{RoomReducer::Laid{roomInput, action.frame}})));

    // The picture child takes no frame. When only the frame changes, the drop and room children
    // are told and this one is not; when `tracksShown` changes, this one is told and the drop
    // child is not.
    if (!before || before->receiving != input.receiving || before->tracksShown != input.tracksShown)
        sends.push_back(Effect::send(
            toPicture(PictureDropReducer::Internal{PictureDropReducer::Laid{input.receiving, input.tracksShown}})));
    return Effect::merge(std::move(sends));
}

auto CarryingReducer::on(State&, const MediaAsked&) const -> Effect
{
    // The root keeps no media state of its own; this request and the three that follow are passed
    // down for the room to carry out.
    return Effect::send(toRoom(RoomReducer::Internal{RoomReducer::MediaAsked{}}));
}

auto CarryingReducer::on(State&, const CancelPutIn&) const -> Effect
{
    return Effect::send(toRoom(RoomReducer::Internal{RoomReducer::CancelPutIn{}}));
}

auto CarryingReducer::on(State&, const Arrive&) const -> Effect
{
    return Effect::send(toRoom(RoomReducer::Internal{RoomReducer::Arrive{}}));
}

auto CarryingReducer::on(State&, const NotShown&) const -> Effect
{
    return Effect::send(toRoom(RoomReducer::Internal{RoomReducer::NotShown{}}));
}

auto CarryingReducer::on(State&, const SceneFinished&) const -> Effect
{
    // All three children are told, as each ends its own work.
    return Effect::merge(Effect::send(toDrop(DropReducer::Internal{DropReducer::SceneFinished{}})),
                         Effect::send(toRoom(RoomReducer::Internal{RoomReducer::SceneFinished{}})),
                         Effect::send(toPicture(PictureDropReducer::Internal{PictureDropReducer::SceneFinished{}})));
}

// Read after the drop child handled its own action, so `coming` and `carrying` are already the new ones.
auto CarryingReducer::onDrop(const State& state, const DropReducer::Delegate& action) const -> Effect
{
    // Every delegate type has its branch, and the assertion in the last one turns an unhandled new
    // type into a build error instead of treating it as `CarriedAway`.
    return std::visit(
        [&](const auto& a) -> Effect {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, DropReducer::CarriedTo>) {
                return Effect::send(toRoom(RoomReducer::Internal{RoomReducer::CarriedTo{a.place, a.length}}));
            } else if constexpr (std::is_same_v<A, DropReducer::LetGoBetween>) {
                return Effect::send(toRoom(RoomReducer::Internal{RoomReducer::Land{a.place, a.guest, a.length}}));
            } else if constexpr (std::is_same_v<A, DropReducer::PlacedReport>) {
                return Effect::send(Delegate{PlacedReport{a.placed}});
            } else if constexpr (std::is_same_v<A, DropReducer::CarryingChanged>) {
                // Whether a place between pieces is offered is worked out here, because it needs
                // the drop child's state, which the room does not see. The room gets both values
                // in one action, so they always belong to the same moment.
                RoomReducer::Coming coming{state.drop.coming(), carryingOffersBetween(state.drop)};
                return Effect::merge(Effect::send(toRoom(RoomReducer::Internal{std::move(coming)})),
                                     Effect::send(Delegate{CarryingChanged{}}));
            } else {
                static_assert(std::is_same_v<A, DropReducer::CarriedAway>);
                // The thing is no longer between two pieces, so the room is told to settle.
                return Effect::send(toRoom(RoomReducer::Internal{RoomReducer::Settle{}}));
            }
        },
        action);
}

// Needs no state, as it only renames the room's reports for the parent.
auto CarryingReducer::onRoom(const RoomReducer::Delegate& action) -> Effect
{
    return std::visit(
        [](const auto& a) -> Effect {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, RoomReducer::Joined>) {
                // The joined span travels with the delegate. The other two carry no values, so
                // whoever receives them has to read the new ones from the state.
                return Effect::send(Delegate{Joined{a.span}});
            } else if constexpr (std::is_same_v<A, RoomReducer::RoomsChanged>) {
                return Effect::send(Delegate{RoomsChanged{}});
            } else {
                static_assert(std::is_same_v<A, RoomReducer::ArrivalChanged>);
                return Effect::send(Delegate{ArrivalChanged{}});
            }
        },
        action);
}

} // namespace EditorFeature
