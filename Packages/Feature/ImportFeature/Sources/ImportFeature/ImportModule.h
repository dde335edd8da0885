#pragma once

#include <AsyncKit/Fanout.h>
#include <ImportFeatureInterface/ImportDependencies.h>
#include <ImportFeatureInterface/ImportFeatureProtocol.h>

#include <memory>
#include <vector>

namespace ImportFeature {

// Stands in for the import feature until it is built, keeping the window's contracts: nothing is under way,
// no question waits and nothing is brought in (those streams stay open while the module lives); bringing in
// only logs; the question sheet is a labelled placeholder.
class ImportModule : public ImportFeatureInterface::ImportFeatureProtocol {
public:
    explicit ImportModule(std::shared_ptr<const ImportFeatureInterface::ImportDependencies> dependencies);

    std::shared_ptr<CoordinatorsKit::Coordinator>
    getImportQuestionCoordinator(std::shared_ptr<CoordinatorsKit::PresentationSlot> slot) override;
    ImportFeatureInterface::BringInUseCase getBringInUseCase() override;
    ImportFeatureInterface::StreamFilesUnderWayUseCase getStreamFilesUnderWayUseCase() override;
    ImportFeatureInterface::GiveUpFilesUseCase getGiveUpFilesUseCase() override;
    ImportFeatureInterface::StreamQuestionWaitingUseCase getStreamQuestionWaitingUseCase() override;
    ImportFeatureInterface::StreamFilesBroughtInUseCase getStreamFilesBroughtInUseCase() override;

private:
    std::shared_ptr<const ImportFeatureInterface::ImportDependencies> dependencies_;
    // Never sent on: they keep their readers open.
    std::shared_ptr<AsyncKit::Fanout<std::vector<ImportFeatureInterface::ImportUnderWay>>> underWay_;
    std::shared_ptr<AsyncKit::Fanout<bool>> questionWaiting_;
    std::shared_ptr<AsyncKit::Fanout<ImportFeatureInterface::ImportBroughtIn>> broughtIn_;
};

} // namespace ImportFeature
