#pragma once

#include <AsyncKit/Fanout.h>
#include <EditorFeatureInterface/EditorDependencies.h>
#include <EditorFeatureInterface/EditorFeatureProtocol.h>

#include <memory>
#include <optional>

namespace EditorFeature {

// Stands in for the editor feature until it is built, keeping the window's contracts: the editor of a listed
// recording is a label with its name (an unlisted one fails its build), the empty editor is a labelled
// placeholder, nothing is carried and no export runs (those streams stay open while the module lives), no
// angle is added, and finishing before quitting returns at once.
class EditorModule : public EditorFeatureInterface::EditorFeatureProtocol {
public:
    explicit EditorModule(std::shared_ptr<const EditorFeatureInterface::EditorDependencies> dependencies);

    std::shared_ptr<EditorFeatureInterface::EditorCommandingCoordinator>
    getEditorCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                         std::shared_ptr<CoordinatorsKit::PresentationSlot> exportSlot, FoundationKit::Uuid recording,
                         EditorFeatureInterface::EditorHost host) override;
    std::shared_ptr<CoordinatorsKit::Coordinator>
    getEmptyEditorCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                              EditorFeatureInterface::EditorHost host) override;
    EditorFeatureInterface::AddAngleUseCase getAddAngleUseCase() override;
    EditorFeatureInterface::CarryRecordingUseCase getCarryRecordingUseCase() override;
    EditorFeatureInterface::StreamCarriedRecordingUseCase getStreamCarriedRecordingUseCase() override;
    EditorFeatureInterface::StreamExportStandingUseCase getStreamExportStandingUseCase() override;
    EditorFeatureInterface::StreamVideosSavedUseCase getStreamVideosSavedUseCase() override;
    EditorFeatureInterface::FinishBeforeQuittingUseCase getFinishBeforeQuittingUseCase() override;

private:
    std::shared_ptr<const EditorFeatureInterface::EditorDependencies> dependencies_;
    // Never sent on: they keep their readers open.
    std::shared_ptr<AsyncKit::Fanout<std::optional<FoundationKit::Uuid>>> carried_;
    std::shared_ptr<AsyncKit::Fanout<EditorFeatureInterface::EditorExportStanding>> exportStanding_;
    std::shared_ptr<AsyncKit::Fanout<EditorFeatureInterface::EditorVideoSaved>> saved_;
};

} // namespace EditorFeature
