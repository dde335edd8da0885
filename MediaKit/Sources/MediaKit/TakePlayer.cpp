/*
 * Plays a take for the editor with several engine players kept in step. The main player shows the
 * screen movie; when an edit calls for a bed, a second player runs that bed, and time_ stays in
 * seconds of the recording while the bed's player counts output seconds. Ticks of the leading
 * player move time_, and follow then pulls the muted camera and the angle players after it.
 * Scrubbing and pausing place the players by seeks, loose while the playhead moves and exact once
 * it rests. Tasks and callbacks hold the object weakly and check its state again after a wait,
 * since the user may have acted meanwhile.
 */
#include <MediaKit/TakePlayer.h>

#include <MediaKit/EditList.h>
#include <MediaKit/MediaTime.h>
#include <MediaKit/Upright.h>

#include <MediaKit/MediaReader.h>

#include <AsyncKit/Clock.h>
#include <AsyncKit/MainExecutor.h>
#include <AsyncKit/Task.h>
#include <FoundationKit/FileName.h>
#include <FoundationKit/Log.h>
#include <FoundationKit/NumberText.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace MediaKit {

namespace {

// Seconds a seek may land off its target, either way, where speed matters more than the exact
// picture: during a scrub and when a follower catches up.
constexpr double quick = 1.0 / 30;

const QLoggingCategory& takePlayerLog() { return FoundationKit::logCategory("player"); }

// A file the take names: one plain name inside its folder, or none.
std::optional<std::filesystem::path> named(const RodeDid::Take& take, const std::optional<std::string>& name,
                                           const char* usual)
{
    // A missing name falls back to the usual one, while a name that is not plain is logged and
    // gives none, so that a take cannot point outside its folder.
    const std::string file = name.value_or(usual);
    if (FoundationKit::isPlainFileName(file)) return take.folder / file;
    qCWarning(takePlayerLog(), "The take names \"%s\", which is not a plain file name", file.c_str());
    return std::nullopt;
}

// Seek targets go through the 1/600 s grid, as every media time handed to a player does.
double onGrid(double seconds)
{
    return MediaTime::fromSeconds(seconds).seconds();
}

// Seeks and waits for the seek to complete, landed or overtaken.
AsyncKit::Task<void> seekAndWait(std::shared_ptr<EnginePlayer> player, double to, double tolerance)
{
    // A stream of one value turns the completion callback into something a task can wait for. It
    // is unbounded so that a seek completing before the wait begins is not lost.
    auto [stream, ending] = AsyncKit::AsyncStream<bool>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    player->seek(onGrid(to), tolerance, tolerance, [ending](bool landed) {
        ending.yield(landed);
        ending.finish();
    });
    // The player holds this wait through its seek's completion: held here too, a seek that never lands would
    // keep both for ever. A player let go meanwhile ends its seeks.
    player.reset();
    co_await stream.next();
}

} // namespace

std::shared_ptr<TakePlayer> TakePlayer::make(const RodeDid::Take& take, std::optional<Legacy> after, Engine engine)
{
    // Built in two steps because weak_from_this works only once a shared pointer owns the object,
    // and build hands weak references to handlers and tasks.
    auto made = std::make_shared<TakePlayer>(Key{}, take, std::move(engine));
    made->build(std::move(after));
    return made;
}

TakePlayer::TakePlayer(Key, const RodeDid::Take& take, Engine engine)
    : engine_(std::move(engine)), reel_({0, 0}, {}), latest_(take), applied_(take)
{
}

void TakePlayer::build(std::optional<Legacy> after)
{
    // A reference to latest_ and not a copy, so edit and reangle below are handed the object's own
    // state as their argument.
    const RodeDid::Take& t = latest_;
    // A movie named by a path gets an item that never becomes ready, as a missing one does.
    const auto movie = named(t, t.media, "screen.mov").value_or(t.folder / "screen.mov/");
    player_ = engine_.makePlayer();
    player_->setPausesAtItemEnd(true);
    player_->replaceItem(std::make_shared<EngineItem>(movie));
    if (player_->item()) Upright::showInTheUsualColours(player_->item());

    webcamOffset_ = t.webcam ? t.webcam->offset : 0;
    const auto webcamFile = t.webcam ? named(t, t.webcam->file, "") : std::nullopt;
    std::error_code error;
    // The error code form does not throw on an unreadable path. Without a file webcam_ stays null,
    // which the rest of the class takes as having no camera.
    if (webcamFile && std::filesystem::is_regular_file(*webcamFile, error)) {
        webcam_ = engine_.makePlayer();
        webcam_->setPausesAtItemEnd(true);
        webcam_->setMuted(true);
        webcam_->replaceItem(std::make_shared<EngineItem>(*webcamFile));
    }

    const auto trackFile = named(t, t.trackFile, "cursor.json");
    track_ = (trackFile ? RodeDid::CursorTrack::read(*trackFile) : std::nullopt).value_or(RodeDid::CursorTrack{});
    images_ = std::make_shared<CursorImages>(t.folder);
    duration_ = t.duration;
    kept_ = t.kept();
    reel_ = t.reel();
    // From here each step feeds the next: the reel gives the cut breaks, these and the track give
    // the cursor base, the base gives both paths, and the camera needs followPath_.
    activeCutBreaks_ = reel_.cutBreaks();
    cursorBase_ = RodeDid::CursorPath::Base(track_, duration_, activeCutBreaks_, true, true);
    // Two paths from one base: the camera follows one of fixed smoothness, so changing the style's
    // smoothing alters path_ without moving the zoom.
    followPath_ = std::make_shared<const RodeDid::CursorPath>(cursorBase_, 0.92, false);
    path_ = std::make_shared<const RodeDid::CursorPath>(cursorBase_, t.style.smoothing, true);
    camera_ = RodeDid::Camera(track_, duration_, t.zooming(), followPath_, activeCutBreaks_);
    soundKinds_ = t.soundKinds();
    levels_ = t.levels();

    observe(player_);
    if (webcam_) observe(webcam_);

    if (after) {
        setFilmstrip(after->filmstrip);
        setWaveforms(after->waveforms);
        setClipWaveforms(after->clipWaveforms);
        for (const auto& [id, peaks] : after->clipWaveforms) drawnClips_.insert(id);
    }
    edit(t);
    if (after) setAngleStrips(after->angleStrips);
    reangle(t);
    // Takes up the earlier playhead, or else goes to the start of the kept range when that is not
    // the start of the movie.
    if (after) scrub(after->time);
    else if (kept_.lower > 0) scrub(kept_.lower);
    // webcam_ is set only when webcamFile held a name, so reading the optional here is valid.
    if (t.webcam && webcam_) look(*webcamFile, webcamOffset_);
    if (!soundKinds_.empty()) listen(movie);
    picture(movie, after.has_value());
    if (after && after->picture) {
        // Has to come after the scrub above, because scrub clears the bridge. The picture then
        // covers the start until play or a scrub removes it, or for 2.5 s at the latest.
        setBridge(after->picture);
        bridgeTask_ = AsyncKit::spawn(AsyncKit::mainExecutor(),
                                      [weak = weak_from_this(), clock = engine_.clock]() -> AsyncKit::Task<void> {
                                          const bool due = co_await clock->sleep(2.5);
                                          if (!due) co_return;
                                          if (auto self = weak.lock()) self->setBridge(nullptr);
                                      });
    }
}

TakePlayer::~TakePlayer()
{
    if (!closed_) close();
}

// MARK: - Observable setters

void TakePlayer::setTime(double time)
{
    const bool changed = time != time_;
    time_ = time;
    // The signal goes out only on a change, while the standing is sent on every call.
    if (changed) emit timeChanged(time_);
    sendStanding();
}

void TakePlayer::setPlaying(bool playing)
{
    const bool changed = playing != playing_;
    playing_ = playing;
    if (changed) emit playingChanged(playing_);
    sendStanding();
}

void TakePlayer::setShowsReel(bool shows)
{
    if (shows == showsReel_) return;
    showsReel_ = shows;
    emit showsReelChanged(shows);
}

void TakePlayer::setBridge(Image bridge)
{
    // Compares the pictures themselves as well as the pointers, so an equal picture in another
    // object raises no signal.
    const bool same = bridge == bridge_ || (bridge && bridge_ && *bridge == *bridge_);
    bridge_ = std::move(bridge);
    if (!same) emit bridgeChanged();
}

void TakePlayer::setFilmstrip(std::vector<Still> filmstrip)
{
    filmstrip_ = std::move(filmstrip);
    emit filmstripChanged();
    sendPictures();
}

void TakePlayer::setAngleStrips(std::map<std::string, std::vector<Still>> strips)
{
    angleStrips_ = std::move(strips);
    emit angleStripsChanged();
    sendPictures();
}

void TakePlayer::setWaveforms(std::map<RodeDid::SoundKind, std::vector<float>> waveforms)
{
    const bool changed = waveforms != waveforms_;
    waveforms_ = std::move(waveforms);
    if (changed) emit waveformsChanged();
    sendPictures();
}

void TakePlayer::setClipWaveforms(std::map<FoundationKit::Uuid, std::vector<float>> waveforms)
{
    const bool changed = waveforms != clipWaveforms_;
    clipWaveforms_ = std::move(waveforms);
    if (changed) emit clipWaveformsChanged();
    sendPictures();
}

void TakePlayer::setReelPlayer(std::shared_ptr<EnginePlayer> player)
{
    if (player == reelPlayer_) return;
    reelPlayer_ = std::move(player);
    emit reelPlayerChanged();
}

void TakePlayer::sendStanding()
{
    standingTold_.send([this] { return Standing{time_, playing_}; });
}

void TakePlayer::sendPictures()
{
    picturesTold_.send([this] { return picturesNow(); });
}

TakePlayer::Pictures TakePlayer::picturesNow() const
{
    return {filmstrip_, angleStrips_, waveforms_, clipWaveforms_, track_.clicks};
}

// MARK: - Reading

double TakePlayer::now() const
{
    // The playhead in seconds of the recording. Standing still it is time_; while a bed rolls, the
    // output time of its player is mapped back through the reel; else it is the main player's
    // time, held within the movie.
    if (!playing_) return time_;
    if (rolling_) {
        if (reelPlayer_ && bed_) return std::max(bed_->reel.source(reelPlayer_->currentTime()), 0.0);
        return time_;
    }
    return std::clamp(player_->currentTime(), 0.0, duration_);
}

double TakePlayer::now(double hostTime) const
{
    if (!playing_) return time_;
    // A running player's item time moves on at its rate; a waiting one stands.
    const double ahead = hostTime - engine_.clock->now();
    const auto at = [ahead](const EnginePlayer& p) {
        return p.currentTime() + (p.status() == EnginePlayer::Status::playing ? p.rate() * ahead : 0);
    };
    if (rolling_) {
        if (reelPlayer_ && bed_) return std::max(bed_->reel.source(at(*reelPlayer_)), 0.0);
        return time_;
    }
    return std::clamp(at(*player_), 0.0, duration_);
}

bool TakePlayer::sees(double at) const
{
    if (!webcam_) return false;
    // A slack of 20 ms at both ends keeps rounded times at a span's edge from counting as outside.
    // Until spans are known the camera counts as not seen.
    return std::any_of(webcamSpans_.begin(), webcamSpans_.end(), [at](const Range& span) {
        return span.lower - 0.02 <= at && at <= span.upper + 0.02;
    });
}

AsyncKit::AsyncStream<TakePlayer::Standing> TakePlayer::standing() const
{
    return standingTold_.stream(Standing{time_, playing_});
}

AsyncKit::AsyncStream<TakePlayer::Pictures> TakePlayer::pictures() const
{
    return picturesTold_.stream(picturesNow());
}

TakePlayer::Seen TakePlayer::seen(double at) const
{
    if (const auto angle = latest_.angle(at)) {
        const auto time = angle->time(at);
        // An angle counts only if it covers this moment and has a player; otherwise the screen
        // movie is what is seen. The last field tells angle pictures apart by file and time and
        // stays empty for the screen.
        if (time && anglePlayers_.count(angle->file)) {
            return {latest_.folder / angle->file, *time,
                    "angle " + angle->file + " " + FoundationKit::decimalText(*time)};
        }
    }
    return {named(latest_, latest_.media, "screen.mov").value_or(latest_.folder / "screen.mov/"), at, {}};
}

// MARK: - Closing

void TakePlayer::close()
{
    // A second call does nothing, so the destructor can rely on closed_ after an explicit close.
    if (closed_) return;
    closed_ = true;
    puttingTogether_.cancel();
    pathsTask_.cancel();
    webcamTask_.cancel();
    webcamTask_ = {};
    exactScrubTask_.cancel();
    bridgeTask_.cancel();
    bridgeShownTask_.cancel();
    player_->pause();
    if (reelPlayer_) reelPlayer_->pause();
    if (webcam_) webcam_->pause();
    for (const auto& [file, angle] : anglePlayers_) angle->pause();
    setPlaying(false);
    rolling_ = false;
    // Finished only after setPlaying has sent the last standing, so listeners still learn that
    // playback stopped.
    standingTold_.finish();
    picturesTold_.finish();
    for (const auto& observed : observed_) observed->setHandlers({});
    observed_.clear();
}

// MARK: - Ticks and ends

void TakePlayer::observe(const std::shared_ptr<EnginePlayer>& player)
{
    // The player owns these handlers and this object owns the player, so strong references here
    // would keep both alive for ever.
    std::weak_ptr<TakePlayer> weak = weak_from_this();
    std::weak_ptr<EnginePlayer> weakPlayer = player;
    EnginePlayer::Handlers handlers;
    handlers.tick = [weak, weakPlayer](double) {
        auto self = weak.lock();
        auto player = weakPlayer.lock();
        if (self && player) self->tick(player);
    };
    handlers.ended = [weak, weakPlayer] {
        auto self = weak.lock();
        auto player = weakPlayer.lock();
        if (self && player) self->itemEnded(player);
    };
    player->setHandlers(std::move(handlers));
    observed_.push_back(player);
}

void TakePlayer::tick(const std::shared_ptr<EnginePlayer>& p)
{
    if (!playing_) return;
    // Only the leading player may move the playhead: the bed's player while rolling, else the main
    // one. Ticks of the camera, or of the main player behind a rolling bed, are dropped.
    if (rolling_ ? !(reelPlayer_ && p == reelPlayer_) : p != player_) return;
    setTime(now());
    // The stop is an output time, so the playhead is mapped to output before the two are compared.
    if (stopPreviewAt_ && *stopPreviewAt_ <= reel_.output(time_)) {
        stopPreviewAt_.reset();
        pause();
        return;
    }
    follow();
    if (p->rate() != 0) return;
    // The shown player stopped by itself: near its item's end, the take pauses.
    const bool shown = reelPlayer_ ? (rolling_ ? p == reelPlayer_ : p != reelPlayer_) : !rolling_;
    if (!shown) return;
    const auto item = p->item();
    if (!item || item->status() != EngineItem::Status::ready) return;
    const auto current = MediaTime::fromSeconds(p->currentTime());
    const auto end = MediaTime::fromSeconds(item->duration());
    // Counted on the 1/600 s grid, 30 steps are 0.05 s: an item of 10 s ends at 6000, and a stop
    // from 5970 on pauses the take. A stop earlier than that is left alone.
    if (current.value >= end.value - 30) pause();
}

void TakePlayer::itemEnded(const std::shared_ptr<EnginePlayer>& p)
{
    const auto item = p->item();
    if (!item) return;
    // Compares items, so the end of the camera's file does not pause the take; the camera may well
    // be shorter than the screen movie.
    if (item == player_->item() || (reelPlayer_ && item == reelPlayer_->item())) pause();
}

// MARK: - Transport

bool TakePlayer::cameraIsOn() const
{
    return !latest_.webcamLook || latest_.webcamLook->isOn;
}

double TakePlayer::cameraTarget(double time) const
{
    // Recording time turned into the camera file's time: with an offset of 0.5 s, 2 s becomes 1.5
    // s, and 0.3 s is held at 0.
    return std::max(time - webcamOffset_, 0.0);
}

void TakePlayer::play()
{
    if (playing_) return;
    setBridge(nullptr);
    // A wanted bed means the take plays through the bed's player. The state turns to playing at
    // once, though the bed may still be building; the play task takes it back if no bed comes.
    if (!wanted_.empty()) {
        setPlaying(true);
        rolling_ = true;
        // A bed that failed to build is tried once more, at once; the play task waits for it.
        if (made_ != wanted_ && (!puttingTogether_.isValid() || puttingTogether_.isFinished()))
            putTogether(latest_, wanted_, false);
        startPlayTask();
        return;
    }
    // Starts over when the playhead is before the kept range or within 50 ms of its end: with a
    // range of 0 to 10 s, playing at 9.96 s begins at 0.
    if (time_ >= kept_.upper - 0.05 || time_ < kept_.lower) scrub(kept_.lower);
    player_->play();
    setPlaying(true);
    // Comes after setPlaying, since follow starts the camera and the angles only while playing_ is
    // set.
    follow();
}

void TakePlayer::startPlayTask()
{
    AsyncKit::spawn(AsyncKit::mainExecutor(), [weak = weak_from_this()]() -> AsyncKit::Task<void> {
        if (auto self = weak.lock(); self && self->puttingTogether_.isValid()) {
            // The task waits on its own copy of the handle with self let go, so a long build does
            // not keep a closed player alive.
            auto building = self->puttingTogether_;
            self.reset();
            try {
                co_await building;
            } catch (...) {
                // A build that failed or was cancelled leaves its bed unmade; the check below sees it.
            }
        }
        auto self = weak.lock();
        if (!self) co_return;
        // During the wait the user may have paused, or an edit may have asked for another bed.
        // Only a bed that matches the wanted one is played; otherwise the state falls back to
        // paused.
        if (!self->playing_ || !self->rolling_ || !self->reelPlayer_ || !self->bed_ || self->made_ != self->wanted_) {
            self->setPlaying(false);
            self->rolling_ = false;
            co_return;
        }
        const auto& reel = self->bed_->reel;
        double t = reel.kept(self->time_);
        // At the end of the reel playback starts over: with a reel of 8 s, an output time of 7.96
        // s goes back to the start of the first piece.
        if (reel.output(t) >= reel.length() - 0.05) t = reel.pieces().empty() ? 0 : reel.pieces().front().from;
        self->setTime(t);
        auto reelPlayer = self->reelPlayer_;
        // Worked out before self is let go, because reel refers into the bed that self owns.
        const double target = reel.output(t);
        self.reset();
        co_await seekAndWait(std::move(reelPlayer), target, 0);
        self = weak.lock();
        if (!self || !self->playing_ || !self->rolling_) co_return;
        // The view changes over only after the seek, so the bed's player does not first show the
        // place where it last stood.
        self->setShowsReel(true);
        if (self->reelPlayer_) self->reelPlayer_->play();
        self->follow();
    });
}

void TakePlayer::pause()
{
    if (!playing_) return;
    stopPreviewAt_.reset();
    // Has to be read before setPlaying(false): now answers with the old time_ as soon as playing_
    // is off.
    const double reached = now();
    setPlaying(false);
    player_->pause();
    if (reelPlayer_) reelPlayer_->pause();
    setTime(std::min(duration_, std::max(reached, 0.0)));
    if (webcam_) {
        webcam_->pause();
        if (cameraIsOn()) webcam_->seek(onGrid(cameraTarget(time_)), 0, 0);
    }
    for (const auto& angle : latest_.angleList()) {
        const auto found = anglePlayers_.find(angle.file);
        if (found == anglePlayers_.end()) continue;
        if (found->second->rate() != 0) found->second->pause();
        if (const auto at = angle.time(time_)) found->second->seek(onGrid(*at), 0, 0);
    }
    // The bed's last picture stays in view until the main player has reached the same moment, and
    // only then does the view change back. If playback has begun again by then, the bed stays
    // shown.
    if (rolling_) {
        rolling_ = false;
        AsyncKit::spawn(AsyncKit::mainExecutor(), [weak = weak_from_this()]() -> AsyncKit::Task<void> {
            auto self = weak.lock();
            if (!self) co_return;
            auto main = self->player_;
            const double target = self->pictureTime(self->time_);
            self.reset();
            co_await seekAndWait(std::move(main), target, 0);
            self = weak.lock();
            if (self && !self->rolling_) self->setShowsReel(false);
        });
    }
}

void TakePlayer::toggle()
{
    stopPreviewAt_.reset();
    if (playing_) pause();
    else play();
}

void TakePlayer::rest()
{
    if (playing_) pause();
}

void TakePlayer::scrub(double to)
{
    // An infinite or NaN time is ignored; a finite one is held within the movie. The new time is
    // told at once, before the picture has arrived.
    if (!std::isfinite(to)) return;
    stopPreviewAt_.reset();
    if (playing_) pause();
    setBridge(nullptr);
    const double t = std::min(duration_, std::max(to, 0.0));
    setTime(t);
    requestScrubSeek(t);
}

// The last piece ends where its last picture does: the file may go on past it (a stretch left out), and the
// picture starting there is not in the recording. At that end the player stands one grid step before it.
double TakePlayer::pictureTime(double at) const
{
    const auto& pieces = reel_.pieces();
    if (pieces.empty()) return at;
    const auto& last = pieces.back();
    const double step = 1.0 / MediaTime{}.timescale;
    // For a last piece from 5 to 10 s, asking for 10 s gives about 9.9983 s. A piece no longer
    // than one step is left as it is, or the result would fall before its start.
    if (at >= last.to - step / 2 && last.to - step > last.from) return last.to - step;
    return at;
}

void TakePlayer::requestScrubSeek(double to)
{
    // Scrubbing seeks in two stages. One loose seek runs at a time and only the newest request
    // waits behind it: 1.0, 1.1 and 1.2 asked in quick succession seek to 1.0 and then 1.2. The
    // exact seek follows once 75 ms pass without a new request.
    exactScrubTask_.cancel();
    if (isScrubbingSeekInFlight_) pendingScrubTime_ = to;
    else performScrubSeek(to, false);
    exactScrubTask_ = AsyncKit::spawn(
        AsyncKit::mainExecutor(), [weak = weak_from_this(), clock = engine_.clock]() -> AsyncKit::Task<void> {
            co_await clock->sleep(0.075);
            auto self = weak.lock();
            if (!self || AsyncKit::isCancelled() || self->playing_) co_return;
            const double x = self->time_;
            // The exact seek goes to the newest time, so a loose one still waiting must not run
            // after it and spoil the place.
            self->pendingScrubTime_.reset();
            auto main = self->player_;
            const double shown = self->pictureTime(x);
            self.reset();
            co_await seekAndWait(std::move(main), shown, 0);
            self = weak.lock();
            if (!self) co_return;
            if (self->cameraIsOn() && self->webcam_) {
                auto camera = self->webcam_;
                const double target = self->cameraTarget(x);
                self.reset();
                co_await seekAndWait(std::move(camera), target, 0);
                self = weak.lock();
                if (!self) co_return;
            }
            // Once the scrub settles every angle is where the playhead puts it, not only the one in view.
            self->placeAngles(false, true);
        });
}

void TakePlayer::performScrubSeek(double to, bool exact)
{
    // Set before the seek starts, since its completion clears the flag and may start the request
    // left waiting.
    isScrubbingSeekInFlight_ = true;
    const double tolerance = exact ? 0 : quick;
    if (cameraIsOn() && webcam_) webcam_->seek(onGrid(cameraTarget(to)), tolerance, tolerance);
    placeAngles(true, exact);
    player_->seek(onGrid(pictureTime(to)), tolerance, tolerance, [weak = weak_from_this()](bool) {
        auto self = weak.lock();
        if (!self) return;
        self->isScrubbingSeekInFlight_ = false;
        if (const auto pending = self->pendingScrubTime_) {
            self->pendingScrubTime_.reset();
            self->performScrubSeek(*pending, false);
        }
    });
}

void TakePlayer::previewRange(double fromOutput, double toOutput)
{
    if (!std::isfinite(fromOutput) || !std::isfinite(toOutput)) return;
    if (playing_) pause();
    // The range is in output seconds and scrub wants recording seconds. The stop is set after the
    // scrub because scrub clears it, and playing comes last.
    scrub(reel_.source(std::max(fromOutput, 0.0)));
    stopPreviewAt_ = std::min(reel_.length(), toOutput);
    play();
}

void TakePlayer::follow()
{
    followAngles();
    if (!webcam_) return;
    const double n = now();
    if (playing_ && sees(n)) {
        // One catching-up seek at a time; ticks arriving meanwhile would otherwise restart it over
        // and over.
        if (catchingUp_) return;
        const double target = cameraTarget(n);
        // A running camera may drift by up to 0.09 s, as each correction is a visible jump: with a
        // target of 3.00 s, 2.95 s is left alone and 2.90 s is corrected.
        if (webcam_->rate() == 0 || std::abs(webcam_->currentTime() - target) > 0.09) {
            catchingUp_ = true;
            webcam_->seek(onGrid(target), quick, quick, [weak = weak_from_this()](bool) {
                auto self = weak.lock();
                if (!self) return;
                self->catchingUp_ = false;
                // Asked afresh, because the take may have been paused or have left the camera's
                // spans while the seek ran.
                if (self->playing_ && self->webcam_ && self->sees(self->now())) self->webcam_->play();
            });
        }
        return;
    }
    if (webcam_->rate() != 0) webcam_->pause();
}

// MARK: - Beds

void TakePlayer::installBed(std::optional<TakeBed> bed, std::string wanted, std::string made,
                            AsyncKit::TaskHandle<void> puttingTogether)
{
    // The bed's player is made with the first bed and kept, later beds only replacing its item, so
    // its handlers and the view bound to it stay valid. The item is built before the bed is moved
    // into bed_.
    if (bed && !reelPlayer_) {
        auto reelPlayer = engine_.makePlayer();
        reelPlayer->setPausesAtItemEnd(true);
        reelPlayer->replaceItem(EngineItem::bed(*bed));
        setReelPlayer(reelPlayer);
        observe(reelPlayer);
    } else if (bed && reelPlayer_) {
        reelPlayer_->replaceItem(EngineItem::bed(*bed));
    }
    bed_ = std::move(bed);
    wanted_ = std::move(wanted);
    made_ = std::move(made);
    puttingTogether_ = std::move(puttingTogether);
}

// MARK: - Later steps

void TakePlayer::look(const std::filesystem::path& file, double offset)
{
    webcamTask_.cancel();
    webcamTask_ = AsyncKit::spawn(
        AsyncKit::mainExecutor(), [weak = weak_from_this(), file, offset]() -> AsyncKit::Task<void> {
            // The file is read on the pool to keep the main thread free, and the object is touched
            // only after the return to main. A failed read or a file without video leaves the
            // spans as they were.
            co_await AsyncKit::onPool();
            std::vector<Range> spans;
            try {
                const MediaReader reader(file);
                if (reader.videoTracks().empty()) co_return;
                const auto& track = reader.videoTracks().front();
                spans = EditList::spans(file, track.id, track.duration, offset);
            } catch (const std::exception& error) {
                qCWarning(takePlayerLog(), "Reading the camera's spans of %s at offset %s failed: %s", file.filename().c_str(),
                          FoundationKit::shortestText(offset).c_str(), error.what());
                co_return;
            }
            co_await AsyncKit::onMain();
            auto self = weak.lock();
            if (!self || AsyncKit::isCancelled()) co_return;
            if (spans == self->webcamSpans_) co_return;
            self->webcamSpans_ = std::move(spans);
            emit self->webcamSpansChanged();
        });
}
// MARK: - Angles

void TakePlayer::followAngles()
{
    const auto& shown = rolling_ ? reelPlayer_ : player_;
    // Angles run only while the leading player really plays; while it waits for data they are
    // paused too and cannot run ahead.
    const bool runs = playing_ && shown && shown->status() == EnginePlayer::Status::playing;
    for (const auto& angle : latest_.angleList()) {
        const auto found = anglePlayers_.find(angle.file);
        if (found == anglePlayers_.end()) continue;
        const auto& p = found->second;
        const auto at = runs ? angle.time(now()) : std::nullopt;
        if (!at) {
            if (p->rate() != 0) p->pause();
            continue;
        }
        if (anglesCatchingUp_.count(angle.file)) continue;
        const double drift = std::abs(p->currentTime() - *at);
        if (p->rate() != 0 && drift <= 0.05) continue;
        const auto item = p->item();
        // A running angle within 0.05 s was left alone above. Below 0.15 s a ready one is started
        // afresh at the right time without a seek, and a larger gap needs one: a drift of 0.1 s
        // restarts, 0.4 s seeks.
        if (drift < 0.15 && item && item->status() == EngineItem::Status::ready) {
            p->start(1, *at, engine_.clock->now());
            continue;
        }
        anglesCatchingUp_.insert(angle.file);
        p->seek(onGrid(*at), quick, quick, [weak = weak_from_this(), file = angle.file](bool) {
            if (auto self = weak.lock()) self->angleCaughtUp(file);
        });
    }
}

void TakePlayer::angleCaughtUp(const std::string& file)
{
    // Cleared before the checks below, so that an early return does not shut this angle out of
    // later corrections.
    anglesCatchingUp_.erase(file);
    if (!playing_) return;
    const auto found = anglePlayers_.find(file);
    if (found == anglePlayers_.end()) return;
    // The take may have changed during the seek, so the angle is looked up again, in a copy of the
    // list that keeps the iterator valid.
    const auto angles = latest_.angleList();
    const auto angle = std::find_if(angles.begin(), angles.end(), [&](const auto& a) { return a.file == file; });
    if (angle == angles.end()) return;
    // Playback moved on while the seek ran, so the target is worked out anew instead of using the
    // time sought.
    const auto at = angle->time(now());
    if (!at) return;
    const auto& p = found->second;
    if (p->item() && p->item()->status() == EngineItem::Status::ready) p->start(1, *at, engine_.clock->now());
    else p->play();
}

void TakePlayer::placeAngles(bool onlyVisible, bool exact)
{
    const double tolerance = exact ? 0 : quick;
    std::optional<std::string> visible;
    if (onlyVisible)
        if (const auto angle = latest_.angle(time_)) visible = angle->file;
    for (const auto& angle : latest_.angleList()) {
        const auto found = anglePlayers_.find(angle.file);
        if (found == anglePlayers_.end()) continue;
        const auto& p = found->second;
        if (p->rate() != 0) p->pause();
        // With the screen in view visible is empty and differs from every file name, so no angle
        // is sought; running ones have still been paused above.
        if (onlyVisible && visible != angle.file) continue;
        if (const auto at = angle.time(time_)) p->seek(onGrid(*at), tolerance, tolerance);
    }
}

} // namespace MediaKit
