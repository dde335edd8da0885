/*
 * Runs a camera clip from opening the device to handing over its files, with the slot as the state
 * shared between calls. The public coroutine methods pass the slot's shared pointer to free
 * coroutines, so a capture under way needs the slot but not the data source. A start puts a
 * recorder in the slot, a begin lets it write, and a stop takes it out and returns the clip. The
 * slot's call counter tells a start that has waited for its camera whether another call came
 * meanwhile.
 */
#include "EditorFeature/Data/LocalDataSource/CameraCaptureLocalDataSource.h"

#include <AsyncKit/CancellationError.h>
#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <FoundationKit/TemporaryFolder.h>
#include <FoundationKit/Uuid.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

namespace EditorFeature {

namespace fs = std::filesystem;
using CaptureKit::CameraTakeRecorder;
using CaptureKit::LiveCameraFeed;

namespace {

// Raising the counter matters even without a recorder: a start still opening its camera has put
// nothing in the slot yet, and the changed number is what makes it give up. The list of pending
// temporary files is left alone, so finished clips outlive a cancel.
void cancelling(CameraPreviewSlot& slot)
{
    ++slot.calls;
    if (slot.recorder) slot.recorder->cancel();
    slot.recorder.reset();
    slot.activeVideoURL.reset();
    slot.activeAudioURL.reset();
    slot.writingFrom.reset();
    slot.clearFeeds();
}

std::string newId()
{
    // The first eight characters of an identifier are the digits before its first hyphen:
    // "3F2A91C4-..." gives "3f2a91c4".
    std::string id = FoundationKit::Uuid::random().toString().substr(0, 8);
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return id;
}

fs::path temporaryFolder()
{
    // Turned into the recorder's failure type, so a start reports this like its other failures.
    try {
        return FoundationKit::temporaryFolder();
    } catch (const fs::filesystem_error& error) {
        throw CameraTakeRecorder::Failure::writer("The temporary folder could not be made: " + error.code().message());
    }
}

// The parameters are taken by value because the coroutine outlives the call that made it;
// references could dangle after the first suspension.
AsyncKit::Task<void> starting(std::shared_ptr<CameraPreviewSlot> slot, CameraTakeRecorder::Environment environment,
                              std::string deviceID, bool microphone)
{
    co_await AsyncKit::onMain();
    cancelling(*slot);
    slot->holdsStoppedClip = false;
    slot->removeTemporaryFiles();
    if (slot->isFinished()) throw AsyncKit::CancellationError();
    // Read after the cancelling above has raised the counter, so it is this start's own number.
    // From 4 it becomes 5 and 5 is kept; a stop during the wait makes it 6, and the comparison
    // after the wait fails.
    const std::uint64_t call = slot->calls;

    const fs::path folder = temporaryFolder();
    const std::string id = newId();
    const fs::path video = folder / ("vantrel-edcam-" + id + ".mov");
    std::optional<fs::path> voice;
    if (microphone) voice = folder / ("vantrel-edmic-" + id + ".m4a");

    auto recorder = std::make_shared<CameraTakeRecorder>(std::move(environment));
    auto stage = std::make_shared<LiveCameraFeed>();
    auto card = std::make_shared<LiveCameraFeed>();
    // The recorder's queue holds the feeds' handles, never the feeds, which live and die on the GUI thread.
    recorder->watch([stage = stage->handle(), card = card->handle()](const CaptureKit::CameraFrame& frame) {
        stage.enqueue(frame);
        card.enqueue(frame);
    });

    // Opening a camera asks the device for its modes, which can take a while: never on the GUI thread.
    auto open = [recorder, deviceID, microphone, video, voice]() -> AsyncKit::Task<void> {
        // Writing waits for the begin, so the clip starts with the player, not with the camera's opening.
        recorder->start(deviceID, CameraCaptureLocalDataSource::fps, microphone, video, voice, true);
        co_return;
    };
    // The GUI thread is free while this is awaited, so other calls can change the slot; whatever
    // was known about it before has to be checked again.
    auto opening = AsyncKit::spawn(AsyncKit::poolExecutor(), std::move(open));
    std::exception_ptr failure;
    try {
        co_await opening;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Until the end of this function the recorder is held outside the slot, where a cancel
        // cannot reach it, so each early way out from here cancels it itself.
        recorder->cancel();
        // A newer call owns the feeds by now.
        if (slot->calls == call) slot->clearFeeds();
        std::rethrow_exception(failure);
    }
    if (slot->calls != call || slot->isFinished()) {
        recorder->cancel();
        throw AsyncKit::CancellationError();
    }
    // No suspension lies between the check above and these lines, so the slot gets the recorder,
    // its paths and its feeds together.
    slot->recorder = std::move(recorder);
    slot->activeVideoURL = video;
    slot->activeAudioURL = voice;
    slot->setStageFeed(std::move(stage));
    slot->setInspectorFeed(std::move(card));
}

AsyncKit::Task<void> beginning(std::shared_ptr<CameraPreviewSlot> slot, std::optional<double> from)
{
    co_await AsyncKit::onMain();
    // Looked at after the hop to the GUI thread, since a cancel may have emptied the slot in the
    // meantime.
    if (!slot->recorder) co_return;
    // Kept for the stop, which compares it with the moment the movie really started; without a
    // moment there is nothing to compare.
    slot->writingFrom = from;
    if (from) slot->recorder->beginWriting(*from);
    else slot->recorder->beginWriting();
}

AsyncKit::Task<RecordedCameraClip> stopping(std::shared_ptr<CameraPreviewSlot> slot, double offset)
{
    co_await AsyncKit::onMain();
    // Also a start still opening its camera gives up: nothing goes on recording after a stop.
    ++slot->calls;
    if (!slot->recorder || !slot->activeVideoURL) throw CameraTakeRecorder::Failure::noFrames();
    // Taken out before the wait below, so a start or cancel arriving meanwhile finds no recorder
    // to cancel and this clip can still finish. The paths and the begin moment move into locals
    // for the same reason.
    const std::shared_ptr<CameraTakeRecorder> recorder = std::exchange(slot->recorder, nullptr);
    slot->holdsStoppedClip = true;
    const fs::path video = *std::exchange(slot->activeVideoURL, std::nullopt);
    const std::optional<fs::path> voice = std::exchange(slot->activeAudioURL, std::nullopt);
    const std::optional<double> from = std::exchange(slot->writingFrom, std::nullopt);
    slot->clearFeeds();

    std::optional<CameraTakeRecorder::Summary> summary;
    std::exception_ptr failure;
    try {
        summary = co_await recorder->stop();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A writer that failed late keeps the movie as written: still a temporary file, listed to be deleted.
        for (const auto& file : {std::optional<fs::path>(video), voice}) {
            // With an error code a failed check counts as no file, instead of throwing and hiding
            // the recorder's own failure.
            std::error_code ignored;
            if (file && fs::exists(*file, ignored)) slot->pendingTempFiles.push_back(*file);
        }
        std::rethrow_exception(failure);
    }

    slot->pendingTempFiles.push_back(video);
    // The movie starts at the moment begun from; one that started later would lie that much later.
    if (from && summary->start > *from) offset += summary->start - *from;
    // Begun from 100.0 with a movie starting at 100.25, an offset of 5.0 becomes 5.25; a start at
    // or before 100.0 leaves 5.0.
    RecordedCameraClip clip{video, summary->duration, summary->pixelWidth, summary->pixelHeight, offset,
                            std::nullopt, std::nullopt};
    // A path alone only says that the microphone was asked for; the summary says whether a
    // separate file came of it.
    if (summary->hasSeparateAudio && voice) {
        slot->pendingTempFiles.push_back(*voice);
        clip.voiceoverURL = voice;
        clip.voiceoverDuration = summary->duration;
    }
    co_return clip;
}

} // namespace

CameraCaptureLocalDataSource::CameraCaptureLocalDataSource(std::shared_ptr<CameraPreviewSlot> slot,
                                                           CameraTakeRecorder::Environment environment)
    : slot(std::move(slot)), environment_(std::move(environment))
{
    // A caller's larger rate is kept, and a smaller one is raised to 124,416,000 pixels a second.
    environment_.pixelRateBeside = std::max(environment_.pixelRateBeside, playingPixelRate);
}

AsyncKit::Task<void> CameraCaptureLocalDataSource::start(std::string deviceID, bool microphone)
{
    // The environment is copied for each start, because the recorder takes its copy by move.
    return starting(slot, environment_, std::move(deviceID), microphone);
}

AsyncKit::Task<void> CameraCaptureLocalDataSource::begin(std::optional<double> from)
{
    return beginning(slot, from);
}

AsyncKit::Task<RecordedCameraClip> CameraCaptureLocalDataSource::stop(double offset)
{
    return stopping(slot, offset);
}

void CameraCaptureLocalDataSource::cancel()
{
    AsyncKit::expectMainThread("The camera capture's cancel");
    cancelling(*slot);
}

void CameraCaptureLocalDataSource::discardFiles()
{
    AsyncKit::expectMainThread("The camera capture's discard");
    // The counter and the recorder stay as they are, so discarding does not overtake a start.
    slot->holdsStoppedClip = false;
    slot->removeTemporaryFiles();
}

} // namespace EditorFeature
