#pragma once

#include "VantrelApp/AppCoordinator.h"
#include "VantrelApp/ImportEnvironment.h"

#include <IntegrationKit/NoticeRelay.h>
#include <TakeKeeperKit/TakeKeeper.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace FoundationKit {
class DefaultsSuite;
}

namespace VantrelApp {

// The objects that exist once per process, and the wiring of the features into the module registry.
class ModulesConfigurator {
public:
    using Environment = std::map<std::string, std::string>;

    // One feature's integration: hands it its environment (built from the keeper, the relay and the process
    // environment read afresh) and prepares its module.
    struct FeatureSetup {
        std::string name;
        std::function<void(const std::shared_ptr<TakeKeeperKit::TakeKeeper>&,
                           const std::shared_ptr<IntegrationKit::NoticeRelay>&, const Environment&)>
            configureAndPrepare;
    };

    ModulesConfigurator() = delete;

    // Made on first use: the keeper of the library (settling 1.5 s) and the one notice relay.
    static std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper();
    static std::shared_ptr<IntegrationKit::NoticeRelay> notices();

    // The importer the import feature is given: Importer::take on the pool (it decodes and encodes).
    static ImportEnvironment::TakeMaker importer();

    // The features whose modules are built, in the order settings, editor, import, recording, library.
    static std::vector<FeatureSetup> features();

    // Configures and prepares each feature in order; a missing keeper or relay is the process's own.
    static void bootstrap(std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper = nullptr,
                          std::shared_ptr<IntegrationKit::NoticeRelay> notices = nullptr,
                          const std::vector<FeatureSetup>& setups = features());
    // Resolves the features (import, settings, library, editor, recording), makes the recordings keeper and
    // the main window's coordinator, and answers the root, not started.
    static std::shared_ptr<AppCoordinator> makeAppCoordinator(std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper,
                                                              std::shared_ptr<IntegrationKit::NoticeRelay> notices,
                                                              FoundationKit::DefaultsSuite* defaults);

    static Environment processEnvironment();
};

} // namespace VantrelApp
