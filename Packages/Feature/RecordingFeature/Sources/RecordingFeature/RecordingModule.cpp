#include "RecordingFeature/RecordingModule.h"

#include <AsyncKit/Executor.h>

#include <QLabel>

namespace RecordingFeature {

using namespace RecordingFeatureInterface;

namespace {

template <class T>
AsyncKit::Task<AsyncKit::AsyncStream<T>> ready(AsyncKit::AsyncStream<T> stream)
{
    co_return std::move(stream);
}

} // namespace

RecordingModule::RecordingModule(std::shared_ptr<const RecordingDependencies> dependencies)
    : dependencies_(std::move(dependencies)),
      standing_(std::make_shared<AsyncKit::Fanout<RecordingStanding>>()),
      made_(std::make_shared<AsyncKit::Fanout<FoundationKit::Uuid>>())
{
}

std::shared_ptr<CoordinatorsKit::Coordinator>
RecordingModule::getNewRecordingCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place, RecordingHost)
{
    CoordinatorsKit::HostedScene scene([] {
        auto* label = new QLabel("New Recording");
        label->setObjectName("newRecordingStandIn");
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        return label;
    });
    return std::make_shared<CoordinatorsKit::ContainerCoordinator>(
        std::move(scene), CoordinatorsKit::SceneTransitionStyle::place(std::move(place)));
}

IsRecordingUseCase RecordingModule::getIsRecordingUseCase()
{
    return [] {
        AsyncKit::expectMainThread("RecordingModule's isRecording");
        return false;
    };
}

StreamRecordingStandingUseCase RecordingModule::getStreamRecordingStandingUseCase()
{
    return [standing = standing_] {
        return ready(standing->stream(AsyncKit::BufferingPolicy::unbounded(), RecordingStanding::idle()));
    };
}

StreamRecordingsMadeUseCase RecordingModule::getStreamRecordingsMadeUseCase()
{
    return [made = made_] { return ready(made->stream(AsyncKit::BufferingPolicy::unbounded())); };
}

StopRecordingUseCase RecordingModule::getStopRecordingUseCase()
{
    return []() -> AsyncKit::Task<void> { co_return; };
}

FinishBeforeQuittingUseCase RecordingModule::getFinishBeforeQuittingUseCase()
{
    return []() -> AsyncKit::Task<void> { co_return; };
}

} // namespace RecordingFeature
