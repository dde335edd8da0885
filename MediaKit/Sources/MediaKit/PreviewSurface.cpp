#include <MediaKit/PreviewSurface.h>

#include <MediaKit/CursorImages.h>
#include <MediaKit/PreviewBackdropView.h>
#include <MediaKit/PreviewComposer.h>
#include <MediaKit/TakePlayer.h>

#include <AsyncKit/Clock.h>
#include <AsyncKit/MainExecutor.h>
#include <AsyncKit/Task.h>

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <utility>

namespace MediaKit {

namespace {

// Paused, a picture asked for by a change (a seek) is looked for this many refreshes after the last one.
constexpr int pausedWatches = 120;
// Playing, a crossing's held side is drawn this many output seconds before the crossing begins.
constexpr double crossingLead = 0.5;

RodeDid::WebcamLook facingOf(const RodeDid::Take& take)
{
    return take.webcamLook.value_or(RodeDid::WebcamLook());
}

} // namespace

PreviewSurface::PreviewSurface(std::shared_ptr<TakePlayer> player, RodeDid::Take take, QString cameraHelp,
                               FacingMoved facingMoved, std::function<void()> facingLetGo, bool aims,
                               PictureDragged pictureDragged, std::function<void()> pictureLetGo,
                               LiveWebcam liveWebcam, QWidget* parent)
    : QWidget(parent), player_(std::move(player)), take_(std::move(take)), cameraHelp_(std::move(cameraHelp)),
      facingMoved_(std::move(facingMoved)), facingLetGo_(std::move(facingLetGo)), aims_(aims),
      pictureDragged_(std::move(pictureDragged)), pictureLetGo_(std::move(pictureLetGo)),
      liveWebcam_(std::move(liveWebcam)), spot_(heldFace_)
{
    drawers_[0] = {std::make_shared<CursorImages>(take_.folder), std::make_shared<Kept>(), false};
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    clock_.setTimerType(Qt::PreciseTimer);
    clock_.setSingleShot(true);
    connect(&clock_, &QTimer::timeout, this, &PreviewSurface::tick);
    watch_.setTimerType(Qt::PreciseTimer);
    connect(&watch_, &QTimer::timeout, this, &PreviewSurface::watch);
    pictures_ = std::make_shared<const std::map<std::string, RodeDid::CursorTrack::Picture>>(player_->track().images);
    refreshPointer();
    observePlayer();
    playingChanged();
}

PreviewSurface::~PreviewSurface() { *alive_ = false; }

void PreviewSurface::observePlayer()
{
    TakePlayer* p = player_.get();
    connect(p, &TakePlayer::pathChanged, this, [this] {
        refreshPointer();
        changed();
    });
    connect(p, &TakePlayer::playingChanged, this, &PreviewSurface::playingChanged);
    connect(p, &TakePlayer::timeChanged, this, [this] {
        if (!player_->playing()) changed();
    });
    for (auto signal : {&TakePlayer::cameraChanged, &TakePlayer::reelChanged, &TakePlayer::holdsChanged,
                        &TakePlayer::anglePlayersChanged})
        connect(p, signal, this, [this] {
            composer_.reset();
            changed();
        });
    for (auto signal : {&TakePlayer::reelPlayerChanged, &TakePlayer::bridgeChanged, &TakePlayer::webcamChanged,
                        &TakePlayer::webcamSpansChanged})
        connect(p, signal, this, &PreviewSurface::changed);
    connect(p, &TakePlayer::showsReelChanged, this, &PreviewSurface::changed);
}

void PreviewSurface::setTake(RodeDid::Take take)
{
    if (take == take_) return;
    // The picture shows nothing of the name: a rename alone is not drawn again.
    RodeDid::Take named = take_;
    named.name = take.name;
    const bool renamedOnly = named == take;
    take_ = std::move(take);
    if (renamedOnly) return;
    ++looks_;
    composer_.reset();
    changed();
}

void PreviewSurface::setAims(bool aims)
{
    aims_ = aims;
    if (!aims_) {
        picturePressedAt_.reset();
        pictureDragging_ = false;
    }
}

double PreviewSurface::refresh() const
{
    const QScreen* shown = screen();
    const double rate = shown ? shown->refreshRate() : 0;
    return 1.0 / (rate > 0 ? rate : 60);
}

void PreviewSurface::refreshPointer()
{
    path_ = player_->sharedPath();
}

// MARK: - Redraw clock

void PreviewSurface::playingChanged()
{
    if (player_->playing()) {
        watch_.stop();
        due_ = std::chrono::steady_clock::now();
        shownAt_ = player_->clock().now();
        tick();
    } else {
        clock_.stop();
        changed();
    }
}

void PreviewSurface::changed()
{
    if (player_->playing()) return;
    watchesLeft_ = pausedWatches;
    if (!watch_.isActive()) watch_.start(std::max(1, int(std::lround(refresh() * 1000))));
    // One edit tells of its take, reel and time one after the other: drawn at once, the first of them would be
    // drawn and shown without the others, and drawn again a few milliseconds later. It is drawn once, after all.
    if (redrawPosted_) return;
    redrawPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Already drawn meanwhile (a picture that landed), or playing now: the clock draws.
            if (!std::exchange(redrawPosted_, false) || player_->playing()) return;
            redraw(false);
        },
        Qt::QueuedConnection);
}

void PreviewSurface::tick()
{
    ++ticks_;
    // Each tick is set for the refresh after the last one's, not one interval after it fired: a timer counts in
    // whole milliseconds, and a repeating 17 ms would miss a refresh about every second at 60 Hz. A tick that
    // came late leaves out the refreshes it missed instead of bunching the next ones.
    using namespace std::chrono;
    const auto interval = duration_cast<steady_clock::duration>(duration<double>(refresh()));
    const auto now = steady_clock::now();
    due_ += interval;
    while (due_ < now + interval / 4) due_ += interval;
    clock_.start(std::max(1, int(duration_cast<milliseconds>(due_ - now + microseconds(500)).count())));
    // A source picture a refresh is chosen by the refresh's own time, not by when the timer fired: at a picture
    // rate equal to the refresh rate, a tick's few hundred microseconds of lateness near a picture's edge would
    // otherwise show one picture twice and skip the next. A clock that stood still or went back starts it again.
    const double host = player_->clock().now(), step = refresh();
    shownAt_ += step;
    while (shownAt_ < host + step / 4) shownAt_ += step;
    if (shownAt_ > host + step * 1.5) shownAt_ = host + step;
    redraw(true);
}

void PreviewSurface::watch()
{
    if (--watchesLeft_ <= 0 || player_->playing()) {
        watch_.stop();
        return;
    }
    // A picture that arrived since the last drawing (a seek landing) is drawn; otherwise nothing is.
    const auto& shown = drawnSnapshot_;
    const auto live = pictureOf(shownPlayer_.lock(), player_->clock().now());
    if (again_ || !shown || (live && live->frame.data() != drawnPicture_)) {
        // A picture on its way may be followed by others (a quick seek, then the exact one).
        watchesLeft_ = pausedWatches;
        redraw(false);
    }
}

void PreviewSurface::redraw(bool playing)
{
    if (!playing) redrawPosted_ = false;
    if (width() <= 0 || height() <= 0) return;
    Drawer* drawer = nullptr;
    if (playing || inFlight_ == 0)
        for (Drawer& d : drawers_)
            if (!d.busy) {
                drawer = &d;
                break;
            }
    if (!drawer) {
        if (playing) ++skipped_;
        else again_ = true;
        return;
    }
    if (!drawer->kept) *drawer = {std::make_shared<CursorImages>(take_.folder), std::make_shared<Kept>(), false};
    const std::size_t index = std::size_t(drawer - drawers_.data());
    const std::uint64_t job = ++started_;
    again_ = false;
    drawer->busy = true;
    ++inFlight_;
    Snapshot taken = snapshot(playing);
    // The backdrop is made (or found in its cache) by the job: a new one takes tens of milliseconds, which a slider
    // dragging the padding would otherwise wait for.
    std::optional<PreviewBackdropView> backdrop;
    if (const RodeDid::Backdrop framing = take_.framing(); framing.isOn)
        backdrop = PreviewBackdropView{framing, taken.canvas, taken.framed.frame, taken.framed.radius,
                                       drawer->images.get(), std::max(devicePixelRatioF(), 1.0)};
    drawnPicture_ = taken.live ? static_cast<const void*>(taken.live->data()) : nullptr;
    // The main player's first picture of its item, hidden or not, is told to the player once it is on screen.
    std::shared_ptr<EngineItem> firstPicture;
    if (auto item = player_->player()->item(); item && item != toldItem_.lock() &&
                                                player_->player()->frameAt(player_->clock().now()))
        firstPicture = std::move(item);
    // Paused, this job alone changes the picture on screen: a drawing just like it (a change that moved nothing
    // in sight) is not painted again. Playing, each picture is new; one of a new look or size nearly always is,
    // and is not compared.
    QImage onScreen = playing || looks_ != drawnLooks_ ? QImage() : picture_;
    AsyncKit::spawn(AsyncKit::mainExecutor(),
                    [self = QPointer<PreviewSurface>(this), alive = alive_, images = drawer->images,
                     kept = drawer->kept, index, job, taken = std::move(taken), backdrop = std::move(backdrop),
                     firstPicture, onScreen = std::move(onScreen), looks = looks_]() mutable -> AsyncKit::Task<void> {
                        co_await AsyncKit::onPool();
                        if (backdrop) taken.backdrop = backdrop->image();
                        QImage drawn = draw(taken, *images, kept.get());
                        const bool alike = !onScreen.isNull() && drawn == onScreen;
                        onScreen = QImage();
                        co_await AsyncKit::onMain();
                        if (!*alive || !self) co_return;
                        self->drawers_[index].busy = false;
                        --self->inFlight_;
                        ++self->finished_;
                        if (!drawn.isNull() && job > self->shownJob_) {
                            self->shownJob_ = job;
                            if (!alike) {
                                self->picture_ = std::move(drawn);
                                self->update();
                            }
                            self->drawnSnapshot_ = std::move(taken);
                            self->drawnLooks_ = looks;
                            emit self->pictureDrawn();
                            if (firstPicture && firstPicture != self->toldItem_.lock()) {
                                self->toldItem_ = firstPicture;
                                self->player_->shown();
                            }
                        }
                        if (self->again_ && !self->player_->playing()) self->redraw(false);
                    });
}

// MARK: - Snapshots

RodeDid::Placement PreviewSurface::framedPlace() const
{
    const FoundationKit::Size canvas{double(width()), double(height())};
    const auto& source = take_.source;
    const FoundationKit::Size recording{double(std::max<std::int64_t>(source.pixelWidth, 1)), double(std::max<std::int64_t>(source.pixelHeight, 1))};
    const RodeDid::Backdrop backdrop = take_.framing();
    if (!backdrop.isOn) return {{0, 0, canvas.width, canvas.height}, 0};
    return backdrop.place(canvas, recording);
}

std::optional<EnginePlayer::Shown> PreviewSurface::pictureOf(const std::shared_ptr<EnginePlayer>& player,
                                                             double hostTime)
{
    if (!player) return std::nullopt;
    if (auto shown = player->frameAt(hostTime)) {
        lastPictures_[player.get()] = *shown;
        return shown;
    }
    if (const auto kept = lastPictures_.find(player.get()); kept != lastPictures_.end()) return kept->second;
    return std::nullopt;
}

PreviewSurface::Snapshot PreviewSurface::snapshot(bool playing)
{
    const TakePlayer& p = *player_;
    Snapshot s;
    const double host = playing ? shownAt_ : p.clock().now();
    s.time = playing ? p.now(host) : p.time();
    s.canvas = {double(width()), double(height())};
    const double device = std::max(devicePixelRatioF(), 1.0);
    double pixels = device;
    if (playing) pixels = std::min({pixels, playingWidth / s.canvas.width, playingHeight / s.canvas.height});
    s.pixelWidth = std::max(1, int(std::lround(s.canvas.width * pixels)));
    s.pixelHeight = std::max(1, int(std::lround(s.canvas.height * pixels)));
    s.framed = framedPlace();

    if (!composer_) {
        // Made again only when what it consults changes: the zoom camera and reel are large to copy.
        composer_ = std::make_unique<PreviewComposer>();
        composer_->reel = p.reel();
        for (const auto& [id, hold] : p.holds()) composer_->holds[id] = {hold.at, hold.of, hold.image};
        composer_->angles = take_.angleList();
        for (const auto& [file, angle] : p.anglePlayers()) composer_->players.insert(file);
        composer_->camera = p.camera();
        composer_->introFade = take_.introFade;
        composer_->outroFade = take_.outroFade;
    }
    const RodeDid::WebcamLook facing = facingOf(take_);
    const bool sees = p.sees(s.time);
    s.frame = composer_->frame(s.time, facing, sees, s.canvas);

    // Hidden players are not drawn: only the one on screen is asked for its picture.
    std::shared_ptr<EnginePlayer> shown = p.showsReel() && p.reelPlayer() ? p.reelPlayer() : p.player();
    if (s.frame.showing)
        if (const auto angle = p.anglePlayers().find(*s.frame.showing); angle != p.anglePlayers().end()) {
            shown = angle->second;
            s.liveIsAngle = true;
        }
    if (playing && shown->item()) {
        // Tone-mapped pictures are made at the size they are drawn while playing (the item ignores a repeat).
        const auto& f = s.framed.frame;
        const double k = s.pixelWidth / s.canvas.width;
        shown->item()->setPlaybackFitting(FoundationKit::Size{std::ceil(f.width() * k), std::ceil(f.height() * k)});
    }
    shownPlayer_ = shown;
    if (auto picture = pictureOf(shown, host)) {
        s.live = std::move(picture->frame);
        s.liveTime = picture->time;
    }
    s.bridge = p.bridge();
    s.pointer = {path_, pictures_, take_.style, std::max(take_.source.width, 1.0)};
    if (playing) prepareCrossing(s);
    s.prepared = prepared_;

    spotShown_ = false;
    if (liveWebcam_) {
        s.spot = facing.place(s.canvas);
        s.mirrored = false;
        if (auto live = liveWebcam_()) {
            s.webcam = std::move(live->picture);
            s.webcamFlipped = live->mirrored;
        }
    } else if (p.webcam() && s.frame.webcam) {
        s.spot = *s.frame.webcam;
        s.mirrored = facing.mirrored;
        if (auto picture = pictureOf(p.webcam(), host)) s.webcam = std::move(picture->frame);
    }
    if (s.spot) {
        spotShown_ = true;
        spot_.spot = *s.spot;
        spot_.mirrored = s.mirrored;
        spot_.help = cameraHelp_;
        spot_.canvas = s.canvas;
        spot_.moved = facingMoved_;
        spot_.letGo = facingLetGo_;
    }
    return s;
}

// The first picture of a crossing would draw its held side too, and take several refreshes: a crossing that
// begins soon has it drawn on the pool beforehand, beside the pictures, so that its pictures cost alike.
void PreviewSurface::prepareCrossing(const Snapshot& s)
{
    const RodeDid::Reel& reel = composer_->reel;
    const auto& pieces = reel.pieces();
    std::optional<PreviewFrame::Held> coming = s.frame.held;
    if (!coming && pieces.size() > 1) {
        const double from = reel.output(s.time);
        auto next = std::upper_bound(pieces.begin(), pieces.end(), from,
                                     [](double at, const RodeDid::Reel::Piece& piece) { return at < piece.at; });
        if (next != pieces.end() && next->at <= from + crossingLead && next->after && next->after->transition)
            coming = composer_->frame(next->from, facingOf(take_), player_->sees(next->from), s.canvas).held;
    }
    if (!coming || !coming->image) {
        prepared_.reset();
        return;
    }
    const QSize size = framedPixels(s).size();
    if (s.frame.held || preparing_ || (prepared_ && prepared_->isFor(*coming, size, s.pointer))) return;
    if (!preparingImages_) preparingImages_ = std::make_shared<CursorImages>(take_.folder);
    preparing_ = true;
    AsyncKit::spawn(AsyncKit::mainExecutor(),
                    [self = QPointer<PreviewSurface>(this), alive = alive_, images = preparingImages_,
                     held = *coming, size, pointer = s.pointer]() -> AsyncKit::Task<void> {
                        co_await AsyncKit::onPool();
                        auto side = std::make_shared<const HeldSide>(drawHeld(held, size, pointer, *images));
                        // The crossing's other pictures of this size (its live side, the mix and the blur's
                        // rows) come from memory let go of here, already touched: fresh memory costs a fault a
                        // page on the crossing's first picture.
                        {
                            const Frame touched[] = {Frame(size.width(), size.height()),
                                                     Frame(size.width(), size.height()),
                                                     Frame(size.width(), size.height())};
                        }
                        co_await AsyncKit::onMain();
                        if (!*alive || !self) co_return;
                        self->preparing_ = false;
                        self->prepared_ = std::move(side);
                    });
}

// MARK: - Painting

void PreviewSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (picture_.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // A picture drawn at the widget's device size lands pixel for pixel: without the smoothing hint Qt copies it
    // as it stands instead of filtering it (and handing its rows to a thread pool) for nothing.
    const QSize device = (QSizeF(size()) * devicePixelRatioF()).toSize();
    if (picture_.size() == device && picture_.format() == QImage::Format_ARGB32_Premultiplied) {
        // The drawn picture is opaque: seen as the window's opaque format it is copied row by row, where as it
        // stands every pixel would be blended over what the window held.
        const QImage opaque(picture_.constBits(), picture_.width(), picture_.height(), picture_.bytesPerLine(),
                            QImage::Format_RGB32);
        painter.drawImage(QRectF(rect()), opaque);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, picture_.size() != device);
    painter.drawImage(QRectF(rect()), picture_);
}

void PreviewSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ++looks_;
    if (!player_->playing()) changed();
}

// MARK: - Gestures

void PreviewSurface::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const QPointF at = event->position();
    if (spotShown_ && spot_.press(at)) {
        spotPressed_ = true;
        return;
    }
    if (aims_) {
        picturePressedAt_ = at;
        pictureDragging_ = false;
    }
}

void PreviewSurface::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    if (spotPressed_) {
        spot_.move(at);
        return;
    }
    if (picturePressedAt_ && aims_) {
        const QPointF moved = at - *picturePressedAt_;
        if (!pictureDragging_ && std::hypot(moved.x(), moved.y()) < minimumPictureDrag) return;
        pictureDragging_ = true;
        const auto& f = framedPlace().frame;
        if (pictureDragged_) pictureDragged_({moved.x(), moved.y()}, {f.width(), f.height()});
        return;
    }
    if (!(event->buttons() & Qt::LeftButton) && spotShown_)
        spot_.showHelp(at, event->globalPosition().toPoint(), this);
}

void PreviewSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    if (spotPressed_) {
        spotPressed_ = false;
        spot_.release(event->position());
        return;
    }
    const bool dragged = pictureDragging_;
    picturePressedAt_.reset();
    pictureDragging_ = false;
    if (dragged && aims_ && pictureLetGo_) pictureLetGo_();
}

} // namespace MediaKit
