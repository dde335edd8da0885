#pragma once

namespace IntegrationKit {

// The library feature as the application reaches it, through the module registry.
class LibraryFeatureProtocol {
public:
    virtual ~LibraryFeatureProtocol() = default;
};

} // namespace IntegrationKit
