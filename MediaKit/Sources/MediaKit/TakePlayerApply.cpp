// How a running take player takes each change of the edited take over: only what the difference asks for.

#include <MediaKit/TakePlayer.h>

#include <MediaKit/AudioMix.h>
#include <MediaKit/MediaTime.h>
#include <MediaKit/Upright.h>

#include <AsyncKit/Clock.h>
#include <AsyncKit/Executor.h>
#include <AsyncKit/MainExecutor.h>
#include <AsyncKit/PoolExecutor.h>
#include <AsyncKit/Task.h>
#include <AsyncKit/WindowTurns.h>
#include <FoundationKit/FileName.h>
#include <FoundationKit/Log.h>
#include <FoundationKit/NumberText.h>

#include <algorithm>
#include <exception>

namespace MediaKit {

namespace {

const QLoggingCategory& applyLog() { return FoundationKit::logCategory("player"); }

// A burst of changes (a drag, quick cuts) builds one bed: each build waits this long for a newer one.
constexpr double settling = 0.15;

// The shortest text that reads back as the same number, always with a fractional part or an exponent.
std::string takePlayerApplyNumber(double value) { return FoundationKit::decimalText(value); }

// A file the take names inside its folder, when it is one plain name and there.
std::optional<std::filesystem::path> present(const RodeDid::Take& take, const std::string& file, const char* what)
{
    if (!FoundationKit::isPlainFileName(file)) {
        qCWarning(applyLog(), "The take names the %s \"%s\", which is not a plain file name", what, file.c_str());
        return std::nullopt;
    }
    std::error_code error;
    if (!std::filesystem::exists(take.folder / file, error)) return std::nullopt;
    return take.folder / file;
}

} // namespace

std::string TakePlayer::bedKey(const RodeDid::Take& take)
{
    const RodeDid::Reel reel = take.reel();
    const RodeDid::Mix levels = take.levels();
    const auto slight = [](const std::optional<double>& fade) { return !fade || *fade <= 0.01; };
    if (reel.isWhole() && levels.clips.empty() && slight(take.introFade) && slight(take.outroFade)) return {};

    std::string key;
    for (const auto& piece : reel.pieces()) {
        if (&piece != &reel.pieces().front()) key += ' ';
        key += takePlayerApplyNumber(piece.from) + "-" + takePlayerApplyNumber(piece.to) + ":";
        if (piece.after && piece.after->transition) {
            const auto& transition = *piece.after->transition;
            key += std::string(RodeDid::toString(transition.kind)) + ":" + takePlayerApplyNumber(transition.duration) + ":" +
                   (transition.crossfadesAudio ? "true" : "false");
        }
    }
    key += " | ";
    for (const auto& clip : levels.clips) {
        if (&clip != &levels.clips.front()) key += ' ';
        key += clip.file + " " + takePlayerApplyNumber(clip.start) + " " + takePlayerApplyNumber(clip.skipped()) + " " + takePlayerApplyNumber(clip.heard()) + " " +
               takePlayerApplyNumber(clip.fadeIn.value_or(0)) + " " + takePlayerApplyNumber(clip.fadeOut.value_or(0));
    }
    key += " | " + takePlayerApplyNumber(take.introFade.value_or(0)) + "-" + takePlayerApplyNumber(take.outroFade.value_or(0));
    return key;
}

void TakePlayer::apply(const RodeDid::Take& take)
{
    const RodeDid::Take last = std::exchange(applied_, take);
    if (closed_) return;
    if (last.style.smoothing != take.style.smoothing) smooth(take.style.smoothing);
    if (last.kept() != take.kept() || last.cuts != take.cuts || last.levels() != take.levels() ||
        last.introFade != take.introFade || last.outroFade != take.outroFade)
        edit(take);
    if (last.zooming() != take.zooming()) zoom(take.zooming());
    if (last.angles != take.angles) reangle(take);
    if (last.webcam != take.webcam) rewebcam(take);
}

void TakePlayer::smooth(double smoothing)
{
    smoothing_ = smoothing;
    path_ = std::make_shared<const RodeDid::CursorPath>(cursorBase_, smoothing, true);
    emit pathChanged();
}

void TakePlayer::zoom(const RodeDid::ZoomStyle& style)
{
    zooming_ = style;
    camera_ = RodeDid::Camera(track_, duration_, style, followPath_, activeCutBreaks_);
    emit cameraChanged();
}

// MARK: - Kept stretches, levels and the bed

void TakePlayer::edit(const RodeDid::Take& take)
{
    const Range kept = take.kept();
    RodeDid::Reel reel = take.reel();
    const bool keptChanges = kept != kept_, reelChanges = reel != reel_;
    kept_ = kept;
    reel_ = std::move(reel);
    levels_ = take.levels();
    latest_ = take;
    if (keptChanges) emit keptChanged();
    if (reelChanges) emit reelChanged();

    repath(take);
    hold();

    if (const auto item = player_->item()) {
        if (kept_.upper < duration_ - 0.001) item->setForwardEnd(MediaTime::fromSeconds(kept_.upper).seconds());
        else item->clearForwardEnd();
    }

    const std::string key = bedKey(take);
    if (key != wanted_) {
        wanted_ = key;
        if (playing_ && rolling_) pause();
        puttingTogether_.cancel();
        if (!key.empty()) {
            putTogether(take, key, true);
        } else {
            puttingTogether_ = {};
            bed_.reset();
            made_.clear();
            dropReel();
            setShowsReel(false);
        }
    }
    setLevels();

    for (const auto& clip : levels_.clips) {
        if (!drawnClips_.insert(clip.id).second) continue;
        if (!FoundationKit::isPlainFileName(clip.file)) {
            qCWarning(applyLog(), "The take names the sound clip \"%s\", which is not a plain file name", clip.file.c_str());
            continue;
        }
        draw(clip, take.folder / "audio" / clip.file);
    }
}

// The pointer paths and the zoom camera follow the cut breaks. Building them for a long take with a busy pointer
// takes longer than a frame, so it runs on the low-priority workers: a drag asks for one build a step, and at the
// shared pool's priority those builds took the cores from the window answering the drag. The four are installed
// together, and a newer build supersedes an older one. Until then the stage draws the paths it has.
void TakePlayer::repath(const RodeDid::Take& take)
{
    std::vector<double> breaks = reel_.cutBreaks();
    if (breaks == pathBreaks_.value_or(activeCutBreaks_)) return;
    pathsTask_.cancel();
    pathsTask_ = {};
    if (breaks == activeCutBreaks_) {
        pathBreaks_.reset();
        return;
    }
    pathBreaks_ = breaks;
    smoothing_ = take.style.smoothing;
    zooming_ = take.zooming();
    if (!pathsTrack_) pathsTrack_ = std::make_shared<const RodeDid::CursorTrack>(track_);

    struct Built {
        RodeDid::CursorPath::Base base;
        std::shared_ptr<const RodeDid::CursorPath> follow, path;
        RodeDid::Camera camera;
    };
    pathsTask_ = AsyncKit::spawn(
        AsyncKit::mainExecutor(),
        [weak = weak_from_this(), track = pathsTrack_, duration = duration_, breaks = std::move(breaks),
         smoothing = smoothing_, zooming = zooming_]() -> AsyncKit::Task<void> {
            co_await AsyncKit::on(AsyncKit::utilityExecutor());
            Built built;
            {
                // The window answering the drag's next step goes first.
                AsyncKit::WindowTurns::StepAside aside;
                built.base = RodeDid::CursorPath::Base(*track, duration, breaks, true, true);
                if (AsyncKit::isCancelled()) co_return;
                AsyncKit::WindowTurns::stepAside();
                built.follow = std::make_shared<const RodeDid::CursorPath>(built.base, 0.92, false);
                if (AsyncKit::isCancelled()) co_return;
                AsyncKit::WindowTurns::stepAside();
                built.path = std::make_shared<const RodeDid::CursorPath>(built.base, smoothing, true);
                if (AsyncKit::isCancelled()) co_return;
                AsyncKit::WindowTurns::stepAside();
                built.camera = RodeDid::Camera(*track, duration, zooming, built.follow, breaks);
            }
            co_await AsyncKit::onMain();
            auto self = weak.lock();
            if (!self || AsyncKit::isCancelled()) co_return;
            self->activeCutBreaks_ = breaks;
            self->pathBreaks_.reset();
            self->cursorBase_ = std::move(built.base);
            self->followPath_ = std::move(built.follow);
            // A smoothing or zoom given while this was built is laid over the new base.
            if (self->smoothing_ == smoothing) self->path_ = std::move(built.path);
            else self->path_ = std::make_shared<const RodeDid::CursorPath>(self->cursorBase_, self->smoothing_, true);
            if (self->zooming_ == zooming) self->camera_ = std::move(built.camera);
            else self->camera_ = RodeDid::Camera(*track, duration, self->zooming_, self->followPath_, breaks);
            self->pathsTask_ = {};
            emit self->pathChanged();
            emit self->cameraChanged();
        });
}

void TakePlayer::putTogether(const RodeDid::Take& take, const std::string& key, bool waits)
{
    puttingTogether_.cancel();
    auto makeBed = engine_.makeBed;
    if (!makeBed) makeBed = [](const RodeDid::Take& t) { return TakeBed::make(t, true); };
    puttingTogether_ = AsyncKit::spawn(
        AsyncKit::mainExecutor(),
        [weak = weak_from_this(), clock = engine_.clock, take, key, waits,
         makeBed = std::move(makeBed)]() -> AsyncKit::Task<void> {
            if (waits) (void)co_await clock->sleep(settling);
            if (AsyncKit::isCancelled() || weak.expired()) co_return;
            co_await AsyncKit::onPool();
            std::optional<TakeBed> bed;
            std::string failure;
            try {
                bed = makeBed(take);
            } catch (const std::exception& error) {
                failure = error.what();
            } catch (...) {
                failure = "unknown error";
            }
            co_await AsyncKit::onMain();
            auto self = weak.lock();
            if (!self || AsyncKit::isCancelled()) co_return;
            if (!bed) {
                // Never the movie in its place: that would play the stretches cut out.
                qCWarning(applyLog(), "The cut take in %s could not be put together: %s", take.folder.c_str(),
                          failure.c_str());
                co_return;
            }
            self->installPutTogether(std::move(*bed), key);
        });
}

void TakePlayer::installPutTogether(TakeBed bed, const std::string& key)
{
    auto item = EngineItem::bed(bed);
    // The decode thread turns the pictures to the usual look when the movie needs it.
    Upright::showInTheUsualColours(item);
    if (reelPlayer_) {
        reelPlayer_->replaceItem(std::move(item));
    } else {
        auto made = engine_.makePlayer();
        made->setPausesAtItemEnd(true);
        made->replaceItem(std::move(item));
        observe(made);
        setReelPlayer(std::move(made));
    }
    bed_ = std::move(bed);
    made_ = key;
    setLevels();
}

void TakePlayer::dropReel()
{
    if (!reelPlayer_) return;
    reelPlayer_->pause();
    reelPlayer_->replaceItem(nullptr);
    forget(reelPlayer_);
    setReelPlayer(nullptr);
}

void TakePlayer::forget(const std::shared_ptr<EnginePlayer>& player)
{
    player->setHandlers({});
    std::erase(observed_, player);
}

// Sound levels are gains over item time, in track order: a change reaches the ear from the next block on.
void TakePlayer::setLevels()
{
    if (bed_ && reelPlayer_)
        if (const auto item = reelPlayer_->item()) {
            std::vector<SoundLanes::Gain> gains;
            for (auto& envelope : bed_->mix(levels_, soundKinds_, duration_))
                gains.push_back([envelope = std::move(envelope)](double at) { return envelope.gain(at); });
            item->setGains(std::move(gains));
        }
    // The movie's tracks are played in order, one per recorded sound; a track beyond them plays at volume 1.
    if (const auto item = player_->item(); item && !soundKinds_.empty()) {
        const AudioMix mix = audioMix(levels_, std::vector<MediaReader::SoundTrack>(soundKinds_.size()),
                                      soundKinds_, duration_);
        std::vector<SoundLanes::Gain> gains;
        for (const auto& parameters : mix.inputParameters)
            gains.push_back([parameters](double at) { return parameters.gain(at); });
        item->setGains(std::move(gains));
    }
}

// MARK: - Angles and the camera

void TakePlayer::reangle(const RodeDid::Take& take)
{
    latest_ = take;
    std::vector<RodeDid::Angle> there;
    for (const auto& angle : take.angleList())
        if (present(take, angle.file, "angle")) there.push_back(angle);
    const auto stays = [&](const std::string& file) {
        return std::any_of(there.begin(), there.end(), [&](const auto& angle) { return angle.file == file; });
    };

    for (auto entry = anglePlayers_.begin(); entry != anglePlayers_.end();) {
        if (stays(entry->first)) {
            ++entry;
            continue;
        }
        entry->second->pause();
        forget(entry->second);
        anglesCatchingUp_.erase(entry->first);
        entry = anglePlayers_.erase(entry);
        emit anglePlayersChanged();
    }
    // One muted player per angle, started on the host clock, so it never waits for pictures. An angle that has a
    // player keeps it, whatever else changed about it.
    for (const auto& angle : there) {
        if (anglePlayers_.count(angle.file)) continue;
        auto made = engine_.makePlayer();
        made->setMuted(true);
        made->setPausesAtItemEnd(true);
        made->setWaitsForMedia(false);
        made->replaceItem(std::make_shared<EngineItem>(take.folder / angle.file));
        Upright::showInTheUsualColours(made->item());
        observe(made);
        anglePlayers_.emplace(angle.file, std::move(made));
        emit anglePlayersChanged();
        if (const auto strip = angleStrips_.find(angle.file); strip == angleStrips_.end() || strip->second.empty())
            picture(angle.file, take.folder / angle.file, angle.duration);
    }

    if (playing_) {
        followAngles();
    } else {
        for (const auto& angle : latest_.angleList()) {
            const auto found = anglePlayers_.find(angle.file);
            if (found == anglePlayers_.end()) continue;
            if (found->second->rate() != 0) found->second->pause();
            if (const auto at = angle.time(time_)) found->second->seek(MediaTime::fromSeconds(*at).seconds(), 0, 0);
        }
    }
    hold();
}

void TakePlayer::rewebcam(const RodeDid::Take& take)
{
    latest_ = take;
    webcamTask_.cancel();
    webcamTask_ = {};
    if (webcam_) webcam_->pause();
    catchingUp_ = false;
    if (!webcamSpans_.empty()) {
        webcamSpans_.clear();
        emit webcamSpansChanged();
    }
    webcamOffset_ = take.webcam ? take.webcam->offset : 0;

    const auto file = take.webcam ? present(take, take.webcam->file, "camera file") : std::nullopt;
    if (webcam_) forget(webcam_);
    if (!file) {
        if (webcam_) {
            webcam_.reset();
            emit webcamChanged();
        }
        return;
    }
    auto made = engine_.makePlayer();
    made->setPausesAtItemEnd(true);
    made->setMuted(true);
    made->replaceItem(std::make_shared<EngineItem>(*file));
    observe(made);
    webcam_ = std::move(made);
    emit webcamChanged();
    look(*file, webcamOffset_);
    webcam_->seek(MediaTime::fromSeconds(cameraTarget(now())).seconds(), 0, 0);
    if (playing_) follow();
}

} // namespace MediaKit
