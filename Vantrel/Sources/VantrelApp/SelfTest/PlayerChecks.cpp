/*
 * Runs the take player through scripted sessions on a recording and turns what it saw into result
 * lines. A session makes a muted player, steers it with scrub, toggle and apply, lets real time
 * pass with pause, and then looks at where the player stands. checkPlayer collects the player's
 * two streams through listening tasks that fill shared boxes, while checkPlaying asks the player
 * directly. The waits for pictures, the reel and the end of the streams are counted in pauses, so
 * something that does not come gives a failed line and not a hang.
 */
#include "VantrelApp/SelfTest/PlayerChecks.h"

#include "VantrelApp/SelfTest/Runner.h"

#include <AsyncKit/ContinuousClock.h>
#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <MediaKit/DecodingPlayer.h>
#include <MediaKit/EngineItem.h>
#include <MediaKit/TakePlayer.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace VantrelApp::SelfTest {

namespace {

using MediaKit::TakePlayer;

// Players as the editor makes them, muted.
std::shared_ptr<TakePlayer> mutedPlayer(const RodeDid::Take& take)
{
    // Never destroyed: a closing player's engine threads may still read the clock as the process ends.
    static auto* clock = new AsyncKit::ContinuousClock();
    TakePlayer::Engine engine{clock, [] { return std::make_shared<MediaKit::DecodingPlayer>(*clock); }, {}, {}};
    auto player = TakePlayer::make(take, std::nullopt, engine);
    // This mutes only the player of the whole recording. The reel player is a separate object that
    // may come later, so checkPlaying mutes it by itself once it is there.
    player->player()->setMuted(true);
    return player;
}

std::string seconds(double value, const char* format = "%.2f")
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string listed(const std::vector<std::string>& texts)
{
    std::string result = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) result += (i ? ", \"" : "\"") + texts[i] + "\"";
    return result + "]";
}

const char* flag(bool value)
{
    return value ? "true" : "false";
}

// What a listening task has received so far. Both members are shared pointers, so the copy inside
// the task and the copy handed back to the check see the same values and the same end mark.
template <class T>
struct Box {
    std::shared_ptr<std::vector<T>> values = std::make_shared<std::vector<T>>();
    std::shared_ptr<bool> ended = std::make_shared<bool>(false);
};

// Drains a stream in a task of its own on the main executor and returns without waiting for a
// value. The box fills while the caller is paused, and ended turns true only after the last value
// has been stored.
template <class T>
Box<T> listen(AsyncKit::AsyncStream<T> stream)
{
    Box<T> box;
    AsyncKit::spawn(AsyncKit::mainExecutor(), [stream = std::move(stream), box]() mutable -> AsyncKit::Task<void> {
        while (true) {
            auto value = co_await stream.next();
            if (!value) break;
            box.values->push_back(std::move(*value));
        }
        *box.ended = true;
    });
    return box;
}

// Accepts a missing player or item, so it can be asked again and again while a reel is still being
// put together.
bool readyToPlay(const std::shared_ptr<MediaKit::EnginePlayer>& player)
{
    return player && player->item() && player->item()->status() == MediaKit::EngineItem::Status::ready;
}

} // namespace

AsyncKit::Task<void> checkPlayer(RodeDid::Take take)
{
    auto player = mutedPlayer(take);
    co_await player->ready();
    const bool ready = readyToPlay(player->player());
    auto standings = listen(player->standing());
    auto pictures = listen(player->pictures());
    // Up to 2 s for a first standing before anything is played, because the verdict wants the
    // first standing to be a paused one.
    for (int i = 0; i < 40 && standings.values->empty(); ++i) co_await pause(0.05);

    player->scrub(2);
    player->toggle();
    co_await pause(0.6);
    player->toggle();
    // Looks only at the newest value, which must hold at least six film pictures and one waveform.
    auto pictured = [&] {
        return !pictures.values->empty() && pictures.values->back().filmstrip.size() >= 6
            && !pictures.values->back().waveforms.empty();
    };
    // Waits up to 8 s and then goes on regardless; the verdict tests the same things again and
    // fails if they did not come.
    for (int i = 0; i < 80 && !pictured(); ++i) co_await pause(0.1);

    RodeDid::Take cut = take;
    cut.cuts = std::vector<RodeDid::Cut>{{FoundationKit::Uuid::random(), 1.0, 1.5, std::nullopt}};
    player->apply(cut);
    for (int i = 0; i < 40 && !player->reelPlayer(); ++i) co_await pause(0.1);
    // Noted before close(), so the verdict speaks of the player while it was still open.
    const bool reelSeen = player->reelPlayer() != nullptr;

    player->close();
    // Closing ends both streams; a stream left open is a fault of its own, not a wait for ever.
    for (int i = 0; i < 40 && !(*standings.ended && *pictures.ended); ++i) co_await pause(0.05);
    const bool closed = *standings.ended && *pictures.ended;

    const auto& seen = *standings.values;
    const TakePlayer::Pictures* latest = pictures.values->empty() ? nullptr : &pictures.values->back();
    // A standing within 0.05 s of 2 shows that the scrub arrived. One that plays, between a first
    // and a last that do not, shows both toggles.
    bool atTwo = false, played = false;
    std::vector<std::string> texts;
    for (const auto& standing : seen) {
        atTwo = atTwo || std::abs(standing.time - 2) < 0.05;
        played = played || standing.playing;
        texts.push_back(seconds(standing.time) + (standing.playing ? "\u25B6" : ""));
    }
    std::vector<std::string> sounds;
    if (latest)
        for (const auto& [kind, peaks] : latest->waveforms) sounds.push_back(std::string(RodeDid::toString(kind)));
    const std::size_t strip = latest ? latest->filmstrip.size() : 0;
    // The order of the tests matters: seen must hold something before front() and back() are read,
    // and latest must be set before its waveforms are.
    const bool passed = ready && !seen.empty() && !seen.front().playing && atTwo && played && !seen.back().playing
        && latest && strip >= 6 && reelSeen && !latest->waveforms.empty() && closed;
    std::string detail = std::string("ready ") + flag(ready) + "; standings " + listed(texts) + "; "
        + std::to_string(strip) + " pictures, sounds " + listed(sounds) + "; put together after the cut "
        + flag(reelSeen);
    if (!closed) detail += "; streams still open after close";
    check("player: made ready on a recording, it streams where the playhead stands and its pictures, applies a cut, "
          "and ends both when closed",
          passed, detail);
}

AsyncKit::Task<void> checkPlaying(RodeDid::Take take)
{
    {
        auto whole = mutedPlayer(take);
        co_await pause(0.4);
        whole->scrub(1);
        whole->toggle();
        co_await pause(0.8);
        const double playhead = whole->now();
        whole->toggle();
        // From 1 s, 0.8 s of playing leads to about 1.8 s; the lower bound of 1.4 leaves room for
        // a slow start. Once paused, time() must agree with the playhead read while playing to
        // within 0.1 s.
        const bool passed = !whole->reelPlayer() && !whole->showsReel() && playhead > 1.4 && playhead < 1.95
            && std::abs(whole->time() - playhead) < 0.1;
        check("a whole take plays from its file", passed, "from 1.00 to " + seconds(playhead) + " s in 0.8 s");
        whole->close();
    }

    RodeDid::Take cutTake = take;
    cutTake.cuts = std::vector<RodeDid::Cut>{{FoundationKit::Uuid::random(), 1.5, 3.0, std::nullopt}};
    auto cut = mutedPlayer(cutTake);
    int waits = 0;
    // Up to 5 s for the reel. The count of 0.1 s pauses also gives the milliseconds in the result
    // line, so 7 waits read as 700 ms.
    for (; waits < 50 && !readyToPlay(cut->reelPlayer()); ++waits) co_await pause(0.1);
    if (cut->reelPlayer()) cut->reelPlayer()->setMuted(true);
    cut->scrub(1);
    cut->toggle();
    co_await pause(1.3);
    const double playhead = cut->now();
    const bool showedReel = cut->showsReel();
    cut->toggle();
    co_await pause(0.4);
    // Playing from 1 s reaches the cut at 1.5 after 0.5 s, goes on at 3.0 and has 0.8 s left,
    // which ends near 3.8. Without the skip it would stand near 2.3, outside the bounds.
    const bool passed = cut->reelPlayer() && showedReel && playhead > 3.25 && playhead < 3.85 && !cut->playing()
        && std::abs(cut->time() - playhead) < 0.1 && !cut->showsReel();
    check("a cut take plays put together, and skips what is left out", passed,
          "from 1.00 to " + seconds(playhead) + " s of the recording in 1.3 s, ready after "
              + std::to_string(waits * 100) + " ms");

    // 2 s lies inside the cut from 1.5 to 3.0. Scrubbing there must stay at exactly 2, but half a
    // second of playing must start from 3.0 and end near 3.5, not 2.5.
    cut->scrub(2);
    const double scrubbed = cut->time();
    cut->toggle();
    co_await pause(0.5);
    const double after = cut->now();
    cut->toggle();
    RodeDid::Take uncut = cutTake;
    uncut.cuts.reset();
    // A changed reel goes through the player's edit.
    cut->apply(uncut);
    // Read with no pause after apply, so the reel player has to be gone by the time apply returns.
    const bool dropped = !cut->reelPlayer();
    check("what is left out can be looked at, and playing goes on from after it",
          scrubbed == 2 && after > 3.1 && after < 3.6 && dropped,
          "at " + seconds(scrubbed) + " s, then " + seconds(after) + " s after playing for half a second");
    cut->close();
}

} // namespace VantrelApp::SelfTest
