#pragma once

#include "SettingsFeature/UI/CloudCopies/CloudCopiesReducer.h"
#include "SettingsFeature/UI/Permissions/PermissionsReducer.h"

#include <SettingsFeatureInterface/SettingsSection.h>

#include <StoreKit/StoreKit.h>

#include <variant>

namespace SettingsFeature {

// The settings window: which section is shown, and both sections' states. Of its own it switches the section
// (chosen or commanded alike) and tells both sections, the copies first, that the scene has finished. The
// sections' actions pass through untouched.
class SettingsReducer {
public:
    struct State {
        SettingsFeatureInterface::SettingsSection section = SettingsFeatureInterface::SettingsSection::cloudCopies;
        CloudCopiesReducer::State cloudCopies;
        PermissionsReducer::State permissions;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(section, cloudCopies, permissions)
    };

    struct SectionChosen {
        SettingsFeatureInterface::SettingsSection section;
        bool operator==(const SectionChosen&) const = default;
        STOREKIT_FIELDS(section)
    };
    using View = std::variant<SectionChosen>;

    struct SectionCommanded {
        SettingsFeatureInterface::SettingsSection section;
        bool operator==(const SectionCommanded&) const = default;
        STOREKIT_FIELDS(section)
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<SectionCommanded, SceneFinished>;

    using Action = std::variant<View, Internal, CloudCopiesReducer::Action, PermissionsReducer::Action>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    StoreKit::Effect<Action> reduceOwn(State& state, const Action& action) const;

    CloudCopiesReducer cloudCopies_;
    PermissionsReducer permissions_;
};

} // namespace SettingsFeature
