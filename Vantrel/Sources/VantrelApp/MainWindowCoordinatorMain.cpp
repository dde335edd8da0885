// Which recording is open, and what the main place shows.
#include "VantrelApp/MainWindowCoordinator.h"

#include <FoundationKit/DefaultsSuite.h>
#include <FoundationKit/Log.h>

#include <algorithm>

namespace VantrelApp {

using FoundationKit::Uuid;
using IntegrationKit::RecordingsChange;
using ImportFeatureInterface::ImportBroughtIn;

namespace {

const QLoggingCategory& mainWindowCoordinatorMainLog()
{
    return FoundationKit::logCategory("window");
}

bool contains(const std::vector<Uuid>& list, const Uuid& id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

const char* text(const MainWindowState::Main& main)
{
    if (std::holds_alternative<MainWindowState::Main::Editor>(main.value)) return "editor";
    if (std::holds_alternative<MainWindowState::Main::NewRecording>(main.value)) return "new recording";
    return "empty";
}

} // namespace

// With A and B listed, a last recording B gives B, an unlisted C gives A, and no last one gives A
// as well. An empty list gives none, even when a last one is stored.
std::optional<Uuid> MainWindowCoordinator::opening(const std::vector<Uuid>& among, const std::optional<Uuid>& last)
{
    if (among.empty()) return std::nullopt;
    if (last && contains(among, *last)) return last;
    return among.front();
}

std::vector<Uuid> MainWindowCoordinator::listed() const
{
    return recordings_ ? recordings_->listedRecordings() : std::vector<Uuid>{};
}

// Changes and stores the choice without placing anything; callers follow it with showMain(). The
// same id again writes and logs nothing.
void MainWindowCoordinator::setOpen(std::optional<Uuid> id)
{
    if (state_->openRecording() == id) return;
    state_->setOpenRecording(id);
    if (defaults_) {
        // With nothing open the key is removed, so the next start falls back to the first listed
        // recording.
        if (id) defaults_->set("openTake", id->toString());
        else defaults_->remove("openTake");
    }
    qCInfo(mainWindowCoordinatorMainLog(), "opens %s", id ? id->toString().substr(0, 8).c_str() : "none");
}

// Compares what the state asks for with what was placed last, so it can be called after any change
// and does nothing when both agree.
void MainWindowCoordinator::showMain()
{
    if (!isActive()) return;
    const auto main = state_->main();
    if (placed_ == main) return;
    // Noted before addChild(), so that a showMain() reached from inside it would not place the
    // same screen twice.
    placed_ = main;
    const auto shown = coordinator(main);
    if (shown) addChild(shown, true);
    qCInfo(mainWindowCoordinatorMainLog(), "main: %s", text(main));
    const bool isEditor = std::holds_alternative<MainWindowState::Main::Editor>(main.value);
    if (isEditor && shown && !shown->isActive()) {
        // The open recording stays as it is, so the next showMain() tries the editor again.
        qCWarning(mainWindowCoordinatorMainLog(), "main: the recording could not be shown; the editor is shown empty");
        placed_ = MainWindowState::Main::empty();
        // The editor feature is present here, since coordinator() gives no editor without it.
        addChild(features_.editor->getEmptyEditorCoordinator(mainPlace_, editorHost()), true);
    }
}

// Makes the coordinator for the main place without starting it; showMain() does that by adding it
// as a child. It gives null when the feature needed is absent.
std::shared_ptr<CoordinatorsKit::Coordinator> MainWindowCoordinator::coordinator(const MainWindowState::Main& main)
{
    if (const auto* editor = std::get_if<MainWindowState::Main::Editor>(&main.value)) {
        if (!features_.editor) return nullptr;
        auto inPlace = features_.editor->getEditorCoordinator(mainPlace_, exportSlot_, editor->recording, editorHost());
        // Noted for perform(), which sends the menu's editor commands there.
        editorInPlace_ = inPlace;
        return inPlace;
    }
    if (std::holds_alternative<MainWindowState::Main::NewRecording>(main.value)) {
        if (!features_.recording) return nullptr;
        return features_.recording->getNewRecordingCoordinator(mainPlace_, recordingHost());
    }
    if (!features_.editor) return nullptr;
    return features_.editor->getEmptyEditorCoordinator(mainPlace_, editorHost());
}

// Each kind of change settles which recording is open, and one showMain() at the end places the
// result.
void MainWindowCoordinator::recordingsDidChange(const RecordingsChange& change)
{
    if (!isActive()) return;
    if (const auto* recorded = std::get_if<RecordingsChange::Recorded>(&change.value)) {
        state_->setNewRecordingShown(false);
        setOpen(recorded->id);
    } else if (const auto* trashed = std::get_if<RecordingsChange::Trashed>(&change.value)) {
        // Trashing a recording that is not open leaves the editor and the memory for putting back
        // alone.
        if (state_->openRecording() == trashed->id) {
            // The one that moved up into its place, or the new last one when it was last.
            const auto list = listed();
            std::optional<Uuid> replacement;
            if (!list.empty()) {
                // With A, B, C listed and B trashed at 1, the list is A, C and C is taken. With C
                // trashed at 2, the list is A, B and min(2, 1) gives B. A negative position counts
                // as 0, and it is raised before the cast because it would otherwise become a huge
                // number.
                const auto at = std::min(std::size_t(std::max(trashed->listedAt, 0)), list.size() - 1);
                replacement = list[at];
            }
            // Remembers both ids, so that putting back can tell whether the replacement is still
            // the open one.
            reopening_ = Reopening{trashed->id, replacement};
            setOpen(replacement);
        }
    } else if (const auto* putBack = std::get_if<RecordingsChange::PutBack>(&change.value)) {
        if (reopening_ && reopening_->trashed == putBack->id) {
            // Copied, because the reset on the next line would destroy what a reference points to.
            // The memory is used up even when the recording does not come back into the editor.
            const auto remembered = *reopening_;
            reopening_.reset();
            // Only while nothing else was opened meanwhile does it come back into the editor.
            if (state_->openRecording() == remembered.replacedBy && !state_->isNewRecordingShown()) setOpen(putBack->id);
        }
    } else {
        // For other changes the open recording stays while it is listed; otherwise the first
        // listed one opens, or none.
        const auto list = listed();
        const auto open = state_->openRecording();
        if (!open || !contains(list, *open)) setOpen(list.empty() ? std::nullopt : std::optional<Uuid>(list.front()));
    }
    showMain();
}

// Files brought in together open their main recording even over a listed one, while a single file
// opens only when no listed recording is open. Neither takes the place of the new-recording
// screen.
void MainWindowCoordinator::importBroughtIn(const ImportBroughtIn& broughtIn)
{
    if (!isActive()) return;
    if (const auto* together = std::get_if<ImportBroughtIn::Together>(&broughtIn.value)) {
        if (!state_->isNewRecordingShown()) {
            reopening_.reset();
            setOpen(together->main);
        }
    } else {
        const auto& one = std::get<ImportBroughtIn::One>(broughtIn.value);
        // A single file does not take the editor away from a listed recording.
        const auto open = state_->openRecording();
        // An open recording that has left the list does not count, so the new file may take its
        // place.
        const bool keeps = open && contains(listed(), *open);
        if (!keeps && !state_->isNewRecordingShown()) setOpen(one.id);
    }
    showMain();
}

// Opens the id as given, without looking for it in the list as handle() does; none leaves nothing
// open.
void MainWindowCoordinator::openForCapture(std::optional<Uuid> id)
{
    if (!isActive()) return;
    state_->setNewRecordingShown(false);
    setOpen(id);
    showMain();
}

void MainWindowCoordinator::pictureAloneChanged(bool alone)
{
    // A repeated value stops here, so the state is set and the log written only on a real change.
    if (!isActive() || state_->isPictureAlone() == alone) return;
    state_->setPictureAlone(alone);
    qCInfo(FoundationKit::logCategory("layout"), "picture alone: %s", alone ? "true" : "false");
}

} // namespace VantrelApp
