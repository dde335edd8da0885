#pragma once

#include <LibraryFeature/Domain/UseCase/BringInFilesUseCase.h>
#include <LibraryFeature/Domain/UseCase/CarryRecordingUseCase.h>
#include <LibraryFeature/Domain/UseCase/ChooseFilesUseCase.h>
#include <LibraryFeature/Domain/UseCase/GiveUpIncomingFileUseCase.h>
#include <LibraryFeature/Domain/UseCase/PicturesInSightUseCase.h>
#include <LibraryFeature/Domain/UseCase/PutBackRecordingUseCase.h>
#include <LibraryFeature/Domain/UseCase/RenameRecordingUseCase.h>
#include <LibraryFeature/Domain/UseCase/StreamCarriedRecordingUseCase.h>
#include <LibraryFeature/Domain/UseCase/StreamShelfUseCase.h>
#include <LibraryFeature/Domain/UseCase/StreamTrashedRecordingsUseCase.h>
#include <LibraryFeature/Domain/UseCase/TrashRecordingUseCase.h>
#include <LibraryFeature/Domain/UseCase/UpdateProjectsUseCase.h>

#include <memory>

namespace StoreKit {
class DependencyValues;
}

namespace LibraryFeature {

class CarryingLocalDataSourcing;
class IncomingFilesLocalDataSourcing;
class LibraryRepositoring;
class RecordingsLocalDataSourcing;

// The twelve use cases the library's coordinator injects into the panel's store, all over one repository.
// The marked-recording and the two grouping use cases are made elsewhere.
struct LibraryUseCases {
    StreamShelfUseCase streamShelf;
    RenameRecordingUseCase renameRecording;
    TrashRecordingUseCase trashRecording;
    PutBackRecordingUseCase putBackRecording;
    StreamTrashedRecordingsUseCase streamTrashedRecordings;
    CarryRecordingUseCase carryRecording;
    StreamCarriedRecordingUseCase streamCarriedRecording;
    BringInFilesUseCase bringInFiles;
    ChooseFilesUseCase chooseFiles;
    GiveUpIncomingFileUseCase giveUpIncomingFile;
    UpdateProjectsUseCase updateProjects;
    PicturesInSightUseCase picturesInSight;

    // Each captures only what it calls.
    static LibraryUseCases live(std::shared_ptr<LibraryRepositoring> repository,
                                std::shared_ptr<const RecordingsLocalDataSourcing> recordings,
                                std::shared_ptr<const CarryingLocalDataSourcing> carrying,
                                std::shared_ptr<const IncomingFilesLocalDataSourcing> incoming);

    // Writes the twelve under their keys, in field order.
    void inject(StoreKit::DependencyValues& values) const;
};

} // namespace LibraryFeature
