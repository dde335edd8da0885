// Putting takes in by copying their stored samples: the host's are never written again, and a joined take
// joins the next one by copying too.

#include "SpliceFixtures.h"

#include <MediaKit/Splicer.h>

#include <FoundationKit/Log.h>
#include <TestSupport.h>

#include <QProcess>

#include <gtest/gtest.h>

namespace splicer_copy_tests {

using namespace MediaKitTests::Splicing;
using MediaKit::MediaWriter;
using MediaKit::Splicer;
using RodeDid::Take;

fs::path folder()
{
    static const fs::path made = TestSupport::makeTempFolder("splicer-copy");
    return made;
}

// The checksum of every stored video sample, in stored order, as the ffmpeg command hands them out unchanged.
std::vector<std::string> packets(const fs::path& file)
{
    QProcess process;
    process.start("ffmpeg", {"-v", "error", "-nostdin", "-ignore_editlist", "1", "-i", QString::fromStdString(file.string()),
                             "-map", "0:v", "-c", "copy", "-f", "framemd5", "-"});
    EXPECT_TRUE(process.waitForFinished(120000));
    std::vector<std::string> sums;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
        if (line.startsWith('#') || line.trimmed().isEmpty()) continue;
        sums.push_back(line.section(',', -1).trimmed().toStdString());
    }
    return sums;
}

// Whether every one of `part`'s samples stands in `whole`, in its order.
bool holds(const std::vector<std::string>& whole, const std::vector<std::string>& part)
{
    auto at = whole.begin();
    for (const auto& sum : part) {
        at = std::find(at, whole.end(), sum);
        if (at == whole.end()) return false;
        ++at;
    }
    return !part.empty();
}

// Pictures a player shows of the file (its edit list applied), counted by decoding them.
int framesShown(const fs::path& file)
{
    const auto probed = MediaKitTests::probe(file, {"-count_frames", "-select_streams", "v:0"});
    const auto* video = MediaKitTests::streamOf(probed, "video");
    return video ? std::stoi((*video)["nb_read_frames"].get<std::string>()) : -1;
}

std::string codecOf(const fs::path& file)
{
    const auto probed = MediaKitTests::probe(file);
    const auto* video = MediaKitTests::streamOf(probed, "video");
    return video ? (*video)["codec_name"].get<std::string>() : "";
}

bool logged(const FoundationKit::LogCapture& capture, const std::string& fragment)
{
    return capture.contains("app.vantrel.Vantrel.import", fragment);
}

Movie recorded(double seconds, bool red, MediaWriter::Codec codec, int width = 320, int height = 180)
{
    Movie movie = movieOf(seconds, red, {}, width, height);
    movie.recorded = true;
    movie.codec = codec;
    return movie;
}

// A video another program made: H.264 High with reordered pictures, of another size, as ffmpeg writes it.
Take foreign(const std::string& name, double seconds)
{
    Take take;
    take.name = name;
    take.folder = folder() / name;
    fs::create_directories(take.folder);
    take.duration = seconds;
    take.source.width = take.source.pixelWidth = 256;
    take.source.height = take.source.pixelHeight = 144;
    take.fps = 30;
    EXPECT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i",
                                       "testsrc2=size=256x144:rate=30:duration=" + QString::number(seconds), "-c:v",
                                       "libx264", "-profile:v", "high", "-bf", "2", "-pix_fmt", "yuv420p",
                                       QString::fromStdString(take.videoURL().string())}));
    return take;
}

Take joined(const Take& guest, const Take& host, double at)
{
    return Splicer::splice(guest, host, at, {});
}

TEST(SplicerCopy, TwoOwnTakesJoinByCopyingEverySampleUnchanged)
{
    for (const auto codec : {MediaWriter::Codec::hevc, MediaWriter::Codec::h264}) {
        const std::string form = codec == MediaWriter::Codec::hevc ? "hevc" : "h264";
        SCOPED_TRACE(form);
        const Take host = makeTake(folder(), "own-host-" + form, recorded(2, true, codec));
        const Take guest = makeTake(folder(), "own-guest-" + form, recorded(1.5, false, codec));
        FoundationKit::LogCapture capture;
        // Between two key frames of the host: its pictures before and after the moment are kept whole.
        const Take joined = splicer_copy_tests::joined(guest, host, 0.7);
        EXPECT_TRUE(logged(capture, "the screen video copied"));
        EXPECT_FALSE(logged(capture, "encoded in the host's stored form"));
        EXPECT_FALSE(logged(capture, "written again"));
        const auto file = joined.videoURL();
        EXPECT_EQ(codecOf(file), form);
        const auto stored = packets(file);
        EXPECT_TRUE(holds(stored, packets(host.videoURL()))) << "the host's samples";
        EXPECT_TRUE(holds(stored, packets(guest.videoURL()))) << "the guest's samples";
        EXPECT_EQ(framesShown(file), 60 + 45);
        EXPECT_NEAR(joined.duration, 3.5, 1e-6);
        // The first and last picture of each stretch.
        for (const auto& [t, red, at] : std::vector<std::tuple<double, bool, double>>{
                 {0.0, true, 0.0}, {0.7 - 1 / 60.0, true, 0.7 - 1 / 30.0}, {0.7 + 1 / 60.0, false, 0},
                 {2.2 - 1 / 60.0, false, 1.5 - 1 / 30.0}, {2.2 + 1 / 60.0, true, 0.7}, {3.5 - 1 / 60.0, true, 2 - 1 / 30.0}}) {
            const auto seen = pictureAt(file, t);
            ASSERT_TRUE(seen) << t;
            EXPECT_EQ(seen->red, red) << t;
            EXPECT_NEAR(seen->green, greenAt(at, red ? 2 : 1.5), 4) << t;
        }
    }
}

TEST(SplicerCopy, AForeignVideoIsEncodedInTheHostsFormAndTheHostsSamplesAreCopied)
{
    const Take host = makeTake(folder(), "foreign-host", recorded(2, true, MediaWriter::Codec::h264));
    const Take guest = foreign("foreign-guest", 3);
    FoundationKit::LogCapture capture;
    const Take joined = splicer_copy_tests::joined(guest, host, 1.0);
    EXPECT_TRUE(logged(capture, "the guest's screen video encoded in the host's stored form: 3.000 s"));
    EXPECT_TRUE(logged(capture, "the screen video copied"));
    EXPECT_FALSE(logged(capture, "written again"));
    const auto file = joined.videoURL();
    EXPECT_EQ(codecOf(file), "h264");
    EXPECT_TRUE(holds(packets(file), packets(host.videoURL())));
    EXPECT_EQ(framesShown(file), 60 + 90);
    const auto guestFirst = pictureAt(file, 1.0 + 1 / 60.0);
    ASSERT_TRUE(guestFirst);
    EXPECT_FALSE(guestFirst->red && guestFirst->green > 150) << "the host showed where the guest goes in";
    EXPECT_FALSE(fs::exists(host.folder / ("fitted-" + joined.media->substr(7, 8) + ".mov")));
}

TEST(SplicerCopy, AChainOfPutInsKeepsTheFirstTakesSamplesEachTime)
{
    const Take first = makeTake(folder(), "chain-first", recorded(2, true, MediaWriter::Codec::hevc));
    const auto firstSamples = packets(first.videoURL());
    const Take video = foreign("chain-video", 1);
    const Take second = makeTake(folder(), "chain-second", recorded(1, false, MediaWriter::Codec::hevc));
    const Take third = makeTake(folder(), "chain-third", recorded(1.5, false, MediaWriter::Codec::hevc));
    struct Step {
        const Take* guest;
        double at;
        int frames;  // shown in the joined take
    };
    Take host = first;
    int frames = 60;
    for (const Step& step : {Step{&video, 0.5, 30}, Step{&second, 2.0, 30}, Step{&third, 1.7, 45}}) {
        SCOPED_TRACE(step.guest->name);
        FoundationKit::LogCapture capture;
        host = joined(*step.guest, host, step.at);
        frames += step.frames;
        EXPECT_TRUE(logged(capture, "the screen video copied"));
        EXPECT_FALSE(logged(capture, "written again"));
        EXPECT_EQ(logged(capture, "encoded in the host's stored form"), step.guest == &video);
        EXPECT_TRUE(holds(packets(host.videoURL()), firstSamples)) << "the first take's samples";
        EXPECT_TRUE(holds(packets(host.videoURL()), packets(step.guest == &video ? first.videoURL()
                                                                                 : step.guest->videoURL())));
        EXPECT_EQ(framesShown(host.videoURL()), frames);
    }
    // The last take sits at 1.7 s of the result, the first take's pictures on both sides of it.
    for (const auto& [t, red] : std::vector<std::pair<double, bool>>{{1.7 - 1 / 60.0, true}, {1.7 + 1 / 60.0, false},
                                                                     {3.2 - 1 / 60.0, false}, {3.2 + 1 / 60.0, true}}) {
        const auto seen = pictureAt(host.videoURL(), t);
        ASSERT_TRUE(seen) << t;
        EXPECT_EQ(seen->red, red) << t;
    }
}

TEST(SplicerCopy, AHostInAFormThisProgramDoesNotWriteIsWrittenOnceInTheRecordersForm)
{
    const Take host = foreign("unmatched-host", 1);
    const Take guest = makeTake(folder(), "unmatched-guest", recorded(1, true, MediaWriter::Codec::hevc, 256, 144));
    FoundationKit::LogCapture capture;
    const Take once = joined(guest, host, 0.5);
    EXPECT_TRUE(logged(capture, "the screen video written again"));
    EXPECT_EQ(framesShown(once.videoURL()), 60);
    // Now in the recorder's form: the next own take of that size joins it by copying.
    const Take next = makeTake(folder(), "unmatched-next", recorded(1, false, MediaWriter::Codec::hevc, 256, 144));
    FoundationKit::LogCapture again;
    const Take twice = joined(next, once, 1.5);
    EXPECT_TRUE(logged(again, "the screen video copied"));
    EXPECT_TRUE(holds(packets(twice.videoURL()), packets(once.videoURL())));
    EXPECT_EQ(framesShown(twice.videoURL()), 90);
}

TEST(SplicerCopy, TheCamerasFollowTheScreensRules)
{
    Take host = makeTake(folder(), "camera-host", recorded(2, true, MediaWriter::Codec::hevc));
    writeMovie(host.folder / "camera.mov", recorded(2, true, MediaWriter::Codec::hevc, 192, 144));
    host.webcam = RodeDid::Webcam{"camera.mov", 0};
    // The guest's camera another program made, of another size.
    Take guest = makeTake(folder(), "camera-guest", recorded(1, false, MediaWriter::Codec::hevc));
    ASSERT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=30:duration=1", "-c:v", "libx264",
                                       "-pix_fmt", "yuv420p", QString::fromStdString((guest.folder / "camera.mov").string())}));
    guest.webcam = RodeDid::Webcam{"camera.mov", 0};
    FoundationKit::LogCapture capture;
    const Take joined = splicer_copy_tests::joined(guest, host, 1.0);
    EXPECT_TRUE(logged(capture, "the guest's camera video encoded in the host camera's stored form"));
    EXPECT_TRUE(logged(capture, "the camera video copied"));
    EXPECT_FALSE(logged(capture, "written again"));
    ASSERT_TRUE(joined.webcam);
    const auto camera = joined.folder / joined.webcam->file;
    EXPECT_EQ(codecOf(camera), "hevc");
    EXPECT_TRUE(holds(packets(camera), packets(host.folder / "camera.mov")));
    EXPECT_EQ(framesShown(camera), 90);
}

} // namespace splicer_copy_tests
