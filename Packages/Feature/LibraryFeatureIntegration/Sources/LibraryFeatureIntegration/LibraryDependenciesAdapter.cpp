/*
 * Connects the library's requirements to the editor, import and settings features. Each method
 * returns a function that resolves the other feature from the module registry when it runs, calls
 * that feature's use case and converts values between the two interfaces. The returned functions
 * capture nothing, so they stay usable after the adapter is gone. State streams keep just the
 * newest value, while the carried recording is forwarded with every change.
 */
#include "LibraryFeatureIntegration/LibraryDependenciesAdapter.h"

#include "LibraryFeatureIntegration/LibraryCloudCopiesAdapter.h"

#include <AsyncKit/Executor.h>
#include <EditorFeatureInterface/EditorFeatureProtocol.h>
#include <ImportFeatureInterface/ImportFeatureProtocol.h>
#include <IntegrationKit/Forwarded.h>
#include <IntegrationKit/ModuleRegistry.h>
#include <MappingKit/StreamMapping.h>
#include <SettingsFeatureInterface/SettingsFeatureProtocol.h>

namespace LibraryFeatureIntegration {

using namespace LibraryFeatureInterface;
using IntegrationKit::ModuleRegistry;
using ImportFeatureInterface::ImportUnderWay;
using Uuid = FoundationKit::Uuid;

namespace {

// The alternative decides, not the number of files: an empty Files still becomes given({}), and
// only Choosing leads to the user's choice. The argument is taken by value so that the paths can
// be moved out of it.
ImportFeatureInterface::ImportFiles importFilesOf(LibraryBringIn bringIn)
{
    if (auto* files = std::get_if<LibraryBringIn::Files>(&bringIn.value)) {
        return ImportFeatureInterface::ImportFiles::given(std::move(files->files));
    }
    return ImportFeatureInterface::ImportFiles::chosenByUser();
}

// Only BringingIn carries data, its fraction. Whatever is neither BringingIn nor LiningUp is
// reported as waiting, so a new stage added on the import side would compile and show as waiting
// until it gets a branch here.
LibraryIncomingFile::Stage stageOf(const ImportUnderWay::Stage& stage)
{
    if (const auto* bringingIn = std::get_if<ImportUnderWay::Stage::BringingIn>(&stage.value)) {
        return LibraryIncomingFile::Stage::bringingIn(bringingIn->fraction);
    }
    if (std::holds_alternative<ImportUnderWay::Stage::LiningUp>(stage.value)) return LibraryIncomingFile::Stage::liningUp();
    return LibraryIncomingFile::Stage::waiting();
}

// Keeps the order and length of the import feature's list; an empty list gives an empty list,
// which tells the reader that nothing is under way.
std::vector<LibraryIncomingFile> incomingFiles(const std::vector<ImportUnderWay>& list)
{
    std::vector<LibraryIncomingFile> files;
    files.reserve(list.size());
    for (const auto& underWay : list) files.push_back(LibraryDependenciesAdapter::incomingFile(underWay));
    return files;
}

// The import and settings features are looked up when a stream is asked for, so they may register after the
// library. Each value is a whole current state: the reader needs only the newest.
AsyncKit::Task<AsyncKit::AsyncStream<std::vector<LibraryIncomingFile>>> importsUnderWay()
{
    auto useCase = ModuleRegistry::resolve<ImportFeatureInterface::ImportFeatureProtocol>()->getStreamFilesUnderWayUseCase();
    auto source = co_await useCase();
    co_return MappingKit::mapped(std::move(source), AsyncKit::BufferingPolicy::newest(1), &incomingFiles);
}

AsyncKit::Task<AsyncKit::AsyncStream<LibraryCloudCopies>> copiesStatus()
{
    auto useCase = ModuleRegistry::resolve<SettingsFeatureInterface::SettingsFeatureProtocol>()->getStreamCloudCopiesStatusUseCase();
    auto source = co_await useCase();
    co_return MappingKit::mapped(std::move(source), AsyncKit::BufferingPolicy::newest(1), &LibraryCloudCopiesAdapter::map);
}

} // namespace

LibraryIncomingFile LibraryDependenciesAdapter::incomingFile(const ImportUnderWay& underWay)
{
    // Filled by position, so the order must follow the fields of LibraryIncomingFile; the closing
    // true marks the row as one that can be given up.
    return {underWay.id, underWay.name, underWay.cameras, stageOf(underWay.stage), underWay.made, true};
}

std::function<void(Uuid)> LibraryDependenciesAdapter::carry() const
{
    return [](Uuid recording) {
        // Checked before the registry is touched, because this call runs directly on the caller's
        // thread and not as a task.
        AsyncKit::expectMainThread("LibraryDependenciesAdapter's carry");
        ModuleRegistry::resolve<EditorFeatureInterface::EditorFeatureProtocol>()->getCarryRecordingUseCase()(recording);
    };
}

std::function<AsyncKit::AsyncStream<std::optional<Uuid>>()> LibraryDependenciesAdapter::carried() const
{
    return [] {
        // Wrapping the lookup in a function leaves it to forwarded() to open the editor's stream,
        // instead of opening it here.
        EditorFeatureInterface::StreamCarriedRecordingUseCase source = [] {
            return ModuleRegistry::resolve<EditorFeatureInterface::EditorFeatureProtocol>()
                ->getStreamCarriedRecordingUseCase()();
        };
        // Unbounded because the order of changes matters: if an id is quickly followed by none, a
        // buffer of one could drop the id and the reader would never learn of the carry. Both
        // sides use the same type, so the conversion returns its argument.
        return IntegrationKit::forwarded<std::optional<Uuid>, std::optional<Uuid>>(
            std::move(source), AsyncKit::BufferingPolicy::unbounded(), [](std::optional<Uuid> id) { return id; });
    };
}

std::function<AsyncKit::Task<void>(LibraryBringIn)> LibraryDependenciesAdapter::bringIn() const
{
    // Not a coroutine itself: the feature is resolved and its use case called at once, and the
    // caller receives the resulting task. The import feature must therefore be registered by the
    // time of this call, though not when bringIn() is asked for its function.
    return [](LibraryBringIn bringIn) {
        auto importer = ModuleRegistry::resolve<ImportFeatureInterface::ImportFeatureProtocol>();
        return importer->getBringInUseCase()(importFilesOf(std::move(bringIn)));
    };
}

std::function<AsyncKit::Task<AsyncKit::AsyncStream<std::vector<LibraryIncomingFile>>>()>
LibraryDependenciesAdapter::incoming() const
{
    return [] { return importsUnderWay(); };
}

std::function<AsyncKit::Task<void>(Uuid)> LibraryDependenciesAdapter::giveUpIncoming() const
{
    return [](Uuid id) {
        return ModuleRegistry::resolve<ImportFeatureInterface::ImportFeatureProtocol>()->getGiveUpFilesUseCase()(id);
    };
}

std::function<AsyncKit::Task<AsyncKit::AsyncStream<LibraryCloudCopies>>()> LibraryDependenciesAdapter::cloudCopies() const
{
    return [] { return copiesStatus(); };
}

} // namespace LibraryFeatureIntegration
