// The take player's pictures and sound shapes (filmstrips, peaks, stills) and its hand-over to a successor.
//
// The work runs on the pool and carries only values; it looks at the player (held weakly) only back on the
// GUI thread, where every field is written. A walk notices a dropped player after its next still through
// expired(), which never takes ownership, so the player is never destroyed off the GUI thread.

#include <MediaKit/TakePlayer.h>

#include <MediaKit/MediaCache.h>
#include <MediaKit/MediaTime.h>
#include <MediaKit/Waveform.h>

#include <AsyncKit/Clock.h>
#include <AsyncKit/MainExecutor.h>
#include <AsyncKit/TaskHandle.h>
#include <FoundationKit/FileName.h>
#include <FoundationKit/Log.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace MediaKit {

namespace {

using Image = TakePlayer::Image;
using Still = TakePlayer::Still;
using MakeGenerator = decltype(TakePlayer::Engine::makeGenerator);

const QLoggingCategory& picturesLog() { return FoundationKit::logCategory("player"); }

constexpr int strideOfPublishing = 6;
constexpr int recordedPeaks = 1600;
constexpr int clipPeaks = 1200;
constexpr FoundationKit::Size stripBox{200, 120};
constexpr double stripTolerance = 2;
constexpr FoundationKit::Size pictureBox{640, 640};
constexpr double pictureTolerance = 0.5;

Image imageOf(const Frame& frame)
{
    return std::make_shared<const QImage>(frame.image());
}

// One filmstrip to make: where, under which cache key, how many stills over how long.
struct Strip {
    std::filesystem::path url;
    std::string key;
    int count = 0;
    double span = 0;  // the stretch each still stands for
    bool aside = false;
    bool repeats = false;  // a failed still repeats the picture before it (angles)
};

using Publish = std::function<void(std::vector<Still>)>;

// Hands a batch to the GUI thread without waiting there, so the walk stays on its pool thread (and keeps its
// decoder and scaler warm); batches arrive in the order posted.
void post(const Publish& publish, std::vector<Still> stills)
{
    AsyncKit::mainExecutor().post([publish, stills = std::move(stills)]() mutable { publish(std::move(stills)); });
}

// Reads the strip from the cache, else walks the file for it, handing every batch to `publish` on the GUI
// thread, and keeps what it made in the cache. Ends at once when the owner is gone.
AsyncKit::Task<void> walk(Strip strip, std::weak_ptr<const void> owner, MakeGenerator make, Publish publish)
{
    if (auto cached = MediaCache::loadFilmstrip(strip.url, strip.key)) {
        std::vector<Still> stills;
        stills.reserve(cached->size());
        for (auto& still : *cached) stills.push_back({still.from, still.to, std::move(still.image)});
        post(publish, std::move(stills));
        co_return;
    }
    auto generator = make(strip.url, stripBox);
    std::vector<Still> made;
    bool lastGaveNone = false;
    for (int i = 0; i < strip.count; ++i) {
        const double from = i * strip.span;
        const double to = (i + 1) * strip.span;
        auto picture = generator->picture((i + 0.5) * strip.span, stripTolerance, stripTolerance);
        if (owner.expired()) co_return;
        if (picture) made.push_back({from, to, imageOf(*picture)});
        else if (strip.repeats && !made.empty()) made.push_back({from, to, made.back().image});
        else {
            lastGaveNone = true;
            continue;
        }
        lastGaveNone = false;
        const bool last = i == strip.count - 1;
        if (!strip.aside && (made.size() % strideOfPublishing == 0 || last)) post(publish, made);
    }
    generator.reset();
    if (made.empty()) co_return;
    if (strip.aside || lastGaveNone) post(publish, made);
    std::vector<MediaCache::CachedStill> kept;
    kept.reserve(made.size());
    for (const auto& still : made) kept.push_back({still.from, still.to, still.image});
    // The main-thread work is done; saving runs to its end even when the player goes.
    MediaCache::saveFilmstrip(kept, strip.url, strip.key);
}

// Peaks of the `track`-th sound track, from the cache or worked out (and then kept when not empty).
std::vector<float> peaksOf(const std::filesystem::path& url, int track, const std::string& key, double duration,
                           int count)
{
    if (auto cached = MediaCache::loadWaveform(url, key, count)) return std::move(*cached);
    auto peaks = Waveform::peaks(url, track, duration, count);
    if (!peaks.empty()) MediaCache::saveWaveform(peaks, url, key);
    return peaks;
}

std::optional<std::vector<MediaReader::SoundTrack>> soundTracksOf(const std::filesystem::path& url)
{
    try {
        return MediaReader(url).soundTracks();
    } catch (const std::exception& error) {
        qCWarning(picturesLog(), "Reading the sound tracks of %s failed: %s", url.filename().c_str(), error.what());
        return std::nullopt;
    }
}

// The picture at a time within the tolerance, made on the pool.
AsyncKit::Task<Image> grab(MakeGenerator make, std::filesystem::path url, std::optional<FoundationKit::Size> box,
                           double at, double tolerance)
{
    co_await AsyncKit::onPool();
    const auto picture = make(url, box)->picture(at, tolerance, tolerance);
    co_return picture ? imageOf(*picture) : nullptr;
}

// The exact picture at a time, else the one the file has nearest it.
AsyncKit::Task<Image> grabExactly(MakeGenerator make, std::filesystem::path url, double at)
{
    co_await AsyncKit::onPool();
    auto generator = make(url, std::nullopt);
    auto picture = generator->picture(at, 0, 0);
    if (!picture) {
        const double any = std::numeric_limits<double>::infinity();
        picture = generator->picture(at, any, any);
    }
    co_return picture ? imageOf(*picture) : nullptr;
}

AsyncKit::Task<void> seekExactly(std::shared_ptr<EnginePlayer> player, double to)
{
    auto [stream, ending] = AsyncKit::AsyncStream<bool>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    player->seek(MediaTime::fromSeconds(to).seconds(), 0, 0, [ending](bool landed) {
        ending.yield(landed);
        ending.finish();
    });
    co_await stream.next();
}

} // namespace

// MARK: - Counts and makers

int TakePlayer::stripCount(double duration)
{
    const double whole = std::floor(duration / 1.5);
    if (!std::isfinite(whole) || whole > double(std::numeric_limits<int>::max())) return 40;
    return std::clamp(int(std::max(whole, 0.0)), 6, 40);
}

decltype(TakePlayer::Engine::makeGenerator) TakePlayer::generators() const
{
    if (engine_.makeGenerator) return engine_.makeGenerator;
    // Exact stills decode a run of frames from a key frame, where a second thread helps.
    return [](const std::filesystem::path& url, std::optional<FoundationKit::Size> box) {
        return Upright::generator(url, box, box ? 1 : 2);
    };
}

// MARK: - Filmstrips

void TakePlayer::picture(const std::filesystem::path& file, bool aside)
{
    // An endless duration would place every still at no time at all.
    if (!(duration_ > 0) || !std::isfinite(duration_)) return;
    const int n = stripCount(duration_);
    Strip strip{file, "screen-" + std::to_string(n), n, duration_ / n, aside, false};
    auto publish = [weak = weak_from_this()](std::vector<Still> stills) {
        if (auto self = weak.lock()) self->setFilmstrip(std::move(stills));
    };
    AsyncKit::spawn(AsyncKit::poolExecutor(),
                    [strip = std::move(strip), owner = std::weak_ptr<const void>(weak_from_this()),
                     make = generators(), publish = std::move(publish)]() -> AsyncKit::Task<void> {
                        co_await walk(strip, owner, make, publish);
                    });
}

void TakePlayer::picture(const std::string& angle, const std::filesystem::path& at, double lasting)
{
    if (!(lasting > 0) || !std::isfinite(lasting)) return;
    const int n = stripCount(lasting);
    Strip strip{at, "angle-" + std::to_string(n), n, lasting / n, false, true};
    auto publish = [weak = weak_from_this(), angle](std::vector<Still> stills) {
        auto self = weak.lock();
        if (!self) return;
        auto strips = self->angleStrips_;
        strips[angle] = std::move(stills);
        self->setAngleStrips(std::move(strips));
    };
    AsyncKit::spawn(AsyncKit::poolExecutor(),
                    [strip = std::move(strip), owner = std::weak_ptr<const void>(weak_from_this()),
                     make = generators(), publish = std::move(publish)]() -> AsyncKit::Task<void> {
                        co_await walk(strip, owner, make, publish);
                    });
}

// MARK: - Sound peaks

void TakePlayer::listen(const std::filesystem::path& file)
{
    AsyncKit::spawn(AsyncKit::mainExecutor(), [weak = weak_from_this(), file, kinds = soundKinds_,
                                               duration = duration_]() -> AsyncKit::Task<void> {
        const auto keyOf = [&kinds](std::size_t i) {
            return "track-" + std::to_string(i) + "-" +
                   (kinds[i] == RodeDid::SoundKind::microphone ? "microphone" : "system");
        };
        co_await AsyncKit::onPool();
        // Peaks kept for this very file (its size and time are in the key) belong to tracks it has, so they
        // are shown before the tracks are listed, which takes a probe of the whole file.
        std::vector<std::optional<std::vector<float>>> kept(kinds.size());
        for (std::size_t i = 0; i < kinds.size(); ++i) kept[i] = MediaCache::loadWaveform(file, keyOf(i), recordedPeaks);
        if (std::any_of(kept.begin(), kept.end(), [](const auto& peaks) { return peaks.has_value(); })) {
            co_await AsyncKit::onMain();
            auto self = weak.lock();
            if (!self) co_return;
            auto all = self->waveforms_;
            for (std::size_t i = 0; i < kinds.size(); ++i)
                if (kept[i]) all[kinds[i]] = *kept[i];
            self->setWaveforms(std::move(all));
            self.reset();
            co_await AsyncKit::onPool();
        }
        const auto tracks = soundTracksOf(file);
        if (!tracks) co_return;
        co_await AsyncKit::onMain();
        if (!tracks->empty()) {
            auto self = weak.lock();
            if (!self) co_return;
            self->soundTracks_ = *tracks;
            self->setLevels();
        }
        // One track after another, in track order; a track without a kind of its own gets none.
        for (std::size_t i = 0; i < tracks->size() && i < kinds.size(); ++i) {
            if (kept[i]) continue;
            co_await AsyncKit::onPool();
            auto peaks = peaksOf(file, int(i), keyOf(i), duration, recordedPeaks);
            co_await AsyncKit::onMain();
            auto self = weak.lock();
            if (!self) co_return;
            auto all = self->waveforms_;
            all[kinds[i]] = std::move(peaks);
            self->setWaveforms(std::move(all));
        }
    });
}

void TakePlayer::draw(const RodeDid::Mix::Clip& clip, const std::filesystem::path& at)
{
    AsyncKit::spawn(AsyncKit::mainExecutor(), [weak = weak_from_this(), at, id = clip.id,
                                               duration = clip.duration]() -> AsyncKit::Task<void> {
        co_await AsyncKit::onPool();
        auto peaks = MediaCache::loadWaveform(at, "clip", clipPeaks);
        if (!peaks) {
            const auto tracks = soundTracksOf(at);
            if (!tracks || tracks->empty()) co_return;
            peaks = Waveform::peaks(at, 0, duration, clipPeaks);
            if (!peaks->empty()) MediaCache::saveWaveform(*peaks, at, "clip");
        }
        co_await AsyncKit::onMain();
        auto self = weak.lock();
        if (!self) co_return;
        auto all = self->clipWaveforms_;
        all[id] = std::move(*peaks);
        self->setClipWaveforms(std::move(all));
    });
}

// MARK: - Stills

AsyncKit::Task<TakePlayer::Image> TakePlayer::picture(double at)
{
    // Read here, on the GUI thread, before the work leaves it.
    const std::string name = latest_.media.value_or("screen.mov");
    // A movie named by a path gives no picture, as a missing one does.
    const auto url = latest_.folder / (FoundationKit::isPlainFileName(name) ? name : "screen.mov/");
    const double t = at > 0 ? std::min(at, duration_) : 0.0;
    return grab(generators(), url, pictureBox, t, pictureTolerance);
}

AsyncKit::Task<TakePlayer::Image> TakePlayer::still()
{
    const double t = std::min(duration_, std::max(time_, 0.0));
    const Seen seen = this->seen(t);
    return grabExactly(generators(), seen.url, seen.time);
}

// MARK: - Hand-over

TakePlayer::Tracks TakePlayer::Tracks::moved(double length, double at, Image standing) const
{
    Tracks result;
    for (const Still& still : filmstrip) {
        if (still.to <= at) result.filmstrip.push_back(still);
        else if (still.from >= at) result.filmstrip.push_back({still.from + length, still.to + length, still.image});
        else {
            result.filmstrip.push_back({still.from, at, still.image});
            result.filmstrip.push_back({at + length, still.to + length, still.image});
        }
    }
    if (standing && length > 0) result.filmstrip.push_back({at, at + length, std::move(standing)});
    // Readers rely on a filmstrip in time order.
    std::stable_sort(result.filmstrip.begin(), result.filmstrip.end(),
                     [](const Still& a, const Still& b) { return a.from < b.from; });

    if (duration > 0) {
        const double longer = duration + length;
        for (const auto& [kind, values] : waveforms) {
            const auto m = values.size();
            if (m == 0) continue;
            std::vector<float> moved(m);
            for (std::size_t j = 0; j < m; ++j) {
                const double u = longer * (double(j) + 0.5) / double(m);
                if (at <= u && u < at + length) continue;  // silence over the put-in stretch
                const double v = u < at ? u : u - length;
                const double index = std::trunc(v / duration * double(m));
                moved[j] = values[std::size_t(std::clamp(index, 0.0, double(m - 1)))];
            }
            result.waveforms.emplace(kind, std::move(moved));
        }
    }
    result.time = at <= time ? time + length : time;
    result.duration = duration + length;
    return result;
}

TakePlayer::Legacy TakePlayer::legacy(double length, double at, Image picture, Image standing) const
{
    const Tracks moved = Tracks{time_, filmstrip_, waveforms_, duration_}.moved(length, at, std::move(standing));
    return {moved.time, std::move(picture), moved.filmstrip, moved.waveforms, clipWaveforms_, angleStrips_};
}

AsyncKit::Task<void> TakePlayer::ready()
{
    auto wait = [](std::weak_ptr<TakePlayer> weak, std::shared_ptr<EnginePlayer> player,
                   AsyncKit::Clock* clock) -> AsyncKit::Task<void> {
        // The item's status and the playhead are read on the GUI thread; the waits suspend, never block.
        co_await AsyncKit::onMain();
        for (int check = 0; check < 150; ++check) {
            const auto item = player->item();
            if (!item) continue;
            const auto status = item->status();
            if (status == EngineItem::Status::ready || status == EngineItem::Status::failed) break;
            co_await clock->sleep(0.016);
        }
        auto self = weak.lock();
        if (!self) co_return;
        const double time = self->pictureTime(self->time_);
        self.reset();
        co_await seekExactly(player, time);
    };
    return wait(weak_from_this(), player_, engine_.clock);
}

void TakePlayer::shown()
{
    // One already on its way takes the bridge away sooner.
    if (!bridge_ || (bridgeShownTask_.isValid() && !bridgeShownTask_.isFinished())) return;
    bridgeShownTask_ = AsyncKit::spawn(AsyncKit::mainExecutor(),
                                       [weak = weak_from_this(), clock = engine_.clock]() -> AsyncKit::Task<void> {
                                           const bool due = co_await clock->sleep(0.08);
                                           if (!due) co_return;
                                           if (auto self = weak.lock()) self->setBridge(nullptr);
                                       });
}

} // namespace MediaKit
