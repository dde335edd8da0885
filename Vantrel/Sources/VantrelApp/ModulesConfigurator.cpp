#include "VantrelApp/ModulesConfigurator.h"

#include <AsyncKit/ContinuousClock.h>
#include <FoundationKit/DefaultsSuite.h>
#include <IntegrationKit/ModuleRegistry.h>
#include <IntegrationKit/RecordingsKeeper.h>

namespace VantrelApp {

using namespace IntegrationKit;

namespace {

// What the editor lists as under way, until the editor's integration hands its own stream: nothing, and the
// stream stays open for as long as it is read.
MainWindowCoordinator::FilesUnderWayInEditor filesUnderWayInEditor()
{
    return [] {
        using Files = std::vector<EditorFeatureInterface::EditorFilesUnderWay>;
        auto [stream, continuation] = AsyncKit::AsyncStream<Files>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        continuation.yield(Files{});
        // Kept by its own end handler, which runs when the reader goes.
        continuation.onTermination([keep = continuation] {});
        return std::move(stream);
    };
}

} // namespace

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
                                                              filesUnderWayInEditor(), std::move(notices), defaults,
                                                              std::make_shared<AsyncKit::ContinuousClock>());
    return std::make_shared<AppCoordinator>(std::move(mainWindow));
}

ModulesConfigurator::Environment ModulesConfigurator::processEnvironment()
{
    return FoundationKit::DefaultsSuite::processEnvironment();
}

} // namespace VantrelApp
