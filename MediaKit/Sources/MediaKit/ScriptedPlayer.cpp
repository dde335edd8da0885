/*
 * Imitates a player's timing and state without any media. The position is not advanced but
 * computed from an anchor time, the clock reading at that anchor and a clock rate, so whatever
 * changes the motion must set a new anchor. The requested rate is kept apart from the clock rate,
 * which is 0 while the player waits. A seek stays queued until landSeek() completes it or a later
 * call overtakes it, and completions are posted to the main executor.
 */
#include <MediaKit/ScriptedPlayer.h>

#include <AsyncKit/Clock.h>
#include <AsyncKit/Executor.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace MediaKit {

namespace {

std::string number(double value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

} // namespace

// self_ holds only a pointer to this object; its weak copies tell the ticker and posted handlers
// whether the player still exists, without prolonging its life.
ScriptedPlayer::ScriptedPlayer(AsyncKit::Clock& clock)
    : clock_(clock), self_(std::make_shared<ScriptedPlayer*>(this))
{
    ticker_ = AsyncKit::spawn(AsyncKit::mainExecutor(),
                              [weak = std::weak_ptr<ScriptedPlayer*>(self_), &clock]() -> AsyncKit::Task<void> {
                                  // The task first runs from the executor: a player made and dropped before
                                  // then may have taken its clock with it.
                                  if (weak.expired()) co_return;
                                  double next = clock.now() + 1.0 / 30;
                                  while (co_await clock.sleepUntil(next)) {
                                      auto self = weak.lock();
                                      if (!self) co_return;
                                      (*self)->tick();
                                      // Counting from the due time avoids drift, and a late wake
                                      // skips the missed ticks: due at 1.0 but woken at 1.5, the
                                      // next is due at 1.5, not 1.033.
                                      next = std::max(next + 1.0 / 30, clock.now());
                                  }
                              });
}

ScriptedPlayer::~ScriptedPlayer()
{
    ticker_.cancel();
    overtake();
}

void ScriptedPlayer::replaceItem(std::shared_ptr<EngineItem> item)
{
    calls_.push_back("replace " + (item ? item->path().filename().string() : std::string("none")));
    overtake();
    item_ = std::move(item);
    // The requested rate survives the change of item, but the clock stands at 0; with a rate above
    // 0 the player waits until mediaArrives() or another call starts it.
    reanchor(0, 0);
    if (rate_ > 0) status_ = Status::waiting;
}

void ScriptedPlayer::setRate(double rate)
{
    if (!std::isfinite(rate) || rate < 0 || rate == rate_) return;
    calls_.push_back("rate " + number(rate));
    // Taken before the anchor moves, so a change of rate does not make the position jump.
    const double t = currentTime();
    rate_ = rate;
    if (rate == 0) {
        status_ = Status::paused;
        reanchor(t, 0);
    } else if (status_ == Status::playing || !waits_) {
        status_ = Status::playing;
        reanchor(t, rate);
    } else {
        status_ = Status::waiting;
        reanchor(t, 0);
    }
}

double ScriptedPlayer::currentTime() const
{
    const double t = anchor_ + clockRate_ * std::max(0.0, clock_.now() - anchorHost_);
    // The duration limits the time only once the item is ready; until then the position may run on
    // freely.
    const double end = item_ && item_->status() == EngineItem::Status::ready ? item_->duration()
                                                                              : std::numeric_limits<double>::infinity();
    return std::clamp(t, 0.0, end);
}

void ScriptedPlayer::seek(double seconds, double toleranceBefore, double toleranceAfter,
                          std::function<void(bool)> completion)
{
    calls_.push_back("seek " + number(seconds) + " " + number(toleranceBefore) + " " + number(toleranceAfter));
    overtake();
    if (!std::isfinite(seconds)) {
        if (completion) AsyncKit::mainExecutor().post([completion = std::move(completion)] { completion(false); });
        return;
    }
    seeks_.push_back({std::max(seconds, 0.0), std::move(completion)});
    // The time moves at once, before the seek lands, and the clock keeps its rate. As overtake()
    // ran first, at most one seek is pending.
    reanchor(std::max(seconds, 0.0), clockRate_);
}

void ScriptedPlayer::start(double rate, double itemTime, double hostTime)
{
    calls_.push_back("start " + number(rate) + " " + number(itemTime) + " " + number(hostTime));
    if (!std::isfinite(rate) || rate <= 0 || !std::isfinite(itemTime) || !std::isfinite(hostTime)) return;
    overtake();
    rate_ = rate;
    status_ = Status::playing;
    anchor_ = std::max(itemTime, 0.0);
    // May lie in the future: currentTime() counts no negative elapsed time, so with rate 1, item
    // time 10 and host time 105 it gives 10 at 103 and 12 at 107.
    anchorHost_ = hostTime;
    clockRate_ = rate;
}

std::optional<EnginePlayer::Shown> ScriptedPlayer::frameAt(double) const { return shown_; }

void ScriptedPlayer::landSeek(std::optional<double> at)
{
    if (seeks_.empty()) return;
    Pending landed = std::move(seeks_.front());
    seeks_.pop_front();
    // Sets the time again, dropping what ran since the request: a seek to 5 landed two seconds
    // later at rate 1 goes from 7 back to 5.
    reanchor(at.value_or(landed.time), clockRate_);
    if (landed.completion)
        AsyncKit::mainExecutor().post([completion = std::move(landed.completion)] { completion(true); });
}

void ScriptedPlayer::settleItem(EngineItem::Status status, double duration)
{
    if (!item_) return;
    item_->settle(status, duration);
    // The item has settled already; only the notice is deferred. Handlers are looked up on
    // delivery, so ones set in the meantime receive it.
    AsyncKit::mainExecutor().post([self = std::weak_ptr<ScriptedPlayer*>(self_), status] {
        if (auto p = self.lock(); p && (*p)->handlers_.itemStatus) (*p)->handlers_.itemStatus(status);
    });
}

void ScriptedPlayer::mediaArrives()
{
    if (status_ != Status::waiting || rate_ <= 0) return;
    status_ = Status::playing;
    // While waiting the clock rate is 0, so the anchor is still the position to resume from.
    reanchor(anchor_, rate_);
}

void ScriptedPlayer::reachEnd()
{
    const double end = item_ ? item_->forwardEnd() : currentTime();
    if (pausesAtEnd_) {
        rate_ = 0;
        status_ = Status::paused;
    }
    // The clock stops at the end in either case; without the pause, rate and status stay as they
    // were.
    reanchor(end, 0);
    AsyncKit::mainExecutor().post([self = std::weak_ptr<ScriptedPlayer*>(self_)] {
        if (auto p = self.lock(); p && (*p)->handlers_.ended) (*p)->handlers_.ended();
    });
}

void ScriptedPlayer::overtake()
{
    for (auto& pending : seeks_)
        if (pending.completion)
            AsyncKit::mainExecutor().post([completion = std::move(pending.completion)] { completion(false); });
    seeks_.clear();
}

void ScriptedPlayer::reanchor(double time, double rate)
{
    anchor_ = time;
    anchorHost_ = clock_.now();
    clockRate_ = rate;
}

void ScriptedPlayer::tick()
{
    if (status_ == Status::playing && handlers_.tick) handlers_.tick(currentTime());
}

} // namespace MediaKit
