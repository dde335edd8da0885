#pragma once

#include <MediaKit/EnginePlayer.h>
#include <MediaKit/Frame.h>
#include <MediaKit/PreviewFrame.h>
#include <MediaKit/PreviewWebcamSpot.h>

#include <RodeDid/CursorPath.h>
#include <RodeDid/CursorStyle.h>
#include <RodeDid/CursorTrack.h>
#include <RodeDid/Placement.h>
#include <RodeDid/Take.h>

#include <FoundationKit/Geometry.h>

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QTimer>
#include <QWidget>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace MediaKit {

class CursorImages;
struct PreviewComposer;
class TakePlayer;

// The edited take on the editor's stage, drawn as the export will look: the backdrop; the recording in its
// rounded frame, zoomed, with the restyled pointer; a transition's held picture and veils; the camera spot.
// While the take plays it redraws once a display refresh, each picture for the refresh it will appear at;
// paused, it redraws when something it shows changes. It carries the camera spot's drag and, while a zoom is
// aimed, the drag over the picture; it changes neither the take nor the player.
//
// Pictures are drawn off the GUI thread: each redraw the GUI thread takes a snapshot (what the composer says,
// the shown players' pictures, the pointer values), one pool job takes the backdrop from its cache (drawing it
// when it changed) and draws the snapshot in bands, and the widget paints the newest one done. A redraw due while
// a job runs is skipped; paused, the last one skipped follows the job. GUI thread.
class PreviewSurface : public QWidget {
    Q_OBJECT
public:
    // The proposed centre of the camera spot and the canvas, in points.
    using FacingMoved = std::function<void(FoundationKit::Point, FoundationKit::Size)>;
    // The drag's whole translation and the framed picture's size, in points.
    using PictureDragged = std::function<void(FoundationKit::Size, FoundationKit::Size)>;
    // The newest picture of a live camera, and whether it shows mirrored; asked on the GUI thread when a redraw
    // is due. The mirroring is the drawing's, off the GUI thread.
    struct LivePicture {
        LivePicture(Frame picture, bool mirrored = false) : picture(std::move(picture)), mirrored(mirrored) {}
        Frame picture;
        bool mirrored = false;
    };
    using LiveWebcam = std::function<std::optional<LivePicture>()>;

    // Playing, pictures are drawn at most this many device pixels and scaled up.
    static constexpr int playingWidth = 1920;
    static constexpr int playingHeight = 1080;
    // Drags over the picture shorter than this (logical pixels) are no drag.
    static constexpr double minimumPictureDrag = 3;

    PreviewSurface(std::shared_ptr<TakePlayer> player, RodeDid::Take take, QString cameraHelp,
                   FacingMoved facingMoved, std::function<void()> facingLetGo, bool aims,
                   PictureDragged pictureDragged, std::function<void()> pictureLetGo,
                   LiveWebcam liveWebcam = {}, QWidget* parent = nullptr);
    ~PreviewSurface() override;

    void setTake(RodeDid::Take take);
    void setAims(bool aims);
    bool aims() const { return aims_; }

    struct HeldSide;

    // What one picture is drawn from. Plain values and shared pictures: any thread may draw it.
    struct Snapshot {
        struct Pointer {
            std::shared_ptr<const RodeDid::CursorPath> path;
            std::shared_ptr<const std::map<std::string, RodeDid::CursorTrack::Picture>> pictures;
            RodeDid::CursorStyle style;
            // Points of the recorded screen across the picture.
            double sourceWidth = 1;
        };

        // Points, and the drawn picture's device pixels.
        FoundationKit::Size canvas;
        int pixelWidth = 0;
        int pixelHeight = 0;
        // The framed picture on the canvas (points) and its corner radius.
        RodeDid::Placement framed;
        // Null when the backdrop is off.
        std::shared_ptr<const QImage> backdrop;
        PreviewFrame frame;
        // The shown player's picture; none draws the players' ground.
        std::optional<Frame> live;
        // The item time of that picture.
        double liveTime = 0;
        bool liveIsAngle = false;
        std::shared_ptr<const QImage> bridge;
        Pointer pointer;
        // The camera spot, when one shows, and its picture.
        std::optional<RodeDid::Placement> spot;
        std::optional<Frame> webcam;
        bool mirrored = false;
        // The camera's picture is turned left for right before it is laid (a live camera's feed): unlike
        // `mirrored`, the spot itself is not turned.
        bool webcamFlipped = false;
        // The take time drawn.
        double time = 0;
        // A crossing's held side drawn beforehand, taken when it is the one this picture needs.
        std::shared_ptr<const HeldSide> prepared;
    };

    // A crossing's held picture drawn as its side of the frame (the same for all of the crossing's pictures),
    // with what it was drawn from.
    struct HeldSide {
        PreviewFrame::Held held;
        QSize size;
        Snapshot::Pointer pointer;
        Frame drawn;

        bool isFor(const PreviewFrame::Held& held, QSize size, const Snapshot::Pointer& pointer) const;
    };

    // What drawing keeps from one picture to the next: the camera spot's shadow and border, made again only when
    // the spot moves or the scale changes, and the spot itself (the camera's picture scaled, mirrored and cut to
    // the spot's shape once, with the kept border laid over it), made again also when the camera's picture
    // changes; a crossing's held side; the framed picture's corners; and the pictures drawn into. Used by one drawing
    // at a time.
    struct Kept {
        std::optional<RodeDid::Placement> spot;
        QSize pixels;
        FoundationKit::Size canvas;
        QImage shadow;
        QPoint shadowAt;
        QImage border;
        QPoint borderAt;
        // The camera picture the spot was made from: held, so that its pixels are not handed out again.
        std::optional<Frame> webcam;
        bool mirrored = false;
        bool webcamFlipped = false;
        QImage face;
        QPoint faceAt;
        using HeldSide = PreviewSurface::HeldSide;
        std::optional<HeldSide> held;
        // The rounded corners outside the framed picture, with the frame (device pixels) and radius they are for.
        struct Corners {
            QRect framed;
            double radius = 0;
            QPainterPath path;
        };
        std::optional<Corners> corners;
        // The stage's own pictures, drawn into again once nobody holds them: fresh memory costs a fault a page,
        // and a decoder starting up takes the memory that frames give back.
        std::vector<Frame> pictures;
    };

    // Draws a snapshot. Any thread; `images` and `kept` are the caller's own (neither has a lock).
    static QImage draw(const Snapshot& snapshot, CursorImages& images, Kept* kept = nullptr);
    // The framed picture's rectangle in the snapshot's device pixels.
    static QRect framedPixels(const Snapshot& snapshot);
    // Draws a crossing's held side for a framed picture of that size. Any thread; `images` is the caller's own.
    static HeldSide drawHeld(const PreviewFrame::Held& held, QSize size, const Snapshot::Pointer& pointer,
                             CursorImages& images);

    // The newest drawn picture and the snapshot it was drawn from (none before the first).
    const QImage& picture() const { return picture_; }
    const std::optional<Snapshot>& drawn() const { return drawnSnapshot_; }
    // Redraws of the refresh clock so far, pictures finished, and redraws skipped for a job still running.
    int ticks() const { return ticks_; }
    int finished() const { return finished_; }
    int skipped() const { return skipped_; }
    bool drawing() const { return inFlight_ > 0 || redrawPosted_; }
    // The refresh interval in seconds (the screen's rate; 0 counts as 60).
    double refresh() const;

signals:
    // A drawn picture became the newest.
    void pictureDrawn();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void observePlayer();
    void playingChanged();
    void changed();
    void tick();
    void watch();
    void redraw(bool playing);
    Snapshot snapshot(bool playing);
    std::optional<EnginePlayer::Shown> pictureOf(const std::shared_ptr<EnginePlayer>& player, double hostTime);
    void refreshPointer();
    void prepareCrossing(const Snapshot& s);
    RodeDid::Placement framedPlace() const;

    std::shared_ptr<TakePlayer> player_;
    RodeDid::Take take_;
    QString cameraHelp_;
    FacingMoved facingMoved_;
    std::function<void()> facingLetGo_;
    bool aims_ = false;
    PictureDragged pictureDragged_;
    std::function<void()> pictureLetGo_;
    LiveWebcam liveWebcam_;
    std::optional<FoundationKit::Point> heldFace_;
    PreviewWebcamSpot spot_;
    bool spotShown_ = false;
    bool spotPressed_ = false;

    std::optional<QPointF> picturePressedAt_;
    bool pictureDragging_ = false;

    QTimer clock_;
    // The refresh the clock's next tick is for.
    std::chrono::steady_clock::time_point due_;
    // The host time of the refresh the picture drawn at a tick shows at: counted in whole refreshes, so that the
    // timer's lateness never moves which source picture a refresh shows.
    double shownAt_ = 0;
    // Paused: looks for a picture that arrives after the change that asked for it.
    QTimer watch_;
    int watchesLeft_ = 0;
    bool again_ = false;
    bool redrawPosted_ = false;  // a paused redraw waits for the end of this turn of the event loop
    // What a job draws with: neither has a lock. Playing, a second picture is drawn while the first still is,
    // so that one costly picture (a crossing's first) comes late instead of leaving out those after it; paused,
    // one at a time.
    struct Drawer {
        std::shared_ptr<CursorImages> images;
        std::shared_ptr<Kept> kept;
        bool busy = false;
    };
    std::array<Drawer, 2> drawers_;
    int inFlight_ = 0;
    // Jobs in the order they were started, and the last one whose picture was shown: an older picture that
    // finishes after a newer one is not shown.
    std::uint64_t started_ = 0;
    std::uint64_t shownJob_ = 0;
    // The held side of the next crossing, drawn on the pool beside the pictures with images of its own.
    std::shared_ptr<const HeldSide> prepared_;
    bool preparing_ = false;
    std::shared_ptr<CursorImages> preparingImages_;
    std::unique_ptr<PreviewComposer> composer_;
    std::shared_ptr<const RodeDid::CursorPath> path_;
    std::shared_ptr<const std::map<std::string, RodeDid::CursorTrack::Picture>> pictures_;
    // The last picture of each shown player, kept while the engine has none (during a seek).
    std::map<const EnginePlayer*, EnginePlayer::Shown> lastPictures_;
    // The player on screen at the last snapshot, and the picture of it drawn then.
    std::weak_ptr<EnginePlayer> shownPlayer_;
    // The main player's item whose first picture the player was told of.
    std::weak_ptr<EngineItem> toldItem_;
    const void* drawnPicture_ = nullptr;
    QImage picture_;
    std::optional<Snapshot> drawnSnapshot_;
    // Counts the changes of the take's look and of the size; the count when the picture on screen was asked for.
    std::uint64_t looks_ = 0;
    std::uint64_t drawnLooks_ = 0;
    int ticks_ = 0;
    int finished_ = 0;
    int skipped_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace MediaKit
