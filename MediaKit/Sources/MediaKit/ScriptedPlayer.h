#pragma once

#include <MediaKit/EnginePlayer.h>

#include <AsyncKit/TaskHandle.h>

#include <deque>
#include <string>
#include <vector>

namespace AsyncKit { class Clock; }

namespace MediaKit {

// A player that decodes nothing, for tests of what drives a player. It keeps the clock as the real one does and
// ticks every 1/30 s on it while playing; it writes down every call, leaves seeks pending until the test lands
// them, and settles items, ends and pictures when the test says so. Handlers and completions come through the
// event loop, as from the real one.
class ScriptedPlayer final : public EnginePlayer {
public:
    explicit ScriptedPlayer(AsyncKit::Clock& clock);
    ~ScriptedPlayer() override;

    void setHandlers(Handlers handlers) override { handlers_ = std::move(handlers); }
    void replaceItem(std::shared_ptr<EngineItem> item) override;
    std::shared_ptr<EngineItem> item() const override { return item_; }
    void setRate(double rate) override;
    double rate() const override { return rate_; }
    Status status() const override { return status_; }
    void setWaitsForMedia(bool waits) override { waits_ = waits; }
    bool waitsForMedia() const override { return waits_; }
    void setPausesAtItemEnd(bool pauses) override { pausesAtEnd_ = pauses; }
    bool pausesAtItemEnd() const override { return pausesAtEnd_; }
    void setMuted(bool muted) override { muted_ = muted; }
    bool isMuted() const override { return muted_; }
    double currentTime() const override;
    void seek(double seconds, double toleranceBefore, double toleranceAfter,
              std::function<void(bool)> completion = {}) override;
    void start(double rate, double itemTime, double hostTime) override;
    std::optional<Shown> frameAt(double hostTime) const override;

    // Every call so far, one line each: "replace <file>", "rate <r>", "seek <t> <before> <after>",
    // "start <rate> <item time> <host time>" (numbers in the shortest form that reads back).
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // Seeks not yet landed or overtaken.
    std::size_t pendingSeeks() const { return seeks_.size(); }

    // The oldest pending seek lands: the time moves to `at` (else the asked time) and its completion runs
    // through the event loop with true.
    void landSeek(std::optional<double> at = std::nullopt);
    // The current item settles; its status handler runs through the event loop.
    void settleItem(EngineItem::Status status, double duration);
    // A waiting player starts playing (its picture arrived).
    void mediaArrives();
    // Forward play reached the item's end now: pauses when it should and tells through the event loop.
    void reachEnd();
    // The picture frameAt answers from now on.
    void show(std::optional<Shown> shown) { shown_ = std::move(shown); }

private:
    struct Pending {
        double time;
        std::function<void(bool)> completion;
    };
    void overtake();
    void reanchor(double time, double rate);
    void tick();

    AsyncKit::Clock& clock_;
    Handlers handlers_;
    std::shared_ptr<EngineItem> item_;
    double rate_ = 0;
    Status status_ = Status::paused;
    bool waits_ = true;
    bool pausesAtEnd_ = true;
    bool muted_ = false;
    double anchor_ = 0;
    double anchorHost_ = 0;
    double clockRate_ = 0;
    std::deque<Pending> seeks_;
    std::optional<Shown> shown_;
    std::vector<std::string> calls_;
    std::shared_ptr<ScriptedPlayer*> self_;
    AsyncKit::TaskHandle<void> ticker_;
};

} // namespace MediaKit
