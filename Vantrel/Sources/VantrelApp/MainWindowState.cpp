/*
 * Keeps the window's shared state and announces its changes. The setters all pass a field, its new
 * value and its signal to one helper, which stores before it signals, so a slot reading the state
 * back finds the new value. What belongs in the main place is worked out on each call from two of
 * the fields and has no signal of its own, so whoever shows it has to follow both
 * openRecordingChanged and isNewRecordingShownChanged.
 */
#include "VantrelApp/MainWindowState.h"

#include <utility>

namespace VantrelApp {

namespace {

// Stores the value; signals only when it differs from the one held.
template <class T>
void assign(MainWindowState* state, T& field, T value, void (MainWindowState::*changed)())
{
    // Compared before the move below, which may leave `value` empty.
    if (field == value) return;
    field = std::move(value);
    emit(state->*changed)();
}

} // namespace

MainWindowState::MainWindowState(bool isListShown, QObject* parent) : QObject(parent), isListShown_(isListShown) {}

void MainWindowState::setOpenRecording(std::optional<FoundationKit::Uuid> openRecording)
{
    assign(this, openRecording_, std::move(openRecording), &MainWindowState::openRecordingChanged);
}

void MainWindowState::setNewRecordingShown(bool shown)
{
    assign(this, isNewRecordingShown_, shown, &MainWindowState::isNewRecordingShownChanged);
}

void MainWindowState::setListShown(bool shown)
{
    assign(this, isListShown_, shown, &MainWindowState::isListShownChanged);
}

void MainWindowState::setPermissionMissing(bool missing)
{
    assign(this, isPermissionMissing_, missing, &MainWindowState::isPermissionMissingChanged);
}

void MainWindowState::setRecordingStanding(RecordingFeatureInterface::RecordingStanding standing)
{
    assign(this, recordingStanding_, std::move(standing), &MainWindowState::recordingStandingChanged);
}

void MainWindowState::setPictureAlone(bool alone)
{
    assign(this, isPictureAlone_, alone, &MainWindowState::isPictureAloneChanged);
}

void MainWindowState::setExportStanding(EditorFeatureInterface::EditorExportStanding standing)
{
    assign(this, exportStanding_, std::move(standing), &MainWindowState::exportStandingChanged);
}

void MainWindowState::setFilesUnderWay(std::vector<ImportFeatureInterface::ImportUnderWay> files)
{
    assign(this, filesUnderWay_, std::move(files), &MainWindowState::filesUnderWayChanged);
}

void MainWindowState::setPutInStanding(EditorFeatureInterface::EditorPutInStanding standing)
{
    assign(this, putInStanding_, std::move(standing), &MainWindowState::putInStandingChanged);
}

void MainWindowState::toggleListShown()
{
    // Needs no comparison, since a flipped flag always differs from the one held.
    isListShown_ = !isListShown_;
    emit isListShownChanged();
}

MainWindowState::Main MainWindowState::main() const
{
    // With a recording open and the new-recording screen shown this gives newRecording; once the
    // flag drops, the same recording comes back as editor, because openRecording_ was never
    // cleared.
    if (isNewRecordingShown_) return Main::newRecording();
    if (openRecording_) return Main::editor(*openRecording_);
    return Main::empty();
}

} // namespace VantrelApp
