#pragma once

#include <MediaKit/EnginePlayer.h>

#include <memory>

namespace AsyncKit { class Clock; }

namespace MediaKit {

// The engine's player: one decode thread per player reads the item's file with a VideoReader, a few pictures
// ahead of the clock while playing and the one on screen while paused. The clock never waits for it: pictures
// that come too late are skipped, and frames a seek passes over are not converted. The clock must outlive the
// player.
class DecodingPlayer final : public EnginePlayer {
public:
    explicit DecodingPlayer(AsyncKit::Clock& clock);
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
