#include "VantrelApp/ModulesConfigurator.h"

#include <FoundationKit/DefaultsSuite.h>
#include <IntegrationKit/ModuleRegistry.h>
#include <IntegrationKit/RecordingsKeeper.h>

#include <QApplication>

namespace VantrelApp {

using namespace IntegrationKit;

std::shared_ptr<TakeKeeperKit::TakeKeeper> ModulesConfigurator::keeper()
{
    static const auto shared = std::make_shared<TakeKeeperKit::TakeKeeper>(processEnvironment(), &FoundationKit::Date::now,
                                                                           std::nullopt, 1.5);
    return shared;
}

std::shared_ptr<NoticeRelay> ModulesConfigurator::notices()
{
    static const auto shared = std::make_shared<NoticeRelay>();
    return shared;
}

std::vector<ModulesConfigurator::FeatureSetup> ModulesConfigurator::features()
{
    // Each feature joins here, in this order, as its module is built: settings, editor, import, recording,
    // library.
    return {};
}

void ModulesConfigurator::bootstrap(std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper,
                                    std::shared_ptr<NoticeRelay> notices, const std::vector<FeatureSetup>& setups)
{
    if (!keeper) keeper = ModulesConfigurator::keeper();
    if (!notices) notices = ModulesConfigurator::notices();
    for (const auto& setup : setups) setup.configureAndPrepare(keeper, notices, processEnvironment());
}

std::shared_ptr<AppCoordinator> ModulesConfigurator::makeAppCoordinator(std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper,
                                                                        std::shared_ptr<NoticeRelay> notices,
                                                                        FoundationKit::DefaultsSuite* defaults)
{
    if (!keeper) keeper = ModulesConfigurator::keeper();
    if (!notices) notices = ModulesConfigurator::notices();
    // A feature whose module is not built yet is simply absent; once all five are, these become resolve().
    MainWindowCoordinator::Features features;
    features.importer = ModuleRegistry::resolveIfRegistered<ImportFeatureInterface::ImportFeatureProtocol>();
    features.settings = ModuleRegistry::resolveIfRegistered<SettingsFeatureInterface::SettingsFeatureProtocol>();
    features.library = ModuleRegistry::resolveIfRegistered<LibraryFeatureInterface::LibraryFeatureProtocol>();
    features.editor = ModuleRegistry::resolveIfRegistered<EditorFeatureInterface::EditorFeatureProtocol>();
    features.recording = ModuleRegistry::resolveIfRegistered<RecordingFeatureInterface::RecordingFeatureProtocol>();
    auto recordings = RecordingsKeeper::make(keeper);
    auto mainWindow = std::make_shared<MainWindowCoordinator>(std::move(features), std::move(recordings),
                                                              std::move(notices), defaults, [] { QApplication::beep(); });
    return std::make_shared<AppCoordinator>(std::move(mainWindow));
}

ModulesConfigurator::Environment ModulesConfigurator::processEnvironment()
{
    return FoundationKit::DefaultsSuite::processEnvironment();
}

} // namespace VantrelApp
