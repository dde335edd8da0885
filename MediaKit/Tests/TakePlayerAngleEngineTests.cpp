/*
 * Plays a take with two angles on real decoding players and checks once a second that each angle
 * shows the picture belonging to the take's current time. A hand-driven clock moves playback,
 * while real waiting gives the decoders time to keep up. All the players must be ready before play
 * is called.
 */
#include "Probe.h"

#include <MediaKit/DecodingPlayer.h>
#include <MediaKit/SoundOutput.h>
#include <MediaKit/TakePlayer.h>
#include <TestSupport.h>

#include <AsyncKit/MainExecutor.h>
#include <AsyncKit/TestClock.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace MediaKit;

TEST(TakePlayerEngine, TwoAnglesRunInStepShowingTheirAngleTimesPictureEverySecond)
{
    // The side angle starts 2 s into its file, so the 10.5 s take reads it up to 12.5 s; hence the
    // 13 s movie.
    const auto folder = TestSupport::makeTempFolder("angles");
    for (const auto& [name, seconds] : {std::pair{"screen.mov", "11"}, std::pair{"wide.mov", "11"},
                                        std::pair{"side.mov", "13"}})
        ASSERT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i",
                                           QString("testsrc2=size=160x90:rate=30:duration=") + seconds, "-c:v",
                                           "libx264", "-preset", "ultrafast", "-g", "30", "-pix_fmt", "yuv420p",
                                           QString::fromStdString((folder / name).string())}));
    const auto angle = [](std::string file, double from) {
        RodeDid::Angle made;
        made.file = made.name = std::move(file);
        made.duration = 13;
        // The span covers the take from 0 to 10.5 and begins at `from` in the angle's file.
        made.spans = {{0, 10.5, from}};
        return made;
    };
    AsyncKit::TestClock clock;
    RodeDid::Take take;
    take.folder = folder;
    take.duration = 10.5;
    take.angles = std::vector<RodeDid::Angle>{angle("wide.mov", 0), angle("side.mov", 2)};
    // The factory gives every player the same clock and no sound output.
    auto player = TakePlayer::make(
        take, std::nullopt,
        {&clock, [&clock] { return std::make_shared<DecodingPlayer>(clock, std::shared_ptr<SoundOutput>()); }});
    const auto ready = [](const std::shared_ptr<EnginePlayer>& p) {
        return p->item() && p->item()->status() == EngineItem::Status::ready;
    };
    ASSERT_EQ(player->anglePlayers().size(), 2u);
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            return ready(player->player()) && ready(player->anglePlayers().at("wide.mov")) &&
                   ready(player->anglePlayers().at("side.mov"));
        },
        20000));

    player->play();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return player->player()->status() == EnginePlayer::Status::playing; },
                                       20000));
    const double frame = 1.0 / 30;
    // Ten seconds stay short of the take's 10.5 s end, so playing() must hold throughout.
    for (int second = 1; second <= 10; ++second) {
        for (int i = 0; i < 60; ++i) {
            clock.advance(1.0 / 60);
            // The condition is never true, so this runs to its limit and spends real time between
            // clock steps.
            TestSupport::waitUntil([] { return false; }, 1);
        }
        SCOPED_TRACE(second);
        ASSERT_TRUE(player->playing());
        const double now = player->now();
        for (const auto& [file, from] : {std::pair{"wide.mov", 0.0}, std::pair{"side.mov", 2.0}}) {
            const auto& p = player->anglePlayers().at(file);
            // The clock stands still while the decoder catches up, so waiting changes nothing that is measured.
            EXPECT_TRUE(TestSupport::waitUntil(
                [&] {
                    const auto shown = p->frameAt(clock.now());
                    // With now at 3, side.mov must show a picture within one frame, 1/30 s, of 5.
                    return shown && std::abs(shown->time - (now + from)) < frame + 1e-6;
                },
                20000))
                << file << " at " << now + from << ", showing "
                << (p->frameAt(clock.now()) ? p->frameAt(clock.now())->time : -1);
        }
    }
    player->close();
}
