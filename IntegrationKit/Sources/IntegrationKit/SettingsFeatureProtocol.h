#pragma once

namespace IntegrationKit {

// The settings feature as the application reaches it, through the module registry.
class SettingsFeatureProtocol {
public:
    virtual ~SettingsFeatureProtocol() = default;
};

} // namespace IntegrationKit
