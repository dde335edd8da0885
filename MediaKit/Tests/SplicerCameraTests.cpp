/*
 * Splices small generated takes into one another and checks what becomes of their cameras, camera
 * angles and pointer pictures. The fixtures colour each picture, so that red or blue tells whose
 * camera it came from and green tells its time in that camera. The tests list the folders before a
 * splice, join the takes, read the tag out of the joined screen's name and compare the new file
 * names with it. Where a camera was joined, its edit spans and single pictures are then held
 * against times worked out by hand. The last test runs a table of bad cameras and checks both the
 * reason given and that no joined camera file stays behind.
 */
#include "SpliceFixtures.h"

#include <MediaKit/EditList.h>
#include <MediaKit/Splicer.h>

#include <RodeDid/CursorTrack.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using MediaKit::Splicer;
using RodeDid::Take;
using namespace MediaKitTests::Splicing;

namespace splicer_camera_tests {

// The joined screen is named "screen-", then the tag, then ".mov": the prefix is 7 characters long
// and the tag 8. A take without media gives an empty string here, and substr then throws
// std::out_of_range instead of returning an empty tag.
std::string tagOf(const Take& joined) { return joined.media.value_or("").substr(7, 8); }

// A camera video beside the take, `seconds` long, starting at `offset` on the take's time.
void giveCamera(Take& take, bool red, double seconds, double offset)
{
    writeMovie(take.folder / "camera.mov", movieOf(seconds, red, {}, 64, 48));
    // The offset stands only in the take's entry. The movie's own pictures start at 0, so a camera
    // time is the take's time less this offset.
    take.webcam = RodeDid::Webcam{"camera.mov", offset};
    take.webcamLook = RodeDid::WebcamLook{};
    // The two sizes differ so that comparing looks shows whose was kept.
    take.webcamLook->size = red ? 0.2 : 0.3;
}

// Checks that the joined camera shows, at `t`, the picture its source camera had at `cameraTime`
// of its `cameraLength` seconds. A failed ASSERT in here leaves only this helper, and the calling
// test goes on.
void expectCamera(const fs::path& file, double t, bool red, double cameraTime, double cameraLength)
{
    const auto seen = pictureAt(file, t);
    ASSERT_TRUE(seen) << t;
    EXPECT_EQ(seen->red, red) << t;
    // Green climbs by 190 over the whole camera, so 8 steps are about 0.08 s of a 2 s camera and
    // 0.04 s of a 1 s one: room for lossy coding and about a picture's slip, but not for a wrong
    // offset.
    EXPECT_NEAR(seen->green, greenAt(cameraTime, cameraLength), 8) << t;
}

TEST(SplicerCameras, BothCamerasAreLaidAtTheirOffsets)
{
    // Host camera at 0.5 s, guest camera at −0.3 s (laid as 0); the guest goes in at 1 s.
    const auto root = TestSupport::makeTempFolder("splice-cameras");
    Take host = makeTake(root, "host", movieOf(2, true));
    Take guest = makeTake(root, "guest", movieOf(1, false));
    giveCamera(host, true, 2, 0.5);
    giveCamera(guest, false, 1, -0.3);
    const auto before = contents(root);
    std::vector<double> progress;
    const Take joined = Splicer::splice(guest, host, 1, [&](double p) { progress.push_back(p); });
    // Both screens have the same size, rate and codec, so no progress from fitting the guest is
    // expected between 0.05 and 0.7.
    EXPECT_EQ(spliceStepsTold(progress), std::vector<double>{});
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](double p) { return p > 0.9 && p < 0.95; }))
        << "nothing told while the cameras were written";

    const std::string tag = tagOf(joined);
    // A cursor file is expected although neither take was given a pointer.
    EXPECT_EQ(newNames(before, root), (std::set<std::string>{"host/screen-" + tag + ".mov", "host/camera-" + tag + ".mov",
                                                             "host/cursor-" + tag + ".json"}));
    // The joined entry's offset is 0 because the late start now lies in the file itself: its first
    // span begins at 0.5 s.
    ASSERT_EQ(joined.webcam, (RodeDid::Webcam{"camera-" + tag + ".mov", 0}));
    EXPECT_EQ(joined.webcamLook, host.webcamLook);
    const fs::path camera = *joined.webcamURL();
    const auto probed = MediaKitTests::probe(camera);
    ASSERT_FALSE(probed.empty());
    EXPECT_EQ((*MediaKitTests::streamOf(probed, "video"))["codec_name"], "h264");
    EXPECT_EQ(MediaKitTests::streamOf(probed, "audio"), nullptr);

    // Pictures from 0.5 s to the end without a pause (pieces whose media runs on share one edit).
    const auto spans = MediaKit::EditList::spans(camera, 1, 0, 0);
    ASSERT_FALSE(spans.empty());
    EXPECT_NEAR(spans.front().lower, 0.5, 1e-3);
    // The host's camera would last until 2.5 s of the host's time, but the host ends at 2 s. With
    // the guest's second added, the joined camera must therefore stop at 3 s, not 3.5 s.
    EXPECT_NEAR(spans.back().upper, 3, 1e-3);
    for (std::size_t i = 1; i < spans.size(); ++i) EXPECT_NEAR(spans[i].lower, spans[i - 1].upper, 1e-3) << i;
    // The joined take is the host up to 1 s, the guest up to 2 s, then the host again. At 2.25 s
    // the host is at 1.25 s of its own time and its camera, begun at 0.5 s, at 0.75 s. At 1.25 s
    // the guest's camera is at 0.25 s, a green of 78; had its offset of −0.3 s been counted it
    // would be at 0.55 s, a green of about 134.
    expectCamera(camera, 0.75, true, 0.25, 2);
    expectCamera(camera, 1.25, false, 0.25, 1);
    expectCamera(camera, 2.25, true, 0.75, 2);
}

TEST(SplicerCameras, APictureAfterAGapShowsAtItsTime)
{
    // Only the host has a camera: it pauses for the guest's stretch, an empty edit in the middle.
    const auto root = TestSupport::makeTempFolder("splice-camera-gap");
    Take host = makeTake(root, "host", movieOf(2, true));
    const Take guest = makeTake(root, "guest", movieOf(1, false));
    giveCamera(host, true, 2, 0);
    const Take joined = Splicer::splice(guest, host, 1, {});
    const fs::path camera = *joined.webcamURL();
    const auto spans = MediaKit::EditList::spans(camera, 1, 0, 0);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_NEAR(spans[0].upper, 1, 1e-3);
    EXPECT_NEAR(spans[1].lower, 2, 1e-3);
    EXPECT_NEAR(spans[1].upper, 3, 1e-3);
    // The reader the player and the export use shows the picture after the gap at its own time.
    expectCamera(camera, 0.5, true, 0.5, 2);
    expectCamera(camera, 2.25, true, 1.25, 2);
    expectCamera(camera, 2.9, true, 1.9, 2);
    MediaKit::VideoReader reader(camera);
    // The range starts where the second span does, so the first picture must carry the time 2 s,
    // not the 1 s it has in the host's camera.
    reader.setRange(2, 2.2);
    const auto first = reader.next();
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->time, 2, 1e-3);

    // Put in again, the joined camera keeps its pause: the pictures the demuxer shows there are not its own.
    const Take plainHost = makeTake(root, "plain-host", movieOf(1, false));
    // The joined take is now the guest and goes in at 0, ahead of the new host, so its spans and
    // picture times must come out unmoved.
    const Take again = Splicer::splice(joined, plainHost, 0, {});
    const auto againSpans = MediaKit::EditList::spans(*again.webcamURL(), 1, 0, 0);
    ASSERT_EQ(againSpans.size(), 2u);
    EXPECT_NEAR(againSpans[0].lower, 0, 1e-3);
    EXPECT_NEAR(againSpans[0].upper, 1, 1e-3);
    EXPECT_NEAR(againSpans[1].lower, 2, 1e-3);
    EXPECT_NEAR(againSpans[1].upper, 3, 1e-3);
    expectCamera(*again.webcamURL(), 2.25, true, 1.25, 2);

    // Only the guest has one: its look comes with it.
    Take plain = makeTake(root, "plain", movieOf(1, true));
    Take filmed = makeTake(root, "filmed", movieOf(1, false));
    giveCamera(filmed, false, 1, 0);
    const Take joinedFilmed = Splicer::splice(filmed, plain, 0.5, {});
    EXPECT_EQ(joinedFilmed.webcamLook, filmed.webcamLook);
    // The guest runs from 0.5 to 1.5 s of the joined take, so 1.0 s shows the middle of its
    // camera.
    expectCamera(*joinedFilmed.webcamURL(), 1.0, false, 0.5, 1);
    const auto guestSpans = MediaKit::EditList::spans(*joinedFilmed.webcamURL(), 1, 0, 0);
    ASSERT_EQ(guestSpans.size(), 1u);
    EXPECT_NEAR(guestSpans[0].lower, 0.5, 1e-3);
}

TEST(SplicerCameras, AnglesOfTheGuestAreCopiedWhenTheHostHasNone)
{
    const auto root = TestSupport::makeTempFolder("splice-angles");
    Take host = makeTake(root, "host", movieOf(2, true));
    Take guest = makeTake(root, "guest", movieOf(1, false));
    writeMovie(guest.folder / "a1.mov", movieOf(1, true, {}, 32, 32));
    // Of these three only the first may arrive: the second has no file, and the third leads out of
    // the guest's folder by its path. Neither fails the splice; they are left out of the joined
    // take.
    guest.angles = std::vector<RodeDid::Angle>{
        RodeDid::Angle("a1.mov", "one", 1, 32, 32, 0, true, false, std::nullopt),
        RodeDid::Angle("a2.mov", "two (its file gone)", 1, 32, 32, 0, true, false, std::nullopt),
        RodeDid::Angle("../host/screen.mov", "not one plain name", 1, 32, 32, 0, true, false, std::nullopt)};
    const auto before = contents(root);
    const Take joined = Splicer::splice(guest, host, 1, {});
    const std::string tag = tagOf(joined);
    ASSERT_TRUE(joined.angles);
    ASSERT_EQ(joined.angles->size(), 1u);
    // The expected spans come from the angle's own placing, so this checks that the splice uses
    // it, not the numbers it yields.
    const RodeDid::Angle placed = guest.angles->front().placed(1, 1);
    EXPECT_EQ(joined.angles->front().file, "angle-" + tag + "-1.mov");
    EXPECT_EQ(joined.angles->front().name, "one");
    EXPECT_EQ(joined.angles->front().spans, placed.spans);
    EXPECT_EQ(newNames(before, root), (std::set<std::string>{"host/screen-" + tag + ".mov", "host/cursor-" + tag + ".json",
                                                             "host/angle-" + tag + "-1.mov"}));
    // The angle's file must arrive byte for byte, not encoded again.
    EXPECT_EQ(contents(root).at(host.folder / ("angle-" + tag + "-1.mov")), contents(root).at(guest.folder / "a1.mov"));

    // A host with an angle of its own keeps only its own.
    host.angles = std::vector<RodeDid::Angle>{RodeDid::Angle("mine.mov", "mine", 2, 32, 32, 0, true, false, std::nullopt)};
    // Listed afresh, because the first splice left an angle file in the host's folder that would
    // otherwise count as new below. No "mine.mov" is written either: the host's entry must be kept
    // without its file being there.
    const auto again = contents(root);
    const Take kept = Splicer::splice(guest, host, 1, {});
    ASSERT_TRUE(kept.angles);
    ASSERT_EQ(kept.angles->size(), 1u);
    EXPECT_EQ(kept.angles->front().file, "mine.mov");
    for (const auto& name : newNames(again, root)) EXPECT_EQ(name.find("angle-"), std::string::npos) << name;
}

TEST(SplicerCameras, TheGuestsPointerPicturesAreCopiedOnceUnderTheTag)
{
    const auto root = TestSupport::makeTempFolder("splice-pointer");
    const Take host = makeTake(root, "host", movieOf(2, true));
    const Take guest = makeTake(root, "guest", movieOf(1, false));
    const Take bare = makeTake(root, "bare", movieOf(1, false));
    fs::create_directories(guest.folder / "cursors");
    std::ofstream(guest.folder / "cursors" / "arrow.png") << "arrow picture";
    RodeDid::CursorTrack pointer;
    pointer.t = {0, 0.5};
    pointer.x = {0.1, 0.9};
    pointer.y = {0.1, 0.9};
    // Two keys share one picture: it is copied once.
    pointer.images = {{"a", {"arrow.png", 16, 16, 1, 1}}, {"b", {"arrow.png", 16, 16, 1, 1}}};
    pointer.write(guest.folder / "cursor.json");

    const auto before = contents(root);
    const Take joined = Splicer::splice(guest, host, 1, {});
    const std::string tag = tagOf(joined);
    // The folder "cursors" is listed as a new name of its own because the host had none before the
    // splice.
    EXPECT_EQ(newNames(before, root),
              (std::set<std::string>{"host/screen-" + tag + ".mov", "host/cursor-" + tag + ".json", "host/cursors",
                                     "host/cursors/" + tag + "-arrow.png"}));
    EXPECT_EQ(contents(root).at(host.folder / "cursors" / (tag + "-arrow.png")), "arrow picture");
    const auto track = RodeDid::CursorTrack::read(joined.trackURL());
    ASSERT_TRUE(track);
    // Both keys must survive, though they now name the one copied file.
    ASSERT_EQ(track->images.size(), 2u);
    for (const auto& [key, picture] : track->images) EXPECT_EQ(picture.file, tag + "-arrow.png") << key;

    // Without a pointer file of the guest's nothing goes into "cursors".
    const auto again = contents(root);
    // Here the take with the pointer is the host. Its "cursors" folder and picture are already in
    // the listing, so a copy made under the new tag would show up as an extra name.
    const Take plain = Splicer::splice(bare, guest, 0.5, {});
    const std::string plainTag = tagOf(plain);
    EXPECT_EQ(newNames(again, root), (std::set<std::string>{"guest/screen-" + plainTag + ".mov",
                                                            "guest/cursor-" + plainTag + ".json"}));
}

// The names of the joined camera files a splice left in a folder.
std::vector<std::string> joinedCamerasIn(const fs::path& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Matches at the start of the name only. The hyphen keeps out the source "camera.mov",
        // which lies in the same folder.
        if (name.rfind("camera-", 0) == 0) found.push_back(name);
    }
    return found;
}

TEST(SplicerCameras, EachCameraFailureSaysWhatFailedAndLeavesNoCameraFile)
{
    const auto root = TestSupport::makeTempFolder("splice-camera-failures");
    struct Case {
        const char* name;
        std::function<void(Take& host, Take& guest)> give;
        // The splice's reason; none when the splice succeeds without a camera.
        std::function<std::optional<std::string>(const Take& host)> reason;
    };
    const auto none = [](const Take&) -> std::optional<std::string> { return std::nullopt; };
    const std::vector<Case> cases = {
        {"a camera file that is no movie",
         [](Take& host, Take&) {
             // The reason "unreadable" is a marker, not a message. It matches only in the handler
             // for other exceptions below, so this case also requires that the error is not a
             // Splicer::Failure.
             std::ofstream(host.folder / "camera.mov") << "not a movie";
             host.webcam = RodeDid::Webcam{"camera.mov", 0};
         },
         [](const Take&) -> std::optional<std::string> { return "unreadable"; }},
        {"two cameras stored apart, the host's too small to encode again",
         [](Take& host, Take& guest) {
             // At 8 by 8 this camera differs from the guest's 64 by 48, so the two cannot share
             // one stored form.
             writeMovie(host.folder / "camera.mov", movieOf(2, true, {}, 8, 8));
             host.webcam = RodeDid::Webcam{"camera.mov", 0};
             giveCamera(guest, false, 1, 0);
         },
         [](const Take&) -> std::optional<std::string> { return "the camera's video could not be set up"; }},
        {"a camera stored as VP9, which the movie cannot carry",
         [](Take& host, Take&) {
             // The format is named outright because ffmpeg would otherwise choose the container
             // from the ending ".mov".
             ASSERT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=30:duration=2", "-c:v",
                                                "libvpx-vp9", "-f", "mp4",
                                                QString::fromStdString((host.folder / "camera.mov").string())}));
             host.webcam = RodeDid::Webcam{"camera.mov", 0};
         },
         [](const Take& host) -> std::optional<std::string> {
             return "the camera's video could not be written from " + (host.folder / "camera.mov").string() +
                    ": Invalid argument";
         }},
        {"a camera file without a video track",
         [](Take& host, Take&) {
             ASSERT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "sine=duration=1", "-c:a", "aac", "-f", "mp4",
                                                QString::fromStdString((host.folder / "camera.mov").string())}));
             host.webcam = RodeDid::Webcam{"camera.mov", 0};
         },
         none},
        {"a camera entry whose file is missing",
         [](Take& host, Take&) { host.webcam = RodeDid::Webcam{"camera.mov", 0}; }, none},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per row keeps one case's files out of the next one's check for leftovers.
        const auto folder = root / std::to_string(row++);
        Take host = makeTake(folder, "host", movieOf(2, true));
        Take guest = makeTake(folder, "guest", movieOf(1, false));
        c.give(host, guest);
        const auto reason = c.reason(host);
        if (!reason) {
            const Take joined = Splicer::splice(guest, host, 1, {});
            EXPECT_EQ(joined.webcam, host.webcam) << "no camera video, the host's entry kept";
            EXPECT_TRUE(joinedCamerasIn(host.folder).empty());
            continue;
        }
        try {
            Splicer::splice(guest, host, 1, {});
            ADD_FAILURE() << "the splice went through";
        } catch (const Splicer::Failure& failure) {
            // A Failure is caught before the general handler, so its detail must equal the reason
            // exactly, and the full message is that detail behind a fixed opening.
            EXPECT_EQ(failure.detail(), *reason);
            EXPECT_EQ(failure.message(), "The recordings could not be put together: " + *reason);
        } catch (const std::exception& error) {
            // A camera file that cannot be opened fails the splice with the reader's own words.
            EXPECT_EQ(*reason, "unreadable") << error.what();
        }
        EXPECT_TRUE(joinedCamerasIn(host.folder).empty());
    }
}

} // namespace splicer_camera_tests
