#include <MediaKit/SoundOutput.h>

#include <AsyncKit/ContinuousClock.h>
#include <FoundationKit/Log.h>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <map>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace MediaKit {

namespace {

const QLoggingCategory& soundOutputLog() { return FoundationKit::logCategory("sound"); }

constexpr double tolerance = 0.02;  // a steady gap beyond this is placed afresh rather than bent
constexpr double soundOutputJump = 0.1;        // a gap this large at once is an underrun or a jump of the device
constexpr double deadBand = 0.002;  // the measured delay is this unsteady: smaller gaps are left
constexpr int jumpFrames = 96;      // a voice this far off its own continuation has jumped (seek, start)
constexpr int fadeFrames = 120;     // 2.5 ms
constexpr double mostHeldBelieved = 1.0;  // a device told to hold 40 to 200 ms that tells more is mistaken
constexpr int64_t mostBend = SoundOutput::rate / 1000;  // 0.1 %, below hearing a change of pitch

} // namespace

SoundThreadPriority raiseSoundThread()
{
    sched_param realTime{};
    realTime.sched_priority = 5;
    if (pthread_setschedparam(pthread_self(), SCHED_RR, &realTime) == 0) return SoundThreadPriority::realTime;
    if (setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), -10) == 0) return SoundThreadPriority::raised;
    return SoundThreadPriority::ordinary;
}

SoundOutput::SoundOutput(std::function<double()> hostNow, DeviceMaker makeDevice, bool threaded)
    : hostNow_(std::move(hostNow)), makeDevice_(std::move(makeDevice))
{
    if (threaded) thread_ = std::thread([this] { run(); });
}

SoundOutput::~SoundOutput()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    swr_free(&resampler_);
    device_.reset();
}

std::shared_ptr<SoundOutput> SoundOutput::shared()
{
    static const std::shared_ptr<SoundOutput> output =
        std::make_shared<SoundOutput>(&AsyncKit::ContinuousClock::monotonicNow, &makePulseSoundDevice);
    return output;
}

void SoundOutput::add(std::shared_ptr<Source> source)
{
    std::lock_guard lock(mutex_);
    voices_.push_back({std::move(source), std::nullopt, 0});
    wake_.notify_all();
}

void SoundOutput::remove(const Source* source)
{
    std::shared_ptr<Source> last;  // let go outside the lock
    std::lock_guard lock(mutex_);
    const auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source.get() == source; });
    if (it == voices_.end()) return;
    last = std::move(it->source);
    voices_.erase(it);
}

double SoundOutput::lastGap() const
{
    std::lock_guard lock(mutex_);
    return gap_;
}

int SoundOutput::placements() const
{
    std::lock_guard lock(mutex_);
    return placements_;
}

void SoundOutput::run()
{
    // The device holds a few tens of milliseconds.
    const auto priority = raiseSoundThread();
    qCDebug(soundOutputLog(), "The sound thread runs %s",
            priority == SoundThreadPriority::realTime ? "in real time"
            : priority == SoundThreadPriority::raised ? "at a raised priority"
                                                      : "as any other");
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (voices_.empty() && corked_) {
            wake_.wait(lock);
            continue;
        }
        lock.unlock();
        const bool playing = pump();
        lock.lock();
        if (!playing) {
            // Nothing to play to: the players run on their clocks without it.
            wake_.wait(lock, [this] { return stopping_; });
            continue;
        }
        if (voices_.empty()) continue;
        lock.unlock();
        device_->wait(0.005);
        lock.lock();
    }
}

bool SoundOutput::pump()
{
    if (!tried_) {
        tried_ = true;
        std::string error;
        device_ = makeDevice_ ? makeDevice_() : nullptr;
        if (!device_ || !device_->open(error)) {
            qCWarning(soundOutputLog(), "No sound server (%s): players play on silently", error.c_str());
            device_.reset();
        }
    }
    if (!device_) return false;

    std::vector<std::shared_ptr<Source>> sources;
    {
        std::lock_guard lock(mutex_);
        for (const auto& v : voices_) sources.push_back(v.source);
    }
    if (sources.empty()) {
        if (!corked_) device_->setCorked(true);
        corked_ = true;
        anchored_ = false;
        return true;
    }
    if (corked_) {
        device_->setCorked(false);
        corked_ = false;
        anchored_ = false;
    }

    // Told of a run dry, the sound is placed on the clock again with the next block: waiting for the measured
    // gap to grow past the tolerance would leave it late by up to that much, and bending it back takes seconds.
    bool dry = device_->ranDry();
    auto room = device_->writable();
    if (!room) {
        qCWarning(soundOutputLog(), "The sound server was lost: players play on silently");
        device_.reset();
        return false;
    }
    while (*room >= std::size_t(blockFrames + 64)) {
        if (!resampler_) {
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            if (swr_alloc_set_opts2(&resampler_, &stereo, AV_SAMPLE_FMT_FLT, rate, &stereo, AV_SAMPLE_FMT_FLT, rate, 0,
                                    nullptr) < 0
                || swr_init(resampler_) < 0) {
                qCWarning(soundOutputLog(), "The sound cannot be resampled: players play on silently");
                device_.reset();
                return false;
            }
        }
        const double held = double(swr_get_delay(resampler_, rate)) / rate;
        const double now = hostNow_();
        const std::optional<double> told = device_->delay();
        // Not believed: a device that cannot tell yet, or tells more than it could hold. The delay is then taken
        // as what was written since the start and is not yet due, and the sound is neither bent nor placed by it.
        const bool believed = told && *told > -mostHeldBelieved && *told < mostHeldBelieved;
        const double measured = believed ? *told : std::max(0.0, written_ - (now - startedAt_));
        const double heard = now + measured + held;
        const double ahead = mixTime_ - heard;
        // The device's delay is measured with jitter: the gap is followed smoothed, over about 0.2 s.
        if (believed) smoothed_ += (ahead - smoothed_) * 0.025;
        const bool jumped = believed && std::abs(ahead) > soundOutputJump;
        const bool drifted = believed && std::abs(smoothed_) > tolerance;
        if (!anchored_ || dry || jumped || drifted) {
            // Why, and the device's delay as measured then, so a large gap can be told from a real jump.
            const char* why = dry ? "the device ran dry" : jumped ? "a jump" : "a drift";
            // First block, an underrun or a jump of the device: start from where the clock is.
            if (anchored_) {
                if (believed)
                    qCDebug(soundOutputLog(), "Sound placed afresh %.1f ms off the clock (%s; device delay %.1f ms)",
                            ahead * 1000, why, measured * 1000);
                else
                    qCDebug(soundOutputLog(), "Sound placed afresh %.1f ms off the clock (%s; device delay not told)",
                            ahead * 1000, why);
                // Heard late because it ran dry: hold more from now on. Only a run dry the device told of, and
                // one heard late by more than a block: a late report of one long past changes nothing.
                if (dry && believed && ahead < -double(blockFrames) / rate) device_->holdMore(-ahead);
            } else {
                startedAt_ = now;
                written_ = 0;
            }
            dry = false;
            mixTime_ = heard;
            anchored_ = true;
            smoothed_ = 0;
            swr_set_compensation(resampler_, 0, rate);
            std::lock_guard lock(mutex_);
            gap_ = 0;
            ++placements_;
            for (auto& v : voices_) v.next.reset();
        } else if (believed) {
            // Bend the sound towards the clock over about a second.
            const double steady = std::abs(smoothed_) < deadBand ? 0 : smoothed_;
            const int64_t bend = std::clamp<int64_t>(std::llround(steady * rate), -mostBend, mostBend);
            swr_set_compensation(resampler_, int(bend), rate);
            std::lock_guard lock(mutex_);
            gap_ = -smoothed_;
        }
        block_.assign(std::size_t(blockFrames) * 2, 0.f);
        mixBlock(mixTime_, block_.data());
        out_.resize(std::size_t(blockFrames + 64) * 2);
        const uint8_t* in[] = {reinterpret_cast<const uint8_t*>(block_.data())};
        uint8_t* outs[] = {reinterpret_cast<uint8_t*>(out_.data())};
        const int made = swr_convert(resampler_, outs, blockFrames + 64, in, blockFrames);
        if (made > 0) device_->write(out_.data(), std::size_t(made));
        *room -= std::size_t(std::max(made, 0));
        mixTime_ += double(blockFrames) / rate;
        written_ += double(std::max(made, 0)) / rate;
    }
    return true;
}

void SoundOutput::mixBlock(double mixTime, float* out)
{
    std::vector<Voice> voices;
    {
        std::lock_guard lock(mutex_);
        voices = voices_;
    }
    for (Voice& v : voices) {
        const auto t = v.source->itemTime(mixTime);
        if (!t) {
            v.next.reset();
            continue;
        }
        const int64_t frame = std::llround(*t * rate);
        if (!v.next || std::llabs(frame - *v.next) > jumpFrames) {
            v.next = frame;
            v.fadeIn = fadeFrames;
        }
        voice_.assign(std::size_t(blockFrames) * 2, 0.f);
        v.source->mixInto(voice_.data(), *v.next, blockFrames);
        for (int i = 0; i < blockFrames; ++i) {
            float g = 1;
            if (v.fadeIn > 0) g = float(fadeFrames - v.fadeIn--) / fadeFrames;
            out[2 * i] += voice_[2 * i] * g;
            out[2 * i + 1] += voice_[2 * i + 1] * g;
        }
        *v.next += blockFrames;
    }
    // Keep where each voice goes on, unless it left meanwhile.
    std::lock_guard lock(mutex_);
    for (const Voice& v : voices)
        for (Voice& kept : voices_)
            if (kept.source == v.source) {
                kept.next = v.next;
                kept.fadeIn = v.fadeIn;
            }
}

} // namespace MediaKit
