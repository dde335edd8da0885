#pragma once

#include <MediaKit/EnginePlayer.h>

#include <memory>

namespace AsyncKit { class Clock; }

namespace MediaKit {

class SoundOutput;

// The engine's player: one decode thread per player reads the item's pictures, a few ahead of the clock while
// playing and the one on screen while paused; while it plays at rate 1 unmuted, the sound output mixes the
// item's sound where the clock is. The clock never waits for it: pictures
// that come too late are skipped, and frames a seek passes over are not converted. The clock must outlive the
// player.
class DecodingPlayer final : public EnginePlayer {
public:
    // Heard through the process's sound output when the clock is the host's continuous clock.
    explicit DecodingPlayer(AsyncKit::Clock& clock);
    // Heard through the output given (none: silent); its host time must be the clock's.
    DecodingPlayer(AsyncKit::Clock& clock, std::shared_ptr<SoundOutput> output);
    ~DecodingPlayer() override;

    void setHandlers(Handlers handlers) override;
    void replaceItem(std::shared_ptr<EngineItem> item) override;
    std::shared_ptr<EngineItem> item() const override;
    void setRate(double rate) override;
    double rate() const override;
    Status status() const override;
    void setWaitsForMedia(bool waits) override;
    bool waitsForMedia() const override;
    void setPausesAtItemEnd(bool pauses) override;
    bool pausesAtItemEnd() const override;
    void setMuted(bool muted) override;
    bool isMuted() const override;
    double currentTime() const override;
    void seek(double seconds, double toleranceBefore, double toleranceAfter,
              std::function<void(bool)> completion = {}) override;
    void start(double rate, double itemTime, double hostTime) override;
    std::optional<Shown> frameAt(double hostTime) const override;

    // Seeks the decode thread's reader has made for the current item (for tests and benchmarks).
    int readerSeeks() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

} // namespace MediaKit
