#pragma once

#include "SettingsFeature/Domain/PermissionKind.h"
#include "SettingsFeature/UI/Permissions/PermissionsViewModel.h"
#include "SettingsFeature/UI/Permissions/PermissionsViewModelMapper.h"

#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>

namespace SettingsFeature {

// The permissions section: follows the permission standing while its scene lives and turns its buttons into
// requests, settings pages and a relaunch. It reaches the outside only through its use cases and the scene
// delegate; a request or relaunch under way runs to its end even after the scene has finished.
class PermissionsReducer {
public:
    struct State {
        std::optional<PermissionsViewModel> viewModel;
        bool isObserving = false;
        bool isFinished = false;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(viewModel, isObserving, isFinished)
    };

    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    struct ButtonTapped {
        PermissionKind kind = PermissionKind::screenRecording;
        PermissionButton button = PermissionButton::allow;
        bool operator==(const ButtonTapped&) const = default;
        STOREKIT_FIELDS(kind, button)
    };
    struct SystemSettingsTapped {
        bool operator==(const SystemSettingsTapped&) const = default;
    };
    using View = std::variant<OnAppear, ButtonTapped, SystemSettingsTapped>;

    struct PermissionsUpdated {
        PermissionsViewModel model;
        bool operator==(const PermissionsUpdated&) const = default;
        STOREKIT_FIELDS(model)
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<PermissionsUpdated, SceneFinished>;

    using Action = std::variant<View, Internal>;

    enum class CancelID { updates };
    // One identity per permission kind's Allow, one for Relaunch: a repeated tap replaces its own.
    struct TapID {
        struct Allow {
            PermissionKind kind;
            bool operator==(const Allow&) const = default;
        };
        struct Relaunch {
            bool operator==(const Relaunch&) const = default;
        };
        std::variant<Allow, Relaunch> value;

        static TapID allow(PermissionKind kind) { return {Allow{kind}}; }
        static TapID relaunch() { return {Relaunch{}}; }
        bool operator==(const TapID&) const = default;
    };

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    StoreKit::Effect<Action> reduceView(State& state, const View& action) const;
    StoreKit::Effect<Action> subscription() const;

    PermissionsViewModelMapper mapper_;
};

} // namespace SettingsFeature
