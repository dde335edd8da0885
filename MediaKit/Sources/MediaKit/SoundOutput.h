#pragma once

#include <MediaKit/SoundDevice.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct SwrContext;

namespace MediaKit {

// The process's one playback stream, fed by a mix of every player that sounds now. The host clock is master:
// each block is mixed for the host time it will be heard, each player's sound taken at its item time then, and
// the device's own drift is mended by resampling by at most 0.1 %. A seek, a start or an underrun
// places the sound afresh, faded in over a few milliseconds so it does not click. Without a sound server, or
// once it is lost, nothing is played (logged once) and the players run on their clocks regardless.
class SoundOutput {
public:
    // A player's sound. Both calls come from the output's thread.
    class Source {
    public:
        virtual ~Source() = default;
        // The item second heard at the host time, or none while the player is silent (paused, muted, past
        // its end, or at a rate other than 1).
        virtual std::optional<double> itemTime(double hostTime) = 0;
        // Adds the sound of item frames [from, from + frames) to `out` (interleaved stereo, 48 kHz).
        virtual void mixInto(float* out, int64_t from, int64_t frames) = 0;
    };

    static constexpr int rate = 48000;
    static constexpr int blockFrames = rate / 200;  // 5 ms, to keep the device well filled

    using DeviceMaker = std::function<std::unique_ptr<SoundDevice>()>;

    // With `threaded` false nothing runs until pump() is called (for tests).
    SoundOutput(std::function<double()> hostNow, DeviceMaker makeDevice, bool threaded = true);
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // The process's output on the host's continuous clock and the PulseAudio server, made at first use.
    static std::shared_ptr<SoundOutput> shared();

    // Any thread; the output keeps the source until it is removed.
    void add(std::shared_ptr<Source> source);
    void remove(const Source* source);

    // Opens the device when it is not yet tried, then writes every whole block it takes now. Answers false when
    // there is no device to play to.
    bool pump();

    // Host time minus the time the next block is mixed for, as last measured (for tests and benchmarks).
    double lastGap() const;
    // Times the sound was placed afresh rather than bent (for tests and benchmarks).
    int placements() const;

private:
    struct Voice {
        std::shared_ptr<Source> source;
        std::optional<int64_t> next;  // item frame it goes on from
        int fadeIn = 0;               // frames of fade left
    };
    void run();
    void mixBlock(double mixTime, float* out);

    std::function<double()> hostNow_;
    DeviceMaker makeDevice_;
    std::unique_ptr<SoundDevice> device_;
    bool tried_ = false;
    bool corked_ = true;
    bool anchored_ = false;
    double mixTime_ = 0;  // host time the next block is mixed for
    double startedAt_ = 0;  // host time of the first block since the device last started
    double written_ = 0;    // seconds written since then
    double smoothed_ = 0;  // mix time less heard time, smoothed
    double gap_ = 0;
    int placements_ = 0;
    SwrContext* resampler_ = nullptr;
    std::vector<float> block_, voice_, out_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Voice> voices_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace MediaKit
