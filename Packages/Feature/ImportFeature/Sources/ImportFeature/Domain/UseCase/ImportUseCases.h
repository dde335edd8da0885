#pragma once

#include "ImportFeature/Domain/UseCase/AnswerQuestionUseCase.h"
#include "ImportFeature/Domain/UseCase/GiveUpImportUseCase.h"
#include "ImportFeature/Domain/UseCase/ImportBringInFilesUseCase.h"
#include "ImportFeature/Domain/UseCase/StreamBroughtInUseCase.h"
#include "ImportFeature/Domain/UseCase/StreamImportsUseCase.h"
#include "ImportFeature/Domain/UseCase/StreamNoticesUseCase.h"
#include "ImportFeature/Domain/UseCase/StreamQuestionUseCase.h"
#include "ImportFeature/Domain/UseCase/StreamQuestionWaitingUseCase.h"

#include <memory>

namespace StoreKit {
class DependencyValues;
}

namespace ImportFeature {

class ImportsRepositoring;

// The eight ways the module and the question sheet reach the one imports repository.
struct ImportUseCases {
    BringInFilesUseCase bringInFiles;
    StreamImportsUseCase streamImports;
    GiveUpImportUseCase giveUpImport;
    StreamQuestionUseCase streamQuestion;
    StreamQuestionWaitingUseCase streamQuestionWaiting;
    AnswerQuestionUseCase answerQuestion;
    StreamBroughtInUseCase streamBroughtIn;
    StreamNoticesUseCase streamNotices;

    // Each holds the repository; making them calls nothing on it.
    static ImportUseCases live(std::shared_ptr<ImportsRepositoring> repository);

    // Writes all eight into a store's dependencies, each under its own type.
    void inject(StoreKit::DependencyValues& values) const;
};

} // namespace ImportFeature
