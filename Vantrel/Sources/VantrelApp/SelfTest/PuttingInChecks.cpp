/*
 * Checks putting one recording into another, and into itself, at 2 s. The first check splices
 * while an old player is open, hands that player's legacy to a new one and compares the new
 * playhead, duration and pictures with the expected numbers. The second needs no player: it reads
 * pictures out of the spliced movie and tells from their screen numbers whether the pieces lie in
 * the right order. The twin has to be in the folder before checkPuttingIn runs, which is why
 * runPuttingInGroup draws it first.
 */
#include "VantrelApp/SelfTest/PuttingInChecks.h"

#include "VantrelApp/SelfTest/DrawnTake.h"
#include "VantrelApp/SelfTest/ImportChecks.h"
#include "VantrelApp/SelfTest/Runner.h"

#include <AsyncKit/ContinuousClock.h>
#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskGroup.h>
#include <MediaKit/DecodingPlayer.h>
#include <MediaKit/EngineItem.h>
#include <MediaKit/TakePlayer.h>
#include <RodeDid/Reel.h>
#include <RodeDid/TakeLibrary.h>

#include <chrono>
#include <cmath>
#include <cstdio>

namespace VantrelApp::SelfTest {

namespace {
namespace puttingIn {

using MediaKit::TakePlayer;

const char* const handedOver = "put in: the recording becomes the two, and the player that takes over is ready to go "
                               "on from where the other was";
const char* const intoItself = "put in: a recording can be put into itself";

std::string formatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The bound itself is outside: a difference of exactly within does not count as near.
bool near(double value, double wanted, double within)
{
    return std::abs(value - wanted) < within;
}

// A player as the editor makes one, muted.
std::shared_ptr<TakePlayer> mutedPlayer(const RodeDid::Take& take, std::optional<TakePlayer::Legacy> after)
{
    // Never destroyed: a closing player's engine threads may still read the clock as the process ends.
    static auto* clock = new AsyncKit::ContinuousClock();
    TakePlayer::Engine engine{clock, [] { return std::make_shared<MediaKit::DecodingPlayer>(*clock); }, {}, {}};
    auto player = TakePlayer::make(take, std::move(after), engine);
    player->player()->setMuted(true);
    // A reel player is muted only if it exists as soon as the player is made; one that came later
    // would not be reached here.
    if (player->reelPlayer()) player->reelPlayer()->setMuted(true);
    return player;
}

bool readyToPlay(const TakePlayer& player)
{
    const auto item = player.player() ? player.player()->item() : nullptr;
    return item && item->status() == MediaKit::EngineItem::Status::ready;
}

// The expected numbers fit a take of 6 s and a twin of 2 s: together 8 s, with the old playhead at
// 3 s.
AsyncKit::Task<void> takingOver(RodeDid::Take take, RodeDid::Take twin)
{
    auto old = mutedPlayer(take, std::nullopt);
    // Up to 8 s for the old player's film pictures and waveforms, so that it has something to hand
    // over. If they do not come the check goes on.
    for (int pauses = 0; pauses < 80; ++pauses) {
        if (old->filmstrip().size() >= 6 && !old->waveforms().empty()) break;
        co_await pause(0.1);
    }
    old->scrub(3);
    const auto began = std::chrono::steady_clock::now();

    // The still is taken while the splice works, so it is there when the splice ends.
    AsyncKit::TaskGroup<TakePlayer::Image> stills;
    stills.add(AsyncKit::mainExecutor(), [old] { return old->still(); });
    RodeDid::Take spliced;
    // Kept and not answered in the handler, because the still is awaited before the old player is
    // closed, and C++ allows no co_await inside a handler.
    std::exception_ptr failed;
    try {
        spliced = co_await splicedOnPool(twin, take, 2);
    } catch (...) {
        failed = std::current_exception();
    }
    TakePlayer::Image picture;
    try {
        auto taken = co_await stills.next();
        if (taken) picture = *taken;
    } catch (...) {
        // No still: the new player holds no picture, and the line says so.
    }
    if (failed) {
        check(handedOver, false, describe(failed));
        old->close();
        co_return;
    }

    // The first argument is the length put in, the second the place. The playhead at 3 s lies
    // after the place at 2 s, so it has to move by the 2 s put in and stand at 5 in the new
    // player.
    const TakePlayer::Legacy legacy = old->legacy(spliced.duration - take.duration, 2, picture, nullptr);
    auto taking = mutedPlayer(spliced, legacy);
    co_await taking->ready();
    // Covers the still, the splice, making the new player and its getting ready, but not the wait
    // for the old one's pictures.
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;

    // The reel stays in a local of its own, since pieces may refer into it.
    const RodeDid::Reel reel = spliced.reel();
    const auto& pieces = reel.pieces();
    const bool kept = bool(taking->bridge());
    // Three pieces are the take up to 2 s, the twin, and the rest of the take.
    const bool passed = pieces.size() == 3 && spliced.media && near(spliced.duration, 8, 0.05) &&
                        near(pieces[1].from, 2, 0.001) && near(taking->time(), 5, 0.05) && kept &&
                        !taking->filmstrip().empty() && near(taking->duration(), 8, 0.05) && readyToPlay(*taking);
    check(handedOver, passed,
          std::to_string(pieces.size()) + " pieces, " + formatted("%.2f", spliced.duration) + " s, playhead at " +
              formatted("%.2f", taking->time()) + ", picture kept: " + (kept ? "true" : "false") + ", in " +
              std::to_string(static_cast<long long>(took.count() * 1000)) + " ms");
    taking->close();
    old->close();
}

// With a take of 6 s the result is 12 s: 0 to 2 is its beginning, 2 to 8 the whole take, 8 to 12
// its rest from 2 s on.
AsyncKit::Task<void> putIntoItself(RodeDid::Take take)
{
    RodeDid::Take self;
    std::exception_ptr failed;
    try {
        self = co_await splicedOnPool(take, take, 2);
    } catch (...) {
        failed = std::current_exception();
    }
    if (failed) {
        check(intoItself, false, describe(failed));
        co_return;
    }
    std::vector<int> screens;
    // In such a take these moments show the original's 1.5, 0.5, 5.0, 2.2 and 5.0 s, hence the
    // screens 2, 1, 4, 2, 4. A picture that cannot be read is left out, which makes the list too
    // short to match.
    for (double at : {1.5, 2.5, 7.0, 8.2, 11.0})
        if (const auto picture = pictureAt(self.videoURL(), at)) screens.push_back(screenNumber(*picture));
    std::string listed = "[";
    for (std::size_t i = 0; i < screens.size(); ++i) listed += (i ? ", " : "") + std::to_string(screens[i]);
    listed += "]";

    const RodeDid::Reel reel = self.reel();
    const auto& pieces = reel.pieces();
    const bool passed = pieces.size() == 3 && near(self.duration, 2 * take.duration, 0.05) &&
                        near(pieces[1].from, 2, 0.01) && near(pieces[1].to, 2 + take.duration, 0.05) &&
                        screens == std::vector<int>{2, 1, 4, 2, 4};
    check(intoItself, passed,
          std::to_string(pieces.size()) + " pieces, " + formatted("%.1f", self.duration) + " s, screens " + listed +
              " at 1.5, 2.5, 7, 8.2 and 11 s");
}

} // namespace puttingIn
} // namespace

// Reads the twin from disk and not from a caller, so without it a single failed line stands for
// both checks.
AsyncKit::Task<void> checkPuttingIn(RodeDid::Take take, std::filesystem::path folder)
{
    using namespace puttingIn;
    const std::optional<RodeDid::Take> twin = RodeDid::TakeLibrary::read(folder / "Drawn twin");
    if (!twin) {
        check("put in: there is a recording to put in", false, "no Drawn twin");
        co_return;
    }
    co_await takingOver(take, *twin);
    co_await putIntoItself(take);
}

// Only the twin's presence in the folder counts here; what drawnTwin returns is dropped, as
// checkPuttingIn reads it back by name.
AsyncKit::Task<void> runPuttingInGroup(std::filesystem::path folder)
{
    const RodeDid::Take take = co_await makeRunnersTake(folder);
    (void)co_await drawnTwin(folder);
    co_await checkPuttingIn(take, folder);
}

} // namespace VantrelApp::SelfTest
