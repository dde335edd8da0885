#include "Probe.h"

#include <MediaKit/Exporter.h>
#include <MediaKit/EngineItem.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/PlayerSound.h>
#include <MediaKit/SoundLanes.h>
#include <MediaKit/SoundReader.h>
#include <MediaKit/TakeBed.h>

#include <FoundationKit/Log.h>
#include <RodeDid/Take.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <thread>

using namespace MediaKit;
using MediaKitTests::ffmpeg;
using MediaKitTests::number;
using MediaKitTests::probe;
using MediaKitTests::streamOf;

namespace {

constexpr int laneRate = SoundLanes::rate;

QString pathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Two seconds of a 440 Hz stereo sine.
std::filesystem::path sineFile()
{
    static const std::filesystem::path file = [] {
        const auto path = TestSupport::makeTempFolder("lanes") / "sine.m4a";
        EXPECT_TRUE(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=2", "-ac", "2",
                            "-c:a", "aac", pathText(path)}));
        return path;
    }();
    return file;
}

// A bed-like pair of tracks: the file cut at a joint, and the same file again under a falling ramp.
std::vector<SoundLanes::Track> cutTracks()
{
    SoundLanes::Track cut{sineFile(), 0, {{0.1, 0.6, 0}, {1.0, 1.7, 0.5}}, {}};
    SoundLanes::Track ramped{sineFile(), 0, {{0.2, 1.4, 0.3}},
                             [](double t) { return float(std::clamp(1.5 - t, 0.0, 1.0)); }};
    return {cut, ramped};
}

std::vector<float> mixInBlocks(SoundLanes& lanes, int64_t from, int64_t to, int64_t block)
{
    std::vector<float> out(std::size_t(to - from) * 2, 0.f);
    for (int64_t at = from; at < to; at += block)
        lanes.mixInto(out.data() + (at - from) * 2, at, std::min(block, to - at));
    return out;
}

double rms(const std::vector<float>& samples, std::size_t from, std::size_t to)
{
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(std::max<std::size_t>(to - from, 1)));
}

} // namespace

TEST(SoundLanes, TheSameSamplesWhateverTheBlocks)
{
    SoundLanes small(cutTracks(), SoundLanes::OnError::raise), odd(cutTracks(), SoundLanes::OnError::raise);
    const auto a = mixInBlocks(small, 0, laneRate * 3 / 2, 480);
    const auto b = mixInBlocks(odd, 0, laneRate * 3 / 2, 1001);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a, b);
    // Both tracks sound, the joint is not silent, and nothing plays past the segments.
    EXPECT_GT(rms(a, 0, 2 * laneRate / 10), 0.04);
    EXPECT_GT(rms(a, 2 * (laneRate / 2 - 240), 2 * (laneRate / 2 + 240)), 0.04);
    EXPECT_GT(rms(a, 2 * laneRate, 2 * laneRate * 5 / 4), 0.04);

    // Mixing a stretch again after a jump gives what it gave in a row.
    SoundLanes again(cutTracks(), SoundLanes::OnError::raise);
    std::vector<float> part(2 * 4800, 0.f);
    again.mixInto(part.data(), laneRate, 4800);
    // (The decoder starts afresh after the jump, which differs in the last bits.)
    for (std::size_t i = 0; i < part.size(); ++i) ASSERT_NEAR(part[i], a[2 * laneRate + i], 1e-4) << i;
}

TEST(SoundLanes, ThePlayerHearsTheSamplesTheExportWrites)
{
    // The export's mix of two tracks, one of them under a falling gain, across a joint.
    SoundLanes exported(cutTracks(), SoundLanes::OnError::raise);
    const auto expected = mixInBlocks(exported, 0, laneRate * 3 / 2, 4800);

    // The player's: read ahead track by track, then scaled and summed by the output in its own small blocks.
    auto tracks = cutTracks();
    std::vector<SoundLanes::Gain> gains;
    for (auto& t : tracks) gains.push_back(std::exchange(t.gain, {}));
    auto item = std::make_shared<EngineItem>(sineFile(), std::vector<SoundLanes::Segment>{}, tracks);
    item->setGains(gains);
    auto shared = std::make_shared<const std::vector<SoundLanes::Track>>(tracks);
    PlayerSound sound([](double) { return 0.0; }, [&] { return PlayerSound::Item{item, 1, shared}; });
    std::vector<float> heard(expected.size(), 0.f);
    constexpr int64_t block = 240;
    sound.mixInto(heard.data(), -block, block);  // the first call starts the reader at the frame after it
    for (int64_t at = 0; at < laneRate * 3 / 2; at += block) {
        // Each block is asked for once the reader is ahead of it, as it is while the output is on time.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return sound.holds(at, block); }, 20000)) << at;
        sound.mixInto(heard.data() + at * 2, at, block);
    }
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_NEAR(heard[i], expected[i], 1e-4) << i;
}

// The output places its sound afresh a little earlier when its device's delay jumps: what it played in the last
// moments is still there, not silence until the reader has read it again.
TEST(SoundLanes, ThePlayerHearsAStepBackAtOnce)
{
    auto tracks = cutTracks();
    auto item = std::make_shared<EngineItem>(sineFile(), std::vector<SoundLanes::Segment>{}, tracks);
    auto shared = std::make_shared<const std::vector<SoundLanes::Track>>(tracks);
    PlayerSound sound([](double) { return 0.0; }, [&] { return PlayerSound::Item{item, 1, shared}; });
    constexpr int64_t block = 240, end = laneRate / 2;
    std::vector<float> heard(std::size_t(end) * 2, 0.f);
    sound.mixInto(heard.data(), -block, block);
    for (int64_t at = 0; at < end; at += block) {
        ASSERT_TRUE(TestSupport::waitUntil([&] { return sound.holds(at, block); }, 20000)) << at;
        sound.mixInto(heard.data() + at * 2, at, block);
    }
    for (const int64_t back : {int64_t(laneRate / 20), int64_t(laneRate / 5)}) {
        SCOPED_TRACE(back);
        const int64_t from = end - back;
        EXPECT_TRUE(sound.holds(from, block));
        std::vector<float> again(block * 2, 0.f);
        sound.mixInto(again.data(), from, block);
        for (std::size_t i = 0; i < again.size(); ++i) ASSERT_FLOAT_EQ(again[i], heard[std::size_t(from) * 2 + i]) << i;
    }
}

TEST(SoundLanes, ANewMixActsFromTheNextBlock)
{
    SoundLanes reference({{sineFile(), 0, {{0, 2, 0}}, {}}}, SoundLanes::OnError::raise);
    SoundLanes changed({{sineFile(), 0, {{0, 2, 0}}, {}}}, SoundLanes::OnError::raise);
    const auto whole = mixInBlocks(reference, 0, 9600, 4800);
    std::vector<float> out(2 * 9600, 0.f);
    changed.mixInto(out.data(), 0, 4800);
    changed.setGains({[](double) { return 0.5f; }});
    changed.mixInto(out.data() + 2 * 4800, 4800, 4800);
    for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_FLOAT_EQ(out[i], i < 2 * 4800 ? whole[i] : whole[i] * 0.5f) << i;
}

TEST(SoundLanes, AnUnreadableTrackPlaysSilentOrFailsTheExport)
{
    const auto broken = TestSupport::makeTempFolder("lanes") / "broken.m4a";
    std::ofstream(broken) << "not sound at all";
    std::vector<SoundLanes::Track> tracks{{broken, 0, {{0, 1, 0}}, {}}, {sineFile(), 0, {{0, 1, 0}}, {}}};

    FoundationKit::LogCapture log;
    SoundLanes player(tracks, SoundLanes::OnError::silence);
    std::vector<float> out(2 * 4800, 0.f);
    player.mixInto(out.data(), 0, 4800);
    EXPECT_GT(rms(out, 0, out.size()), 0.04);  // the good track still sounds
    EXPECT_TRUE(log.contains("app.vantrel.Vantrel.sound", "broken.m4a plays silent"));

    SoundLanes exporting(tracks, SoundLanes::OnError::raise);
    EXPECT_FALSE(exporting.readable());
    EXPECT_THROW(exporting.mixInto(out.data(), 0, 4800), ReaderError);
}

TEST(TakeBedNeed, CutsClipsAndFadesNeedABed)
{
    RodeDid::Take plain;
    plain.duration = 10;
    RodeDid::Take cut = plain;
    RodeDid::Cut c;
    c.start = 2;
    c.end = 3;
    cut.cuts = std::vector<RodeDid::Cut>{c};
    RodeDid::Take clip = plain;
    clip.mix = RodeDid::Mix{};
    clip.mix->clips.push_back({});
    clip.mix->clips.back().file = "a.m4a";
    clip.mix->clips.back().duration = 1;
    RodeDid::Take intro = plain, outro = plain, tinyFades = plain;
    intro.introFade = 0.02;
    outro.outroFade = 1;
    tinyFades.introFade = 0.01;
    tinyFades.outroFade = 0.01;
    struct Case {
        const char* name;
        const RodeDid::Take& take;
        bool needed;
    } cases[] = {{"plain", plain, false}, {"cut", cut, true},       {"clip", clip, true},
                 {"intro", intro, true},  {"outro", outro, true}, {"fades of 0.01 s", tinyFades, false}};
    for (const auto& k : cases) EXPECT_EQ(TakeBed::isNeeded(k.take), k.needed) << k.name;
}

TEST(ExportRun, AnUncutTakeWithAnIntroFadeExportsItsSoundRisingFromSilence)
{
    const auto folder = TestSupport::makeTempFolder("fade");
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=64x48:rate=10:duration=3", "-f", "lavfi", "-i",
                        "sine=frequency=440:sample_rate=48000:duration=3", "-ac", "2", "-c:v", "libx264", "-preset",
                        "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", pathText(folder / "screen.mov")}));
    RodeDid::Take take;
    take.folder = folder;
    take.duration = 3;
    take.source.width = take.source.pixelWidth = 64;
    take.source.height = take.source.pixelHeight = 48;
    take.fps = 10;
    take.sound = RodeDid::Sound{true, false};
    take.trimStart = 0.5;  // read straight from the trim start: the fade starts there
    take.introFade = 1;
    Exporter::Settings settings;
    settings.fps = 10;
    Exporter().exportTake(take, take.style, settings, folder / "out.mp4", [](double) {});

    const auto probed = probe(folder / "out.mp4", {"-count_frames"});
    const auto* video = streamOf(probed, "video");
    ASSERT_TRUE(video && streamOf(probed, "audio"));
    EXPECT_EQ(number((*video)["nb_read_frames"]), Exporter::frameCount(2.5, 10));

    SoundReader reader(folder / "out.mp4", {0, laneRate, 1, SoundReader::SampleFormat::f32});
    const auto all = reader.readAll();
    std::vector<float> samples(std::size_t(all.frames));
    std::memcpy(samples.data(), all.bytes.data(), samples.size() * sizeof(float));
    const auto level = [&](double from, double to) {
        return rms(samples, std::size_t((from - all.time) * laneRate), std::size_t((to - all.time) * laneRate));
    };
    const double full = level(1.5, 2.0);
    EXPECT_GT(full, 0.04);  // the sine source plays at 1/8
    EXPECT_LT(level(0.0, 0.05), 0.05 * full);
    EXPECT_NEAR(level(0.45, 0.55), 0.5 * full, 0.1 * full);
    EXPECT_GT(level(0.9, 1.0), 0.9 * full);
}
