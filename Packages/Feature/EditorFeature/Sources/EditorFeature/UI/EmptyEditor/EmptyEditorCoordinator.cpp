/*
 * Joins the empty editor's store to the application's host. The host's functions are wrapped as
 * tasks and given to the store as use cases, so the reducer never sees the host itself. The
 * request to record travels back through the relay to the coordinator, which calls the host. When
 * the scene finishes, the store is told, and that ends its subscription to the files.
 */
#include "EditorFeature/UI/EmptyEditor/EmptyEditorCoordinator.h"

#include "EditorFeature/Domain/UseCase/BringInFilesUseCase.h"
#include "EditorFeature/Domain/UseCase/ChooseFilesToBringInUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamFilesUnderWayUseCase.h"
#include "EditorFeature/UI/EmptyEditor/EmptyEditorView.h"

#include <AsyncKit/Executor.h>

namespace EditorFeature {

using EditorFeatureInterface::EditorFilesUnderWay;
using EditorFeatureInterface::EditorHost;

namespace {

using BringIn = std::function<void(std::vector<std::filesystem::path>)>;

// The arguments are taken by value, so the coroutine keeps its own copies while it waits for the
// main thread. An empty host function makes this a task that does nothing.
AsyncKit::Task<void> bringingIn(BringIn bringIn, std::vector<std::filesystem::path> files)
{
    co_await AsyncKit::onMain();
    if (bringIn) bringIn(std::move(files));
}

AsyncKit::Task<void> choosing(std::function<void()> choose)
{
    co_await AsyncKit::onMain();
    if (choose) choose();
}

AsyncKit::Task<AsyncKit::AsyncStream<std::vector<EditorFilesUnderWay>>>
filesUnderWay(std::function<AsyncKit::AsyncStream<std::vector<EditorFilesUnderWay>>()> files)
{
    if (files) co_return files();
    // A host without the list: nothing is under way, ever.
    auto [stream, continuation] =
        AsyncKit::AsyncStream<std::vector<EditorFilesUnderWay>>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    // Finishing at once lets a reader's loop end instead of waiting for a list that never comes.
    continuation.finish();
    co_return std::move(stream);
}

} // namespace

std::shared_ptr<EmptyEditorCoordinator> EmptyEditorCoordinator::make(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                                                                     EditorHost host)
{
    auto coordinator = std::make_shared<EmptyEditorCoordinator>(Key{}, std::move(place), std::move(host));
    // The relay needs a shared coordinator to point to, and there is none until make_shared has
    // returned, so this step cannot move into the constructor.
    coordinator->relay_->connect(coordinator);
    return coordinator;
}

// Public so that make_shared can reach it; the private Key steers callers to make.
EmptyEditorCoordinator::EmptyEditorCoordinator(Key, std::shared_ptr<CoordinatorsKit::ScenePlace> place, EditorHost host)
    : EmptyEditorCoordinator(std::move(place), std::move(host), std::make_shared<Relay>())
{
}

// The relay comes in as a parameter so that the member and the store's delegate share the same
// one.
EmptyEditorCoordinator::EmptyEditorCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place, EditorHost host,
                                               std::shared_ptr<Relay> relay)
    : relay_(relay),
      place_(std::move(place)),
      host_(std::move(host)),
      store_(EmptyEditorReducer::State{}, EmptyEditorReducer{}, [this, relay](StoreKit::DependencyValues& values) {
          // The use cases copy the host's functions and do not hold the coordinator. host_ is
          // declared before store_, so it is already filled when this runs.
          values.set(BringInFilesUseCase{[bringIn = host_.bringIn](std::vector<std::filesystem::path> files) {
              return bringingIn(bringIn, std::move(files));
          }});
          values.set(ChooseFilesToBringInUseCase{[choose = host_.chooseFilesToBringIn] { return choosing(choose); }});
          values.set(StreamFilesUnderWayUseCase{[files = host_.filesUnderWay] { return filesUnderWay(files); }});
          // The relay only: the store must not keep its coordinator.
          values.set(EmptyEditorSceneDelegate{[relay](EmptyEditorSceneOutput output) { relay->send(output); }});
      })
{
}

CoordinatorsKit::StartStrategy EmptyEditorCoordinator::build()
{
    CoordinatorsKit::HostedScene scene([view = store_.view()] { return new EmptyEditorView(view); });
    return CoordinatorsKit::StartStrategy::sync(
        CoordinatorsKit::DisplayType::scene(std::move(scene), CoordinatorsKit::SceneTransitionStyle::place(place_)));
}

void EmptyEditorCoordinator::willFinish()
{
    store_.send(EmptyEditorReducer::Internal{EmptyEditorReducer::SceneFinished{}});
}

void EmptyEditorCoordinator::handle(const EmptyEditorSceneOutput& output)
{
    switch (output) {
    case EmptyEditorSceneOutput::startRecording:
        if (host_.startRecording) host_.startRecording();
        return;
    }
}

} // namespace EditorFeature
