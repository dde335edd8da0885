// Two takes the recorder made, one put into the other: their screen videos join by copying, every stored
// sample of both unchanged.

#include "ToneAndFlash.h"

#include <CaptureKit/Recorder.h>
#include <CaptureKit/SourceCatalog.h>

#include <MediaKit/MediaReader.h>
#include <MediaKit/Splicer.h>
#include <MediaKit/VideoReader.h>

#include <FoundationKit/Log.h>
#include <TestSupport.h>

#include <QProcess>

#include <gtest/gtest.h>

using namespace CaptureKit;

namespace {

// A take of a 320 × 240 corner of the display while a window there flashes, so every picture differs from
// the one before.
RodeDid::Take recordTake(const std::filesystem::path& parent, const std::string& name, int fps, int width, int height,
                         int flashes)
{
    RodeDid::Take take;
    take.name = name;
    take.folder = parent / name;
    std::filesystem::create_directories(take.folder);
    ToneAndFlash::FlashWindow flash(0, 0, width, height);
    SourceCatalog catalog;
    bool listed = false;
    catalog.refresh([&] { listed = true; });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return listed; }, 20000));
    auto capture = catalog.capture(CaptureSource::region(catalog.displays().front(), {0, 0, double(width), double(height)}));
    Recorder recorder;
    const auto shape = recorder.start(capture.filter, capture.crop, fps, {true, true}, take.videoURL());
    for (int i = 0; i < flashes; ++i) {
        flash.show(i % 2 == 0);
        ToneAndFlash::sleepUntil(hostTime() + 0.1);
    }
    const auto summary = recorder.stop();
    take.duration = MediaKit::MediaReader(take.videoURL()).duration();
    take.source.width = take.source.pixelWidth = shape.pixelWidth;
    take.source.height = take.source.pixelHeight = shape.pixelHeight;
    take.fps = fps;
    take.sound = summary.sound;
    return take;
}

// The checksum of every stored video sample, in stored order.
std::vector<std::string> packets(const std::filesystem::path& file)
{
    QProcess process;
    process.start("ffmpeg", {"-v", "error", "-nostdin", "-ignore_editlist", "1", "-i", QString::fromStdString(file.string()),
                             "-map", "0:v", "-c", "copy", "-f", "framemd5", "-"});
    EXPECT_TRUE(process.waitForFinished(120000));
    std::vector<std::string> sums;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
        if (!line.startsWith('#') && !line.trimmed().isEmpty()) sums.push_back(line.section(',', -1).trimmed().toStdString());
    return sums;
}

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

// The pictures decoded as a player shows them, and each track's length.
struct Shown {
    int frames = -1;
    std::vector<double> lengths;
};

Shown shown(const std::filesystem::path& file)
{
    QProcess process;
    process.start("ffprobe", {"-v", "error", "-count_frames", "-show_entries", "stream=codec_type,nb_read_frames,duration",
                              "-of", "csv=p=0", QString::fromStdString(file.string())});
    EXPECT_TRUE(process.waitForFinished(120000));
    Shown found;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
        const auto fields = line.trimmed().split(',');
        if (fields.size() < 3) continue;
        if (fields[0] == "video") found.frames = fields[2].toInt();
        found.lengths.push_back(fields[1].toDouble());
    }
    return found;
}

// When each picture our reader shows begins.
std::vector<double> pictures(const std::filesystem::path& file)
{
    std::vector<double> found;
    MediaKit::VideoReader reader(file);
    while (auto sample = reader.next()) found.push_back(sample->time);
    return found;
}

std::string listed(const std::vector<double>& times)
{
    std::string text;
    for (const double time : times) text += std::to_string(time) + " ";
    return text;
}

} // namespace

TEST(Sound_RecordedSplice, TwoTakesOfTheRecorderJoinByCopyingEveryStoredSample)
{
    const auto parent = TestSupport::makeTempFolder("recorded-splice");
    struct Case {
        const char* name;
        int fps, width, height;
        const char* codec;
    };
    // The recorder stores a small picture as HEVC and one of many pixels a second as H.264.
    for (const Case& c : {Case{"hevc", 30, 320, 240, "hevc"}, Case{"h264", 60, 1280, 720, "h264"}}) {
        SCOPED_TRACE(c.name);
        const auto host = recordTake(parent, std::string("host-") + c.name, c.fps, c.width, c.height, 15);
        const auto guest = recordTake(parent, std::string("guest-") + c.name, c.fps, c.width, c.height, 10);
        const int hostFrames = shown(host.videoURL()).frames, guestFrames = shown(guest.videoURL()).frames;
        ASSERT_GT(hostFrames, 10);
        ASSERT_GT(guestFrames, 5);

        FoundationKit::LogCapture capture;
        const auto joined = MediaKit::Splicer::splice(guest, host, host.duration / 2, {});
        EXPECT_TRUE(capture.contains("app.vantrel.Vantrel.import", "the screen video copied"));
        EXPECT_FALSE(capture.contains("app.vantrel.Vantrel.import", "written again"));
        EXPECT_FALSE(capture.contains("app.vantrel.Vantrel.import", "encoded in the host's stored form"));

        const auto file = joined.videoURL();
        const auto stored = packets(file);
        EXPECT_TRUE(holds(stored, packets(host.videoURL()))) << "the host's samples";
        EXPECT_TRUE(holds(stored, packets(guest.videoURL()))) << "the guest's samples";
        // Every picture of both takes at its own time: the host's up to the moment, the guest's, then the host's
        // from the one on screen at the moment, and nothing else, not even for a fraction of a millisecond where
        // an edit's rounded times meet. FFmpeg's own reader is no judge here: at an edit list's inner join it
        // shows pre-roll pictures, or leaves out the one on screen, by where the moment falls.
        const auto seconds = [](double time) {
            return double(MediaKit::Splicer::ticksOf(time)) / MediaKit::Splicer::ticks;
        };
        const double moment = seconds(host.duration / 2), guestLasts = seconds(guest.duration);
        const auto ofHost = pictures(host.videoURL()), ofGuest = pictures(guest.videoURL());
        ASSERT_EQ(int(ofHost.size()), hostFrames);
        ASSERT_EQ(int(ofGuest.size()), guestFrames);
        std::vector<double> expected;
        for (const double time : ofHost)
            if (time < moment) expected.push_back(time);
        for (const double time : ofGuest) expected.push_back(moment + time);
        for (std::size_t i = 0; i < ofHost.size(); ++i)
            if (i + 1 == ofHost.size() || ofHost[i + 1] > moment)
                expected.push_back(std::max(moment, ofHost[i]) + guestLasts);
        const auto joinedPictures = pictures(file);
        ASSERT_EQ(joinedPictures.size(), expected.size())
            << "moment " << moment << ", the guest lasting " << guestLasts
            << "\nshown:    " << listed(joinedPictures) << "\nexpected: " << listed(expected)
            << "\nhost:     " << listed(ofHost) << "\nguest:    " << listed(ofGuest);
        // The edit list's times are whole milliseconds of the movie's.
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(joinedPictures[i], expected[i], 1e-3) << "picture " << i;
        const Shown result = shown(file);
        // The two sound tracks, in step with the pictures to within a frame.
        ASSERT_EQ(result.lengths.size(), 3u);
        for (const double length : result.lengths) EXPECT_NEAR(length, joined.duration, 1.0 / c.fps) << length;
        QProcess probe;
        probe.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=codec_name", "-of",
                                "csv=p=0", QString::fromStdString(file.string())});
        ASSERT_TRUE(probe.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()).trimmed().toStdString(), c.codec);
    }
}
