#pragma once

#include "ImportFeature/Data/LocalDataSource/ImportPickedFilesLocalDataSourcing.h"
#include "ImportFeature/Domain/UseCase/ImportUseCases.h"

#include <AsyncKit/TaskHandle.h>
#include <ImportFeatureInterface/ImportDependencies.h>
#include <ImportFeatureInterface/ImportFeatureProtocol.h>

#include <functional>
#include <memory>
#include <string>

namespace ImportFeature {

// The import feature's composition root: the one imports repository over the media source and the file
// dialog, its eight use cases, and a task that shows each of the repository's notices as a text in the main
// window. The bring-in use case waits until that notice reader is in place, so no notice of a bring-in is
// lost. GUI thread; the getters' closures hold the use cases, never the module.
class ImportModule : public ImportFeatureInterface::ImportFeatureProtocol {
public:
    using ShowNotice = std::function<void(std::string)>;

    // The text of the file dialog.
    static constexpr const char* pickerMessage = "Choose videos or pictures to add to your recordings.";

    explicit ImportModule(std::shared_ptr<const ImportFeatureInterface::ImportDependencies> dependencies);
    ImportModule(std::shared_ptr<const ImportFeatureInterface::ImportDependencies> dependencies,
                 std::shared_ptr<PickedFilesLocalDataSourcing> picker);
    ImportModule(ImportUseCases useCases, ShowNotice showNotice);
    ~ImportModule() override;
    ImportModule(const ImportModule&) = delete;
    ImportModule& operator=(const ImportModule&) = delete;

    std::shared_ptr<CoordinatorsKit::Coordinator>
    getImportQuestionCoordinator(std::shared_ptr<CoordinatorsKit::PresentationSlot> slot) override;
    ImportFeatureInterface::BringInUseCase getBringInUseCase() override;
    ImportFeatureInterface::StreamFilesUnderWayUseCase getStreamFilesUnderWayUseCase() override;
    ImportFeatureInterface::GiveUpFilesUseCase getGiveUpFilesUseCase() override;
    ImportFeatureInterface::StreamQuestionWaitingUseCase getStreamQuestionWaitingUseCase() override;
    ImportFeatureInterface::StreamFilesBroughtInUseCase getStreamFilesBroughtInUseCase() override;

    const ImportUseCases& useCases() const { return useCases_; }

    // What the user reads for a notice.
    static std::string text(const ImportNotice& notice);
    // The application's values for the feature's own.
    static ImportFeatureInterface::ImportUnderWay underWay(const ImportEntry& entry);
    static ImportFeatureInterface::ImportBroughtIn broughtIn(const BroughtIn& broughtIn);

private:
    ImportUseCases useCases_;
    AsyncKit::TaskHandle<void> tending_;
};

} // namespace ImportFeature
