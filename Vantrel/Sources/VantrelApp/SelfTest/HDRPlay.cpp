/*
 * Plays HLG videos made for the purpose and judges their colours, their pace and the time one
 * drawing takes. The coroutines do the playing and fill PlayedColours and Pace; the judge
 * functions only turn those numbers into a Finding, so they can be called without a player.
 * checkHDRPlay() runs the steps one after another inside one work folder and cleans up after them,
 * whether or not a step threw. The players share one clock, which is also the one their pictures
 * are asked for with.
 */
#include "VantrelApp/SelfTest/HDRPlay.h"

#include "VantrelApp/SelfTest/HDRMeasure.h"
#include "VantrelApp/SelfTest/HDRMedia.h"
#include "VantrelApp/SelfTest/HDRPlayed.h"
#include "VantrelApp/SelfTest/HDRRead.h"
#include "VantrelApp/SelfTest/Runner.h"

#include <AsyncKit/ContinuousClock.h>
#include <MediaKit/DecodingPlayer.h>
#include <MediaKit/EngineItem.h>
#include <MediaKit/TakePlayer.h>
#include <MediaKit/Upright.h>

#include <cstdio>

namespace VantrelApp::SelfTest {

namespace {

std::string playFixed(const char* format, double value)
{
    // Holds 63 characters and the ending zero; snprintf cuts longer text. The format must take
    // exactly one double.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Never destroyed: a closing player's engine threads may still read the clock as the process ends.
AsyncKit::ContinuousClock& playersClock()
{
    static auto* clock = new AsyncKit::ContinuousClock();
    return *clock;
}

} // namespace

// Passes only with the look in place and two ramps of equal, non-zero length whose furthest values
// are at most 6 apart; the wait is reported but not judged.
Finding judgePlayedColours(const PlayedColours& m)
{
    const auto apart = mostApart(m.played, m.exported);
    const bool passed = m.usualLook && !m.played.empty() && m.played.size() == m.exported.size() && apart &&
                        *apart < 7;
    return {passed, "its player " + listed(m.played) + ", the export " + listed(m.exported) + "; given its look after " +
                        std::to_string(m.waited) + " ms"};
}

std::string paceLine(const Pace& pace)
{
    return std::string("editor: a 4K HLG ") + (pace.heldUpright ? "held upright " : "") + "at " +
           std::to_string(pace.rate) + " video plays in the usual colours at its own pace";
}

// Allows 15 percent of the pictures to be missed: 25.5 a second are enough at 30, and 51 at 60.
Finding judgePace(const Pace& pace)
{
    return {pace.usualLook && pace.shown >= 0.85 * pace.rate,
            playFixed("%.1f", pace.shown) + " pictures a second shown, " + std::to_string(pace.rate) + " wanted"};
}

// A time of zero or less fails, so it can't pass as a very quick drawing. The limit of 8 ms is
// under half of the 16.7 ms a picture has at 60 a second.
Finding judgeDrawing(double milliseconds)
{
    return {milliseconds > 0 && milliseconds < 8, playFixed("%.2f", milliseconds) + " ms a picture, on the CPU"};
}

namespace {

void removePlay(const std::filesystem::path& path)
{
    // With an error code, a folder that is missing or can't be removed doesn't throw, so cleaning
    // up can't replace the error that ended the check.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

// `brought` is filled for the caller as soon as the import is done, so the take's folder can be
// removed even when the export or the playing throws afterwards.
AsyncKit::Task<PlayedColours> playedColours(std::filesystem::path play, std::optional<RodeDid::Take>& brought)
{
    using Colours = MediaKit::MediaWriter::Video::Colours;
    const std::filesystem::path hlg = co_await rampVideo(play / "hlg.mov", Colours::hlg, QSize(1920, 1080), true,
                                                         false, 30, 2.0);
    brought = co_await bringIn(hlg);
    const std::filesystem::path exported = co_await exportTake(*brought, play / "hlg.mp4");
    PlayedColours m;
    m.exported = ramp(exported, 1.0);

    AsyncKit::ContinuousClock& clock = playersClock();
    MediaKit::TakePlayer::Engine engine{&clock, [&clock] { return std::make_shared<MediaKit::DecodingPlayer>(clock); },
                                        {}, {}};
    const auto player = MediaKit::TakePlayer::make(*brought, std::nullopt, engine);
    player->player()->setMuted(true);
    int looks = 0;
    // Asks the player for its item on each look; no item yet simply counts as no look yet.
    auto looking = [&player] {
        const auto item = player->player()->item();
        return item && item->showsUsualLook();
    };
    // Gives up after 300 looks, about 3 s. The look is read once more below, so running out of
    // time becomes a failed line and not an endless wait.
    while (!looking() && looks < 300) {
        co_await pause(0.01);
        ++looks;
    }
    // Counts the pauses asked for, not the time gone: 25 looks are given as 250 ms even if the
    // pauses ran longer.
    m.waited = looks * 10;
    m.usualLook = looking();
    m.played = co_await playedRamp(*player->player(), clock, 1.0);
    player->close();
    co_return m;
}

AsyncKit::Task<Pace> paced(std::filesystem::path play, int rate, bool heldUpright)
{
    // The rate names the file, so two cases with the same rate would write to the same one. Its 3
    // s outlast the 2.5 s measured, so the pace isn't lowered by the video ending.
    const std::filesystem::path file = co_await rampVideo(play / (std::to_string(rate) + ".mov"),
                                                          MediaKit::MediaWriter::Video::Colours::hlg,
                                                          QSize(3840, 2160), false, heldUpright, rate, 3.0);
    AsyncKit::ContinuousClock& clock = playersClock();
    auto player = std::make_shared<MediaKit::DecodingPlayer>(clock);
    auto item = std::make_shared<MediaKit::EngineItem>(file);
    // The look is asked for before the player gets the item, but read only after the playing, so
    // it may arrive at any time until then.
    MediaKit::Upright::showInTheUsualColours(item);
    player->replaceItem(item);
    player->setMuted(true);
    Pace pace{rate, heldUpright, false, 0};
    pace.shown = co_await picturesASecond(*player, clock, 2.5);
    pace.usualLook = item->showsUsualLook();
    // The player lets go of the item before the caller removes the folder its file is in.
    player->replaceItem(nullptr);
    co_return pace;
}

} // namespace

AsyncKit::Task<void> checkHDRPlay(std::filesystem::path folder)
{
    const std::filesystem::path play = folder / "hdr-play";
    // Clears what an earlier run that was cut short may have left.
    removePlay(play);
    std::filesystem::create_directories(play);
    std::optional<RodeDid::Take> brought;
    std::exception_ptr error;
    try {
        const PlayedColours colours = co_await playedColours(play, brought);
        const Finding colourFinding = judgePlayedColours(colours);
        check("editor: an HDR video plays in the colours its export has", colourFinding.passed, colourFinding.detail);
        const std::vector<std::pair<int, bool>> cases{{30, false}, {60, true}};
        for (const auto& [rate, heldUpright] : cases) {
            const Pace pace = co_await paced(play, rate, heldUpright);
            const Finding paceFinding = judgePace(pace);
            check(paceLine(pace), paceFinding.passed, paceFinding.detail);
        }
    } catch (...) {
        // Kept and thrown again at the very end, so that the cleaning below runs in both cases.
        error = std::current_exception();
    }
    // Not reported when a step above threw; a line that merely failed its judgement doesn't throw
    // by itself, so the rest still follows.
    if (!error) {
        const Finding drawn = judgeDrawing(drawingTime(3840, 2160, 1));
        check("look: a 4K HDR picture held upright is drawn in the usual colours well within a sixtieth of a second",
              drawn.passed, drawn.detail);
    }
    // Empty when the video or its import failed, as there is then no take folder to remove.
    if (brought) removePlay(brought->folder);
    removePlay(play);
    if (error) std::rethrow_exception(error);
}

} // namespace VantrelApp::SelfTest
