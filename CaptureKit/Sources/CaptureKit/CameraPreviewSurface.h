#pragma once

#include <CaptureKit/CameraSource.h>

#include <MediaKit/Frame.h>

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace AsyncKit {
class SerialExecutor;
}

namespace CaptureKit {

class CameraHub;

// Shows the newest camera picture, filling the widget (aspect fill, cropped at the centre) and flipped left
// to right when mirrored. Pictures may come from any thread: a new one replaces one not yet painted (never a
// queue), it is scaled to the widget off the GUI thread, and a repaint is posted, so the GUI thread only
// copies a picture of the widget's own size. The scaler is set up again only when the picture's size or
// format, or the widget's size, changes.
class CameraPictureView : public QWidget {
    Q_OBJECT
public:
    // Hands pictures to a view from any thread; outlives the view harmlessly (pictures are then dropped).
    using Presenter = std::function<void(MediaKit::Frame)>;

    explicit CameraPictureView(QWidget* parent = nullptr);
    ~CameraPictureView() override;

    // Any thread.
    void present(MediaKit::Frame picture);
    Presenter presenter() const;

    void setMirrored(bool mirrored);
    bool isMirrored() const;
    // Blank until the next picture.
    void flush();
    // Clips the picture to the widget's rounded rectangle; 0 gives square corners.
    void setCornerRadius(qreal radius);
    qreal cornerRadius() const;

    // Scaler set-ups made so far.
    int setupCount() const;
    // What the next repaint shows, already scaled (in device pixels); null while blank.
    QImage picture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void retarget();

    struct Scaler;
    std::shared_ptr<Scaler> scaler_;
};

// Pictures that somebody else already captures (the editor's camera recording), for one place of display:
// the owner of the capture hands each frame to enqueue(). Its picture view is shown by one
// LiveCameraFeedView at a time; attaching it to another moves it there. Made and dropped on the GUI thread.
class LiveCameraFeed {
    struct Shared;

public:
    // Hands frames to a feed from any thread without holding the feed: a capture queue keeps this, never the
    // feed, which is made and dropped on the GUI thread. Once the feed is gone its frames are dropped.
    class Handle {
    public:
        void enqueue(const CameraFrame& frame) const;

    private:
        friend class LiveCameraFeed;
        explicit Handle(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
        std::shared_ptr<Shared> shared_;
    };

    LiveCameraFeed();
    ~LiveCameraFeed();
    LiveCameraFeed(const LiveCameraFeed&) = delete;
    LiveCameraFeed& operator=(const LiveCameraFeed&) = delete;

    // Shows the frame at the next repaint and keeps it as the newest; a frame without a picture changes
    // nothing. Any thread.
    void enqueue(const CameraFrame& frame);
    // Blank until the next frame, and no newest frame. GUI thread.
    void flush();
    Handle handle() const { return Handle(shared_); }
    // The newest frame shown since the last flush, for whoever draws the camera into a picture of its own.
    // Any thread.
    std::optional<CameraFrame> newestFrame() const;

    // The view the feed draws into; null only once something else deleted it.
    CameraPictureView* pictureView() const { return view_; }

private:
    QPointer<CameraPictureView> view_;
    std::shared_ptr<Shared> shared_;
};

// Hosts a feed's picture view, filling itself with it, mirrored as asked (mirrored at creation).
class LiveCameraFeedView : public QWidget {
    Q_OBJECT
public:
    explicit LiveCameraFeedView(std::shared_ptr<LiveCameraFeed> feed, bool mirrored = true, QWidget* parent = nullptr);
    ~LiveCameraFeedView() override;

    // Shows this feed (moving its picture here from wherever it was) with this mirroring. Showing the feed
    // already here leaves its picture in place. The feed is not flushed.
    void configure(std::shared_ptr<LiveCameraFeed> feed, bool mirrored);

    const std::shared_ptr<LiveCameraFeed>& feed() const { return feed_; }
    // The picture view shown here now, if it has not been moved elsewhere since.
    CameraPictureView* hostedView() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void attach(CameraPictureView* view);

    std::shared_ptr<LiveCameraFeed> feed_;
    QPointer<CameraPictureView> hosted_;
    bool mirrored_ = true;
};

// Shows one camera, chosen by its id, through a reader of its own on the process's camera hub (preset
// medium), started and stopped as configure()'s inputs change. Starting and stopping run on the surface's
// own serial executor ("vantrel.camera.preview"), old reader first, so the GUI thread never waits for a
// camera. Camera access is read at every configure() and never asked for. GUI thread.
class CameraPreviewSurface : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        CameraHub* hub = nullptr;                   // unset: CameraHub::shared()
        std::function<bool()> cameraAllowed;        // unset: Permissions::shared() allows the camera
    };

    explicit CameraPreviewSurface(QWidget* parent = nullptr);
    explicit CameraPreviewSurface(Environment environment, QWidget* parent = nullptr);
    // Stops the reader.
    ~CameraPreviewSurface() override;

    // Brings the reader in line: one for the device while active with access, none otherwise. A new mirroring
    // alone never restarts it; the same device again never retries.
    void configure(std::optional<std::string> deviceID, bool mirrored, bool isActive);
    void stop();

    // True while a reader is wanted and camera access was granted at the last configure().
    bool isShowing() const { return active_; }
    const std::optional<std::string>& currentDeviceID() const { return currentDeviceID_; }
    CameraPictureView* pictureView() const { return picture_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Session;
    void restart(const std::string& deviceID);
    void tearDown();
    void replaceSession(std::shared_ptr<Session> next);

    Environment environment_;
    std::unique_ptr<AsyncKit::SerialExecutor> queue_;
    CameraPictureView* picture_ = nullptr;
    std::shared_ptr<Session> session_;
    std::optional<std::string> currentDeviceID_;
    bool active_ = false;
    bool mirrored_ = true;
};

} // namespace CaptureKit
