/*
 * Wires the import feature together and translates between its own types and those of its
 * interface. Construction makes the use cases over one repository and spawns two tasks on the main
 * executor: the first opens the notice stream, the second waits for it and then shows each notice
 * as text. Bringing in files waits for the first task too. The getters wrap copies of single use
 * cases in coroutines that map values and streams to the interface's types.
 */
#include "ImportFeature/ImportModule.h"

#include "ImportFeature/Data/LocalDataSource/ImportMediaLocalDataSource.h"
#include "ImportFeature/Data/LocalDataSource/ImportPickedFilesLocalDataSource.h"
#include "ImportFeature/Data/Repository/ImportsRepository.h"
#include "ImportFeature/UI/ImportQuestionCoordinator.h"

#include <AsyncKit/Executor.h>
#include <MappingKit/StreamMapping.h>

namespace ImportFeature {

namespace Border = ImportFeatureInterface;
using AsyncKit::AsyncStream;
using AsyncKit::Task;

namespace {

// Keeps three cases apart: no script gives no value, a scripted Together keeps its sound index,
// and any other script means apart.
std::optional<ImportAnswer> answerOf(const std::optional<Border::ImportScriptedAnswer>& scripted)
{
    if (!scripted) return std::nullopt;
    if (const auto* together = std::get_if<Border::ImportScriptedAnswer::Together>(&scripted->value))
        return ImportAnswer::together(together->soundOf);
    return ImportAnswer::apart();
}

std::shared_ptr<ImportsRepositoring> makeRepository(const Border::ImportDependencies& dependencies,
                                                    std::shared_ptr<PickedFilesLocalDataSourcing> picker)
{
    auto media = std::make_shared<MediaLocalDataSource>(dependencies.describe(), dependencies.makeRecording(),
                                                        dependencies.addAngle());
    return ImportsRepository::make(std::move(media), std::move(picker), answerOf(dependencies.scriptedAnswer()));
}

// The wrappers are plain functions: their parameters live in the coroutine's frame, so a closure handed out
// may go before the task it made has ended.
Task<void> bringInAfter(AsyncKit::TaskHandle<void> reading, BringInFilesUseCase bringIn, FilesToBringIn files)
{
    // The same handle is awaited by each bring-in and by the notice task, so the files go on only
    // after the attempt to open the notice stream has ended.
    co_await reading;
    co_await bringIn.execute(std::move(files));
}

Task<void> bringInFiles(BringInFilesUseCase bringIn, Border::ImportFiles files)
{
    // The files are this frame's own, so the list can be moved out. Anything but Given leaves the
    // choice to the user.
    if (auto* given = std::get_if<Border::ImportFiles::Given>(&files.value)) {
        co_await bringIn.execute(FilesToBringIn::given(std::move(given->files)));
    } else {
        co_await bringIn.execute(FilesToBringIn::chosenByUser());
    }
}

Task<AsyncStream<std::vector<Border::ImportUnderWay>>> underWayStream(StreamImportsUseCase imports)
{
    auto source = co_await imports.execute();
    // A newer list replaces an older one completely, so a slow reader loses nothing by skipping to
    // the newest.
    co_return MappingKit::mapped(std::move(source), AsyncKit::BufferingPolicy::newest(1),
                                 [](const std::vector<ImportEntry>& entries) {
                                     std::vector<Border::ImportUnderWay> list;
                                     list.reserve(entries.size());
                                     for (const auto& entry : entries) list.push_back(ImportModule::underWay(entry));
                                     return list;
                                 });
}

Task<void> giveUp(GiveUpImportUseCase giveUp, FoundationKit::Uuid id)
{
    co_await giveUp.execute(id);
}

Task<AsyncStream<bool>> questionWaiting(StreamQuestionWaitingUseCase waiting)
{
    co_return co_await waiting.execute();
}

Task<AsyncStream<Border::ImportBroughtIn>> broughtInStream(StreamBroughtInUseCase broughtIn)
{
    auto source = co_await broughtIn.execute();
    // Unbounded, unlike the list of imports: each element is an event of its own, and dropping one
    // would hide a finished import from the reader.
    co_return MappingKit::mapped(std::move(source), AsyncKit::BufferingPolicy::unbounded(),
                                 [](const BroughtIn& event) { return ImportModule::broughtIn(event); });
}

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The last gap gets " and ", the earlier ones a comma: A, B, C becomes "A, B and C", two
        // names become "A and B", and a single name gets no separator.
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

} // namespace

ImportModule::ImportModule(std::shared_ptr<const Border::ImportDependencies> dependencies)
    : ImportModule(dependencies, std::make_shared<PickedFilesLocalDataSource>(pickerMessage))
{
}

// The pointer must not be null. It is dereferenced in both arguments, whose order of evaluation is
// unspecified, so it is not moved into either.
ImportModule::ImportModule(std::shared_ptr<const Border::ImportDependencies> dependencies,
                           std::shared_ptr<PickedFilesLocalDataSourcing> picker)
    : ImportModule(ImportUseCases::live(makeRepository(*dependencies, std::move(picker))), dependencies->showNotice())
{
}

// The other two constructors end here. The tasks capture shared state and copies but never the
// module, so they stay valid if it is destroyed while they run.
ImportModule::ImportModule(ImportUseCases useCases, ShowNotice showNotice)
{
    auto& main = AsyncKit::mainExecutor();
    // The notice reader, registered by the repository before any bring-in can tell a notice.
    auto notices = std::make_shared<std::optional<AsyncStream<ImportNotice>>>();
    // Copies the notice use case, so this has to come before the set is moved into the member
    // below. The result goes into a slot shared with the notice task.
    auto reading = AsyncKit::spawn(main, [streamNotices = useCases.streamNotices, notices]() -> Task<void> {
        *notices = co_await streamNotices.execute();
    });
    useCases_ = std::move(useCases);
    // The capture copies the plain use case before the assignment replaces it, so the new closure
    // calls the earlier one and not itself.
    useCases_.bringInFiles = {[bringIn = useCases_.bringInFiles, reading](FilesToBringIn files) {
        return bringInAfter(reading, bringIn, std::move(files));
    }};
    tending_ = AsyncKit::spawn(main, [reading, notices, showNotice = std::move(showNotice)]() -> Task<void> {
        co_await reading;
        // An empty slot means no stream was stored, so there is nothing to read.
        if (!*notices) co_return;
        // The stream moves into this frame and the slot is cleared, so its life is tied to this
        // task even while another closure still shares the slot.
        auto stream = std::move(**notices);
        notices->reset();
        while (auto notice = co_await stream.next()) {
            if (showNotice) showNotice(text(*notice));
        }
    });
}

ImportModule::~ImportModule()
{
    // The notice task does not depend on the module's life, so it has to be told to stop here.
    tending_.cancel();
}

std::shared_ptr<CoordinatorsKit::Coordinator>
ImportModule::getImportQuestionCoordinator(std::shared_ptr<CoordinatorsKit::PresentationSlot> slot)
{
    return ImportQuestionCoordinator::make(std::move(slot), useCases_);
}

Border::BringInUseCase ImportModule::getBringInUseCase()
{
    // Takes the wrapped use case, so callers from outside wait for the notice reader as well.
    return [bringIn = useCases_.bringInFiles](Border::ImportFiles files) { return bringInFiles(bringIn, std::move(files)); };
}

Border::StreamFilesUnderWayUseCase ImportModule::getStreamFilesUnderWayUseCase()
{
    return [imports = useCases_.streamImports] { return underWayStream(imports); };
}

Border::GiveUpFilesUseCase ImportModule::getGiveUpFilesUseCase()
{
    return [drop = useCases_.giveUpImport](FoundationKit::Uuid id) { return giveUp(drop, id); };
}

Border::StreamQuestionWaitingUseCase ImportModule::getStreamQuestionWaitingUseCase()
{
    return [waiting = useCases_.streamQuestionWaiting] { return questionWaiting(waiting); };
}

Border::StreamFilesBroughtInUseCase ImportModule::getStreamFilesBroughtInUseCase()
{
    return [broughtIn = useCases_.streamBroughtIn] { return broughtInStream(broughtIn); };
}

std::string ImportModule::text(const ImportNotice& notice)
{
    if (const auto* unreadable = std::get_if<ImportNotice::Unreadable>(&notice.value))
        return unreadable->name + " is not a video or a picture Vantrel can read.";
    if (const auto* failed = std::get_if<ImportNotice::Failed>(&notice.value))
        return failed->name + " could not be brought in: " + failed->reason;
    if (const auto* notAdded = std::get_if<ImportNotice::NotAdded>(&notice.value))
        return notAdded->name + " could not be added as an angle.";
    // Only NotLinedUp is left here. An alternative added to the variant without its own branch
    // above would make std::get throw std::bad_variant_access.
    const auto& names = std::get<ImportNotice::NotLinedUp>(notice.value).names;
    if (names.size() == 1)
        return "The sound of " + names.front() +
               " did not match the recording's. Move it by hand until both show the same moment.";
    return "The sounds of " + joined(names) +
           " did not match the recording's. Move each by hand until they show the same moment.";
}

Border::ImportUnderWay ImportModule::underWay(const ImportEntry& entry)
{
    Border::ImportUnderWay::Stage stage;
    // Waiting is the fallback of this chain, so a stage added later would show as waiting until it
    // gets its own branch.
    if (const auto* bringing = std::get_if<ImportStage::BringingIn>(&entry.stage.value))
        stage = Border::ImportUnderWay::Stage::bringingIn(bringing->fraction);
    else if (std::holds_alternative<ImportStage::LiningUp>(entry.stage.value))
        stage = Border::ImportUnderWay::Stage::liningUp();
    else stage = Border::ImportUnderWay::Stage::waiting();
    return {entry.id, entry.name, entry.cameras, stage, entry.made};
}

Border::ImportBroughtIn ImportModule::broughtIn(const BroughtIn& broughtIn)
{
    if (const auto* one = std::get_if<BroughtIn::One>(&broughtIn.value)) return Border::ImportBroughtIn::one(one->id);
    // Of a Together event only main is passed on to the interface.
    return Border::ImportBroughtIn::together(std::get<BroughtIn::Together>(broughtIn.value).main);
}

} // namespace ImportFeature
