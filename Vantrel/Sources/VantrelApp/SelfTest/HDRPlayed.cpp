/*
 * Finds out what a player really shows by asking it for its picture again and again and telling
 * new ones from repeats. Both measures let the item settle, play, look at short intervals and
 * pause. The clock handed in also gives the time for frameAt(), so it should be the one the player
 * was made with.
 */
#include "VantrelApp/SelfTest/HDRPlayed.h"

#include "VantrelApp/SelfTest/HDRMeasure.h"

#include <memory>

namespace VantrelApp::SelfTest {

namespace {

// Waits (10 ms looks, about 3 s at most) for the item to settle; goes on either way.
AsyncKit::Task<void> settled(const std::shared_ptr<MediaKit::EngineItem>& item, AsyncKit::Clock& clock)
{
    for (int i = 0; i < 300 && item->status() == MediaKit::EngineItem::Status::unknown; ++i) {
        const bool slept = co_await clock.sleep(0.01);
        (void)slept;
    }
}

// A picture not seen before: another time, or other pixels.
bool isNew(const MediaKit::EnginePlayer::Shown& shown, const std::optional<MediaKit::EnginePlayer::Shown>& seen)
{
    // With nothing seen so far, whatever comes first is new.
    return !seen || seen->time != shown.time || seen->frame.data() != shown.frame.data();
}

} // namespace

AsyncKit::Task<std::vector<int>> playedRamp(MediaKit::EnginePlayer& player, AsyncKit::Clock& clock, double at)
{
    const std::shared_ptr<MediaKit::EngineItem> item = player.item();
    if (!item) co_return std::vector<int>{};
    co_await settled(item, clock);
    // Taken before the seek, so that the picture still standing from before isn't mistaken for the
    // one sought.
    const std::optional<MediaKit::EnginePlayer::Shown> before = player.frameAt(clock.now());
    // Shared with the callback, which may come after the wait has run out and this coroutine has
    // ended.
    auto landed = std::make_shared<bool>(false);
    player.seek(at, 0, 0, [landed](bool) { *landed = true; });
    for (int i = 0; i < 300 && !*landed; ++i) {
        const bool slept = co_await clock.sleep(0.01);
        (void)slept;
    }
    player.play();
    std::optional<MediaKit::Frame> picture;
    for (int i = 0; i < 300 && !picture; ++i) {
        const auto shown = player.frameAt(clock.now());
        if (shown && !shown->frame.isNull() && isNew(*shown, before)) picture = shown->frame;
        const bool slept = co_await clock.sleep(0.01);
        (void)slept;
    }
    player.pause();
    if (!picture) co_return std::vector<int>{};
    co_return ramp(image(*picture));
}

AsyncKit::Task<double> picturesASecond(MediaKit::EnginePlayer& player, AsyncKit::Clock& clock, double seconds)
{
    const std::shared_ptr<MediaKit::EngineItem> item = player.item();
    if (!item) co_return 0.0;
    co_await settled(item, clock);
    player.play();
    const double start = clock.now();
    // Written as a negation so that a length that is not a number ends here too, like zero or a
    // negative one.
    if (!(clock.now() - start < seconds)) {
        player.pause();
        co_return 0.0;
    }
    std::optional<MediaKit::EnginePlayer::Shown> seen;
    int count = 0;
    while (clock.now() - start < seconds) {
        const auto shown = player.frameAt(clock.now());
        if (shown && !shown->frame.isNull() && isNew(*shown, seen)) {
            ++count;
            seen = shown;
        }
        // At 60 pictures a second each stands for about 16.7 ms, so it is looked at some four
        // times and counted once.
        const bool slept = co_await clock.sleep(0.004);
        (void)slept;
    }
    // Divides by the time really gone, as the last sleep runs past the end: 75 pictures in 2.504 s
    // are 29.95 a second, not 30.
    const double gone = clock.now() - start;
    player.pause();
    co_return gone > 0 ? count / gone : 0.0;
}

} // namespace VantrelApp::SelfTest
