/*
 * Builds the panel's store, view and output route, and answers the panel's requests. `make` gives
 * the store a relay first and connects that relay to the coordinator last; from then on a request
 * travels from the reducer's delegate through the relay to `handle`, which passes it to the host
 * or the workspace. `build` shows a view over the same store, and `willFinish` tells that store to
 * wind down.
 */
#include "LibraryFeature/LibraryCoordinator.h"

#include "LibraryFeature/Domain/UseCase/StreamMarkedRecordingUseCase.h"
#include "LibraryFeature/UI/LibraryView.h"

#include <AsyncKit/Executor.h>

#include <system_error>

namespace LibraryFeature {

using Relay = CoordinatorsKit::SceneOutputRelay<LibrarySceneOutput>;

std::shared_ptr<LibraryCoordinator> LibraryCoordinator::make(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                                                             LibraryFeatureInterface::LibraryHost host,
                                                             const LibraryUseCases& useCases,
                                                             LibraryWorkspace workspace,
                                                             std::filesystem::path libraryFolder)
{
    auto relay = std::make_shared<Relay>();
    // The store needs its delegate before the coordinator exists, so it gets the relay. The
    // closure borrows `host`, and so relies on running before `host` is moved below.
    auto store = std::make_unique<StoreKit::Store<LibraryReducer>>(
        LibraryReducer::State{}, LibraryReducer{}, [&](StoreKit::DependencyValues& values) {
            useCases.inject(values);
            values.set(StreamMarkedRecordingUseCase{host.markedRecording});
            values.set(LibrarySceneDelegate{[relay](const LibrarySceneOutput& output) { relay->send(output); }});
        });
    // The constructor is private, so `std::make_shared` could not reach it.
    std::shared_ptr<LibraryCoordinator> made(new LibraryCoordinator(std::move(place), std::move(host),
                                                                    std::move(workspace), std::move(libraryFolder),
                                                                    std::move(store)));
    relay->connect(made);
    return made;
}

LibraryCoordinator::LibraryCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                                       LibraryFeatureInterface::LibraryHost host, LibraryWorkspace workspace,
                                       std::filesystem::path libraryFolder,
                                       std::unique_ptr<StoreKit::Store<LibraryReducer>> store)
    : place_(std::move(place)), host_(std::move(host)), workspace_(std::move(workspace)),
      libraryFolder_(std::move(libraryFolder)), store_(std::move(store))
{
}

CoordinatorsKit::StartStrategy LibraryCoordinator::build()
{
    CoordinatorsKit::HostedScene scene([this] { return new LibraryView(store_->view()); });
    return CoordinatorsKit::StartStrategy::sync(
        CoordinatorsKit::DisplayType::scene(std::move(scene), CoordinatorsKit::SceneTransitionStyle::place(place_)));
}

void LibraryCoordinator::willFinish()
{
    // Ends the list, marked and carried streams and sets `isFinished`, after which a late
    // `OnAppear` starts nothing.
    store_->send(LibraryReducer::Internal{LibraryReducer::SceneFinished{}});
}

void LibraryCoordinator::handle(const LibrarySceneOutput& output)
{
    AsyncKit::expectMainThread("LibraryCoordinator::handle");
    std::visit(
        [this](const auto& request) {
            using Request = std::decay_t<decltype(request)>;
            if constexpr (std::is_same_v<Request, LibrarySceneOutput::Recording>) {
                // The host may leave this callback empty; the request is then dropped.
                if (host_.openRecording) host_.openRecording(request.id);
            } else if constexpr (std::is_same_v<Request, LibrarySceneOutput::Finder>) {
                // A folder removed from outside while it was listed: the file manager would open on an error.
                std::error_code error;
                // `/lib/Talk/./` becomes `/lib/Talk/`, whose file name is empty, and then
                // `/lib/Talk`, so the reveal names the folder itself.
                std::filesystem::path folder = std::filesystem::path(request.path).lexically_normal();
                if (folder.filename().empty() && folder.has_parent_path()) folder = folder.parent_path();
                // With `error` passed, a failed lookup yields false instead of throwing; a plain
                // file counts as missing too.
                const bool exists = std::filesystem::is_directory(folder, error);
                workspace_.reveal(exists ? folder : libraryFolder_);
            } else {
                // Takes whatever alternative is left, so one added to the output would land here
                // without a compile error.
                if (host_.openCloudCopiesSettings) host_.openCloudCopiesSettings();
            }
        },
        output.value);
}

} // namespace LibraryFeature
