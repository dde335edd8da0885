#pragma once

#include <EditorFeatureInterface/EditorCommanding.h>
#include <FoundationKit/Uuid.h>

#include <memory>

namespace CoordinatorsKit {
class ScenePlace;
}
namespace TakeKeeperKit {
class TakeKeeper;
}

namespace EditorFeature {

// Places a plain label with the recording's name. Its build fails, so it finishes on start, when the keeper
// does not list the recording. Commands do nothing.
class StandInEditorCoordinator : public EditorFeatureInterface::EditorCommandingCoordinator {
public:
    StandInEditorCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                             std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper, FoundationKit::Uuid recording);

    CoordinatorsKit::StartStrategy build() override;
    void perform(EditorFeatureInterface::EditorCommand command) override;

private:
    std::shared_ptr<CoordinatorsKit::ScenePlace> place_;
    std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper_;
    FoundationKit::Uuid recording_;
};

} // namespace EditorFeature
