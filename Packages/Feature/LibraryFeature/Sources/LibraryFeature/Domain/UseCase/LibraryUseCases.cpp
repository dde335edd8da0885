/*
 * Builds the library panel's use cases as small closures over one repository and three local data
 * sources, then registers them in a store's dependency values. live() fills the fields and
 * inject() hands them over, so live() has to come first. Calls that wait go through the coroutines
 * below, while carrying and the two recording streams call their source directly. Shelves flow
 * from the repository through narrowedShelves to the reader; changes go the other way, and apart
 * from project updates they return no value.
 */
#include "LibraryFeature/Domain/UseCase/LibraryUseCases.h"

#include "LibraryFeature/Data/LocalDataSource/CarryingLocalDataSourcing.h"
#include "LibraryFeature/Data/LocalDataSource/IncomingFilesLocalDataSourcing.h"
#include "LibraryFeature/Data/LocalDataSource/RecordingsLocalDataSourcing.h"
#include "LibraryFeature/Data/Repository/LibraryRepositoring.h"

#include "LibraryFeature/Domain/FoldedText.h"

#include <MappingKit/StreamMapping.h>
#include <StoreKit/DependencyValues.h>

namespace LibraryFeature {

using AsyncKit::AsyncStream;
using AsyncKit::BufferingPolicy;
using AsyncKit::Task;
using FoundationKit::Uuid;

namespace {

// Coroutines of their own with their inputs by value: the lambdas that call them may go before they end.

// Without a search the repository's own shelf goes on as it is: thousands of recordings are not copied.
Task<AsyncStream<std::shared_ptr<const Shelf>>> narrowedShelves(std::shared_ptr<LibraryRepositoring> repository,
                                                                std::string search)
{
    auto shelves = co_await repository->shelves();
    // Trims as Shelf::narrowed does, so a search of three spaces counts as no search and the
    // stream passes through unmapped.
    if (trimmedText(search).empty()) co_return std::move(shelves);
    // Each shelf is complete in itself, so a reader that falls behind needs only the newest. The
    // mapping owns the search text because it runs after this coroutine has returned.
    co_return MappingKit::mapped(std::move(shelves), BufferingPolicy::newest(1),
                                 [search = std::move(search)](const std::shared_ptr<const Shelf>& shelf) {
                                     return std::make_shared<const Shelf>(shelf->narrowed(search));
                                 });
}

// The pointer parameter lives in the coroutine's frame, which keeps the source alive until the
// rename ends.
Task<void> renaming(std::shared_ptr<const RecordingsLocalDataSourcing> recordings, Uuid id, std::string name)
{
    co_await recordings->rename(id, std::move(name));
}

Task<void> trashing(std::shared_ptr<const RecordingsLocalDataSourcing> recordings, Uuid id)
{
    // Completes without a value; the receipt, with the name, comes through
    // streamTrashedRecordings, which listens to the same source.
    co_await recordings->trash(id);
}

Task<void> puttingBack(std::shared_ptr<const RecordingsLocalDataSourcing> recordings, Uuid id)
{
    co_await recordings->putBack(id);
}

Task<void> bringingIn(std::shared_ptr<const IncomingFilesLocalDataSourcing> incoming, std::vector<std::filesystem::path> files)
{
    co_await incoming->bringIn(std::move(files));
}

Task<void> choosing(std::shared_ptr<const IncomingFilesLocalDataSourcing> incoming)
{
    co_await incoming->choose();
}

Task<void> givingUp(std::shared_ptr<const IncomingFilesLocalDataSourcing> incoming, Uuid id)
{
    co_await incoming->giveUp(id);
}

Task<std::optional<ProjectFailure>> updating(std::shared_ptr<LibraryRepositoring> repository, ProjectChange change)
{
    // Hands the repository's optional failure to the caller unchanged, so the caller must look at
    // the result to notice a refused change.
    co_return co_await repository->updateProjects(std::move(change));
}

Task<void> askingPictures(std::shared_ptr<LibraryRepositoring> repository, std::vector<Uuid> recordings)
{
    // The order of the list is kept, since it runs from the nearest row outwards.
    co_await repository->picturesInSight(std::move(recordings));
}

} // namespace

// All four pointers must be set: the closures dereference them without a check. Each closure
// shares ownership, so the sources live as long as any copy of a use case that needs them.
LibraryUseCases LibraryUseCases::live(std::shared_ptr<LibraryRepositoring> repository,
                                      std::shared_ptr<const RecordingsLocalDataSourcing> recordings,
                                      std::shared_ptr<const CarryingLocalDataSourcing> carrying,
                                      std::shared_ptr<const IncomingFilesLocalDataSourcing> incoming)
{
    LibraryUseCases made;
    made.streamShelf = {[repository](std::string search) { return narrowedShelves(repository, std::move(search)); }};
    made.renameRecording = {[recordings](Uuid id, std::string name) { return renaming(recordings, id, std::move(name)); }};
    made.trashRecording = {[recordings](Uuid id) { return trashing(recordings, id); }};
    made.putBackRecording = {[recordings](Uuid id) { return puttingBack(recordings, id); }};
    made.streamTrashedRecordings = {[recordings] {
        // Turns the interface's type into the domain's own. At most one unread receipt is
        // buffered, so a later trashing can replace an earlier one not yet read.
        return MappingKit::mapped(recordings->trashed(), BufferingPolicy::newest(1),
                                  [](const LibraryFeatureInterface::LibraryTrashed& trashed) {
                                      return TrashedRecording{trashed.id, trashed.name};
                                  });
    }};
    // Runs to its end within the call, so no coroutine is needed to keep the source alive.
    made.carryRecording = {[carrying](Uuid id) { carrying->carry(id); }};
    made.streamCarriedRecording = {[carrying] { return carrying->carried(); }};
    made.bringInFiles = {[incoming](std::vector<std::filesystem::path> files) { return bringingIn(incoming, std::move(files)); }};
    made.chooseFiles = {[incoming] { return choosing(incoming); }};
    made.giveUpIncomingFile = {[incoming](Uuid id) { return givingUp(incoming, id); }};
    made.updateProjects = {[repository](ProjectChange change) { return updating(repository, std::move(change)); }};
    made.picturesInSight = {[repository](std::vector<Uuid> recordings) {
        return askingPictures(repository, std::move(recordings));
    }};
    return made;
}

void LibraryUseCases::inject(StoreKit::DependencyValues& values) const
{
    // The type of each use case selects its key. A field left out here would fall back to its
    // type's default, which for StreamShelfUseCase stops the program.
    values.set(streamShelf);
    values.set(renameRecording);
    values.set(trashRecording);
    values.set(putBackRecording);
    values.set(streamTrashedRecordings);
    values.set(carryRecording);
    values.set(streamCarriedRecording);
    values.set(bringInFiles);
    values.set(chooseFiles);
    values.set(giveUpIncomingFile);
    values.set(updateProjects);
    values.set(picturesInSight);
}

} // namespace LibraryFeature
