/*
 * Lets a test play the import feature by feeding its streams and reading back the requests.
 * Bringing files in or giving them up only logs the call and completes; no stream moves by itself,
 * so the test feeds whatever progress or result readers should see.
 */
#pragma once

#include "FeatureFakes/FakeCoordinator.h"
#include "FeatureFakes/FakeStream.h"
#include "FeatureFakes/Recorded.h"

#include <ImportFeatureInterface/ImportFeatureProtocol.h>

#include <vector>

namespace FeatureFakes {

// The import feature as a test drives it. It must outlive the closures it hands out. Its question
// coordinator presents the scene "importQuestion".
class FakeImportFeature : public ImportFeatureInterface::ImportFeatureProtocol {
public:
    // New readers first get an empty list, or the last list fed.
    FakeStream<std::vector<ImportFeatureInterface::ImportUnderWay>> filesUnderWay{std::vector<ImportFeatureInterface::ImportUnderWay>{}};
    FakeStream<bool> questionWaiting{false};
    // Without a starting value, so files fed before a reader opened are not repeated to it.
    FakeStream<ImportFeatureInterface::ImportBroughtIn> filesBroughtIn;
    // Read at each coordinator request; questions already made keep the outcome they were given.
    bool failsBuild = false;

    std::vector<std::shared_ptr<FakeCoordinator>> questions;
    Recorded<ImportFeatureInterface::ImportFiles> bringIns;
    Recorded<FoundationKit::Uuid> givenUp;

    std::shared_ptr<CoordinatorsKit::Coordinator>
    getImportQuestionCoordinator(std::shared_ptr<CoordinatorsKit::PresentationSlot> slot) override
    {
        questions.push_back(std::make_shared<FakeCoordinator>("importQuestion", into(std::move(slot), failsBuild)));
        return questions.back();
    }
    ImportFeatureInterface::BringInUseCase getBringInUseCase() override
    {
        return [this](ImportFeatureInterface::ImportFiles files) { return bringIn(std::move(files)); };
    }
    ImportFeatureInterface::StreamFilesUnderWayUseCase getStreamFilesUnderWayUseCase() override
    {
        return filesUnderWay.useCase();
    }
    ImportFeatureInterface::GiveUpFilesUseCase getGiveUpFilesUseCase() override
    {
        return [this](FoundationKit::Uuid id) { return giveUp(id); };
    }
    ImportFeatureInterface::StreamQuestionWaitingUseCase getStreamQuestionWaitingUseCase() override
    {
        return questionWaiting.useCase();
    }
    ImportFeatureInterface::StreamFilesBroughtInUseCase getStreamFilesBroughtInUseCase() override
    {
        return filesBroughtIn.useCase();
    }

private:
    AsyncKit::Task<void> bringIn(ImportFeatureInterface::ImportFiles files)
    {
        // One entry per call, not per file, so a request naming three files adds a single element.
        bringIns.add(std::move(files));
        co_return;
    }
    AsyncKit::Task<void> giveUp(FoundationKit::Uuid id)
    {
        givenUp.add(id);
        co_return;
    }
};

} // namespace FeatureFakes
