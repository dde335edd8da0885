#pragma once

#include <CaptureKit/CameraPreviewSurface.h>
#include <CaptureKit/CameraTakeRecorder.h>

#include <QObject>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace EditorFeature {

// Everything of an open editor's camera capture that is not a value: the two live pictures (the stage's and
// the camera card's), the running recorder, the files it writes, and the files of finished clips still to be
// deleted. The camera-capture source fills and empties it; the editor's coordinator finishes it; views only
// read the feeds, told of each change by a signal. GUI thread only.
class CameraPreviewSlot : public QObject {
    Q_OBJECT
public:
    CameraPreviewSlot() = default;
    // Cancels the recorder and deletes the pending files, as finish() does.
    ~CameraPreviewSlot() override;

    const std::shared_ptr<CaptureKit::LiveCameraFeed>& stageFeed() const { return stageFeed_; }
    const std::shared_ptr<CaptureKit::LiveCameraFeed>& inspectorFeed() const { return inspectorFeed_; }
    void setStageFeed(std::shared_ptr<CaptureKit::LiveCameraFeed> feed);
    void setInspectorFeed(std::shared_ptr<CaptureKit::LiveCameraFeed> feed);

    // Blanks both feeds, then lets go of them.
    void clearFeeds();
    // Deletes every pending file, passing over any that cannot be deleted, and empties the list.
    void removeTemporaryFiles();
    // The editor is closing: cancels the recorder (it deletes what it was writing), lets go of it, its files and
    // the feeds, and deletes the pending files, unless a stopped clip is still being attached: its stop deletes
    // them once the attach has copied them. A capture starting meanwhile gives up.
    void finish();
    bool isFinished() const { return finished_; }

    // The capture under way.
    std::shared_ptr<CaptureKit::CameraTakeRecorder> recorder;
    std::optional<std::filesystem::path> activeVideoURL;
    std::optional<std::filesystem::path> activeAudioURL;
    // The host-clock moment the capture under way writes from, once begun from one.
    std::optional<double> writingFrom;
    // Files of finished captures, in the order they were made.
    std::vector<std::filesystem::path> pendingTempFiles;
    // From a stop that took a recorder until the discard after its attach: the pending files are the stop's.
    bool holdsStoppedClip = false;
    // Counts the calls that change the capture (start, stop, cancel, finish): a start that waited for its
    // camera gives up when another call came meanwhile, so the newest call wins.
    std::uint64_t calls = 0;

signals:
    void stageFeedChanged();
    void inspectorFeedChanged();

private:
    std::shared_ptr<CaptureKit::LiveCameraFeed> stageFeed_;
    std::shared_ptr<CaptureKit::LiveCameraFeed> inspectorFeed_;
    bool finished_ = false;
};

} // namespace EditorFeature
