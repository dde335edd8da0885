#include <MediaKit/PlayerSound.h>

#include <algorithm>

namespace MediaKit {

namespace {

constexpr int64_t ahead = SoundLanes::rate * 3 / 10;  // read this far ahead of what the output asked for
constexpr int64_t chunk = SoundLanes::rate / 50;
// Kept behind what the output asked for: placed afresh on the clock a little earlier (its device's delay
// jumped), it finds the sound at once instead of silence until the reader has read it again.
constexpr int64_t behind = SoundLanes::rate / 4;

} // namespace

PlayerSound::PlayerSound(std::function<std::optional<double>(double)> heard, std::function<Item()> current)
    : heard_(std::move(heard)), current_(std::move(current))
{
    thread_ = std::thread([this] { run(); });
}

PlayerSound::~PlayerSound()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
    }
    thread_.join();
}

void PlayerSound::mixInto(float* out, int64_t from, int64_t frames)
{
    Item now = current_();
    std::lock_guard lock(mutex_);
    if (now.generation != generation_ || (!tracks_ && now.tracks)) {
        // Another item, or its file just opened: the reader starts on it.
        generation_ = now.generation;
        item_ = std::move(now.item);
        tracks_ = std::move(now.tracks);
        gainsVersion_.reset();
        rebuild_ = true;
        restartAt_ = from + frames;
        asked_ = from + frames;
        wake_.notify_all();
        return;
    }
    if (!item_ || !tracks_ || tracks_->empty()) return;
    asked_ = from + frames;
    if (from < ringStart_ || from > ringEnd() + SoundLanes::rate) {
        // A jump back, or far ahead: read from there.
        restartAt_ = from + frames;
        wake_.notify_all();
        return;
    }
    wake_.notify_all();
    // What was passed over long enough ago is not needed again.
    const int64_t drop = std::min(from - behind, ringEnd()) - ringStart_;
    if (drop > 0) {
        for (auto& track : ring_) track.erase(track.begin(), track.begin() + drop * 2);
        ringStart_ += drop;
    }
    const int64_t have = std::min(frames, ringEnd() - from);
    if (have <= 0) return;
    const auto first = std::ptrdiff_t(from - ringStart_) * 2;

    auto [gains, version] = item_->gains();
    if (version != gainsVersion_) {
        gains_ = std::move(gains);
        gainsVersion_ = version;
    }
    for (std::size_t i = 0; i < ring_.size(); ++i) {
        scratch_.assign(ring_[i].begin() + first, ring_[i].begin() + first + have * 2);
        SoundLanes::addGained(out, scratch_.data(), from, have, i < gains_.size() ? gains_[i] : SoundLanes::Gain{});
    }
}

bool PlayerSound::holds(int64_t from, int64_t frames)
{
    std::lock_guard lock(mutex_);
    return !ring_.empty() && from >= ringStart_ && from + frames <= ringEnd();
}

void PlayerSound::run()
{
    std::unique_lock lock(mutex_);
    std::unique_ptr<SoundLanes> lanes;
    std::vector<std::vector<float>> read;
    while (!stopping_) {
        if (rebuild_) {
            rebuild_ = false;
            lanes = tracks_ ? std::make_unique<SoundLanes>(*tracks_, SoundLanes::OnError::silence) : nullptr;
        }
        if (restartAt_) {
            ringStart_ = *restartAt_;
            restartAt_.reset();
            ring_.assign(lanes ? lanes->size() : 0, {});
        }
        if (!lanes || lanes->size() == 0 || ringEnd() >= asked_ + ahead) {
            wake_.wait(lock);
            continue;
        }
        // Behind what the output wants: go on from there rather than read what is already too late.
        if (ringEnd() < asked_) {
            ringStart_ = asked_;
            for (auto& track : ring_) track.clear();
        }
        const int64_t from = ringEnd();
        const std::uint64_t generation = generation_;
        lock.unlock();
        lanes->readEach(read, from, chunk);
        lock.lock();
        if (generation != generation_ || rebuild_ || restartAt_ || from != ringEnd()) continue;
        for (std::size_t i = 0; i < ring_.size() && i < read.size(); ++i)
            ring_[i].insert(ring_[i].end(), read[i].begin(), read[i].end());
    }
}

} // namespace MediaKit
