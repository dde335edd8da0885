#include "EditorFeature/EditorModule.h"

#include "EditorFeature/StandInEditorCoordinator.h"

#include <AsyncKit/Executor.h>

#include <QLabel>

namespace EditorFeature {

using namespace EditorFeatureInterface;

namespace {

template <class T>
AsyncKit::Task<AsyncKit::AsyncStream<T>> ready(AsyncKit::AsyncStream<T> stream)
{
    co_return std::move(stream);
}

} // namespace

EditorModule::EditorModule(std::shared_ptr<const EditorDependencies> dependencies)
    : dependencies_(std::move(dependencies)),
      carried_(std::make_shared<AsyncKit::Fanout<std::optional<FoundationKit::Uuid>>>()),
      exportStanding_(std::make_shared<AsyncKit::Fanout<EditorExportStanding>>()),
      saved_(std::make_shared<AsyncKit::Fanout<EditorVideoSaved>>())
{
}

std::shared_ptr<EditorCommandingCoordinator>
EditorModule::getEditorCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                                   std::shared_ptr<CoordinatorsKit::PresentationSlot>, FoundationKit::Uuid recording,
                                   EditorHost)
{
    return std::make_shared<StandInEditorCoordinator>(std::move(place), dependencies_->keeper(), recording);
}

std::shared_ptr<CoordinatorsKit::Coordinator>
EditorModule::getEmptyEditorCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place, EditorHost)
{
    CoordinatorsKit::HostedScene scene([] {
        auto* label = new QLabel("No Recording Open");
        label->setObjectName("emptyEditorStandIn");
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        return label;
    });
    return std::make_shared<CoordinatorsKit::ContainerCoordinator>(
        std::move(scene), CoordinatorsKit::SceneTransitionStyle::place(std::move(place)));
}

AddAngleUseCase EditorModule::getAddAngleUseCase()
{
    return [](FoundationKit::Uuid, FoundationKit::Uuid) -> AsyncKit::Task<EditorAngleOutcome> {
        co_return EditorAngleOutcome::notAdded;
    };
}

CarryRecordingUseCase EditorModule::getCarryRecordingUseCase()
{
    return [](FoundationKit::Uuid) { AsyncKit::expectMainThread("EditorModule's carryRecording"); };
}

StreamCarriedRecordingUseCase EditorModule::getStreamCarriedRecordingUseCase()
{
    return [carried = carried_] {
        return ready(carried->stream(AsyncKit::BufferingPolicy::unbounded(),
                                     std::optional<std::optional<FoundationKit::Uuid>>(std::in_place)));
    };
}

StreamExportStandingUseCase EditorModule::getStreamExportStandingUseCase()
{
    return [standing = exportStanding_] {
        return ready(standing->stream(AsyncKit::BufferingPolicy::unbounded(), EditorExportStanding::idle()));
    };
}

StreamVideosSavedUseCase EditorModule::getStreamVideosSavedUseCase()
{
    return [saved = saved_] { return ready(saved->stream(AsyncKit::BufferingPolicy::unbounded())); };
}

FinishBeforeQuittingUseCase EditorModule::getFinishBeforeQuittingUseCase()
{
    return []() -> AsyncKit::Task<void> { co_return; };
}

} // namespace EditorFeature
