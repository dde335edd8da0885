// What the window's scenes, menus and the features' hosts ask of the main window.
#include "VantrelApp/MainWindowCoordinator.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/MainExecutor.h>
#include <FoundationKit/DefaultsSuite.h>
#include <FoundationKit/Log.h>
#include <IntegrationKit/Observations.h>

#include <algorithm>

namespace VantrelApp {

using FoundationKit::Uuid;
using ImportFeatureInterface::ImportFiles;
using SettingsFeatureInterface::SettingsSection;

namespace {

const QLoggingCategory& mainWindowCoordinatorCommandsLog()
{
    return FoundationKit::logCategory("window");
}

} // namespace

// The common way in for what scenes, menus and hosts ask; an inactive window ignores it. Branches
// that change what is shown first change the state and then call showMain(), which works out the
// placing from it. The last branch is the request to choose files.
void MainWindowCoordinator::handle(const MainWindowSceneOutput& output)
{
    if (!isActive()) return;
    if (const auto* recording = std::get_if<MainWindowSceneOutput::Recording>(&output.value)) {
        // Read afresh, because the recording may have left the list since the asker last saw it.
        const auto list = listed();
        if (std::find(list.begin(), list.end(), recording->id) == list.end()) {
            qCInfo(mainWindowCoordinatorCommandsLog(), "not opened: %s is not listed", recording->id.toString().substr(0, 8).c_str());
            return;
        }
        // A recording picked by hand ends the memory of a trashed one, so putting that one back
        // later does not take the editor away.
        reopening_.reset();
        state_->setNewRecordingShown(false);
        setOpen(recording->id);
        showMain();
    } else if (const auto* bringing = std::get_if<MainWindowSceneOutput::BringingIn>(&output.value)) {
        bringIn(ImportFiles::given(bringing->files));
    } else if (std::holds_alternative<MainWindowSceneOutput::NewRecording>(output.value)) {
        // While a recording starts, counts down, runs or finishes, its screen cannot be brought up.
        if (!(state_->recordingStanding() == RecordingFeatureInterface::RecordingStanding::idle()) || isRecording()) return;
        // The open recording is left as it is, so asking for the editor again returns to it.
        state_->setNewRecordingShown(true);
        showMain();
    } else if (std::holds_alternative<MainWindowSceneOutput::Editor>(output.value)) {
        state_->setNewRecordingShown(false);
        showMain();
    } else {
        bringIn(ImportFiles::chosenByUser());
    }
}

// Starts the import in a task that holds the use case, the files and the stream's holder by value.
// It needs nothing from the coordinator, whose broughtIn_ may be reset meanwhile.
void MainWindowCoordinator::bringIn(ImportFiles files)
{
    if (!features_.importer) return;
    auto bringIn = features_.importer->getBringInUseCase();
    // Not kept: the import goes on even when the window finishes.
    AsyncKit::spawn(AsyncKit::mainExecutor(),
                    [holder = broughtIn_, bringIn = std::move(bringIn), files = std::move(files)]() -> AsyncKit::Task<void> {
        // The brought-in stream must exist before the import can announce anything.
        if (holder) co_await holder->making;
        co_await bringIn(files);
    });
}

void MainWindowCoordinator::showSettings(SettingsSection section)
{
    if (!isActive()) return;
    if (!settingsSlot_->isEmpty()) {
        // The slot can still be filled while the coordinator is gone or finished, so both are
        // checked before it is asked to change section.
        if (auto out = settingsOut_.lock(); out && out->isActive()) {
            out->show(section);
            return;
        }
        // A scene whose coordinator is gone is closed and replaced.
        if (auto occupant = settingsSlot_->occupant()) occupant->finish(true);
        else settingsSlot_->vacate(settingsSlot_->scene()->id());
    }
    if (!features_.settings) return;
    auto settings = features_.settings->getSettingsCoordinator(settingsSlot_, section);
    // Held weakly, so that this reference does not keep closed settings alive.
    settingsOut_ = settings;
    addChild(settings, true);
}

// Shows at most one question, as the slot must be empty. It is called when the waiting flag is
// heard and again when a question finishes, so questions follow one another for as long as the
// flag stays set.
void MainWindowCoordinator::presentImportQuestionIfWaiting()
{
    if (!isActive() || !isImportQuestionWaiting_ || !importSlot_->isEmpty() || !features_.importer) return;
    auto question = features_.importer->getImportQuestionCoordinator(importSlot_);
    // A sheet that could not be shown finishes inside addChild(); asking again then would ask forever.
    auto presenting = std::make_shared<bool>(true);
    // Set before addChild(), which may already finish the question. The flag is shared and not
    // captured by reference because the callback outlives this call.
    question->setOnFinished([weak = weakSelf(), presenting] {
        if (*presenting) return;
        if (auto self = weak.lock()) self->presentImportQuestionIfWaiting();
    });
    addChild(question, true);
    *presenting = false;
    if (!question->isActive()) qCWarning(mainWindowCoordinatorCommandsLog(), "import: the question could not be shown");
}

// Moves the queue on by one: with "A" shown and "B", "C" waiting, "B" is shown and "C" still
// waits. The corner is emptied only when nothing waits.
void MainWindowCoordinator::dismissProblem()
{
    if (noticesWaiting_.empty()) {
        notices_->setProblem(std::nullopt);
        return;
    }
    notices_->setProblem(std::move(noticesWaiting_.front()));
    // The front text has been moved out above, so its emptied entry must go before the queue is
    // searched again.
    noticesWaiting_.pop_front();
}

void MainWindowCoordinator::dismissSaved()
{
    notices_->dismissSaved();
}

void MainWindowCoordinator::toggleList()
{
    if (!isActive()) return;
    state_->toggleListShown();
    // Read back after the flip, so the stored value is the one now shown.
    if (defaults_) defaults_->set("showsSidebar", state_->isListShown());
}

// Reaches just an editor with a recording in it: the empty editor is never noted in
// editorInPlace_, so with that one in place the command is refused.
void MainWindowCoordinator::perform(EditorFeatureInterface::EditorCommand command)
{
    if (!isActive()) return;
    // A finished editor is no longer in place, even while something still holds it.
    if (auto editor = editorInPlace_.lock(); editor && editor->isActive()) {
        editor->perform(command);
        return;
    }
    if (refuse_) refuse_();
}

LibraryFeatureInterface::LibraryHost MainWindowCoordinator::libraryHost()
{
    LibraryFeatureInterface::LibraryHost host;
    // Captures the state and not the coordinator. The mark depends on two properties, so both
    // signals are watched: going back from the new-recording screen leaves the open recording
    // unchanged, and without the second signal the mark would not return.
    host.markedRecording = [state = state_] {
        return IntegrationKit::observations<std::optional<Uuid>>(
            [state]() -> std::optional<Uuid> {
                if (state->isNewRecordingShown()) return std::nullopt;
                return state->openRecording();
            },
            {IntegrationKit::changesOf(state.get(), &MainWindowState::openRecordingChanged),
             IntegrationKit::changesOf(state.get(), &MainWindowState::isNewRecordingShownChanged)});
    };
    // Goes through handle(), so a recording that is no longer listed is not opened.
    host.openRecording = [weak = weakSelf()](Uuid id) {
        if (auto self = weak.lock()) self->handle(MainWindowSceneOutput::recording(id));
    };
    host.openCloudCopiesSettings = [weak = weakSelf()] {
        if (auto self = weak.lock()) self->showSettings(SettingsSection::cloudCopies);
    };
    return host;
}

// The closures hold the coordinator weakly because the editor becomes its child; strong references
// would let the two keep each other alive.
EditorFeatureInterface::EditorHost MainWindowCoordinator::editorHost()
{
    EditorFeatureInterface::EditorHost host;
    host.bringIn = [weak = weakSelf()](std::vector<std::filesystem::path> files) {
        if (auto self = weak.lock()) self->handle(MainWindowSceneOutput::bringingIn(std::move(files)));
    };
    host.chooseFilesToBringIn = [weak = weakSelf()] {
        if (auto self = weak.lock()) self->handle(MainWindowSceneOutput::choosingFilesToBringIn());
    };
    host.startRecording = [weak = weakSelf()] {
        if (auto self = weak.lock()) self->handle(MainWindowSceneOutput::newRecording());
    };
    host.pictureAloneChanged = [weak = weakSelf()](bool alone) {
        if (auto self = weak.lock()) self->pictureAloneChanged(alone);
    };
    host.filesUnderWay = filesUnderWayInEditor_;
    return host;
}

// Going back clears the new-recording flag through handle(), which brings back the recording that
// was open before.
RecordingFeatureInterface::RecordingHost MainWindowCoordinator::recordingHost()
{
    RecordingFeatureInterface::RecordingHost host;
    host.back = [weak = weakSelf()] {
        if (auto self = weak.lock()) self->handle(MainWindowSceneOutput::editor());
    };
    host.showPermissions = [weak = weakSelf()] {
        if (auto self = weak.lock()) self->showSettings(SettingsSection::permissions);
    };
    return host;
}

} // namespace VantrelApp
