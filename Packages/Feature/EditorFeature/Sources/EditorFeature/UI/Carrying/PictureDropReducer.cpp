#include "EditorFeature/UI/Carrying/PictureDropReducer.h"

#include "EditorFeature/UI/Log/EditorLogging.h"

namespace EditorFeature {

StoreKit::Effect<PictureDropReducer::Action> PictureDropReducer::reduce(State& state, const Action& action) const
{
    return std::visit([&](const auto& group) { return std::visit([&](const auto& a) { return on(state, a); }, group); },
                      action);
}

auto PictureDropReducer::on(State&, const OverPicture&) const -> Effect
{
    return {};
}

auto PictureDropReducer::on(State& state, const LeftPicture&) const -> Effect
{
    state.told.reset();
    state.loggedLine.reset();
    return {};
}

auto PictureDropReducer::on(State& state, const DroppedOnPicture&) const -> Effect
{
    state.told.reset();
    state.loggedLine.reset();
    StoreKit::dependency<EditorLogging>().drag("let go on the picture: nothing done");
    return {};
}

} // namespace EditorFeature
