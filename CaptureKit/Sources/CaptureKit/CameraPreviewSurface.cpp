#include "CaptureKit/CameraPreviewSurface.h"

#include "CaptureKit/BlockAverage.h"
#include "CaptureKit/CameraHub.h"
#include "CaptureKit/Permissions.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/SerialExecutor.h>
#include <AsyncKit/Task.h>
#include <AsyncKit/TaskHandle.h>

#include <QMetaObject>
#include <QPainter>
#include <QResizeEvent>

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <optional>
#include <vector>

namespace CaptureKit {

using MediaKit::Frame;

// The state a view shares with its scaling jobs on the pool. Everything above `context` is guarded by
// `mutex`; the scaler's own set-up is touched by one job at a time (`working`), never by the GUI thread.
struct CameraPictureView::Scaler : std::enable_shared_from_this<Scaler> {
    struct Look {
        QSize target; // device pixels
        qreal ratio = 1;
        bool mirrored = false;
        qreal radius = 0; // in the widget's own pixels
    };

    std::mutex mutex;
    CameraPictureView* view = nullptr; // cleared first thing in the view's destructor
    Frame pending;                     // the newest picture not yet scaled
    Frame source;                      // the last picture presented: scaled again when the look changes
    QImage shown;
    Look look;
    // Raised by flush() and by every change of the look: a result scaled before it is dropped.
    quint64 generation = 0;
    bool working = false;
    bool repaintPosted = false;
    std::atomic<int> setups = 0;

    struct Setup {
        int width = 0;
        int height = 0;
        Frame::Format format = Frame::Format::bgra8;
        QSize target;
        bool operator==(const Setup&) const = default;
    };
    SwsContext* context = nullptr;
    std::optional<Setup> setup;

    // The rounded shape's coverage where it is not whole: per row, the alpha of the left and right corner
    // columns (mirror images), made once per size and radius.
    struct Corners {
        QSize size;
        qreal radius = 0;
        std::vector<std::vector<uint8_t>> rows;
    };
    Corners corners;

    ~Scaler() { sws_freeContext(context); }

    // Under the lock.
    void submit(Frame picture)
    {
        pending = std::move(picture);
        if (working || pending.isNull()) return;
        working = true;
        auto self = shared_from_this();
        AsyncKit::poolExecutor().post([self] { self->work(); });
    }

    // Under the lock: the last picture again, for a new look.
    void rescale()
    {
        ++generation;
        if (!source.isNull()) submit(source);
    }

    void work()
    {
        for (;;) {
            Frame picture;
            Look wanted;
            quint64 started = 0;
            {
                std::lock_guard lock(mutex);
                if (pending.isNull() || !view) {
                    pending = Frame();
                    working = false;
                    return;
                }
                picture = std::move(pending);
                pending = Frame();
                wanted = look;
                started = generation;
            }
            QImage image = scale(picture, wanted);
            std::lock_guard lock(mutex);
            if (started != generation || !view) continue;
            shown = std::move(image);
            if (repaintPosted) continue;
            repaintPosted = true;
            std::weak_ptr<Scaler> weak = weak_from_this();
            // Posted under the lock the destructor takes first, so the view is alive here; Qt drops the call
            // if the view is gone before it runs.
            QMetaObject::invokeMethod(
                view,
                [weak, target = view] {
                    if (auto self = weak.lock()) {
                        std::lock_guard lock(self->mutex);
                        self->repaintPosted = false;
                    }
                    target->update();
                },
                Qt::QueuedConnection);
        }
    }

    void roundCorners(Frame& frame, qreal radius)
    {
        const QSize size(frame.width(), frame.height());
        if (corners.size != size || corners.radius != radius) {
            QImage shape(size, QImage::Format_ARGB32_Premultiplied);
            shape.fill(Qt::transparent);
            QPainter painter(&shape);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            painter.drawRoundedRect(QRectF(0, 0, size.width(), size.height()), radius, radius);
            painter.end();
            corners = {size, radius, {}};
            corners.rows.resize(size.height());
            for (int y = 0; y < size.height(); ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
                for (int x = 0; x < size.width() / 2 && qAlpha(line[x]) < 255; ++x)
                    corners.rows[y].push_back(uint8_t(qAlpha(line[x])));
            }
        }
        const int width = frame.width();
        for (int y = 0; y < frame.height(); ++y) {
            uint8_t* row = frame.row(y);
            const auto& alphas = corners.rows[y];
            for (std::size_t i = 0; i < alphas.size(); ++i) {
                const unsigned alpha = alphas[i];
                for (uint8_t* pixel : {row + i * 4, row + (width - 1 - i) * 4})
                    for (int c = 0; c < 4; ++c) pixel[c] = uint8_t((pixel[c] * alpha + 127) / 255);
            }
        }
    }

    QImage scale(const Frame& picture, const Look& wanted)
    {
        const int width = wanted.target.width();
        const int height = wanted.target.height();
        if (width < 1 || height < 1) return {};
        const Setup wantedSetup{picture.width(), picture.height(), picture.format(), wanted.target};
        // The centred part of the picture with the view's shape.
        int cropWidth = picture.width();
        int cropHeight = picture.height();
        if (int64_t(picture.width()) * height > int64_t(width) * picture.height())
            cropWidth = std::clamp(int(std::lround(double(picture.height()) * width / height)), 1, picture.width());
        else
            cropHeight = std::clamp(int(std::lround(double(picture.width()) * height / width)), 1, picture.height());
        const int left = (picture.width() - cropWidth) / 2;
        const int top = (picture.height() - cropHeight) / 2;
        // Averaging whole blocks first leaves the area filter a picture less than twice the view's size: a
        // 1080p camera in a bubble then costs a fraction of scaling it whole, with the same look.
        const int factor = picture.format() == Frame::Format::bgra8
                               ? std::clamp(std::min(cropWidth / width, cropHeight / height), 1, 16)
                               : 1;
        Frame reduced;
        const uint8_t* first = picture.row(top) + std::ptrdiff_t(left) * picture.bytesPerPixel();
        std::ptrdiff_t firstStride = picture.stride();
        if (factor > 1) {
            reduced = averagedBlocks(first, firstStride, cropWidth / factor, cropHeight / factor, factor);
            cropWidth = reduced.width();
            cropHeight = reduced.height();
            first = reduced.data();
            firstStride = reduced.stride();
        }
        if (!setup || *setup != wantedSetup) {
            sws_freeContext(context);
            const AVPixelFormat from =
                picture.format() == Frame::Format::bgra8 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_RGBA64LE;
            // What is left after the blocks are averaged is less than twice the view's size, where the fast
            // bilinear path skips no pixel worth seeing and costs a tenth of area averaging (which a bubble
            // paid 30 times a second). Pictures that are not averaged keep the area filter.
            const int flags = factor > 1 ? SWS_FAST_BILINEAR : SWS_AREA;
            context = sws_getContext(cropWidth, cropHeight, from, width, height, AV_PIX_FMT_BGRA, flags, nullptr,
                                     nullptr, nullptr);
            setup = wantedSetup;
            setups.fetch_add(1);
        }
        if (!context) return {};

        Frame out(width, height);
        const uint8_t* sourcePlanes[4] = {first};
        const int sourceStrides[4] = {int(firstStride)};
        uint8_t* outPlanes[4] = {out.data()};
        const int outStrides[4] = {int(out.stride())};
        sws_scale(context, sourcePlanes, sourceStrides, 0, cropHeight, outPlanes, outStrides);

        if (wanted.mirrored) {
            for (int y = 0; y < height; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(out.row(y));
                std::reverse(row, row + width);
            }
        }
        if (wanted.radius <= 0) {
            // Opaque: the repaint is a plain copy, with no blending.
            auto* kept = new Frame(out);
            QImage image(kept->data(), width, height, kept->stride(), QImage::Format_RGB32,
                         [](void* frame) { delete static_cast<Frame*>(frame); }, kept);
            image.setDevicePixelRatio(wanted.ratio);
            return image;
        }
        roundCorners(out, std::min(wanted.radius * wanted.ratio, std::min(width, height) / 2.0));
        QImage image = out.image();
        image.setDevicePixelRatio(wanted.ratio);
        return image;
    }
};

CameraPictureView::CameraPictureView(QWidget* parent) : QWidget(parent), scaler_(std::make_shared<Scaler>())
{
    scaler_->view = this;
    retarget();
}

CameraPictureView::~CameraPictureView()
{
    std::lock_guard lock(scaler_->mutex);
    scaler_->view = nullptr;
    scaler_->pending = Frame();
    scaler_->source = Frame();
}

void CameraPictureView::present(Frame picture)
{
    if (picture.isNull()) return;
    std::lock_guard lock(scaler_->mutex);
    if (!scaler_->view) return;
    scaler_->source = picture;
    scaler_->submit(std::move(picture));
}

CameraPictureView::Presenter CameraPictureView::presenter() const
{
    std::weak_ptr<Scaler> weak = scaler_;
    return [weak](Frame picture) {
        auto scaler = weak.lock();
        if (!scaler || picture.isNull()) return;
        std::lock_guard lock(scaler->mutex);
        if (!scaler->view) return;
        scaler->source = picture;
        scaler->submit(std::move(picture));
    };
}

void CameraPictureView::setMirrored(bool mirrored)
{
    std::lock_guard lock(scaler_->mutex);
    if (scaler_->look.mirrored == mirrored) return;
    scaler_->look.mirrored = mirrored;
    scaler_->rescale();
}

bool CameraPictureView::isMirrored() const
{
    std::lock_guard lock(scaler_->mutex);
    return scaler_->look.mirrored;
}

void CameraPictureView::flush()
{
    {
        std::lock_guard lock(scaler_->mutex);
        scaler_->pending = Frame();
        scaler_->source = Frame();
        scaler_->shown = QImage();
        ++scaler_->generation;
    }
    update();
}

void CameraPictureView::setCornerRadius(qreal radius)
{
    radius = std::max<qreal>(radius, 0);
    {
        std::lock_guard lock(scaler_->mutex);
        if (scaler_->look.radius == radius) return;
        scaler_->look.radius = radius;
        scaler_->rescale();
    }
    update();
}

qreal CameraPictureView::cornerRadius() const
{
    std::lock_guard lock(scaler_->mutex);
    return scaler_->look.radius;
}

int CameraPictureView::setupCount() const
{
    return scaler_->setups.load();
}

QImage CameraPictureView::picture() const
{
    std::lock_guard lock(scaler_->mutex);
    return scaler_->shown;
}

void CameraPictureView::retarget()
{
    const qreal ratio = devicePixelRatioF();
    const QSize target(int(std::lround(width() * ratio)), int(std::lround(height() * ratio)));
    std::lock_guard lock(scaler_->mutex);
    if (scaler_->look.target == target && scaler_->look.ratio == ratio) return;
    scaler_->look.target = target;
    scaler_->look.ratio = ratio;
    scaler_->rescale();
}

void CameraPictureView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    retarget();
}

void CameraPictureView::paintEvent(QPaintEvent*)
{
    QImage image;
    QSize target;
    {
        std::lock_guard lock(scaler_->mutex);
        image = scaler_->shown;
        target = scaler_->look.target;
    }
    if (image.isNull()) return;
    QPainter painter(this);
    if (image.size() == target) {
        painter.drawImage(QPoint(0, 0), image);
        return;
    }
    // Moved to another screen, or resized before the new scale is ready: stretch the one there is meanwhile.
    retarget();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), image);
}

struct LiveCameraFeed::Shared {
    CameraPictureView::Presenter present;
    std::mutex mutex;
    std::optional<CameraFrame> newest;
    bool gone = false;

    void take(const CameraFrame& frame)
    {
        if (frame.picture.isNull()) return;
        {
            std::lock_guard lock(mutex);
            if (gone) return;
            newest = frame;
        }
        present(frame.picture);
    }
};

LiveCameraFeed::LiveCameraFeed() : view_(new CameraPictureView), shared_(std::make_shared<Shared>())
{
    shared_->present = view_->presenter();
}

LiveCameraFeed::~LiveCameraFeed()
{
    {
        // A handle still held elsewhere keeps no picture alive.
        std::lock_guard lock(shared_->mutex);
        shared_->gone = true;
        shared_->newest.reset();
    }
    delete view_.data();
}

void LiveCameraFeed::Handle::enqueue(const CameraFrame& frame) const
{
    shared_->take(frame);
}

void LiveCameraFeed::enqueue(const CameraFrame& frame)
{
    shared_->take(frame);
}

void LiveCameraFeed::flush()
{
    {
        std::lock_guard lock(shared_->mutex);
        shared_->newest.reset();
    }
    if (view_) view_->flush();
}

std::optional<CameraFrame> LiveCameraFeed::newestFrame() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->newest;
}

LiveCameraFeedView::LiveCameraFeedView(std::shared_ptr<LiveCameraFeed> feed, bool mirrored, QWidget* parent)
    : QWidget(parent)
{
    configure(std::move(feed), mirrored);
}

LiveCameraFeedView::~LiveCameraFeedView()
{
    // The picture view belongs to the feed, which may outlive this host or move on to another.
    if (hosted_ && hosted_->parentWidget() == this) hosted_->setParent(nullptr);
}

void LiveCameraFeedView::configure(std::shared_ptr<LiveCameraFeed> feed, bool mirrored)
{
    feed_ = std::move(feed);
    mirrored_ = mirrored;
    attach(feed_ ? feed_->pictureView() : nullptr);
    if (hosted_) hosted_->setMirrored(mirrored_);
}

CameraPictureView* LiveCameraFeedView::hostedView() const
{
    return hosted_ && hosted_->parentWidget() == this ? hosted_.data() : nullptr;
}

void LiveCameraFeedView::attach(CameraPictureView* view)
{
    if (view && view == hostedView()) return;
    if (CameraPictureView* old = hostedView()) {
        old->hide();
        old->setParent(nullptr);
    }
    hosted_ = view;
    if (!view) return;
    view->setParent(this);
    view->setGeometry(rect());
    view->show();
}

void LiveCameraFeedView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (CameraPictureView* view = hostedView()) view->setGeometry(rect());
}

// One reader of the hub: made on the GUI thread, opened and closed on the surface's queue. Never reused.
struct CameraPreviewSurface::Session {
    std::string deviceID;
    // Cleared on the GUI thread the moment the session is replaced, so a late frame of it is not shown.
    std::atomic<bool> live = true;
    // Queue only.
    bool stopped = false;
    std::optional<AsyncKit::TaskHandle<>> reader;
    // The hub's reader, dropped by the stop job itself: a cancelled task lets go of it only once it next
    // waits, which may be after the successor's start queued behind the stop.
    std::mutex streamMutex;
    std::optional<AsyncKit::AsyncStream<CameraFrame>> stream;
};

CameraPreviewSurface::CameraPreviewSurface(QWidget* parent) : CameraPreviewSurface(Environment{}, parent) {}

CameraPreviewSurface::CameraPreviewSurface(Environment environment, QWidget* parent)
    : QWidget(parent),
      environment_(std::move(environment)),
      queue_(std::make_unique<AsyncKit::SerialExecutor>()),
      picture_(new CameraPictureView(this))
{
    if (!environment_.hub) environment_.hub = &CameraHub::shared();
    if (!environment_.cameraAllowed)
        environment_.cameraAllowed = [] { return Permissions::shared().camera() == Permissions::Microphone::allowed; };
    picture_->setMirrored(mirrored_);
}

CameraPreviewSurface::~CameraPreviewSurface()
{
    stop();
}

void CameraPreviewSurface::configure(std::optional<std::string> deviceID, bool mirrored, bool isActive)
{
    AsyncKit::expectMainThread("CameraPreviewSurface::configure");
    if (mirrored != mirrored_) {
        mirrored_ = mirrored;
        picture_->setMirrored(mirrored);
    }
    if (isActive && deviceID) {
        const bool granted = environment_.cameraAllowed();
        if (granted != active_) {
            active_ = granted;
            if (granted) restart(*deviceID);
            else tearDown();
        } else if (granted && currentDeviceID_ != deviceID) {
            restart(*deviceID);
        }
        return;
    }
    if (!active_) return;
    active_ = false;
    tearDown();
}

void CameraPreviewSurface::stop()
{
    active_ = false;
    tearDown();
}

void CameraPreviewSurface::restart(const std::string& deviceID)
{
    currentDeviceID_ = deviceID;
    auto next = std::make_shared<Session>();
    next->deviceID = deviceID;
    replaceSession(std::move(next));
}

void CameraPreviewSurface::tearDown()
{
    currentDeviceID_.reset();
    replaceSession(nullptr);
}

void CameraPreviewSurface::replaceSession(std::shared_ptr<Session> next)
{
    // Like a preview with no session: blank until the next reader's first picture.
    picture_->flush();
    if (auto old = std::exchange(session_, next)) {
        old->live = false;
        queue_->post([old] {
            old->stopped = true;
            std::optional<AsyncKit::AsyncStream<CameraFrame>> stream;
            {
                std::lock_guard lock(old->streamMutex);
                stream.swap(old->stream);
            }
            stream.reset(); // outside the lock: the hub closes the camera here
            if (old->reader) old->reader->cancel();
            old->reader.reset();
        });
    }
    if (!next) return;
    CameraHub* hub = environment_.hub;
    auto present = picture_->presenter();
    queue_->post([next, hub, present] {
        if (next->stopped) return;
        try {
            auto stream = hub->open(next->deviceID, CameraPreset::medium);
            std::lock_guard lock(next->streamMutex);
            next->stream.emplace(std::move(stream));
        } catch (const std::exception&) {
            return; // gone, busy or unreadable: the surface stays empty and says nothing
        }
        std::weak_ptr<Session> weak = next;
        next->reader = AsyncKit::spawn(AsyncKit::poolExecutor(), [weak, present]() -> AsyncKit::Task<> {
            for (;;) {
                AsyncKit::AsyncStream<CameraFrame>::NextAwaiter waiting;
                {
                    auto session = weak.lock();
                    if (!session) break;
                    std::lock_guard lock(session->streamMutex);
                    if (!session->stream) break;
                    waiting = session->stream->next();
                }
                auto frame = co_await waiting;
                if (!frame) break;
                auto session = weak.lock();
                if (!session) break;
                if (session->live) present(frame->picture);
            }
        });
    });
}

void CameraPreviewSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    picture_->setGeometry(rect());
}

} // namespace CaptureKit
