/*
 * Builds the objects the whole process shares, wires five features to them and assembles the
 * window's coordinator. features() yields setups that hold no keeper or relay; bootstrap() runs
 * them in order with the shared ones, then reports trouble with the settings file through the same
 * relay. makeAppCoordinator() fetches the features back from the module registry, so bootstrap()
 * has to come first. Both calls need the same keeper and relay, or both can be left to the
 * defaults.
 */
#include "VantrelApp/ModulesConfigurator.h"

#include "VantrelApp/EditorEnvironment.h"
#include "VantrelApp/ImportEnvironment.h"
#include "VantrelApp/LibraryEnvironment.h"
#include "VantrelApp/RecordingEnvironment.h"
#include "VantrelApp/SettingsEnvironment.h"

#include <AsyncKit/ContinuousClock.h>
#include <AsyncKit/Task.h>
#include <DesignKit/DesktopRefusals.h>
#include <EditorFeatureIntegration/EditorFilesUnderWayAdapter.h>
#include <FoundationKit/DefaultsSuite.h>
#include <FoundationKit/Log.h>
#include <IntegrationKit/ModuleRegistry.h>
#include <IntegrationKit/RecordingsKeeper.h>
#include <MediaKit/Importer.h>

namespace VantrelApp {

using namespace IntegrationKit;

std::shared_ptr<TakeKeeperKit::TakeKeeper> ModulesConfigurator::keeper()
{
    // The static is initialised once, even with callers on several threads, so they all share this
    // keeper, and the environment it gets is the one read at the first call.
    static const auto shared = std::make_shared<TakeKeeperKit::TakeKeeper>(processEnvironment(), &FoundationKit::Date::now,
                                                                           std::nullopt, 1.5);
    return shared;
}

std::shared_ptr<NoticeRelay> ModulesConfigurator::notices()
{
    // Routing the refusals is part of the static's initialiser, so it happens once, together with
    // the relay's creation, and not at each call.
    static const auto shared = [] {
        auto relay = std::make_shared<NoticeRelay>();
        // What the desktop could not do for a button is said in the window's corner, at once.
        DesignKit::routeDesktopRefusals(relay->showNotice(NoticeRelay::Source::editor));
        return relay;
    }();
    return shared;
}

ImportEnvironment::TakeMaker ModulesConfigurator::importer()
{
    // The lambda captures nothing and takes file and progress by value: the coroutine keeps its
    // own copies across the suspension, so neither the caller's arguments nor this closure has to
    // outlive the call.
    return [](std::filesystem::path file, std::function<void(double)> progress) -> AsyncKit::Task<RodeDid::Take> {
        co_await AsyncKit::onPool();
        co_return MediaKit::Importer::take(file, progress);
    };
}

std::vector<ModulesConfigurator::FeatureSetup> ModulesConfigurator::features()
{
    // Made once and copied into the import entry's closure, which the returned vector owns, so
    // that setup still works after this function has returned.
    ImportEnvironment::TakeMaker importer = ModulesConfigurator::importer();
    return {
        {"settings", [](const auto& keeper, const auto& notices, const auto& environment) {
             // In each entry configure comes before prepareModule, so the module is prepared with
             // its environment already in place.
             SettingsFeatureIntegration::configure(SettingsEnvironment::make(notices, environment, keeper));
             SettingsFeatureIntegration::prepareModule();
         }},
        {"editor", [](const auto& keeper, const auto& notices, const auto& environment) {
             EditorFeatureIntegration::configure(EditorEnvironment::make(keeper, notices, environment));
             EditorFeatureIntegration::prepareModule();
         }},
        {"import", [importer](const auto& keeper, const auto& notices, const auto& environment) {
             ImportFeatureIntegration::configure(ImportEnvironment::make(keeper, notices, environment, importer));
             ImportFeatureIntegration::prepareModule();
         }},
        {"recording", [](const auto& keeper, const auto& notices, const auto& environment) {
             RecordingFeatureIntegration::configure(RecordingEnvironment::make(keeper, notices, environment));
             RecordingFeatureIntegration::prepareModule();
         }},
        {"library", [](const auto& keeper, const auto& notices, const auto&) {
             LibraryFeatureIntegration::configure(LibraryEnvironment::make(keeper, notices));
             LibraryFeatureIntegration::prepareModule();
         }},
    };
}

void ModulesConfigurator::bootstrap(std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper,
                                    std::shared_ptr<NoticeRelay> notices, const std::vector<FeatureSetup>& setups)
{
    // The parameters hide the static functions of the same name, hence the qualified calls; a null
    // argument is replaced by the shared object.
    if (!keeper) keeper = ModulesConfigurator::keeper();
    if (!notices) notices = ModulesConfigurator::notices();
    for (const auto& setup : setups) {
        setup.configureAndPrepare(keeper, notices, processEnvironment());
        qCInfo(FoundationKit::logCategory("app"), "configured the %s feature", setup.name.c_str());
    }
    // A settings file that could not be read whole was reset, and a choice in it that is not offered was set to
    // the nearest one: said once, with where the file as it was is kept.
    auto& defaults = FoundationKit::DefaultsSuite::named(FoundationKit::DefaultsSuite::tavro().name());
    const auto damage = defaults.takeDamage();
    const auto replaced = defaults.takeReplaced();
    if (damage || !replaced.empty()) {
        std::string said;
        if (damage) said = "Your settings could not be read (" + *damage + "), so the choices in it were reset.";
        if (!replaced.empty()) {
            std::string which;
            // Joins the names as a sentence does. For three, i = 0 puts nothing before the name, i
            // = 1 a comma and i = 2, the last, " and ", which gives "a, b and c"; two give "a and
            // b".
            for (std::size_t i = 0; i < replaced.size(); ++i)
                which += (i == 0 ? "" : i + 1 == replaced.size() ? " and " : ", ") + replaced[i];
            // With no damage text before it the sentence opens with "Your settings held",
            // otherwise it goes on with " They held"; the count of names chooses between singular
            // and plural wording.
            said += std::string(said.empty() ? "Your settings" : " They") + " held "
                + (replaced.size() == 1 ? "a choice" : "choices") + " that the program does not offer, so "
                + (replaced.size() == 1 ? "it was" : "each was") + " set to the nearest one: " + which + ".";
        }
        // The overload that takes an error code does not throw; when the look-up fails it answers
        // false, and the text then says that the file could not be kept.
        std::error_code error;
        const auto kept = defaults.damagedPath();
        said += std::filesystem::exists(kept, error) ? " The file as it was is kept as " + kept.string() + "."
                                                     : " The file as it was could not be kept beside it.";
        notices->showNotice(NoticeRelay::Source::library)(said);
    }
}

std::shared_ptr<AppCoordinator> ModulesConfigurator::makeAppCoordinator(std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper,
                                                                        std::shared_ptr<NoticeRelay> notices,
                                                                        FoundationKit::DefaultsSuite* defaults)
{
    if (!keeper) keeper = ModulesConfigurator::keeper();
    if (!notices) notices = ModulesConfigurator::notices();
    // Every feature was configured at start-up; one missing stops the program, naming it.
    MainWindowCoordinator::Features features;
    features.importer = ModuleRegistry::resolve<ImportFeatureInterface::ImportFeatureProtocol>();
    features.settings = ModuleRegistry::resolve<SettingsFeatureInterface::SettingsFeatureProtocol>();
    features.library = ModuleRegistry::resolve<LibraryFeatureInterface::LibraryFeatureProtocol>();
    features.editor = ModuleRegistry::resolve<EditorFeatureInterface::EditorFeatureProtocol>();
    features.recording = ModuleRegistry::resolve<RecordingFeatureInterface::RecordingFeatureProtocol>();
    auto recordings = RecordingsKeeper::make(keeper);
    // The empty editor lists the imports under way.
    auto filesUnderWay = EditorFeatureIntegration::EditorFilesUnderWayAdapter::filesUnderWay(
        features.importer->getStreamFilesUnderWayUseCase());
    // features is moved from here, so the stream of files under way has to be fetched from
    // features.importer before this line.
    auto mainWindow = std::make_shared<MainWindowCoordinator>(std::move(features), std::move(recordings),
                                                              std::move(filesUnderWay), std::move(notices), defaults,
                                                              std::make_shared<AsyncKit::ContinuousClock>());
    return std::make_shared<AppCoordinator>(std::move(mainWindow));
}

ModulesConfigurator::Environment ModulesConfigurator::processEnvironment()
{
    return FoundationKit::DefaultsSuite::processEnvironment();
}

} // namespace VantrelApp
