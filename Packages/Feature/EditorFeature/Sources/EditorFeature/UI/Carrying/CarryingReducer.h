#pragma once

#include "EditorFeature/UI/Carrying/PictureDropReducer.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <variant>

namespace EditorFeature {

// Files and recordings carried onto the tracks. For now the picture's share of it; the tracks' drops, the
// room made for an arrival and the carried recording come with carrying.
class CarryingReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        PictureDropReducer::State picture;

        static State make(FoundationKit::Uuid id);

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, picture)
    };

    using Action = std::variant<PictureDropReducer::Action>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    PictureDropReducer picture_;
};

} // namespace EditorFeature
