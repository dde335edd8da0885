#pragma once

#include "EditorFeature/Domain/UseCase/EditorUseCases.h"
#include "EditorFeature/UI/Editor/EditorSceneKit.h"

#include <AsyncKit/TaskHandle.h>
#include <EditorFeatureInterface/EditorDependencies.h>
#include <EditorFeatureInterface/EditorFeatureProtocol.h>

#include <memory>
#include <optional>
#include <string>

namespace EditorFeature {

class CameraDevicesLocalDataSourcing;
class EditorDefaultsLocalDataSourcing;
class EditsRepository;
class ExportsLocalDataSourcing;
class PanelTabLocalDataSourcing;
class PickedFilesLocalDataSourcing;
class PlayersLocalDataSourcing;
class PointerButtonsLocalDataSourcing;
class WorkspaceLocalDataSourcing;

// The editor feature's composition root: the data layer built once (one edit engine, one export, one carry
// over the application's keeper), the one use-case set over it, a fresh scene kit for each editor, and a task
// that shows each of the edit engine's notices in the window's corner, in order. Lives as long as the process;
// its teardown stops that task. GUI thread; the getters' closures hold use cases, never the module.
class EditorModule : public EditorFeatureInterface::EditorFeatureProtocol {
public:
    explicit EditorModule(std::shared_ptr<const EditorFeatureInterface::EditorDependencies> dependencies);
    // With the data sources a test may give its own.
    EditorModule(std::shared_ptr<const EditorFeatureInterface::EditorDependencies> dependencies,
                 std::shared_ptr<EditorDefaultsLocalDataSourcing> defaults,
                 std::shared_ptr<PickedFilesLocalDataSourcing> picker,
                 std::shared_ptr<WorkspaceLocalDataSourcing> workspace,
                 std::shared_ptr<PlayersLocalDataSourcing> players, std::shared_ptr<ExportsLocalDataSourcing> exports,
                 std::shared_ptr<PointerButtonsLocalDataSourcing> buttons,
                 std::shared_ptr<PanelTabLocalDataSourcing> panelTab,
                 std::shared_ptr<CameraDevicesLocalDataSourcing> cameras);
    ~EditorModule() override;
    EditorModule(const EditorModule&) = delete;
    EditorModule& operator=(const EditorModule&) = delete;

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
    EditorFeatureInterface::StreamPutInStandingUseCase getStreamPutInStandingUseCase() override;
    EditorFeatureInterface::StreamVideosSavedUseCase getStreamVideosSavedUseCase() override;
    EditorFeatureInterface::FinishBeforeQuittingUseCase getFinishBeforeQuittingUseCase() override;

    const EditorUseCases& useCases() const { return useCases_; }
    // What the next editor opens with; the remembered layout is read anew each time.
    EditorSceneKit kit() const;

    // The application's standing of an export: running is exporting as far along; anything else is idle.
    static EditorFeatureInterface::EditorExportStanding standing(const ExportStanding& standing);
    // The export's standings as the application reads them; a slow reader finds only the newest.
    static AsyncKit::AsyncStream<EditorFeatureInterface::EditorExportStanding>
    standings(AsyncKit::AsyncStream<ExportStanding> standings);

    // The application's standing of a put-in, from the edit engine's work: its guest's name and progress.
    static EditorFeatureInterface::EditorPutInStanding putInStanding(const EditWork& work);
    // One element for each change of that standing; a slow reader finds only the newest.
    static AsyncKit::AsyncStream<EditorFeatureInterface::EditorPutInStanding>
    putInStandings(AsyncKit::AsyncStream<EditWork> work);

private:
    EditorUseCases useCases_;
    std::shared_ptr<EditorDefaultsLocalDataSourcing> defaults_;
    std::optional<EditorFeatureInterface::EditorScripted> scripted_;
    std::string stopRecordingKey_;
    std::shared_ptr<PlayersLocalDataSourcing> players_;
    AsyncKit::TaskHandle<void> tending_;
};

} // namespace EditorFeature
