#pragma once

#include <StoreKit/StoreKit.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

// A reducer for testing the store itself: it logs every action it applies and answers with the effect
// that the test's script gives for it.
struct ScriptedReducer {
    struct State {
        std::vector<std::string> log;
        int count = 0;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(log, count)
    };
    struct Named {
        std::string name;
        bool operator==(const Named&) const = default;
        STOREKIT_FIELDS(name)
    };
    using Action = std::variant<Named>;
    using Script = std::function<StoreKit::Effect<Action>(State&, const std::string&)>;

    Script script;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const
    {
        const auto& name = std::get<Named>(action).name;
        state.log.push_back(name);
        return script ? script(state, name) : StoreKit::Effect<Action>();
    }
};

using Scripted = StoreKit::Effect<ScriptedReducer::Action>;

inline ScriptedReducer::Action named(std::string name)
{
    return ScriptedReducer::Named{std::move(name)};
}

// The state change of applying `name`.
inline std::function<void(ScriptedReducer::State&)> logged(std::string name)
{
    return [name](ScriptedReducer::State& state) { state.log.push_back(name); };
}
