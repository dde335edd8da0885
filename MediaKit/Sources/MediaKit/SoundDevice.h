#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace MediaKit {

// Where the players' mixed sound goes: one playback stream of interleaved stereo float samples at 48 kHz. Its
// calls belong to the one thread that feeds it.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // Connects; false, with the reason, when there is nothing to play to.
    virtual bool open(std::string& error) = 0;
    // Frames it takes now without waiting; none once the device is lost.
    virtual std::optional<std::size_t> writable() = 0;
    virtual void write(const float* samples, std::size_t frames) = 0;
    // Seconds from now until the next frame written is heard; none while it cannot tell (just started or emptied).
    virtual std::optional<double> delay() = 0;
    // A corked device plays nothing and keeps what it holds; uncorking drops that.
    virtual void setCorked(bool corked) = 0;
    // Returns when room may have opened, or after the seconds at most.
    virtual void wait(double seconds) = 0;
    // It ran dry and was heard the seconds late: hold that much more from now on (some more at least), up to a
    // limit, so a machine as busy again does not make it run dry again.
    virtual void holdMore(double lateBy) { (void)lateBy; }
    // Whether it ran out of sound since last asked (it played silence until fed again), so what it plays now is
    // late by as long as that lasted. Asked from the feeding thread; told from any.
    virtual bool ranDry() { return false; }
};

// The PulseAudio stream (about 40 ms ahead), which also serves a PipeWire pulse server.
std::unique_ptr<SoundDevice> makePulseSoundDevice();

// Asks that the calling thread be woken ahead of ordinary work, as sound programs' threads are: in real time,
// else at a raised priority (each refused without the right, which leaves the thread as it was).
enum class SoundThreadPriority { realTime, raised, ordinary };
SoundThreadPriority raiseSoundThread();

} // namespace MediaKit
