#pragma once

namespace IntegrationKit {

// The import feature as the application reaches it, through the module registry.
class ImportFeatureProtocol {
public:
    virtual ~ImportFeatureProtocol() = default;
};

} // namespace IntegrationKit
