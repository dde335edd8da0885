#include "Probe.h"

#include <MediaKit/EncoderPictures.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/MediaWriter.h>
#include <MediaKit/SoundReader.h>
#include <MediaKit/UsualLook.h>
#include <MediaKit/VideoReader.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

using namespace MediaKit;
using namespace MediaKitTests;

namespace {

Frame colourFrame(int w, int h, uint8_t shade)
{
    Frame frame(w, h);
    frame.fill(shade, uint8_t(255 - shade), 90, 255);
    return frame;
}

std::vector<int16_t> tone(int frames, int channels, double hz = 440)
{
    std::vector<int16_t> samples(static_cast<std::size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[i * channels + c] = int16_t(8000 * std::sin(2 * M_PI * hz * i / 48000.0));
    return samples;
}

MediaWriter::Settings exportSettings(MediaWriter::Codec codec, int w, int h, int fps)
{
    MediaWriter::Settings s;
    s.container = MediaWriter::Container::mp4;
    MediaWriter::Video v;
    v.codec = codec;
    v.width = w;
    v.height = h;
    v.bitRate = 2'000'000;
    v.expectedFrameRate = fps;
    v.timeBase = {1, fps};
    v.constantFrameRate = true;
    s.video = v;
    s.sounds = {MediaWriter::Sound{}};
    s.indexAtFront = true;
    return s;
}

// A small screen take as the recorder writes it: live, on the rate's ticks, one stereo sound, in fragments.
MediaWriter::Settings liveTakeSettings()
{
    MediaWriter::Settings s;
    s.container = MediaWriter::Container::mov;
    MediaWriter::Video v = MediaWriter::recordedVideo(64, 36, 60, 1'000'000);
    v.realTime = true;
    v.onTicks = true;
    s.video = v;
    s.sounds = {MediaWriter::Sound{48000, 2, 192000}};
    s.fragmentInterval = 0.5;
    return s;
}

} // namespace

TEST(MediaWriter, ConstantRateExportsReadBackWithCodecColoursRateAndDuration)
{
    struct Case {
        MediaWriter::Codec codec;
        const char* name;
        const char* tag;
    };
    for (const Case& c : {Case{MediaWriter::Codec::h264, "h264", "avc1"}, Case{MediaWriter::Codec::hevc, "hevc", "hvc1"}}) {
        SCOPED_TRACE(c.name);
        const auto file = TestSupport::makeTempFolder() / "out.mp4";
        MediaWriter writer(file, exportSettings(c.codec, 64, 48, 30));
        writer.startSession(MediaTime{0, 30});
        const auto sound = tone(48000, 2);
        writer.appendSound(0, sound.data(), 48000, MediaWriter::SampleFormat::s16, 0);
        for (int n = 0; n < 30; ++n) ASSERT_TRUE(writer.appendVideo(colourFrame(64, 48, uint8_t(n * 8)), MediaTime{n, 30}));
        writer.endSession(MediaTime{30, 30});
        writer.finish();

        const auto probed = probe(file, {"-count_frames"});
        const auto* video = streamOf(probed, "video");
        ASSERT_NE(video, nullptr);
        EXPECT_EQ((*video)["codec_name"], c.name);
        EXPECT_EQ((*video)["codec_tag_string"], c.tag);
        EXPECT_EQ((*video)["color_primaries"], "bt709");
        EXPECT_EQ((*video)["color_transfer"], "bt709");
        EXPECT_EQ((*video)["color_space"], "bt709");
        EXPECT_EQ((*video)["r_frame_rate"], "30/1");
        EXPECT_EQ((*video)["nb_read_frames"], "30");
        EXPECT_NEAR(number((*video)["duration"]), 1.0, 1e-6);
        const auto* audio = streamOf(probed, "audio");
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ((*audio)["codec_name"], "aac");
        EXPECT_EQ((*audio)["sample_rate"], "48000");
        EXPECT_EQ((*audio)["channels"], 2);
        EXPECT_NEAR(number((*audio)["duration"]), 1.0, 0.03);

        // The index sits before the samples.
        std::ifstream in(file, std::ios::binary);
        std::string head(4096, '\0');
        in.read(head.data(), head.size());
        EXPECT_LT(head.find("moov"), head.find("mdat"));
    }
}

TEST(MediaWriter, CaptureTimesKeepTheirGapsAndTheLastFrameLastsToTheEnd)
{
    const auto file = TestSupport::makeTempFolder() / "screen.mov";
    MediaWriter::Settings s;
    s.container = MediaWriter::Container::mov;
    MediaWriter::Video v;
    v.codec = MediaWriter::Codec::h264;
    v.width = 33;  // odd sides are made even
    v.height = 21;
    v.bitRate = 8'000'000;
    v.expectedFrameRate = 60;
    v.allowFrameReordering = false;
    v.realTime = true;
    s.video = v;
    s.sounds = {MediaWriter::Sound{48000, 2, 192000}, MediaWriter::Sound{48000, 1, 128000}};
    s.fragmentInterval = 10;
    MediaWriter writer(file, s);
    EXPECT_EQ(writer.videoWidth(), 32);
    EXPECT_EQ(writer.videoHeight(), 20);

    const double host = 1000.25;  // capture clock: the session starts at the first frame
    writer.startSession(host);
    const double times[] = {0, 0.1, 0.35, 0.36};
    for (double t : times) {
        ASSERT_TRUE(TestSupport::waitUntil([&] { return writer.isReadyForVideo(); }, 60000));
        EXPECT_TRUE(writer.appendVideo(colourFrame(33, 21, uint8_t(t * 500)), host + t));
    }
    EXPECT_FALSE(writer.appendVideo(colourFrame(33, 21, 0), host + 0.2)) << "times must increase";
    const auto mono = tone(24000, 1);
    EXPECT_TRUE(writer.appendSound(1, mono.data(), 24000, MediaWriter::SampleFormat::s16, host - 0.1));
    writer.endSession(host + 1.5);
    writer.finish();

    const auto probed = probe(file, {"-show_frames", "-select_streams", "v"});
    const auto* video = streamOf(probed, "video");
    ASSERT_NE(video, nullptr);
    EXPECT_EQ((*video)["width"], 32);
    EXPECT_EQ((*video)["height"], 20);
    EXPECT_EQ((*video)["codec_name"], "h264");
    EXPECT_NEAR(number((*video)["duration"]), 1.5, 0.002);
    std::vector<double> shown;
    for (const auto& f : probed["frames"]) shown.push_back(number(f["pts_time"]));
    ASSERT_EQ(shown.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(shown[i], times[i], 0.002);

    const auto all = probe(file);
    const auto* microphone = streamOf(all, "audio", 1);
    ASSERT_NE(microphone, nullptr);
    EXPECT_EQ((*microphone)["channels"], 1);
}

TEST(MediaWriter, ScreenPicturesTakenLateAndOnTimeAreStoredOnTheRatesTicksOneATick)
{
    // On a busy machine a picture comes late, 0.6 of a tick after its time, and the next one on time: 10 ms
    // apart at 60 a second. Stored as taken, a reader timing pictures at the rate gives both one time. On the
    // ticks, the second picture on a tick is refused and every stored picture has a tick of its own.
    const auto file = TestSupport::makeTempFolder() / "screen.mov";
    MediaWriter writer(file, liveTakeSettings());
    const double host = 7321.123456;  // the capture clock; the session starts at the first picture
    writer.startSession(host);
    const auto sound = tone(72000, 2);
    ASSERT_TRUE(writer.appendSound(0, sound.data(), 72000, MediaWriter::SampleFormat::s16, host));
    int taken = 0;
    std::vector<int> refused;
    for (int i = 0; i < 90; ++i) {
        const double late = i % 6 == 2 ? 0.6 : i % 6 == 3 ? 0.2 : i % 6 == 4 ? -0.3 : 0;
        ASSERT_TRUE(TestSupport::waitUntil([&] { return writer.isReadyForVideo(); }, 60000));
        if (writer.appendVideo(colourFrame(64, 36, uint8_t(i * 2)), host + (i + late) / 60.0)) ++taken;
        else refused.push_back(i);
    }
    writer.endSession(host + 1.5);
    writer.finish();

    std::vector<int> expected;
    for (int i = 3; i < 90; i += 6) expected.push_back(i);
    EXPECT_EQ(refused, expected) << "only the second picture on a tick is refused";
    EXPECT_EQ(writer.videoFramesWritten(), taken);
    EXPECT_EQ(decodeComplaints(file), "");
    const auto probed = probe(file, {"-show_packets", "-select_streams", "v"});
    const auto& packets = probed["packets"];
    ASSERT_EQ(int(packets.size()), taken);
    for (std::size_t i = 0; i < packets.size(); ++i) {
        const double tick = number(packets[i]["pts_time"]) * 60;
        EXPECT_NEAR(tick, std::round(tick), 1e-3) << "picture " << i;
        if (i > 0) EXPECT_GE(tick - number(packets[i - 1]["pts_time"]) * 60, 0.999) << "picture " << i;
    }
}

TEST(MediaWriter, APictureConvertedOnTheCallersThreadIsWrittenAsTheWriterWouldConvertIt)
{
    // Pictures whose every pixel differs, so a plane or a row out of place shows.
    std::vector<Frame> pictures;
    for (int n = 0; n < 8; ++n) {
        Frame picture = Frame::unfilled(64, 48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                uint8_t* p = picture.row(y) + x * 4;
                p[0] = uint8_t(x * 4 + n * 9);
                p[1] = uint8_t(y * 5);
                p[2] = uint8_t((x * y + n * 31) & 0xff);
                p[3] = 255;
            }
        pictures.push_back(picture);
    }
    const auto folder = TestSupport::makeTempFolder();
    const auto write = [&](const std::filesystem::path& file, bool converted) {
        MediaWriter::Settings settings = exportSettings(MediaWriter::Codec::h264, 64, 48, 30);
        settings.sounds.clear();
        settings.threads = 1;  // the same encoder's choices both times
        MediaWriter writer(file, settings);
        writer.startSession(MediaTime{0, 30});
        for (int n = 0; n < int(pictures.size()); ++n) {
            const MediaTime at{n, 30};
            if (!converted) {
                ASSERT_TRUE(writer.appendVideo(pictures[n], at));
                continue;
            }
            MediaWriter::Converted picture;
            // Converted on another thread than the one that appends it, as the export's drawing threads do.
            std::thread([&] { picture = writer.convert(pictures[n]); }).join();
            ASSERT_FALSE(picture.isNull());
            ASSERT_TRUE(writer.appendVideo(picture, at));
        }
        writer.endSession(MediaTime{int64_t(pictures.size()), 30});
        writer.finish();
    };
    write(folder / "frames.mp4", false);
    write(folder / "converted.mp4", true);

    VideoReader frames(folder / "frames.mp4"), converted(folder / "converted.mp4");
    int compared = 0;
    for (auto a = frames.next(), b = converted.next(); a || b; a = frames.next(), b = converted.next(), ++compared) {
        ASSERT_TRUE(a && b) << "frame " << compared;
        EXPECT_NEAR(a->time, b->time, 1e-6) << compared;
        ASSERT_EQ(a->frame.stride(), b->frame.stride());
        EXPECT_EQ(std::memcmp(a->frame.data(), b->frame.data(), std::size_t(a->frame.stride()) * 48), 0)
            << "frame " << compared;
    }
    EXPECT_EQ(compared, int(pictures.size()));

    // Where the writer would convert otherwise, or cannot take the picture at all, none is made.
    MediaWriter::Settings settings = exportSettings(MediaWriter::Codec::h264, 64, 48, 30);
    settings.sounds.clear();
    MediaWriter writer(folder / "other.mp4", settings);
    writer.startSession(MediaTime{0, 30});
    EXPECT_TRUE(writer.convert(Frame(32, 48)).isNull());
    EXPECT_TRUE(writer.convert(Frame(64, 48, Frame::Format::rgba16)).isNull());
    EXPECT_TRUE(writer.convert(Frame()).isNull());
    EXPECT_FALSE(writer.appendVideo(MediaWriter::Converted(), MediaTime{0, 30}));
    writer.cancel();
    MediaWriter::Settings hdr = exportSettings(MediaWriter::Codec::hevc, 64, 48, 30);
    hdr.sounds.clear();
    hdr.video->colours = MediaWriter::Video::Colours::hlg;
    MediaWriter tenBits(folder / "hdr.mp4", hdr);
    EXPECT_TRUE(tenBits.convert(pictures[0]).isNull());
    tenBits.cancel();
}

// The writer's converted pictures are used again, but never one still held: by whoever asked for it, or through
// a reference to its buffers, as the writer and the encoder hold a picture they were handed.
TEST(MediaWriter, AConvertedPictureStillHeldIsNeverHandedOutAgain)
{
    int made = 0;
    const detail::PicturePool::Make make = [&made](AVFrame& f) {
        ++made;
        f.format = AV_PIX_FMT_YUV420P;
        f.width = 64;
        f.height = 32;
        return av_frame_get_buffer(&f, 0) >= 0;
    };
    detail::PicturePool pool(2);
    std::shared_ptr<AVFrame> a = pool.take(make), b = pool.take(make);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->data[0], b->data[0]) << "a picture its caller holds was handed out again";
    a->data[0][0] = 7;
    AVFrame* encoderCopy = av_frame_alloc();
    ASSERT_EQ(av_frame_ref(encoderCopy, a.get()), 0);
    const AVFrame* first = a.get();
    a.reset();
    b.reset();
    std::shared_ptr<AVFrame> c = pool.take(make);
    EXPECT_NE(c->data[0], encoderCopy->data[0]) << "a picture whose buffers are still referenced was handed out again";
    av_frame_free(&encoderCopy);
    std::shared_ptr<AVFrame> d = pool.take(make);
    EXPECT_EQ(d.get(), first) << "a picture let go by all was not used again";
    EXPECT_EQ(d->data[0][0], 7);
    EXPECT_EQ(made, 2);
    // Beyond the most kept, pictures are made and let go.
    std::shared_ptr<AVFrame> e = pool.take(make);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(pool.kept(), 2u);

    // Taken on several threads at once, no two holders share a picture.
    detail::PicturePool shared(4);
    std::atomic<int> clashes = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i) {
                std::shared_ptr<AVFrame> mine = shared.take(make);
                if (!mine) continue;
                std::memset(mine->data[0], t, std::size_t(mine->linesize[0]) * 32);
                std::this_thread::yield();
                for (int y = 0; y < 32; ++y)
                    if (mine->data[0][y * mine->linesize[0]] != t) ++clashes;
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(clashes, 0);
}

TEST(MediaWriter, CancelledAndFailedWritesLeaveNoFile)
{
    const auto folder = TestSupport::makeTempFolder();
    {
        MediaWriter writer(folder / "a.mp4", exportSettings(MediaWriter::Codec::h264, 16, 16, 30));
        writer.startSession(0.0);
        writer.appendVideo(colourFrame(16, 16, 1), MediaTime{0, 30});
        writer.cancel();
        EXPECT_FALSE(std::filesystem::exists(folder / "a.mp4"));
    }
    {
        MediaWriter writer(folder / "b.mp4", exportSettings(MediaWriter::Codec::h264, 16, 16, 30));
        writer.startSession(0.0);
        try {
            writer.finish();
            FAIL() << "finishing without frames";
        } catch (const WriterError& error) {
            EXPECT_EQ(error.kind(), WriterError::Kind::noFrames);
        }
        EXPECT_FALSE(std::filesystem::exists(folder / "b.mp4"));
    }
    {
        auto writer = std::make_unique<MediaWriter>(folder / "c.mp4", exportSettings(MediaWriter::Codec::h264, 16, 16, 30));
        writer->startSession(0.0);
        writer->appendVideo(colourFrame(16, 16, 1), MediaTime{0, 30});
        writer.reset();  // dropped without finishing
        EXPECT_FALSE(std::filesystem::exists(folder / "c.mp4"));
    }
    EXPECT_THROW(MediaWriter(folder / "missing" / "d.mp4", exportSettings(MediaWriter::Codec::h264, 16, 16, 30)),
                 WriterError);
    EXPECT_THROW(MediaWriter(folder / "e.mp4", exportSettings(MediaWriter::Codec::hevc, 8, 8, 30)), WriterError);
}

TEST(MediaWriter, SoundOnlyFilesAreM4a)
{
    const auto file = TestSupport::makeTempFolder() / "voice.m4a";
    MediaWriter::Settings s;
    s.container = MediaWriter::Container::m4a;
    s.sounds = {MediaWriter::Sound{48000, 1, 128000}};
    MediaWriter writer(file, s);
    writer.startSession(5.0);
    const auto samples = tone(48000, 1);
    EXPECT_TRUE(writer.appendSound(0, samples.data(), 48000, MediaWriter::SampleFormat::s16, 5.0));
    writer.finish();
    const auto probed = probe(file);
    ASSERT_NE(streamOf(probed, "audio"), nullptr);
    EXPECT_EQ(streamOf(probed, "video"), nullptr);
    EXPECT_NEAR(number(probed["format"]["duration"]), 1.0, 0.03);
}

TEST(MediaWriter, AFragmentedRecordingCutShortStillReads)
{
    const auto folder = TestSupport::makeTempFolder();
    const auto file = folder / "screen.mov", copy = folder / "crashed.mov";
    MediaWriter::Settings s;
    MediaWriter::Video v;
    v.width = 32;
    v.height = 32;
    v.bitRate = 1'000'000;
    v.expectedFrameRate = 30;
    v.allowFrameReordering = false;
    s.video = v;
    s.fragmentInterval = 1;
    MediaWriter writer(file, s);
    writer.startSession(0.0);
    for (int n = 0; n < 75; ++n) ASSERT_TRUE(writer.appendVideo(colourFrame(32, 32, uint8_t(n * 3)), n / 30.0));
    // What is on disk while the writer still runs is what a crash would leave: the writer cuts by the clock,
    // so what it encoded reaches the disk without more frames coming.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return writer.videoFramesWritten() >= 45; }, 60000));
    int frames = 0;
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
        const auto probed = probe(copy, {"-count_frames"});
        const auto* video = probed.contains("streams") ? streamOf(probed, "video") : nullptr;
        frames = video && video->contains("nb_read_frames") ? std::stoi((*video)["nb_read_frames"].get<std::string>()) : 0;
        return frames >= 45;
    }, 60000)) << "the cut-short file reads with " << frames << " frames";
    writer.cancel();
}

TEST(MediaWriter, ALiveRecordingKeepsGrowingWhileThePictureStaysTheSame)
{
    // One picture, then nothing for a while: the file a crash would leave still reaches close to now, and the
    // next picture keeps its own time.
    const auto folder = TestSupport::makeTempFolder();
    const auto file = folder / "screen.mov", copy = folder / "crashed.mov";
    const auto clock = [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
    MediaWriter::Settings s;
    MediaWriter::Video v;
    v.width = 64;
    v.height = 64;
    v.bitRate = 1'000'000;
    v.expectedFrameRate = 60;
    v.allowFrameReordering = false;
    v.realTime = true;
    s.video = v;
    s.sounds.push_back({48000, 2, 192000});
    s.fragmentInterval = 0.5;
    s.clock = clock;
    MediaWriter writer(file, s);
    const double zero = clock();
    writer.startSession(zero);
    ASSERT_TRUE(writer.appendVideo(colourFrame(64, 64, 10), zero));
    double kept = 0;
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
        const auto probed = probe(copy);
        kept = probed.contains("format") ? number(probed["format"]["duration"]) : 0;
        return kept >= 1.0;
    }, 60000)) << "kept " << kept << " s of a still picture";

    const double later = clock();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return writer.isReadyForVideo(); }, 60000));
    ASSERT_TRUE(writer.appendVideo(colourFrame(64, 64, 200), later)) << "a picture after the repeats is taken";
    writer.endSession(later + 0.5);
    writer.finish();
    const auto probed = probe(file, {"-show_frames", "-select_streams", "v"});
    const auto& frames = probed["frames"];
    ASSERT_GE(frames.size(), 3u) << "the still picture was shown again";
    EXPECT_NEAR(number(frames[0]["pts_time"]), 0, 0.002);
    EXPECT_NEAR(number(frames[frames.size() - 1]["pts_time"]), later - zero, 0.002) << "the new picture at its time";
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_GT(number(frames[i]["pts_time"]), number(frames[i - 1]["pts_time"]));
    EXPECT_NEAR(number(probe(file)["format"]["duration"]), later + 0.5 - zero, 0.01);
}

TEST(MediaWriter, ABusyLiveWriterGivesWayToNewerPicturesOnlyForThoseThatCameAtRealTime)
{
    // Thirty pictures handed over at once, far faster than they are encoded: pictures stamped by the writer's
    // clock within the last second push the oldest waiting one out, so the newest is always kept; pictures
    // stamped ahead of the clock (fed faster than real time) are refused and none taken is lost.
    struct Case {
        const char* name;
        double first;  // the first picture's stamp; the clock stands at 500
        bool live;
    };
    for (const Case c : {Case{"came just now", 499.5, true}, Case{"fed ahead of the clock", 501, false}}) {
        SCOPED_TRACE(c.name);
        const auto file = TestSupport::makeTempFolder() / "camera.mov";
        MediaWriter::Settings s;
        MediaWriter::Video v;
        v.width = 640;
        v.height = 480;
        v.bitRate = 2'000'000;
        v.expectedFrameRate = 30;
        v.allowFrameReordering = false;
        v.realTime = true;
        s.video = v;
        s.fragmentInterval = 10;
        s.clock = [] { return 500.0; };
        MediaWriter writer(file, s);
        writer.startSession(c.first);
        std::vector<Frame> pictures;
        for (int i = 0; i < 30; ++i) pictures.push_back(colourFrame(640, 480, uint8_t(i * 8)));
        int taken = 0;
        double lastTaken = 0;
        for (int i = 0; i < 30; ++i) {
            const double time = c.first + i * 0.01;
            if (writer.appendVideo(pictures[std::size_t(i)], time)) {
                ++taken;
                lastTaken = time;
            }
        }
        writer.endSession(lastTaken + 0.1);
        writer.finish();
        if (c.live) {
            EXPECT_EQ(taken, 30) << "a live picture is never refused for a busy encoder";
            EXPECT_GT(writer.videoFramesReplaced(), 0);
        } else {
            EXPECT_LT(taken, 30) << "the queue filled";
            EXPECT_EQ(writer.videoFramesReplaced(), 0);
        }
        EXPECT_EQ(writer.videoFramesWritten() + writer.videoFramesReplaced(), taken);
        const auto probed = probe(file, {"-show_frames", "-select_streams", "v"});
        const auto& frames = probed["frames"];
        ASSERT_EQ(int(frames.size()), writer.videoFramesWritten());
        EXPECT_NEAR(number(frames[0]["pts_time"]), 0, 0.002) << "the first picture, at time 0, is kept";
        EXPECT_NEAR(number(frames[frames.size() - 1]["pts_time"]), lastTaken - c.first, 0.002) << "the last taken is kept";
    }
}

TEST(MediaWriter, ASoundFileLastsUntilTheEndGiven)
{
    // Half a second of sound, ended at 2 s: silence to the end, whatever the caller reckoned it wrote.
    const auto folder = TestSupport::makeTempFolder();
    const auto file = folder / "voice.m4a";
    MediaWriter::Settings s;
    s.container = MediaWriter::Container::m4a;
    s.sounds.push_back({48000, 1, 128000});
    MediaWriter writer(file, s);
    writer.startSession(10.0);
    const auto samples = tone(24000, 1);
    ASSERT_TRUE(writer.appendSound(0, samples.data(), 24000, MediaWriter::SampleFormat::s16, 10.0));
    writer.endSession(12.0);
    writer.finish();
    EXPECT_NEAR(number(probe(file)["format"]["duration"]), 2.0, 1024.0 / 48000);
}

TEST(MediaWriter, AFirstFrameAfterTheSessionStartKeepsItsTimeInOnePieceAndInFragments)
{
    // Frames from 0.5 s to 2.5 s on a session that starts at 0 and ends at 3 s: the movie lasts until 3 s, and the
    // first frame shows at 0.5 s, also in a fragmented movie and in one cut short while writing.
    for (const double fragments : {0.0, 1.0}) {
        SCOPED_TRACE(fragments);
        const auto folder = TestSupport::makeTempFolder();
        const auto file = folder / "camera.mov", copy = folder / "crashed.mov";
        MediaWriter::Settings s;
        MediaWriter::Video v;
        v.width = 32;
        v.height = 32;
        v.bitRate = 1'000'000;
        v.expectedFrameRate = 30;
        v.allowFrameReordering = false;
        v.realTime = true;
        s.video = v;
        s.fragmentInterval = fragments;
        MediaWriter writer(file, s);
        const double zero = 500;
        writer.startSession(zero);
        for (int n = 0; n <= 60; ++n) {
            ASSERT_TRUE(TestSupport::waitUntil([&] { return writer.isReadyForVideo(); }, 60000));
            ASSERT_TRUE(writer.appendVideo(colourFrame(32, 32, uint8_t(n * 4)), zero + 0.5 + n / 30.0));
            if (n == 45 && fragments > 0) {
                ASSERT_TRUE(TestSupport::waitUntil([&] { return writer.videoFramesWritten() >= 40; }, 60000));
                ASSERT_TRUE(TestSupport::waitUntil([&] {
                    std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
                    return !probe(copy, {"-show_frames", "-select_streams", "v"})["frames"].empty();
                }, 60000));
            }
        }
        writer.endSession(zero + 3);
        writer.finish();

        const auto probed = probe(file, {"-show_frames", "-select_streams", "v"});
        ASSERT_EQ(probed["frames"].size(), 61u);
        EXPECT_NEAR(number(probed["frames"][0]["pts_time"]), 0.5, 0.002);
        EXPECT_NEAR(number(probed["frames"][60]["pts_time"]), 2.5, 0.002);
        const auto* stream = streamOf(probed, "video");
        ASSERT_NE(stream, nullptr);
        EXPECT_NEAR(number((*stream)["start_time"]) + number((*stream)["duration"]), 3.0, 0.002) << "the end given";

        const MediaReader info(file);
        EXPECT_NEAR(info.duration(), 3.0, 0.002);
        ASSERT_EQ(info.videoTracks().size(), 1u);
        EXPECT_NEAR(info.videoTracks()[0].duration, 3.0, 0.002);
        VideoReader reader(file);
        const auto first = reader.next();
        ASSERT_TRUE(first);
        EXPECT_NEAR(first->time, 0.5, 0.002);
        const auto shown = UsualLook::middle(first->frame), sent = UsualLook::middle(colourFrame(32, 32, 0));
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(shown[c], sent[c], 12);

        if (fragments > 0) {
            const auto cut = probe(copy, {"-show_frames", "-select_streams", "v"});
            ASSERT_FALSE(cut["frames"].empty()) << "the cut-short movie reads";
            EXPECT_NEAR(number(cut["frames"][0]["pts_time"]), 0.5, 0.002);
        }
    }
}

namespace {

// Where each burst of a tone starts in a decoded mono track: the first loud sample after a tenth of a second
// of silence.
std::vector<double> burstOnsets(const std::vector<float>& samples, int rate)
{
    std::vector<double> onsets;
    int quiet = rate;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > 0.15f) {
            if (quiet >= rate / 10) onsets.push_back(double(i) / rate);
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return onsets;
}

} // namespace

TEST(MediaWriter, SoundFollowsItsTimesWhenItsClockRunsApartFromTheHosts)
{
    struct Case {
        const char* name;
        double drift;      // how much faster the sound's clock runs than the host's
        double jitter;     // seconds either way in the buffers' times
        double jumpBack;   // seconds the times step back by halfway (a source that restarts)
    };
    const Case cases[] = {
        {"a fast clock", 0.001, 0, 0},
        {"a slow clock with jittery times", -0.001, 0.003, 0},
        {"a fast clock with jittery times", 0.001, 0.003, 0},
        {"times that step back are laid where they say", 0, 0, 0.2},
    };
    constexpr int rate = 48000;
    constexpr double length = 30;
    constexpr double start = 500;
    const std::vector<double> bursts = {1, 6, 11, 16, 21, 26};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = TestSupport::makeTempFolder() / "voice.m4a";
        MediaWriter::Settings s;
        s.container = MediaWriter::Container::m4a;
        s.sounds = {MediaWriter::Sound{rate, 1, 128000}};
        MediaWriter writer(file, s);
        writer.startSession(start);
        const double sourceRate = rate * (1 + c.drift);
        std::uint32_t noise = 12345;
        double phase = 0;
        constexpr int chunk = 480;
        for (int64_t first = 0; first / sourceRate < length; first += chunk) {
            double stepped = first / sourceRate >= length / 2 ? c.jumpBack : 0;
            std::vector<float> samples(chunk);
            for (int i = 0; i < chunk; ++i) {
                const double host = (first + i) / sourceRate - stepped;
                const bool loud = std::any_of(bursts.begin(), bursts.end(),
                                              [&](double at) { return host >= at && host < at + 0.05; });
                samples[i] = loud ? float(0.5 * std::sin(phase)) : 0.0f;
                phase = loud ? phase + 2 * M_PI * 1000 / rate : 0;
            }
            noise = noise * 1664525u + 1013904223u;
            const double jitter = c.jitter * (double(noise >> 8) / double(1u << 24) * 2 - 1);
            const double time = start + first / sourceRate - stepped + jitter;
            ASSERT_TRUE(writer.appendSound(0, samples.data(), chunk, MediaWriter::SampleFormat::f32, time));
        }
        writer.finish();

        SoundReader reader(file, {0, rate, 1, SoundReader::SampleFormat::f32});
        const auto all = reader.readAll();
        std::vector<float> decoded(all.frames);
        std::memcpy(decoded.data(), all.bytes.data(), decoded.size() * sizeof(float));
        const auto onsets = burstOnsets(decoded, rate);
        ASSERT_EQ(onsets.size(), bursts.size());
        for (std::size_t i = 0; i < bursts.size(); ++i)
            EXPECT_NEAR(onsets[i], all.time + bursts[i], 0.003) << "burst " << i;
        EXPECT_NEAR(all.time + double(all.frames) / rate, length - c.jumpBack, 0.03) << "the track's length";
    }
}

TEST(MediaWriter, EachSoundTrackEndsWithThePictureHoweverItsBuffersWereStamped)
{
    // Two seconds of picture and of two sound tracks, fed as a recording feeds them: the end is told at the stop,
    // the sound goes on coming a little longer and is cut there by its own times, and the end is told again
    // before finishing. Whatever the times, no track may end more than one sound frame from the picture.
    struct Case {
        const char* name;
        double early = 0;    // seconds the buffers from 1.75 s on are stamped before their sound
        double late = 0;     // seconds the buffers from 1.5 s on are stamped after it
        bool cutAtStop = true;  // by each buffer's own time, as a recording does; else the sound stops at 2 s
        double toldFirst = 2;   // the end told before the sound's last buffers; 0: told only at the end
    };
    const Case cases[] = {
        {"times that run with the sound"},
        {"early times near the end lay more sound than time passed", 0.045},
        {"early times, the end told only after the last buffer", 0.045, 0, true, 0},
        {"a late time leaves silence and the sound still ends at the end", 0, 0.08},
        {"late times reaching past the end, not cut by the caller", 0, 0.08, false},
        {"an end told early and moved later keeps the sound up to it", 0, 0, false, 1.9},
    };
    constexpr int rate = 48000, chunk = 480, fps = 30;
    constexpr double zero = 100, length = 2, frameLength = 1024.0 / rate;
    for (const double fragments : {0.0, 0.5}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fragments > 0 ? ", in fragments" : ""));
            const auto file = TestSupport::makeTempFolder() / "take.mov";
            MediaWriter::Settings s;
            MediaWriter::Video v;
            v.width = 64;
            v.height = 64;
            v.bitRate = 1'000'000;
            v.expectedFrameRate = fps;
            v.allowFrameReordering = false;
            s.video = v;
            s.sounds = {MediaWriter::Sound{rate, 2, 192000}, MediaWriter::Sound{rate, 1, 128000}};
            s.fragmentInterval = fragments;
            MediaWriter writer(file, s);
            writer.startSession(zero);
            const auto stereo = tone(chunk, 2), mono = tone(chunk, 1, 220);
            int picture = 0;
            const auto picturesUntil = [&](double until) {
                for (; picture < fps * length && double(picture) / fps <= until; ++picture)
                    if (!writer.appendVideo(colourFrame(64, 64, uint8_t(picture * 4)), zero + double(picture) / fps))
                        return false;
                return true;
            };
            // The sound runs ahead of the pictures, so the last pictures, each waiting for room, see the writer
            // through all of it before the end is told. It goes on a tenth of a second past the stop, as a
            // capture winding down delivers it.
            for (int64_t first = 0; double(first) / rate < length + 0.1; first += chunk) {
                const double heard = double(first) / rate;
                ASSERT_TRUE(picturesUntil(heard - 0.3));
                if (c.toldFirst > 0 && heard >= c.toldFirst && heard < c.toldFirst + double(chunk) / rate)
                    writer.endSession(zero + c.toldFirst);
                const double time = zero + heard - (heard >= 1.75 ? c.early : 0) + (heard >= 1.5 ? c.late : 0);
                int frames = chunk;
                if (c.cutAtStop) {
                    if (time >= zero + length) continue;
                    frames = std::min(frames, int(std::ceil((zero + length - time) * rate)));
                } else if (heard >= length) {
                    break;
                }
                ASSERT_TRUE(writer.appendSound(0, stereo.data(), frames, MediaWriter::SampleFormat::s16, time));
                ASSERT_TRUE(writer.appendSound(1, mono.data(), frames, MediaWriter::SampleFormat::s16, time));
            }
            ASSERT_TRUE(picturesUntil(length));
            writer.endSession(zero + length);
            writer.finish();

            const auto probed = probe(file);
            const auto* video = streamOf(probed, "video");
            ASSERT_NE(video, nullptr);
            const double pictureEnd = number((*video)["start_time"]) + number((*video)["duration"]);
            EXPECT_NEAR(pictureEnd, length, 0.002);
            for (int track = 0; track < 2; ++track) {
                const auto* sound = streamOf(probed, "audio", track);
                ASSERT_NE(sound, nullptr);
                EXPECT_NEAR(number((*sound)["start_time"]) + number((*sound)["duration"]), pictureEnd, frameLength)
                    << "sound track " << track;
            }
            EXPECT_NEAR(number(probed["format"]["duration"]), length, frameLength) << "the file plays as long as the take";
        }
    }
}

TEST(MediaWriter, ALiveTakesSoundTracksEndWithItsPicture)
{
    // A take stopped at 1 s: sound stamped past the present (a monitor's, stamped when it will be heard) is
    // cut at the stop however soon it was laid, and sound that ended before it is made up with silence.
    struct Case {
        const char* name;
        double soundLasts;
    };
    for (const Case c : {Case{"stamped past the stop", 1.1}, Case{"ending before the stop", 0.97}}) {
        SCOPED_TRACE(c.name);
        const auto file = TestSupport::makeTempFolder() / "screen.mov";
        const double host = 812.5;
        MediaWriter::Settings s = liveTakeSettings();
        s.clock = [host] { return host + 1.0; };
        MediaWriter writer(file, s);
        writer.startSession(host);
        const int frames = int(std::lround(c.soundLasts * 48000));
        const auto sound = tone(frames, 2);
        ASSERT_TRUE(writer.appendSound(0, sound.data(), frames, MediaWriter::SampleFormat::s16, host));
        for (int i = 0; i < 60; ++i) {
            ASSERT_TRUE(TestSupport::waitUntil([&] { return writer.isReadyForVideo(); }, 60000));
            ASSERT_TRUE(writer.appendVideo(colourFrame(64, 36, uint8_t(i * 3)), host + i / 60.0));
        }
        // The sound was laid before the stop is told, as a busy machine's stop comes late.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return writer.videoFramesWritten() >= 1; }, 60000))
            << writer.videoFramesWritten();
        writer.endSession(host + 1.0);
        writer.finish();
        const auto probed = probe(file);
        const auto* video = streamOf(probed, "video");
        const auto* audio = streamOf(probed, "audio");
        ASSERT_TRUE(video && audio);
        EXPECT_NEAR(number((*video)["duration"]), 1.0, 0.002);
        EXPECT_NEAR(number((*audio)["duration"]), 1.0, 0.002);
        EXPECT_NEAR(number(probed["format"]["duration"]), 1.0, 0.002);
    }
}
