/*
 * Checks that the small pictures an editor's player makes of an HLG video have the right size, the
 * right way up and the colours of the whole picture. For each video, checkHDRStills() writes it,
 * brings it in as a take, opens a player and waits for the filmstrip, then gathers sizes and pixel
 * differences in StillsMeasures. judgeStills() decides from those numbers alone. The player is
 * closed and its take's folder removed before the next video starts.
 */
#include "VantrelApp/SelfTest/HDRStills.h"

#include "VantrelApp/SelfTest/HDRMeasure.h"
#include "VantrelApp/SelfTest/HDRMedia.h"
#include "VantrelApp/SelfTest/Runner.h"

#include <AsyncKit/ContinuousClock.h>
#include <MediaKit/DecodingPlayer.h>
#include <MediaKit/TakePlayer.h>

#include <algorithm>

namespace VantrelApp::SelfTest {

namespace {

std::string stillSize(const std::optional<QSize>& size)
{
    return size ? std::to_string(size->width()) + "×" + std::to_string(size->height()) : "none";
}

} // namespace

std::string stillsLine(const std::string& name)
{
    return "editor: the small pictures of an " + name +
           " video kept as it was are made small by its composition, upright and as its whole picture is";
}

Finding judgeStills(const StillsMeasures& m)
{
    const bool tooBig = std::any_of(m.small.begin(), m.small.end(),
                                    [](QSize s) { return s.width() > 200 || s.height() > 120; });
    // Without a whole picture the way can't be told, which counts as wrong. Square fails in both
    // cases: a lying video must be wider than high, and one held upright higher than wide.
    bool wrongWay = !m.whole;
    if (m.whole && !m.heldUpright) wrongWay = m.whole->height() >= m.whole->width();
    // Only here are the small pictures' own ways looked at; a single one as wide as it is high, or
    // wider, fails the line.
    if (m.whole && m.heldUpright)
        wrongWay = m.whole->width() >= m.whole->height() ||
                   std::any_of(m.small.begin(), m.small.end(), [](QSize s) { return s.width() >= s.height(); });
    // The six pictures match the wait in checkHDRStills(), which stops once there are more than
    // five; change both together.
    const bool passed = m.small.size() >= 6 && !tooBig && !wrongWay && m.pick && m.pick->width() <= 640 &&
                        m.pick->height() <= 640 && m.apart < 5;
    const std::optional<QSize> first = m.small.empty() ? std::nullopt : std::optional<QSize>(m.small.front());
    return {passed, std::to_string(m.small.size()) + " along its track, " + stillSize(first) + "; to choose a part " +
                        stillSize(m.pick) + "; whole " + stillSize(m.whole) + "; " + std::to_string(m.apart) +
                        " apart from the whole at the most; after " + std::to_string(m.waited) + " ms"};
}

namespace {

std::shared_ptr<MediaKit::TakePlayer> editorsPlayer(const RodeDid::Take& take)
{
    // Never destroyed: a closing player's engine threads may still read the clock as the process ends.
    static auto* clock = new AsyncKit::ContinuousClock();
    // The function uses the clock without capturing it, which is possible because the clock is
    // static; it stays valid however late a player is made.
    MediaKit::TakePlayer::Engine engine{clock, [] { return std::make_shared<MediaKit::DecodingPlayer>(*clock); },
                                        {}, {}};
    auto player = MediaKit::TakePlayer::make(take, std::nullopt, engine);
    player->player()->setMuted(true);
    return player;
}

// No image and a null image both give no size, so a size being there also means that the pointer
// can be read.
std::optional<QSize> sizeOf(const MediaKit::TakePlayer::Image& image)
{
    if (!image || image->isNull()) return std::nullopt;
    return image->size();
}

} // namespace

AsyncKit::Task<void> checkHDRStills(std::filesystem::path folder)
{
    const std::filesystem::path files = folder / "hdr-files";
    std::filesystem::create_directories(files);
    struct Video {
        const char* name;
        const char* file;
        QSize size;
        bool heldUpright;
    };
    // The second is 3840 by 2160 before it is turned, so a picture that ignored the turning would
    // come out wider than high and fail.
    const std::vector<Video> videos{{"HLG 1080p", "hlg-1080.mov", {1920, 1080}, false},
                                    {"HLG 4K held upright", "hlg-4k-portrait.mov", {3840, 2160}, true}};
    for (const Video& video : videos) {
        const std::filesystem::path made = co_await rampVideo(files / video.file, MediaKit::MediaWriter::Video::Colours::hlg,
                                                              video.size, true, video.heldUpright, 30, 2.0);
        const RodeDid::Take take = co_await bringIn(made);
        const auto player = editorsPlayer(take);
        StillsMeasures m;
        m.heldUpright = video.heldUpright;
        int looks = 0;
        // Looks every 20 ms at most 500 times, about 10 s; after that it goes on with what there
        // is and lets the judgement fail.
        while (player->filmstrip().size() <= 5 && looks < 500) {
            co_await pause(0.02);
            ++looks;
        }
        m.waited = looks * 20;
        const MediaKit::TakePlayer::Image whole = co_await player->still();
        const MediaKit::TakePlayer::Image pick = co_await player->picture(1.0);
        // Read after both awaits, so it may hold more pictures than the wait saw. This own list
        // also keeps the images alive for the plain pointers gathered below.
        const std::vector<MediaKit::TakePlayer::Still> strip = player->filmstrip();
        m.whole = sizeOf(whole);
        m.pick = sizeOf(pick);
        // A missing image still counts in the number of pictures, with a size of -1 by -1; for a
        // video held upright that is the wrong way, as the width isn't below the height.
        for (const auto& still : strip) m.small.push_back(still.image ? still.image->size() : QSize());
        if (m.whole) {
            std::vector<const QImage*> listed;
            if (m.pick) listed.push_back(pick.get());
            for (const auto& still : strip)
                if (still.image) listed.push_back(still.image.get());
            // Starts at 255 when there is nothing to compare, so that no pictures can't pass as a
            // perfect match.
            m.apart = listed.empty() ? 255 : 0;
            // Keeps the worst difference, so one picture in other colours is enough to fail
            // however many are right.
            for (const QImage* picture : listed) m.apart = std::max(m.apart, picturesApart(*picture, *whole));
        }
        const Finding finding = judgeStills(m);
        check(stillsLine(video.name), finding.passed, finding.detail);
        // Closed first, as the player works from the video in the folder removed next.
        player->close();
        std::error_code ignored;
        std::filesystem::remove_all(take.folder, ignored);
    }
}

} // namespace VantrelApp::SelfTest
