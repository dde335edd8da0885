/*
 * Builds the main window's coordinator, connects it to the features and lets go of them again. The
 * constructor creates the places, slots, notices and state; start() then subscribes to the keeper
 * and the relay, places the list panel, opens a recording and, last, starts the listening tasks.
 * Each task runs on the main executor and passes what it hears to the window state, the notices or
 * another method of the coordinator. Relayed notices pass through hear(), which lets some of them
 * wait in a queue behind the one shown. willFinish() undoes the subscriptions, while the
 * destructor just cancels the tasks of a window that goes away without finishing.
 */
#include "VantrelApp/MainWindowCoordinator.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/MainExecutor.h>
#include <CoordinatorsKit/CoordinatorError.h>
#include <FoundationKit/DefaultsSuite.h>
#include <FoundationKit/Log.h>

#include <QApplication>

#include <algorithm>

namespace VantrelApp {

using namespace EditorFeatureInterface;
using namespace ImportFeatureInterface;
using namespace RecordingFeatureInterface;
using FoundationKit::Uuid;

namespace {

const QLoggingCategory& mainWindowCoordinatorLog()
{
    return FoundationKit::logCategory("window");
}

} // namespace

MainWindowCoordinator::MainWindowCoordinator(Features features,
                                             std::shared_ptr<IntegrationKit::RecordingsProviding> recordings,
                                             FilesUnderWayInEditor filesUnderWayInEditor,
                                             std::shared_ptr<IntegrationKit::NoticeRelay> noticeRelay,
                                             FoundationKit::DefaultsSuite* defaults,
                                             std::shared_ptr<AsyncKit::Clock> clock, std::function<void()> refuse)
    : mainPlace_(std::make_shared<CoordinatorsKit::ScenePlace>("main")),
      sidePlace_(std::make_shared<CoordinatorsKit::ScenePlace>("side")),
      settingsSlot_(std::make_shared<CoordinatorsKit::PresentationSlot>("settings")),
      importSlot_(std::make_shared<CoordinatorsKit::PresentationSlot>("import")),
      exportSlot_(std::make_shared<CoordinatorsKit::PresentationSlot>("export")),
      features_(std::move(features)),
      recordings_(std::move(recordings)),
      filesUnderWayInEditor_(std::move(filesUnderWayInEditor)),
      defaults_(defaults),
      noticeRelay_(std::move(noticeRelay)),
      refuse_(std::move(refuse))
{
    // Without a recording feature this stays unset, and isRecording() then answers false.
    if (features_.recording) isRecording_ = features_.recording->getIsRecordingUseCase();
    notices_ = std::make_unique<MainWindowNotices>(std::move(clock));
    // Anything but a stored Bool (absent, or another type) shows the list.
    const bool showsSidebar = defaults_ ? defaults_->boolValue("showsSidebar").value_or(true) : true;
    state_ = std::make_shared<MainWindowState>(showsSidebar);
}

MainWindowCoordinator::~MainWindowCoordinator()
{
    // Let go without finishing (a window gone): the listening tasks hold the features' streams, whose
    // producers would keep them waiting for ever.
    for (const auto& task : listening_) task.cancel();
    // The making task captures the same shared BroughtInStream, so dropping broughtIn_ alone would
    // not end it.
    if (broughtIn_) broughtIn_->making.cancel();
}

void MainWindowCoordinator::beep()
{
    QApplication::beep();
}

std::weak_ptr<MainWindowCoordinator> MainWindowCoordinator::weakSelf()
{
    // Needs a live shared owner: in the constructor or the destructor shared_from_this() would
    // throw, so closures that need it are made from start() on.
    return std::static_pointer_cast<MainWindowCoordinator>(shared_from_this());
}

CoordinatorsKit::StartStrategy MainWindowCoordinator::build()
{
    // The window's screens are placed by start(); it shows no scene of its own.
    throw CoordinatorsKit::CoordinatorError();
}

void MainWindowCoordinator::start()
{
    if (hasStarted_ || !isActive()) return;
    // Set before any work, so a second start() cannot add another list panel or listen to the
    // streams twice.
    hasStarted_ = true;
    const auto weak = weakSelf();
    if (recordings_) recordings_->setListener(std::static_pointer_cast<IntegrationKit::RecordingsListening>(weak.lock()));
    if (noticeRelay_) {
        noticeRelay_->hear([weak](const IntegrationKit::NoticeRelay::Said& said) {
            if (auto self = weak.lock()) self->hear(said);
        });
    }
    if (features_.library) addChild(features_.library->getLibraryCoordinator(sidePlace_, libraryHost()), true);

    std::optional<Uuid> last;
    if (defaults_) {
        if (auto text = defaults_->string("openTake")) last = Uuid::parse(*text);
    }
    // When the stored recording is no longer listed, setOpen() stores the first listed one in its
    // place. It must come before showMain(), which places whatever the state says.
    setOpen(opening(listed(), last));
    showMain();
    // Last, so that a recording made or brought in is applied over the opening choice and not
    // overwritten by it.
    startListening();
}

// Sorts what the relay says by kind. A text to be said at once goes straight to the notices and
// passes by the queue, a revision looks for the text it replaces, and the rest wait their turn.
void MainWindowCoordinator::hear(const IntegrationKit::NoticeRelay::Said& said)
{
    if (!isActive()) return;
    if (const auto* atOnce = std::get_if<IntegrationKit::NoticeRelay::Said::AtOnce>(&said.value)) {
        notices_->say(atOnce->text);
        return;
    }
    if (const auto* revised = std::get_if<IntegrationKit::NoticeRelay::Said::Revised>(&said.value)) {
        revise(*revised);
        return;
    }
    // The one kind left. std::get throws for a kind that is added to the variant without a branch
    // above.
    showUnlessAnotherIs(std::get<IntegrationKit::NoticeRelay::Said::UnlessAnotherIs>(said.value).text);
}

// Shows the text when the corner is free and otherwise queues it once. With "A" shown, hearing
// "B", "B" and "A" leaves just "B" waiting, because a text that is shown or already waits is not
// queued again. dismissProblem() takes the queue down from the front.
void MainWindowCoordinator::showUnlessAnotherIs(const std::string& text)
{
    if (!notices_->problem()) {
        notices_->setProblem(text);
        return;
    }
    // Shown later rather than never: two refusals in a row are two things the user must hear.
    if (notices_->problem() != text && std::find(noticesWaiting_.begin(), noticesWaiting_.end(), text) == noticesWaiting_.end())
        noticesWaiting_.push_back(text);
}

// Looks for the old text first in the corner, then in the queue. With "A" shown and "B", "C"
// waiting, revising "B" to "D" leaves "D", "C"; revising it to "C" or to nothing leaves "C".
void MainWindowCoordinator::revise(const IntegrationKit::NoticeRelay::Said::Revised& revised)
{
    if (notices_->problem() == revised.was) {
        // Without new words the notice is withdrawn, and dismissProblem() brings up the next one
        // waiting.
        if (revised.now) notices_->setProblem(*revised.now);
        else dismissProblem();
        return;
    }
    const auto waiting = std::find(noticesWaiting_.begin(), noticesWaiting_.end(), revised.was);
    if (waiting != noticesWaiting_.end()) {
        // Keeps its place in the line, unless its new words are shown or wait already.
        const bool heard = revised.now && (notices_->problem() == *revised.now ||
                                           std::find(noticesWaiting_.begin(), noticesWaiting_.end(), *revised.now) != noticesWaiting_.end());
        if (revised.now && !heard) *waiting = *revised.now;
        else noticesWaiting_.erase(waiting);
        return;
    }
    // The old text is neither shown nor waiting, for example because the user has dismissed it.
    // Its new words are then said only where the sender asked for that, and they queue like any
    // other notice.
    if (revised.orAnew && revised.now) showUnlessAnotherIs(*revised.now);
}

// Spawns a task that makes the stream and applies its elements in order until it ends. An empty
// maker, left by an absent feature, gives an empty handle. The task keeps `endText` as a bare
// pointer, so it must outlive the task, as the string literals passed here do.
template <class T, class Apply>
AsyncKit::TaskHandle<void> MainWindowCoordinator::listen(std::function<AsyncKit::Task<AsyncKit::AsyncStream<T>>()> maker,
                                                         const char* endText, Apply apply)
{
    if (!maker) return {};
    return AsyncKit::spawn(AsyncKit::mainExecutor(),
                           [weak = weakSelf(), maker = std::move(maker), endText, apply]() -> AsyncKit::Task<void> {
        auto stream = co_await maker();
        while (auto element = co_await stream.next()) {
            // Locked anew for each element and released right after it, so a task waiting for the
            // next one does not keep the coordinator alive.
            if (auto self = weak.lock()) apply(*self, *element);
        }
        if (auto self = weak.lock()) self->heardTheLast(endText);
    });
}

// Collects the use cases first and leaves those of absent features empty, so the list of listeners
// below needs no checks of its own.
void MainWindowCoordinator::startListening()
{
    SettingsFeatureInterface::StreamMissingPermissionUseCase missingPermission;
    StreamFilesUnderWayUseCase filesUnderWay;
    StreamQuestionWaitingUseCase questionWaiting;
    StreamRecordingStandingUseCase recordingStanding;
    StreamRecordingsMadeUseCase recordingsMade;
    StreamExportStandingUseCase exportStanding;
    EditorFeatureInterface::StreamPutInStandingUseCase putInStanding;
    StreamVideosSavedUseCase videosSaved;
    std::function<AsyncKit::Task<AsyncKit::AsyncStream<ImportBroughtIn>>()> broughtIn;

    if (features_.settings) missingPermission = features_.settings->getStreamMissingPermissionUseCase();
    if (features_.importer) {
        filesUnderWay = features_.importer->getStreamFilesUnderWayUseCase();
        questionWaiting = features_.importer->getStreamQuestionWaitingUseCase();
        // Made now, so that the stream exists before any bring-in begins: bring-ins await it.
        broughtIn_ = std::make_shared<BroughtInStream>();
        // Captures the holder and not the coordinator: the listener and each bring-in await this
        // same task, and a bring-in may still do so after the window has finished.
        broughtIn_->making = AsyncKit::spawn(AsyncKit::mainExecutor(),
                                             [holder = broughtIn_,
                                              maker = features_.importer->getStreamFilesBroughtInUseCase()]() -> AsyncKit::Task<void> {
            holder->stream.emplace(co_await maker());
        });
        broughtIn = [holder = broughtIn_]() -> AsyncKit::Task<AsyncKit::AsyncStream<ImportBroughtIn>> {
            co_await holder->making;
            // No stream is there when the making ended without one or when it was taken before;
            // the listener then gets a default-made stream.
            if (!holder->stream) co_return AsyncKit::AsyncStream<ImportBroughtIn>();
            auto stream = std::move(*holder->stream);
            // An optional that was moved from still counts as filled, so without the reset the
            // check above would take the emptied stream for a real one.
            holder->stream.reset();
            co_return std::move(stream);
        };
    }
    if (features_.recording) {
        recordingStanding = features_.recording->getStreamRecordingStandingUseCase();
        recordingsMade = features_.recording->getStreamRecordingsMadeUseCase();
    }
    if (features_.editor) {
        exportStanding = features_.editor->getStreamExportStandingUseCase();
        putInStanding = features_.editor->getStreamPutInStandingUseCase();
        videosSaved = features_.editor->getStreamVideosSavedUseCase();
    }

    listening_ = {
        listen(recordingStanding, "Recording no longer says how the recording stands",
               [](MainWindowCoordinator& self, const RecordingStanding& standing) {
                   self.state_->setRecordingStanding(standing);
               }),
        listen(recordingsMade, "Recording no longer says what it made",
               [](MainWindowCoordinator& self, const Uuid& id) {
                   // Takes the same path as a change told by the keeper: the new-recording screen
                   // closes and the new recording opens.
                   self.recordingsDidChange({IntegrationKit::RecordingsChange::Recorded{id}});
               }),
        listen(missingPermission, "Settings no longer says whether a permission is missing",
               [](MainWindowCoordinator& self, bool missing) { self.state_->setPermissionMissing(missing); }),
        listen(filesUnderWay, "Import no longer says what is on its way",
               [](MainWindowCoordinator& self, const std::vector<ImportUnderWay>& files) {
                   self.state_->setFilesUnderWay(files);
               }),
        listen(exportStanding, "The editor no longer says how the export stands",
               [](MainWindowCoordinator& self, const EditorExportStanding& standing) {
                   if (!self.isActive()) return;
                   // An export that has just begun takes the notice of the last one away.
                   const bool begins = std::holds_alternative<EditorExportStanding::Exporting>(standing.value)
                                       && self.state_->exportStanding() == EditorExportStanding::idle();
                   // The comparison reads the old standing, so the new one is stored after it.
                   // Going from idle to Exporting takes the notice away; a further Exporting after
                   // that does not.
                   if (begins) self.dismissSaved();
                   self.state_->setExportStanding(standing);
               }),
        listen(putInStanding, "The editor no longer says how a put-in stands",
               [](MainWindowCoordinator& self, const EditorFeatureInterface::EditorPutInStanding& standing) {
                   self.state_->setPutInStanding(standing);
               }),
        listen(videosSaved, "The editor no longer says what it saved",
               [](MainWindowCoordinator& self, const EditorVideoSaved& saved) {
                   if (self.isActive()) self.notices_->videoSaved(saved.path);
               }),
        listen(questionWaiting, "Import no longer says whether a question waits",
               [](MainWindowCoordinator& self, bool waiting) {
                   // Stored before the call, which reads it, and kept so that the end of one
                   // question can bring up the next.
                   self.isImportQuestionWaiting_ = waiting;
                   self.presentImportQuestionIfWaiting();
               }),
        listen(broughtIn, "Import no longer says what was brought in",
               [](MainWindowCoordinator& self, const ImportBroughtIn& brought) { self.importBroughtIn(brought); }),
    };
}

// The state keeps its last values when a stream ends. Nothing is logged once the window is no
// longer active, since ending is then expected.
void MainWindowCoordinator::heardTheLast(const char* what)
{
    if (!isActive()) return;
    qCWarning(mainWindowCoordinatorLog(), "%s: the window shows what was said last", what);
}

// Cancels the tasks first, then gives back the relay and the keeper, so that neither goes on
// telling a finished window.
void MainWindowCoordinator::willFinish()
{
    for (const auto& task : listening_) task.cancel();
    listening_.clear();
    if (broughtIn_) {
        broughtIn_->making.cancel();
        // Bring-ins under way hold their own reference to the stream's holder, so it stays valid
        // for them.
        broughtIn_.reset();
    }
    if (noticeRelay_) noticeRelay_->letGo();
    notices_->cancelClearing();
    // The listener is cleared only while it is still this coordinator; one set by somebody else
    // meanwhile stays. The comparison uses the base class pointer because that is the type the
    // listener is held as.
    if (recordings_ && recordings_->listener().get() == static_cast<IntegrationKit::RecordingsListening*>(this)) {
        recordings_->setListener({});
    }
}

} // namespace VantrelApp
