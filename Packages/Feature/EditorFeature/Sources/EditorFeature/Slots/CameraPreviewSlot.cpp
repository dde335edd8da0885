/*
 * Keeps the two live feeds and the files of a camera capture, signalling only when a feed pointer
 * really changes. Both endings, finish() and destruction, cancel the recorder before pending files
 * are deleted.
 */
#include "EditorFeature/Slots/CameraPreviewSlot.h"

#include <system_error>

namespace EditorFeature {

CameraPreviewSlot::~CameraPreviewSlot()
{
    // As finish(), telling nobody: the views that read the feeds go before the slot.
    if (recorder) recorder->cancel();
    removeTemporaryFiles();
}

void CameraPreviewSlot::setStageFeed(std::shared_ptr<CaptureKit::LiveCameraFeed> feed)
{
    // Compares pointers, so clearing a slot that is already empty emits nothing.
    if (feed == stageFeed_) return;
    stageFeed_ = std::move(feed);
    emit stageFeedChanged();
}

void CameraPreviewSlot::setInspectorFeed(std::shared_ptr<CaptureKit::LiveCameraFeed> feed)
{
    if (feed == inspectorFeed_) return;
    inspectorFeed_ = std::move(feed);
    emit inspectorFeedChanged();
}

void CameraPreviewSlot::clearFeeds()
{
    if (stageFeed_) stageFeed_->flush();
    if (inspectorFeed_) inspectorFeed_->flush();
    setStageFeed(nullptr);
    setInspectorFeed(nullptr);
}

void CameraPreviewSlot::removeTemporaryFiles()
{
    for (const auto& file : pendingTempFiles) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
    pendingTempFiles.clear();
}

void CameraPreviewSlot::finish()
{
    finished_ = true;
    ++calls;
    if (recorder) recorder->cancel();
    recorder.reset();
    activeVideoURL.reset();
    activeAudioURL.reset();
    clearFeeds();
    // While a stopped clip is held the list stays whole, and the destructor deletes whatever is
    // still on it.
    if (!holdsStoppedClip) removeTemporaryFiles();
}

} // namespace EditorFeature
