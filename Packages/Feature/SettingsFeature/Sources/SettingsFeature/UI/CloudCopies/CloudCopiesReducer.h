#pragma once

#include "SettingsFeature/UI/CloudCopies/CloudCopiesViewModel.h"
#include "SettingsFeature/UI/CloudCopies/CloudCopiesViewModelMapper.h"

#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>

namespace SettingsFeature {

// The copies section: follows the keeper's standing while its window lives, measures the room once per window,
// switches copies and asks the coordinator for the settings page or the folder a button stands for. The switch
// moves only when the keeper publishes its new standing.
class CloudCopiesReducer {
public:
    struct State {
        std::optional<CloudCopiesViewModel> viewModel;
        bool isObserving = false;
        bool isFinished = false;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(viewModel, isObserving, isFinished)
    };

    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    struct SwitchTapped {
        bool operator==(const SwitchTapped&) const = default;
    };
    struct TroubleButtonTapped {
        bool operator==(const TroubleButtonTapped&) const = default;
    };
    struct ShowCopiesTapped {
        bool operator==(const ShowCopiesTapped&) const = default;
    };
    struct StorageTapped {
        bool operator==(const StorageTapped&) const = default;
    };
    using View = std::variant<OnAppear, SwitchTapped, TroubleButtonTapped, ShowCopiesTapped, StorageTapped>;

    struct CopiesUpdated {
        CloudCopiesViewModel model;
        bool operator==(const CopiesUpdated&) const = default;
        STOREKIT_FIELDS(model)
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<CopiesUpdated, SceneFinished>;

    using Action = std::variant<View, Internal>;

    enum class CancelID { updates, measure };
    enum class TapID { switchTapped };

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    StoreKit::Effect<Action> reduceView(State& state, const View& action) const;
    StoreKit::Effect<Action> updates() const;
    static StoreKit::Effect<Action> output(SettingsSceneOutput output);

    CloudCopiesViewModelMapper mapper_;
};

} // namespace SettingsFeature
