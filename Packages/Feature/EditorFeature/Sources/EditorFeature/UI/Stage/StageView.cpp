/*
 * Shows the take's picture fitted into the stage, with a rounded frame and capsules over it, and
 * turns mouse input into store actions. lookOf picks what matters from the state, draw stores it
 * in look_ and updates the capsules, placePicture chooses between a preview surface and an empty
 * placeholder, and layOut positions and stacks everything. The slots' signals enter at
 * placePicture directly. Presses arrive by two routes: the event filter for those on the surface,
 * the stage's own mouse handlers elsewhere. Dragged text and files are reported to the store but
 * not taken.
 */
#include "EditorFeature/UI/Stage/StageView.h"

#include "EditorFeature/Data/LocalDataSource/TakeScenePlayer.h"
#include "EditorFeature/Slots/CameraPreviewSlot.h"
#include "EditorFeature/Slots/PlayerSlot.h"
#include "EditorFeature/UI/Carrying/TrackDropDelegate.h"
#include "EditorFeature/UI/Editor/EditorActionPaths.h"
#include "EditorFeature/UI/Stage/StageOverlays.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppRadius.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/BorderOverlay.h>
#include <DesignKit/DroppedFiles.h>
#include <DesignKit/Painting.h>
#include <MediaKit/PreviewSurface.h>
#include <MediaKit/TakePlayer.h>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace EditorFeature {

using namespace DesignKit;
using Paths = EditorActionPaths;

namespace {

constexpr double frameRadius = rawValue(AppRadius::box);
// A press that moves less than this (points) and is let go is a click.
constexpr double clickSlop = MediaKit::PreviewSurface::minimumPictureDrag;

QString stageViewText(const std::string& value)
{
    return QString::fromStdString(value);
}

// Covers the picture's corners outside its rounded shape with the editor's ground.
class RoundedCorners : public QWidget {
public:
    explicit RoundedCorners(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The shape is made once per size: subtracting the rounded rectangle was most of each repaint, and the
        // stage repaints with every new picture.
        if (outside_.isEmpty() || outsideSize_ != size()) {
            outsideSize_ = size();
            QPainterPath whole;
            whole.addRect(rect());
            outside_ = whole.subtracted(roundedPath(QRectF(rect()), frameRadius));
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(outside_, AppColor::canvas());
    }

private:
    QPainterPath outside_;
    QSize outsideSize_;
};

// The picture before there is a player: nothing drawn, clicks go to the stage.
QWidget* clearPicture(QWidget* parent)
{
    auto* picture = new QWidget(parent);
    picture->setObjectName("clearPicture");
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    return picture;
}

// A distance of exactly the slop already counts as moved. Both points must be in the same widget's
// coordinates.
bool far(QPointF from, QPointF to)
{
    return std::hypot(to.x() - from.x(), to.y() - from.y()) >= clickSlop;
}

} // namespace

StageView::StageView(EditorStore store, PlayerSlot* slot, CameraPreviewSlot* cameraSlot, QWidget* parent)
    : QWidget(parent), store_(std::move(store)), slot_(slot), cameraSlot_(cameraSlot)
{
    setObjectName("stage");
    setAcceptDrops(true);
    // A plain widget ignores mouse events, so a press on it with no surface above goes on to the
    // stage's handlers.
    frame_ = new QWidget(this);
    frame_->setObjectName("stagePicture");
    corners_ = new RoundedCorners(frame_);
    border_ = new BorderOverlay(frameRadius, frame_);

    draw(lookOf(store_.state()));
    store_.observe(this, &StageView::lookOf, [this](const Look& look) { draw(look); });
    if (slot_) {
        connect(slot_, &PlayerSlot::currentChanged, this, &StageView::placePicture);
        connect(slot_, &PlayerSlot::takeChanged, this, &StageView::placePicture);
    }
    if (cameraSlot_) connect(cameraSlot_, &CameraPreviewSlot::stageFeedChanged, this, &StageView::placePicture);
}

StageView::~StageView() = default;

// Drawing reads the state only through this: a new field must be added here and in Look to reach
// the screen.
StageView::Look StageView::lookOf(const EditorReducer::State& state)
{
    const auto& capture = state.cameraCapture;
    return {state.stage,
            capture.isRecording,
            capture.isStopping,
            capture.target == CameraCaptureTarget::overlay,
            stageViewText(capture.view.liveIndicatorTitle),
            state.looks.part.camera.isMirrored,
            Paths::aimedZoom(state),
            state.timeline.carrying.picture.told};
}

QColor StageView::borderColor() const
{
    return look_.isRecording ? AppColor::record() : AppColor::line();
}

void StageView::draw(const Look& look)
{
    const bool first = !picture_;
    // look_ is set before the rest, since borderColor, placePicture and layOut read it rather than
    // the argument.
    const Look old = std::exchange(look_, look);
    border_->setColor(borderColor());

    // The pill wins over the hint.
    if (!look.isRecording && pill_) {
        // Hidden at once but deleted from the event loop, so a call coming from the pill's own
        // Stop button doesn't destroy it mid-click.
        pill_->hide();
        pill_->deleteLater();
        pill_ = nullptr;
    }
    if ((look.isRecording || !look.aimedZoom) && hint_) {
        hint_->hide();
        hint_->deleteLater();
        hint_ = nullptr;
    }
    if (look.isRecording) {
        if (!pill_) {
            pill_ = new CameraRecordingPill(look.liveTitle, "Stop recording", look.isStopping,
                                            [this] { store_.send(Paths::stopTapped()); }, frame_);
            pill_->show();
        }
        pill_->setTitle(look.liveTitle);
        pill_->setStopping(look.isStopping);
    } else if (look.aimedZoom) {
        if (!hint_) {
            hint_ = new AimHintView(stageViewText(look.stage.aimHint), frame_);
            hint_->show();
        }
        hint_->setText(stageViewText(look.stage.aimHint));
    }

    if (look.told) {
        if (!told_) {
            // A child of the stage, not of the frame: it is centred on the whole stage and isn't
            // clipped to the picture.
            told_ = new ToldView(stageViewText(look.told->words), look.told->refuses, this);
            told_->show();
        }
        told_->setTold(stageViewText(look.told->words), look.told->refuses);
    } else if (told_) {
        told_->hide();
        told_->deleteLater();
        told_ = nullptr;
    }

    // Mirroring is left out because the live callback reads it with each frame; a new player, take
    // or feed comes by signal.
    if (first || old.stage.cameraHelp != look.stage.cameraHelp || old.isRecording != look.isRecording ||
        old.liveTarget != look.liveTarget || old.aimedZoom != look.aimedZoom)
        placePicture();
    layOut();
}

bool StageView::wantsLiveCamera() const
{
    return look_.isRecording && look_.liveTarget && cameraSlot_ && cameraSlot_->stageFeed();
}

// Keeps the current surface if it was built for the same player, help text and live state, which
// are handed over only at its construction; take and aims are set on it afterwards. Otherwise the
// old picture is replaced by a new surface, or by the placeholder when player or take is missing.
void StageView::placePicture()
{
    const auto player = slot_ ? TakeScenePlayer::takePlayer(slot_->current()) : nullptr;
    const bool hasTake = slot_ && slot_->take();
    const bool live = wantsLiveCamera();
    const bool aims = look_.aimedZoom.has_value();
    if (player && hasTake && surface_ && surfacePlayer_ == player.get() && surfaceIsLive_ == live &&
        surfaceHelp_ == look_.stage.cameraHelp) {
        surface_->setTake(*slot_->take());
        surface_->setAims(aims);
        return;
    }
    if (!(player && hasTake) && picture_ && !surface_) return;

    // Deleted later, since one of the surface's own callbacks may have led here.
    if (picture_) {
        picture_->hide();
        picture_->deleteLater();
    }
    // From here the event filter disregards the old surface, which may still get events before it
    // is deleted.
    surface_ = nullptr;
    surfacePlayer_ = nullptr;
    surfaceIsLive_ = false;
    if (player && hasTake) {
        MediaKit::PreviewSurface::LiveWebcam liveWebcam;
        if (live) {
            liveWebcam = [this]() -> std::optional<MediaKit::PreviewSurface::LivePicture> {
                // Checked again at each call: the feed may have gone since the surface was made,
                // or have no frame yet.
                if (!cameraSlot_ || !cameraSlot_->stageFeed()) return std::nullopt;
                auto frame = cameraSlot_->stageFeed()->newestFrame();
                if (!frame) return std::nullopt;
                return MediaKit::PreviewSurface::LivePicture{std::move(frame->picture), look_.mirrored};
            };
        }
        surface_ = new MediaKit::PreviewSurface(
            player, *slot_->take(), stageViewText(look_.stage.cameraHelp),
            [this](FoundationKit::Point to, FoundationKit::Size in) { store_.send(Paths::faceDragged(to, in)); },
            [this] { store_.send(Paths::faceLetGo()); }, aims,
            [this](FoundationKit::Size translation, FoundationKit::Size across) {
                // The zoom is read at the time of the drag, not when the surface was made.
                if (look_.aimedZoom) store_.send(Paths::pictureDragged(*look_.aimedZoom, translation, across));
            },
            [this] {
                // Tells the event filter that this release has been reported, so it doesn't send a
                // second let-go.
                surfaceEnded_ = true;
                store_.send(Paths::pictureLetGo());
            },
            std::move(liveWebcam), frame_);
        surface_->setObjectName("previewSurface");
        surface_->installEventFilter(this);
        surfacePlayer_ = player.get();
        surfaceHelp_ = look_.stage.cameraHelp;
        surfaceIsLive_ = live;
        picture_ = surface_;
    } else {
        picture_ = clearPicture(frame_);
    }
    // Signals lead here without a layOut after, so the geometry is set here as well.
    picture_->setGeometry(frame_->rect());
    picture_->show();
    // A new child lies on top of its siblings; lowered, it goes under the corners, the border and
    // the capsules.
    picture_->lower();
}

void StageView::layOut()
{
    const double sideSpace = rawValue(AppSpacing::xxxl);
    const double topSpace = rawValue(AppSpacing::xl);
    const QRectF area = QRectF(rect()).adjusted(sideSpace, topSpace, -sideSpace, -topSpace);
    // Zero, negative, infinite or not-a-number falls back to 16:9 before anything is divided by
    // it.
    const double aspect = look_.stage.aspect > 0 && std::isfinite(look_.stage.aspect) ? look_.stage.aspect : 16.0 / 9.0;
    double across = std::max(area.width(), 0.0);
    double tall = across / aspect;
    // Width is tried first. An area of 900 by 450 at 16:9 would need a height of 506.25, so the
    // height stays 450 and the width becomes 800.
    if (tall > area.height()) {
        tall = std::max(area.height(), 0.0);
        across = tall * aspect;
    }
    const QRectF fitted(area.center().x() - across / 2, area.center().y() - tall / 2, across, tall);
    frame_->setGeometry(fitted.toRect());
    const QRect inside = frame_->rect();
    if (picture_) picture_->setGeometry(inside);
    corners_->setGeometry(inside);
    // Raise order is stacking order: corners over the picture, border over the corners, capsules
    // last.
    corners_->raise();
    border_->setGeometry(inside);
    border_->raise();
    const int top = int(rawValue(AppSpacing::lg));
    for (QWidget* capsule : {static_cast<QWidget*>(pill_), static_cast<QWidget*>(hint_)}) {
        if (!capsule) continue;
        const QSize size = capsule->sizeHint();
        capsule->setGeometry((inside.width() - size.width()) / 2, top, size.width(), size.height());
        capsule->raise();
    }
    if (told_) {
        const QSize size = told_->sizeHint();
        told_->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                           size.height());
        told_->raise();
    }
}

void StageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void StageView::clicked()
{
    if (look_.isRecording) return;
    store_.send(Paths::playTapped());
}

// The surface keeps its presses for its drags; the stage hears them here. It ends only aimed drags itself:
// every other press let go is let go here, once.
bool StageView::eventFilter(QObject* watched, QEvent* event)
{
    // The release sent on below passes through this filter again; forwarding_ lets that one
    // through to the surface.
    if (watched != surface_ || forwarding_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            pressedAt_ = press->position();
            pressMoved_ = false;
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* move = static_cast<QMouseEvent*>(event);
        // Stays set until the next press, so wandering past the slop and back isn't a click.
        if (pressedAt_ && far(*pressedAt_, move->position())) pressMoved_ = true;
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() != Qt::LeftButton || !pressedAt_) return false;
        const bool click = !pressMoved_ && !far(*pressedAt_, release->position());
        pressedAt_.reset();
        // The surface handles the release first, inside sendEvent, where its callback may set
        // surfaceEnded_. Only after that is it known whether a let-go is still to be sent, so the
        // flag is cleared just before.
        surfaceEnded_ = false;
        forwarding_ = true;
        QPointer<QObject> alive(watched);
        QCoreApplication::sendEvent(watched, event);
        forwarding_ = false;
        // The surface's handlers may have destroyed it; returning true then keeps Qt from
        // delivering the event to it.
        if (!alive) return true;
        if (!surfaceEnded_) store_.send(Paths::pictureLetGo());
        if (click) clicked();
        return true;
    }
    default:
        return false;
    }
}

// For presses on the placeholder or the margin around the picture. Their release sends no let-go,
// as no surface was being dragged.
void StageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    pressedAt_ = event->position();
    pressMoved_ = false;
}

void StageView::mouseMoveEvent(QMouseEvent* event)
{
    if (pressedAt_ && far(*pressedAt_, event->position())) pressMoved_ = true;
}

void StageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressedAt_) return;
    const bool click = !pressMoved_ && !far(*pressedAt_, event->position());
    pressedAt_.reset();
    if (click) clicked();
}

// Text and file locations are heard, and always refused.
void StageView::over(const QMimeData* data)
{
    std::vector<std::filesystem::path> urls;
    const std::vector<QUrl> files = DroppedFiles::dragged(data);
    // A location that isn't a local file becomes an empty path, so the list keeps one entry per
    // location.
    for (const QUrl& url : files) urls.emplace_back(url.toLocalFile().toStdString());
    // Counted as the tracks count them: a list named but not given yet is one file still to be seen.
    const int count = TrackDropDelegate::fileCount(data, files);
    store_.send(Paths::overPicture(std::move(urls), count));
}

void StageView::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data || !(data->hasText() || data->hasUrls())) {
        event->ignore();
        return;
    }
    over(data);
    // Qt sends later moves and the leave only to a widget that accepted the enter; the ignore
    // action tells the source that nothing would be taken.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

void StageView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()) over(event->mimeData());
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

void StageView::dragLeaveEvent(QDragLeaveEvent* event)
{
    store_.send(Paths::leftPicture());
    event->accept();
}

void StageView::dropEvent(QDropEvent* event)
{
    store_.send(Paths::droppedOnPicture());
    // Ignored, so a source that offered a move doesn't take its data for moved.
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
}

} // namespace EditorFeature
