// Takes whose files are written as a recording writes them (in fragments, on the host's clock), exported and
// joined with others as a user does: the camera must reach every frame of the recording's own stretches.

#include "Probe.h"
#include "SpliceFixtures.h"

#include <MediaKit/EditList.h>
#include <MediaKit/Exporter.h>
#include <MediaKit/Importer.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/Splicer.h>
#include <MediaKit/VideoReader.h>

#include <TestSupport.h>

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

using MediaKit::Exporter;
using MediaKit::Splicer;
using RodeDid::Take;
using namespace MediaKitTests::Splicing;

namespace recorded_take_tests {

// A take as the program records it: a blue screen and a red camera, both HEVC in fragments on the host clock.
Take recordedTake(const fs::path& root, const std::string& name, double seconds)
{
    Movie screen = movieOf(seconds, false, {}, 320, 180);
    screen.live = true;
    screen.codec = MediaKit::MediaWriter::Codec::hevc;
    Take take = makeTake(root, name, screen);
    Movie camera = movieOf(seconds, true, {}, 64, 48);
    camera.live = true;
    camera.codec = MediaKit::MediaWriter::Codec::hevc;
    writeMovie(take.folder / "camera.mov", camera);
    take.webcam = RodeDid::Webcam{"camera.mov", 0};
    take.webcamLook = RodeDid::WebcamLook{};
    return take;
}

fs::path exported(const Take& take, const std::string& name)
{
    Exporter::Settings settings;
    settings.fps = 10;
    const fs::path out = take.folder.parent_path() / (name + ".mp4");
    Exporter().exportTake(take, take.style, settings, out, {});
    return out;
}

// The export's time of a take time inside one of the take's pieces.
std::optional<double> outputTime(const Take& take, double s)
{
    for (const auto& piece : take.reel().pieces())
        if (piece.from <= s && s < piece.to) return piece.at + (s - piece.from);
    return std::nullopt;
}

// Whether the exported frame at take time `s` shows the red camera in the camera's spot.
bool cameraAt(const fs::path& movie, const Take& take, double s)
{
    const auto t = outputTime(take, s);
    EXPECT_TRUE(t) << s << " is not in a piece";
    if (!t) return false;
    const auto sample = MediaKit::VideoReader(movie).frame(*t);
    if (!sample) return false;
    const MediaKit::Frame& f = sample->frame;
    const auto spot = take.webcamLook.value_or(RodeDid::WebcamLook()).place({double(f.width()), double(f.height())}).frame;
    const uint8_t* p = f.row(int(spot.midY())) + 4 * int(spot.midX());
    return p[2] > 150 && p[0] < 100;
}

TEST(RecordedCamera, ShowsInTheWholeExportOfItsTake)
{
    const auto root = TestSupport::makeTempFolder("recorded-camera");
    const Take take = recordedTake(root, "take", 3);
    const fs::path out = exported(take, "out");
    EXPECT_EQ(MediaKitTests::decodeComplaints(out), "");
    for (double t : {0.2, 1.0, 1.9, 2.8}) EXPECT_TRUE(cameraAt(out, take, t)) << t;
}

TEST(RecordedCamera, ItsEditListReachesTheEndOfItsPictures)
{
    const auto root = TestSupport::makeTempFolder("recorded-spans");
    const Take take = recordedTake(root, "take", 3);
    const fs::path camera = take.folder / "camera.mov";
    const MediaKit::MediaReader reader(camera);
    const auto& track = reader.videoTracks().front();
    const auto spans = MediaKit::EditList::spans(camera, track.id, track.duration, 0.5);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_NEAR(spans[0].lower, 0.5, 0.02);
    EXPECT_NEAR(spans[0].upper, 3.5, 0.05);
}

TEST(RecordedCamera, StaysInItsPiecesWhenATakeWithoutOneIsPutInThenAPictureThenAVideo)
{
    const auto root = TestSupport::makeTempFolder("recorded-put-in");
    const Take host = recordedTake(root, "host", 3);
    const Take plain = makeTake(root, "plain", movieOf(1, false, {}, 320, 180));

    // A picture and a phone's video (upright, reordered frames, sound), brought in as the program does.
    const fs::path png = root / "picture.png";
    QImage grey(200, 120, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    ASSERT_TRUE(grey.save(QString::fromStdString(png.string())));
    const fs::path phone = root / "phone.mov";
    ASSERT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "color=c=green:size=90x160:rate=30:duration=2", "-f",
                                       "lavfi", "-i", "sine=frequency=440:duration=2", "-c:v", "libx265", "-x265-params",
                                       "log-level=error", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest",
                                       QString::fromStdString(phone.string())}));
    const auto noSave = [](const Take&) {};
    const Take picture = MediaKit::Importer::take(png, {}, {}, root, noSave);
    const Take video = MediaKit::Importer::take(phone, {}, {}, root, noSave);

    struct Step {
        const Take* guest;
        double at;
        std::vector<double> hostTimes;   // joined times in the host's own pieces
        std::vector<double> guestTimes;  // in the guests' stretches
    };
    // Lengths: host 3, plain 1, picture 10 (4 shown: the rest becomes a cut), video 2. Times are the joined take's.
    const std::vector<Step> steps{
        {&plain, 1.0, {0.5, 2.5, 3.8}, {1.5}},
        {&picture, 2.5, {0.5, 2.2, 12.8, 13.8}, {1.5, 3.0, 6.0}},
        {&video, 13.0, {0.5, 2.2, 12.8, 15.5}, {1.5, 3.0, 14.0}},
        {&plain, 0.5, {0.2, 1.8, 3.2, 13.8, 16.5}, {1.0, 2.5, 5.0, 15.0}},
    };
    Take joined = host;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("put-in " + std::to_string(i + 1));
        joined = Splicer::splice(*step.guest, joined, step.at, {});
        ASSERT_TRUE(joined.webcam);
        EXPECT_EQ(MediaKitTests::decodeComplaints(joined.videoURL()), "");
        EXPECT_EQ(MediaKitTests::decodeComplaints(*joined.webcamURL()), "");
        const fs::path out = exported(joined, "joined-" + std::to_string(i + 1));
        EXPECT_EQ(MediaKitTests::decodeComplaints(out), "");
        for (double t : step.hostTimes) EXPECT_TRUE(cameraAt(out, joined, t)) << t;
        for (double t : step.guestTimes) EXPECT_FALSE(cameraAt(out, joined, t)) << t;
    }
}

// A take whose screen is an HEVC movie made by another encoder, with open groups of pictures (its key frames
// after the first are CRA pictures), as an earlier recording or another program's video may be.
Take openGroupTake(const fs::path& root, const std::string& name, double seconds, bool red)
{
    Take take = makeTake(root, name, movieOf(seconds, red));
    const QString colour = red ? "red" : "blue";
    EXPECT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i",
                                       "color=c=" + colour + ":size=160x90:rate=30:duration=" + QString::number(seconds),
                                       "-c:v", "libx265", "-x265-params", "log-level=error:keyint=15:bframes=0:open-gop=1",
                                       "-pix_fmt", "yuv420p", "-tag:v", "hvc1", "-f", "mov",
                                       QString::fromStdString(take.videoURL().string())}));
    return take;
}

TEST(JoinedRecording, DecodesWholeAndShowsEachTakeWhereItWasPut)
{
    struct Case {
        const char* name;
        bool openGroups;  // the takes' screens made by another encoder, else by our writer
        std::vector<double> at;  // each put-in of the guest, into the last one's result
        // Joined times and whether the host (red) shows there, after the last put-in.
        std::vector<std::pair<double, bool>> shows;
    };
    const std::vector<Case> cases{
        // Host 3 s, guest 1 s.
        {"open groups of pictures", true, {1.6}, {{0.5, true}, {2.1, false}, {2.7, true}, {3.8, true}}},
        // Each moment between key frames: the joined recording's stretches are lists of samples apart.
        {"onto a joined recording", false, {1.2, 2.7}, {{0.5, true}, {1.7, false}, {2.4, true}, {3.2, false}, {4.5, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto root = TestSupport::makeTempFolder("joined-recording");
        Take host, guest;
        if (c.openGroups) {
            host = openGroupTake(root, "host", 3, true);
            guest = openGroupTake(root, "guest", 1, false);
        } else {
            Movie red = movieOf(3, true), blue = movieOf(1, false);
            red.codec = blue.codec = MediaKit::MediaWriter::Codec::hevc;
            host = makeTake(root, "host", red);
            guest = makeTake(root, "guest", blue);
        }
        Take joined = host;
        for (double at : c.at) {
            // A copy given up for writing again tells no progress backwards.
            std::vector<double> told;
            joined = Splicer::splice(guest, joined, at, [&](double p) { told.push_back(p); });
            EXPECT_TRUE(std::is_sorted(told.begin(), told.end())) << ::testing::PrintToString(told);
            EXPECT_EQ(MediaKitTests::decodeComplaints(joined.videoURL()), "") << "put in at " << at;
        }
        for (const auto& [t, red] : c.shows) {
            const auto seen = pictureAt(joined.videoURL(), t);
            ASSERT_TRUE(seen) << t;
            EXPECT_EQ(seen->red, red) << t;
        }
    }
}

} // namespace recorded_take_tests
