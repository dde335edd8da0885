#pragma once

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/TaskHandle.h>
#include <CoordinatorsKit/Coordinator.h>
#include <LibraryFeatureInterface/LibraryRecording.h>

#include <functional>
#include <memory>
#include <vector>

namespace LibraryFeature {

// Places a list of the recordings by name, as plain text, following the recordings stream until it finishes.
class StandInLibraryCoordinator : public CoordinatorsKit::Coordinator {
public:
    using Recordings = std::function<AsyncKit::AsyncStream<std::vector<LibraryFeatureInterface::LibraryRecording>>()>;

    StandInLibraryCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place, Recordings recordings);

    CoordinatorsKit::StartStrategy build() override;
    void willFinish() override;

private:
    std::shared_ptr<CoordinatorsKit::ScenePlace> place_;
    Recordings recordings_;
    AsyncKit::TaskHandle<void> reading_;
};

} // namespace LibraryFeature
