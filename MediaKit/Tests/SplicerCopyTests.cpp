// Putting takes in by copying their stored samples: the host's are never written again, and a joined take
// joins the next one by copying too.

#include "SpliceFixtures.h"

#include <MediaKit/KeptVersions.h>
#include <MediaKit/Splicer.h>
#include <MediaKit/VideoReader.h>

#include <FoundationKit/Log.h>
#include <TestSupport.h>

#include <QProcess>

#include <fstream>
#include <sstream>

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

// The edit list's times count in the movie's scale: at a moment between two of its ticks, with a guest whose
// length is not a whole number of them, no stretch may show, at its ends, pictures stored beside it.
TEST(SplicerCopy, AJoinBetweenTheMoviesTicksShowsEveryPictureFromItsOwnSide)
{
    for (const auto codec : {MediaWriter::Codec::hevc, MediaWriter::Codec::h264}) {
        const std::string form = codec == MediaWriter::Codec::hevc ? "hevc" : "h264";
        SCOPED_TRACE(form);
        const double guestLasts = 1.5 + 1 / 30.0, at = 0.7004;
        const Take host = makeTake(folder(), "between-host-" + form, recorded(2, true, codec));
        const Take guest = makeTake(folder(), "between-guest-" + form, recorded(guestLasts, false, codec));
        FoundationKit::LogCapture capture;
        const Take joined = splicer_copy_tests::joined(guest, host, at);
        EXPECT_TRUE(logged(capture, "the screen video copied"));
        MediaKit::VideoReader reader(joined.videoURL());
        int shown = 0;
        while (const auto sample = reader.next()) {
            const double middle = sample->time + sample->duration / 2;
            const bool ofGuest = middle >= at && middle < at + guestLasts;
            const auto pixel = MediaKit::UsualLook::middle(sample->frame);
            EXPECT_EQ(pixel[0] > pixel[2], !ofGuest) << "the picture at " << sample->time << " for " << sample->duration;
            ++shown;
        }
        EXPECT_GE(shown, 60 + 46);
    }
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
    // Thirty seconds, small so that encoding them stays quick.
    const Take guest = foreign("foreign-guest", 30);
    FoundationKit::LogCapture capture;
    const Take joined = splicer_copy_tests::joined(guest, host, 1.0);
    EXPECT_TRUE(logged(capture, "the guest's screen video encoded in the host's stored form: 30.000 s"));
    EXPECT_TRUE(logged(capture, "the screen video copied"));
    EXPECT_FALSE(logged(capture, "written again"));
    const auto file = joined.videoURL();
    EXPECT_EQ(codecOf(file), "h264");
    EXPECT_TRUE(holds(packets(file), packets(host.videoURL())));
    EXPECT_EQ(framesShown(file), 60 + 900);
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

std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Three put-ins in a row: each movie a take stops naming is kept as a short list of the next one's stretches,
// and undoing them writes each back byte for byte, the first one through the two after it.
TEST(KeptVersions, EachReplacedMovieIsKeptAsStretchesOfTheNextAndComesBackByteForByte)
{
    Take host = makeTake(folder(), "kept-first", recorded(3, true, MediaWriter::Codec::hevc));
    std::vector<std::pair<fs::path, std::string>> versions{{host.videoURL(), bytesOf(host.videoURL())}};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const Take guest = makeTake(folder(), "kept-guest-" + std::to_string(round), recorded(1, false, MediaWriter::Codec::hevc));
        const fs::path old = host.videoURL();
        host = joined(guest, host, 1.0 + round);
        ASSERT_TRUE(MediaKit::KeptVersions::keep(old, host.videoURL()));
        EXPECT_FALSE(fs::exists(old));
        ASSERT_TRUE(fs::exists(MediaKit::KeptVersions::listOf(old)));
        // What the new movie holds of the old is not stored again: the list keeps the boxes around the samples,
        // which in movies this small are a third of them.
        EXPECT_LT(fs::file_size(MediaKit::KeptVersions::listOf(old)), versions.back().second.size() / 2);
        versions.emplace_back(host.videoURL(), bytesOf(host.videoURL()));
    }
    // The middle one comes back first, the way undo goes; the first then draws on it.
    ASSERT_TRUE(MediaKit::KeptVersions::bringBack(versions[2].first));
    EXPECT_EQ(bytesOf(versions[2].first), versions[2].second);
    EXPECT_FALSE(fs::exists(MediaKit::KeptVersions::listOf(versions[2].first)));
    // The first draws on the second, itself kept as stretches of the third: both are written back.
    ASSERT_TRUE(MediaKit::KeptVersions::bringBack(versions[0].first));
    for (const auto& [movie, bytes] : versions) {
        EXPECT_TRUE(fs::exists(movie)) << movie;
        EXPECT_EQ(bytesOf(movie), bytes) << movie;
        EXPECT_FALSE(fs::exists(MediaKit::KeptVersions::listOf(movie))) << movie;
    }
    EXPECT_EQ(framesShown(versions[0].first), 90);
}

// Where keeping would lose or gain nothing, the movie stays whole; a damaged list brings nothing back.
TEST(KeptVersions, AMovieStaysWholeUnlessItIsMostlyInTheOtherAndNotAskedForAgain)
{
    const Take host = makeTake(folder(), "kept-refused", recorded(2, true, MediaWriter::Codec::hevc));
    const Take guest = makeTake(folder(), "kept-refused-guest", recorded(1, false, MediaWriter::Codec::hevc));
    const Take once = joined(guest, host, 1.0);
    const fs::path stranger = host.folder / "stranger.mov";
    fs::copy_file(guest.videoURL(), stranger);

    // Shares none of its samples with the stranger.
    EXPECT_FALSE(MediaKit::KeptVersions::keep(host.videoURL(), stranger));
    // In another folder.
    EXPECT_FALSE(MediaKit::KeptVersions::keep(guest.videoURL(), once.videoURL()));
    // Asked for again (an undo brought it back) and not released since.
    ASSERT_TRUE(MediaKit::KeptVersions::bringBack(host.videoURL()));
    EXPECT_FALSE(MediaKit::KeptVersions::keep(host.videoURL(), once.videoURL()));
    for (const fs::path& movie : {host.videoURL(), guest.videoURL(), stranger}) {
        EXPECT_TRUE(fs::exists(movie)) << movie;
        EXPECT_FALSE(fs::exists(MediaKit::KeptVersions::listOf(movie))) << movie;
    }

    MediaKit::KeptVersions::release(host.videoURL());
    const std::string bytes = bytesOf(host.videoURL());
    ASSERT_TRUE(MediaKit::KeptVersions::keep(host.videoURL(), once.videoURL()));
    const fs::path list = MediaKit::KeptVersions::listOf(host.videoURL());
    const std::string good = bytesOf(list);
    // A list naming a path, a cut one, and one whose stretches no longer give the movie (the newer one changed).
    std::string elsewhere = good;
    const std::string name = once.videoURL().filename().string();
    elsewhere.replace(elsewhere.find(name), name.size(), std::string(name.size(), 'x').replace(0, 3, "../"));
    for (const std::string& damaged : {elsewhere, good.substr(0, good.size() / 2)}) {
        { std::ofstream(list, std::ios::binary | std::ios::trunc) << damaged; }
        EXPECT_FALSE(MediaKit::KeptVersions::bringBack(host.videoURL()));
        EXPECT_FALSE(fs::exists(host.videoURL()));
    }
    { std::ofstream(list, std::ios::binary | std::ios::trunc) << good; }
    const std::string newer = bytesOf(once.videoURL());
    {
        std::fstream changed(once.videoURL(), std::ios::binary | std::ios::in | std::ios::out);
        changed.seekp(std::streamoff(newer.size() / 2));
        changed.put(char(~newer[newer.size() / 2]));
    }
    EXPECT_FALSE(MediaKit::KeptVersions::bringBack(host.videoURL()));
    EXPECT_FALSE(fs::exists(host.videoURL()));
    { std::ofstream(once.videoURL(), std::ios::binary | std::ios::trunc) << newer; }
    ASSERT_TRUE(MediaKit::KeptVersions::bringBack(host.videoURL()));
    EXPECT_EQ(bytesOf(host.videoURL()), bytes);
}

// A put-in inside one of the host's pictures: the player shows that picture up to the moment and, after the
// guest, for the rest of its time, as the host's time after the moment moves on by the guest's length. It is
// never shown for longer than its own length, and every moment of the joined take shows one picture.
TEST(SplicerCopy, ThePlayerShowsAPictureCutByThePutInForItsOwnLengthInAll)
{
    const Take host = makeTake(folder(), "cut-picture-host", recorded(2, true, MediaWriter::Codec::h264));
    const Take guest = makeTake(folder(), "cut-picture-guest", recorded(1.5, false, MediaWriter::Codec::h264));
    const Take cut = joined(guest, host, 0.71);
    MediaKit::VideoReader reader(cut.videoURL());
    reader.setRange(0);
    std::vector<MediaKit::VideoReader::Sample> shown;
    while (auto sample = reader.next()) shown.push_back(std::move(*sample));
    double total = 0;
    double before = 0;
    double after = 0;
    for (const auto& sample : shown) {
        total += sample.duration;
        EXPECT_LE(sample.duration, 1 / 30.0 + 1e-6) << sample.time;
        if (std::abs(sample.time - 0.7) < 1e-6) before = sample.duration;
        if (std::abs(sample.time - 2.21) < 1e-6) after = sample.duration;
    }
    EXPECT_NEAR(total, 3.5, 1e-6);
    EXPECT_EQ(shown.size(), 60u + 45u + 1u) << "the cut picture in its two parts";
    EXPECT_NEAR(before, 0.01, 1e-6);
    EXPECT_NEAR(after + before, 1 / 30.0, 1e-6);
    const auto first = pictureAt(cut.videoURL(), 0.705);
    const auto second = pictureAt(cut.videoURL(), 2.22);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->red && second->red);
    EXPECT_NEAR(first->green, second->green, 1) << "the same picture on both sides of the guest";
}

} // namespace splicer_copy_tests

