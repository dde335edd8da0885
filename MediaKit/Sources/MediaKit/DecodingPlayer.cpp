#include <MediaKit/DecodingPlayer.h>

#include <MediaKit/ItemVideo.h>
#include <MediaKit/PlayerSound.h>
#include <MediaKit/SoundOutput.h>
#include <MediaKit/Upright.h>

#include <AsyncKit/ContinuousClock.h>

#include <AsyncKit/Clock.h>
#include <AsyncKit/Cores.h>
#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <AsyncKit/WindowTurns.h>
#include <FoundationKit/Log.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace MediaKit {

namespace {

constexpr double tickInterval = 1.0 / 30;
constexpr std::size_t picturesAhead = 8;
constexpr double slack = 1e-6;  // times read back from a file's time base

const QLoggingCategory& log() { return FoundationKit::logCategory("player"); }

// A paused seek decodes from the key frame before it, on every core, while the window answers the gesture that
// asked for it; on a machine with few cores the window's repaint must not wait for pictures that the next step
// of the gesture replaces. So decoding yields to the GUI thread when both want a core (and gets the rest when
// they do not).
constexpr int decodeNiceness = 5;

// On Linux the niceness is each thread's own, and threads it starts (the codec's) inherit it; the process's id
// names its main thread, the GUI thread. Set from that, a thread started by one already lowered is not lowered
// twice.
void lowerDecodePriority()
{
    errno = 0;
    const int gui = getpriority(PRIO_PROCESS, id_t(getpid()));
    const int now = getpriority(PRIO_PROCESS, 0);
    if (errno != 0) return;
    const int wanted = std::min(gui + decodeNiceness, 19);
    if (now >= wanted) return;
    if (setpriority(PRIO_PROCESS, 0, wanted) != 0)
        qCDebug(log(), "The decode thread keeps its priority: %s", std::strerror(errno));
}

// What an item looks like before it is asked for the usual look: upright, in its own colours.
Upright::Plan ownColours(const MediaReader::VideoTrack& track)
{
    Upright::Plan plan = Upright::plan(track);
    if (plan.shape != Upright::Plan::Shape::usualLook) return plan;
    plan.shape = plan.turns || plan.mirrored ? Upright::Plan::Shape::plain : Upright::Plan::Shape::none;
    plan.renderSize = plan.turns & 1 ? FoundationKit::Size{track.naturalSize.height, track.naturalSize.width}
                                     : track.naturalSize;
    return plan;
}

} // namespace

struct DecodingPlayer::Core : std::enable_shared_from_this<Core> {
    Core(AsyncKit::Clock& c, std::shared_ptr<SoundOutput> o) : clock(c), output(std::move(o)) {}

    AsyncKit::Clock& clock;
    std::shared_ptr<SoundOutput> output;
    std::shared_ptr<SoundOutput::Source> sound;  // what the output mixes of this player
    bool sounding = false;

    // GUI thread only.
    Handlers handlers;
    std::shared_ptr<EngineItem> item;
    double wantedRate = 0;
    Status status = Status::paused;
    bool waits = true;
    bool pausesAtEnd = true;
    bool muted = false;
    bool endSignalled = false;
    std::deque<std::pair<std::uint64_t, std::function<void(bool)>>> seeks;
    std::uint64_t lastSeekId = 0;
    AsyncKit::TaskHandle<void> ticker;

    // Shared with the decode thread.
    struct Request {
        std::uint64_t id = 0;  // 0: the player's own, completing nothing
        double time = 0;
        double before = 0;
        double after = 0;
        bool reanchor = false;  // the clock restarts from where the seek lands
        bool fresh = false;     // decoded again, never taken from the pictures at hand
    };
    struct Queued {
        Shown shown;
        bool fitted = false;
    };
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    double anchor = 0;
    double anchorHost = 0;
    double clockRate = 0;
    double limit = std::numeric_limits<double>::infinity();
    std::uint64_t generation = 0;
    std::shared_ptr<EngineItem> wanted;
    std::optional<Request> request;
    bool decodeAhead = false;
    bool wantsMedia = false;
    std::deque<Queued> frames;
    bool atEnd = false;
    int readerSeeks = 0;
    std::thread thread;
    // The current item's sound tracks, once its file is open.
    std::shared_ptr<const std::vector<SoundLanes::Track>> soundTracks;

    // Heard only while the clock runs forward at rate 1 and the player is not muted. GUI thread.
    void updateSound()
    {
        const bool wanted = output && !muted && status == Status::playing;
        if (wanted == sounding) return;
        sounding = wanted;
        if (wanted) output->add(sound);
        else output->remove(sound.get());
    }

    // Under the mutex.
    double timeAt(double host) const
    {
        const double t = anchor + clockRate * std::max(0.0, host - anchorHost);
        return std::clamp(t, 0.0, limit);
    }

    void notify()
    {
        std::lock_guard lock(mutex);
        wake.notify_all();
    }

    void post(std::function<void(Core&)> job)
    {
        AsyncKit::mainExecutor().post([weak = weak_from_this(), job = std::move(job)] {
            if (auto core = weak.lock()) job(*core);
        });
    }

    // GUI side.

    void overtakeSeeks()
    {
        for (auto& [id, completion] : seeks)
            if (completion) AsyncKit::mainExecutor().post([completion = std::move(completion)] { completion(false); });
        seeks.clear();
    }

    bool itemReady() const { return item && item->status() == EngineItem::Status::ready; }

    // Play from the anchor at the wanted rate, or wait for the item or its picture first.
    void beginPlaying()
    {
        const double now = clock.now();
        std::lock_guard lock(mutex);
        anchor = timeAt(now);
        anchorHost = now;
        decodeAhead = true;
        if (!itemReady() || waits) {
            status = Status::waiting;
            clockRate = 0;
            wantsMedia = true;
        } else {
            status = Status::playing;
            clockRate = wantedRate;
        }
        wake.notify_all();
    }

    void mediaReady(std::uint64_t gen)
    {
        const double now = clock.now();
        std::lock_guard lock(mutex);
        if (gen != generation || status != Status::waiting || wantedRate <= 0) return;
        status = Status::playing;
        anchorHost = now;
        clockRate = wantedRate;
        wake.notify_all();
        updateSound();
    }

    void onTick()
    {
        if (status != Status::playing) return;
        const double now = clock.now();
        double t = 0;
        bool ends = false;
        {
            std::lock_guard lock(mutex);
            t = anchor + clockRate * std::max(0.0, now - anchorHost);
            const double end = itemReady() ? item->forwardEnd() : std::numeric_limits<double>::infinity();
            if (clockRate > 0 && t >= end && !endSignalled) {
                ends = true;
                endSignalled = true;
                anchor = end;
                anchorHost = now;
                clockRate = 0;
                t = end;
                if (pausesAtEnd) {
                    wantedRate = 0;
                    status = Status::paused;
                    decodeAhead = false;
                    wantsMedia = false;
                }
            }
            t = std::clamp(t, 0.0, limit);
            wake.notify_all();
        }
        if (ends) updateSound();
        if (handlers.tick) handlers.tick(t);
        if (ends) post([](Core& core) { if (core.handlers.ended) core.handlers.ended(); });
    }

    // Decode thread.

    void run();
    bool covers(const Shown& frame, double t) const;
    bool pictureAt(double t) const;
    void checkMedia();
};

namespace {

// Players on the host's clock are heard; on another clock (a test's) there is no time to hear them at.
std::shared_ptr<SoundOutput> outputFor(AsyncKit::Clock& clock)
{
    return dynamic_cast<AsyncKit::ContinuousClock*>(&clock) ? SoundOutput::shared() : nullptr;
}

} // namespace

bool DecodingPlayer::Core::covers(const Shown& f, double t) const
{
    // The item's last frame stays on screen to its end and beyond.
    const double end = f.time + f.duration;
    return f.time <= t + slack && (t < end - slack || end >= limit - slack);
}

bool DecodingPlayer::Core::pictureAt(double t) const
{
    if (request || frames.empty()) return false;
    for (const auto& q : frames)
        if (covers(q.shown, t)) return true;
    return atEnd;
}

void DecodingPlayer::Core::checkMedia()
{
    if (!wantsMedia || !pictureAt(anchor)) return;
    wantsMedia = false;
    post([gen = generation](Core& core) { core.mediaReady(gen); });
}

void DecodingPlayer::Core::run()
{
    lowerDecodePriority();
    std::unique_lock lock(mutex);
    std::unique_ptr<ItemVideo> reader;
    // On a machine of few cores a paused picture is decoded by a reader of its own with fewer threads, so a
    // gesture's stills leave the window's thread a core (and one thread decoding lets it step aside between
    // packets); playback's reader keeps every core. Playback then starts by placing its reader after the still.
    const int cores = AsyncKit::usableCores();
    const bool ownStills = cores <= 4;
    std::unique_ptr<ItemVideo> still;
    bool placed = true;  // whether playback's reader stands where the pictures shown last end
    std::uint64_t opened = 0;
    bool firstShown = false;
    std::uint64_t wishVersion = std::numeric_limits<std::uint64_t>::max();
    Upright::Plan fullPlan, playPlan;
    bool usualLook = false;
    double pausedAsk = std::numeric_limits<double>::quiet_NaN();

    auto publish = [&](std::optional<VideoReader::Sample> sample, bool fitted) {
        if (!sample) return;
        frames.push_back({{std::move(sample->frame), sample->time, sample->duration}, fitted});
        if (!firstShown) {
            firstShown = true;
            post([gen = generation](Core& core) {
                if (gen == core.generation && core.handlers.readyForDisplay) core.handlers.readyForDisplay();
            });
        }
    };

    while (!stopping) {
        // A new item: open it here, where a slow or broken file blocks nobody.
        if (opened != generation) {
            opened = generation;
            firstShown = false;
            frames.clear();
            atEnd = false;
            readerSeeks = 0;
            wishVersion = std::numeric_limits<std::uint64_t>::max();
            auto old = std::move(reader);
            auto oldStill = std::move(still);
            placed = true;
            const auto target = wanted;
            lock.unlock();
            old.reset();
            oldStill.reset();
            std::unique_ptr<ItemVideo> fresh;
            std::optional<std::vector<SoundLanes::Track>> sounds;
            std::optional<std::string> failure;
            if (target) {
                try {
                    VideoReader::Options options;
                    options.threads = cores;
                    // Pictures are shown a few ahead: more threads than that only delay the first one.
                    options.largePictureThreads = 4;
                    fresh = std::make_unique<ItemVideo>(target->path(), target->videoSegments(), options);
                    sounds = target->soundTracks();
                    if (!sounds) {
                        sounds.emplace();
                        const MediaReader info(target->path());
                        for (std::size_t n = 0; n < info.soundTracks().size(); ++n)
                            sounds->push_back({target->path(), int(n), {{0, info.soundTracks()[n].duration, 0}}, {}});
                    }
                } catch (const ReaderError& error) {
                    qCWarning(log(), "Cannot play %s: %s", target->path().filename().c_str(), error.what());
                    failure = error.message();
                    fresh.reset();
                }
            }
            lock.lock();
            if (opened != generation || !target) continue;
            reader = std::move(fresh);
            soundTracks = reader && sounds ? std::make_shared<const std::vector<SoundLanes::Track>>(std::move(*sounds))
                                           : nullptr;
            const double duration = reader ? reader->duration() : 0;
            limit = reader ? duration : std::numeric_limits<double>::infinity();
            post([gen = generation, ok = bool(reader), duration, failure](Core& core) {
                if (gen != core.generation || !core.item) return;
                core.item->settle(ok ? EngineItem::Status::ready : EngineItem::Status::failed, duration, failure);
                if (core.handlers.itemStatus) core.handlers.itemStatus(core.item->status());
                // The clock may run now unless it waits for the first picture.
                if (ok && core.status == Status::waiting && !core.waits) {
                    const double now = core.clock.now();
                    std::lock_guard lock(core.mutex);
                    core.status = Status::playing;
                    core.anchorHost = now;
                    core.clockRate = core.wantedRate;
                }
                core.updateSound();
            });
            continue;
        }
        if (!reader) {
            wake.wait(lock);
            continue;
        }

        // The item's wishes: the usual look and the size to fit while playing.
        const auto wishes = wanted->wishes();
        if (wishes.version != wishVersion) {
            wishVersion = wishes.version;
            const auto& track = reader->track();
            const bool usual = wishes.usualLook && Upright::plan(track).shape == Upright::Plan::Shape::usualLook;
            fullPlan = usual ? Upright::plan(track) : ownColours(track);
            playPlan = usual ? Upright::plan(track, wishes.fitting) : fullPlan;
            if (usual != usualLook) {
                usualLook = usual;
                post([gen = generation, usual](Core& core) {
                    if (gen == core.generation && core.item) core.item->setShowsUsualLook(usual);
                });
                // The picture on screen is shown again in the new look.
                if (!request && !frames.empty()) request = Request{0, timeAt(clock.now()), 0, 0, false, true};
            }
        }

        // A paused picture is a full-size one.
        if (!request && !decodeAhead && !frames.empty() && frames.front().fitted && playPlan != fullPlan)
            request = Request{0, timeAt(clock.now()), 0, 0, false};
        // Nothing to show yet (just opened), or paused where no decoded picture covers: the picture there, asked
        // once for each time (a file may have no picture that covers it).
        if (!request && !atEnd) {
            const double t = timeAt(clock.now());
            if (frames.empty() || (!decodeAhead && t != pausedAsk && !pictureAt(t))) {
                pausedAsk = t;
                request = Request{0, t, 0, 0, false};
            }
        }

        if (request) {
            const Request asked = *request;
            request.reset();
            // A picture already decoded may cover the time: keep it and those after it.
            std::optional<VideoReader::Sample> landed;
            while (!frames.empty() && !frames.front().fitted) {
                const Shown& f = frames.front().shown;
                if (asked.fresh) break;
                if (covers(f, asked.time)) {
                    landed = VideoReader::Sample{f.frame, f.time, f.duration};
                    break;
                }
                if (f.time > asked.time) break;
                frames.pop_front();
            }
            if (!landed) {
                frames.clear();
                // Paused, the decoding also steps aside while the window answers an input (as for the niceness
                // above); playing, its pictures are due on time.
                const bool paused = !decodeAhead;
                const auto path = wanted->path();
                const auto segments = wanted->videoSegments();
                lock.unlock();
                std::optional<VideoReader::Sample> sample;
                ItemVideo* from = reader.get();
                if (paused && ownStills) {
                    if (!still) {
                        try {
                            VideoReader::Options options;
                            options.threads = std::max(1, cores - 1);
                            still = std::make_unique<ItemVideo>(path, segments, options);
                        } catch (const ReaderError& error) {
                            qCDebug(log(), "Stills are decoded by the playing reader: %s", error.what());
                        }
                    }
                    if (still) from = still.get();
                }
                try {
                    std::optional<AsyncKit::WindowTurns::StepAside> aside;
                    if (paused) aside.emplace();
                    from->setPlan(fullPlan);
                    if (from->decodeOnTo(asked.time)) sample = from->next();
                    if (!sample) sample = from->frame(asked.time, asked.before, asked.after);
                } catch (const ReaderError& error) {
                    qCWarning(log(), "Seeking %s failed: %s", path.filename().c_str(), error.what());
                }
                lock.lock();
                placed = from == reader.get();
                readerSeeks = reader->seekCount() + (still ? still->seekCount() : 0);
                if (opened != generation) continue;
                if (request) continue;  // overtaken while decoding: the newer request decides
                atEnd = !sample;  // nothing at all to show: no use asking again
                landed = sample;
                publish(std::move(sample), false);
            }
            if (asked.reanchor) {
                const bool exact = asked.before == 0 && asked.after == 0;
                // A picture that still stands at the time asked is right for it: the clock stays there. Only a
                // key frame away from it moves the clock to its own time.
                const bool standsThere = landed && landed->time <= asked.time + slack
                                      && asked.time < landed->time + landed->duration - slack;
                anchor = exact || !landed || standsThere ? asked.time : landed->time;
                anchorHost = clock.now();
            }
            if (asked.id) post([id = asked.id](Core& core) {
                if (core.seeks.empty() || core.seeks.front().first != id) return;
                auto completion = std::move(core.seeks.front().second);
                core.seeks.pop_front();
                if (completion) completion(true);
            });
            checkMedia();
            continue;
        }

        if (decodeAhead && !atEnd) {
            const double t = timeAt(clock.now());
            while (frames.size() > 1 && frames[1].shown.time <= t + slack) frames.pop_front();
            const auto ahead = std::count_if(frames.begin(), frames.end(),
                                             [&](const Queued& q) { return q.shown.time > t + slack; });
            // Before a joint whose gap the reader decodes on across, twice as many, to show meanwhile.
            const std::size_t queued = reader->nearJointDecodedOn() ? 2 * picturesAhead : picturesAhead;
            if (std::size_t(ahead) < queued) {
                // Behind the clock: the frames in between are decoded but never converted.
                const bool late = frames.empty()
                    || frames.back().shown.time + frames.back().shown.duration <= t + slack;
                // After stills of the other reader: on from the end of the last one shown, or from the clock.
                const double from = late ? t : frames.back().shown.time + frames.back().shown.duration + slack;
                const bool place = late || !placed;
                placed = true;
                const bool fitted = playPlan != fullPlan;
                lock.unlock();
                std::optional<VideoReader::Sample> sample;
                bool failed = false;
                try {
                    reader->setPlan(playPlan);
                    if (place && !reader->decodeOnTo(from)) reader->setRange(from);
                    sample = reader->next();
                } catch (const ReaderError& error) {
                    failed = true;
                    qCWarning(log(), "Decoding %s failed; it ends at its last good frame: %s",
                              wanted->path().filename().c_str(), error.what());
                }
                lock.lock();
                readerSeeks = reader->seekCount() + (still ? still->seekCount() : 0);
                if (opened != generation || request) continue;
                if (sample) {
                    publish(std::move(sample), fitted);
                } else {
                    atEnd = true;
                    if (failed) {
                        const double end = frames.empty() ? 0 : frames.back().shown.time + frames.back().shown.duration;
                        limit = std::min(limit, end);
                        post([gen = generation, end](Core& core) {
                            if (gen == core.generation && core.item) core.item->settle(EngineItem::Status::ready, end);
                        });
                    }
                }
                checkMedia();
                continue;
            }
            checkMedia();
            // The clock moves without telling: look again soon, or when a tick or a call wakes us.
            wake.wait_for(lock, std::chrono::milliseconds(5));
            continue;
        }
        checkMedia();
        wake.wait(lock);
    }
}

DecodingPlayer::DecodingPlayer(AsyncKit::Clock& clock) : DecodingPlayer(clock, outputFor(clock)) {}

DecodingPlayer::DecodingPlayer(AsyncKit::Clock& clock, std::shared_ptr<SoundOutput> output)
    : core_(std::make_shared<Core>(clock, std::move(output)))
{
    std::weak_ptr<Core> weak = core_;
    if (core_->output) core_->sound = std::make_shared<PlayerSound>(
        [weak](double host) -> std::optional<double> {
            auto core = weak.lock();
            if (!core) return std::nullopt;
            std::lock_guard lock(core->mutex);
            if (core->clockRate != 1 || host < core->anchorHost) return std::nullopt;
            const double t = core->anchor + (host - core->anchorHost);
            if (t >= core->limit) return std::nullopt;
            return t;
        },
        [weak]() -> PlayerSound::Item {
            auto core = weak.lock();
            if (!core) return {};
            std::lock_guard lock(core->mutex);
            return {core->wanted, core->generation, core->soundTracks};
        });
    core_->thread = std::thread([core = core_.get()] { core->run(); });
    core_->ticker = AsyncKit::spawn(AsyncKit::mainExecutor(),
                                    [weak = std::weak_ptr<Core>(core_), &clock]() -> AsyncKit::Task<void> {
                                        // A player dropped before this first ran may have taken its clock.
                                        if (weak.expired()) co_return;
                                        double next = clock.now() + tickInterval;
                                        while (co_await clock.sleepUntil(next)) {
                                            auto core = weak.lock();
                                            if (!core) co_return;
                                            core->onTick();
                                            next = std::max(next + tickInterval, clock.now());
                                        }
                                    });
}

DecodingPlayer::~DecodingPlayer()
{
    core_->ticker.cancel();
    if (core_->output) core_->output->remove(core_->sound.get());
    {
        std::lock_guard lock(core_->mutex);
        core_->stopping = true;
        core_->wake.notify_all();
    }
    core_->thread.join();
    if (core_->item) core_->item->setWake(nullptr);
    core_->overtakeSeeks();
}

void DecodingPlayer::setHandlers(Handlers handlers) { core_->handlers = std::move(handlers); }

void DecodingPlayer::replaceItem(std::shared_ptr<EngineItem> item)
{
    Core& c = *core_;
    c.overtakeSeeks();
    if (c.item) c.item->setWake(nullptr);
    c.item = std::move(item);
    c.endSignalled = false;
    if (c.item) c.item->setWake([weak = std::weak_ptr<Core>(core_)] {
        if (auto core = weak.lock()) core->notify();
    });
    const double now = c.clock.now();
    std::lock_guard lock(c.mutex);
    ++c.generation;
    c.wanted = c.item;
    c.request.reset();
    c.frames.clear();
    c.atEnd = false;
    c.anchor = 0;
    c.anchorHost = now;
    c.limit = std::numeric_limits<double>::infinity();
    c.soundTracks.reset();
    if (c.wantedRate > 0) {
        c.status = Status::waiting;
        c.clockRate = 0;
        c.wantsMedia = true;
        c.decodeAhead = true;
    }
    c.wake.notify_all();
    c.updateSound();
}

std::shared_ptr<EngineItem> DecodingPlayer::item() const { return core_->item; }

void DecodingPlayer::setRate(double rate)
{
    Core& c = *core_;
    if (!std::isfinite(rate) || rate < 0) {
        qCWarning(log(), "A rate of %f refused", rate);
        return;
    }
    if (rate == c.wantedRate) return;
    const double now = c.clock.now();
    if (rate == 0) {
        c.wantedRate = 0;
        c.status = Status::paused;
        std::lock_guard lock(c.mutex);
        c.anchor = c.timeAt(now);
        c.anchorHost = now;
        c.clockRate = 0;
        c.decodeAhead = false;
        c.wantsMedia = false;
        c.wake.notify_all();
        c.updateSound();
        return;
    }
    const bool running = c.status == Status::playing;
    c.wantedRate = rate;
    c.endSignalled = false;
    if (running) {
        std::lock_guard lock(c.mutex);
        c.anchor = c.timeAt(now);
        c.anchorHost = now;
        c.clockRate = rate;
        return;
    }
    c.beginPlaying();
    c.updateSound();
}

double DecodingPlayer::rate() const { return core_->wantedRate; }
EnginePlayer::Status DecodingPlayer::status() const { return core_->status; }
void DecodingPlayer::setWaitsForMedia(bool waits) { core_->waits = waits; }
bool DecodingPlayer::waitsForMedia() const { return core_->waits; }
void DecodingPlayer::setPausesAtItemEnd(bool pauses) { core_->pausesAtEnd = pauses; }
bool DecodingPlayer::pausesAtItemEnd() const { return core_->pausesAtEnd; }
void DecodingPlayer::setMuted(bool muted)
{
    core_->muted = muted;
    core_->updateSound();
}
bool DecodingPlayer::isMuted() const { return core_->muted; }

double DecodingPlayer::currentTime() const
{
    const double now = core_->clock.now();
    std::lock_guard lock(core_->mutex);
    return core_->timeAt(now);
}

void DecodingPlayer::seek(double seconds, double toleranceBefore, double toleranceAfter,
                          std::function<void(bool)> completion)
{
    Core& c = *core_;
    if (!std::isfinite(seconds)) {
        qCWarning(log(), "A seek to %f refused", seconds);
        if (completion) AsyncKit::mainExecutor().post([completion = std::move(completion)] { completion(false); });
        return;
    }
    auto tolerance = [](double t) { return std::isnan(t) ? 0.0 : std::max(t, 0.0); };
    c.overtakeSeeks();
    const std::uint64_t id = ++c.lastSeekId;
    c.seeks.emplace_back(id, std::move(completion));
    c.endSignalled = false;
    const double now = c.clock.now();
    std::lock_guard lock(c.mutex);
    c.anchor = std::clamp(seconds, 0.0, c.limit);
    c.anchorHost = now;
    c.request = Core::Request{id, c.anchor, tolerance(toleranceBefore), tolerance(toleranceAfter), true};
    if (c.status == Status::playing && c.waits) {
        c.status = Status::waiting;
        c.clockRate = 0;
        c.wantsMedia = true;
    }
    c.wake.notify_all();
    c.updateSound();
}

void DecodingPlayer::start(double rate, double itemTime, double hostTime)
{
    Core& c = *core_;
    if (!std::isfinite(rate) || rate <= 0 || !std::isfinite(itemTime) || !std::isfinite(hostTime)) {
        qCWarning(log(), "A start at rate %f from %f at host time %f refused", rate, itemTime, hostTime);
        return;
    }
    c.overtakeSeeks();
    c.wantedRate = rate;
    c.status = Status::playing;
    c.endSignalled = false;
    std::lock_guard lock(c.mutex);
    c.anchor = std::clamp(itemTime, 0.0, c.limit);
    c.anchorHost = hostTime;
    c.clockRate = rate;
    c.decodeAhead = true;
    c.wantsMedia = false;
    c.request = Core::Request{0, c.anchor, 0, 0, false};
    c.wake.notify_all();
    c.updateSound();
}

std::optional<EnginePlayer::Shown> DecodingPlayer::frameAt(double hostTime) const
{
    std::lock_guard lock(core_->mutex);
    if (core_->frames.empty()) return std::nullopt;
    const double t = core_->timeAt(hostTime);
    const Shown* best = &core_->frames.front().shown;
    for (const auto& q : core_->frames)
        if (q.shown.time <= t + slack) best = &q.shown;
    return *best;
}

int DecodingPlayer::readerSeeks() const
{
    std::lock_guard lock(core_->mutex);
    return core_->readerSeeks;
}

const char* toString(EnginePlayer::Status status)
{
    switch (status) {
    case EnginePlayer::Status::paused: return "paused";
    case EnginePlayer::Status::waiting: return "waiting";
    case EnginePlayer::Status::playing: return "playing";
    }
    return "";
}

} // namespace MediaKit
