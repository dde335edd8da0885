/*
 * Splices small generated takes and checks the movie that results, the files left on disk and the
 * errors thrown. Each test makes its takes in a temporary folder, snapshots the folder's contents,
 * splices, and compares against that snapshot, so it must be taken after the last input file is
 * written. Pictures are recognised by colour: red tells the host from the guest, and the green
 * level tells how far into its take a picture lies. Reported progress shows whether a guest had to
 * be fitted first.
 */
#include "SpliceFixtures.h"

#include <MediaKit/MediaReader.h>
#include <MediaKit/Splicer.h>

#include <AsyncKit/CancellationError.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

using MediaKit::Splicer;
using RodeDid::Take;
using namespace MediaKitTests::Splicing;

namespace splicer_splice_tests {

// Skips the seven characters of "screen-" and takes the eight after them, the tag that the joined
// take's screen and cursor files share. The take must have a media name, since substr throws when
// it starts past the end.
std::string tagOf(const Take& joined) { return joined.media.value_or("").substr(7, 8); }

// The files a splice may add, as paths relative to the root. They stand in the host's folder,
// because the joined take keeps that folder. Comparing this exact set with the new names also
// catches a temporary file left behind.
std::set<std::string> joinedNames(const Take& joined, const std::string& owner = "host")
{
    const std::string tag = tagOf(joined);
    return {owner + "/screen-" + tag + ".mov", owner + "/cursor-" + tag + ".json"};
}

// A set drops order and repeats, so it answers which samples a file holds, not where they stand or
// how often.
std::set<std::string> hashes(const fs::path& file)
{
    std::set<std::string> found;
    const auto probed = MediaKitTests::probe(file, {"-show_packets", "-show_data_hash", "MD5", "-select_streams", "v:0"});
    for (const auto& packet : probed["packets"]) found.insert(packet["data_hash"].get<std::string>());
    return found;
}

int audioStreams(const nlohmann::json& probed)
{
    int count = 0;
    for (const auto& stream : probed["streams"]) count += stream["codec_type"] == "audio";
    return count;
}

// `green` is the level expected from greenAt(time in the source take, length of that take), with 8
// levels of slack for lossy encoding. The ASSERT leaves only this helper, so the calling test goes
// on to its next picture.
void expectPicture(const fs::path& file, double t, bool red, int green, const std::string& why)
{
    const auto seen = pictureAt(file, t);
    ASSERT_TRUE(seen) << why << " at " << t;
    EXPECT_EQ(seen->red, red) << why << " at " << t;
    EXPECT_NEAR(seen->green, green, 8) << why << " at " << t;
}

TEST(SplicerSplicing, CopiesASameSizeGuestBetweenTheHostsHalvesWithEachKindOfSound)
{
    // A host that recorded the computer's sound only, a guest that recorded the microphone only.
    const auto root = TestSupport::makeTempFolder("splice-copy");
    const Take host = makeTake(root, "host", movieOf(2, true, {440}), std::nullopt, true, false);
    const Take guest = makeTake(root, "guest", movieOf(1, false, {880}), std::nullopt, false, true);
    const auto before = contents(root);
    std::vector<double> progress;
    const Take joined = Splicer::splice(guest, host, 1, [&](double p) { progress.push_back(p); });

    // No steps told here means the guest was not fitted; a guest of another size reports steps up
    // to 0.65.
    EXPECT_EQ(spliceStepsTold(progress), std::vector<double>{});
    EXPECT_EQ(newNames(before, root), joinedNames(joined));
    // Compares bytes, not just names; at() throws if a source file has gone, which fails the test
    // too.
    for (const auto& [path, bytes] : before) EXPECT_EQ(contents(root).at(path), bytes) << path;
    EXPECT_DOUBLE_EQ(joined.duration, 3);
    EXPECT_EQ(joined.folder, host.folder);

    const fs::path screen = joined.videoURL();
    const auto probed = MediaKitTests::probe(screen);
    ASSERT_FALSE(probed.empty());
    EXPECT_EQ((*MediaKitTests::streamOf(probed, "video"))["codec_name"], "h264");
    EXPECT_NEAR(MediaKitTests::number(probed["format"]["duration"]), 3, 0.05);
    // Each take has one kind of sound, but the two kinds differ, so the joined movie needs a track
    // for each. The check must stop the test, as the loop below dereferences both streams.
    ASSERT_EQ(audioStreams(probed), 2);
    for (int k = 0; k < 2; ++k) {
        const auto& sound = *MediaKitTests::streamOf(probed, "audio", k);
        EXPECT_EQ(sound["codec_name"], "aac");
        EXPECT_EQ(sound["sample_rate"], "48000");
        EXPECT_EQ(sound["channels"], 2);
    }
    // Its pictures are the takes' own stored samples, copied.
    std::set<std::string> sources = hashes(host.videoURL());
    sources.merge(hashes(guest.videoURL()));
    // One sample encoded anew would have a hash found in neither take.
    for (const auto& hash : hashes(screen)) EXPECT_TRUE(sources.contains(hash)) << hash;

    expectPicture(screen, 0.5, true, greenAt(0.5, 2), "the host before");
    expectPicture(screen, 1.5, false, greenAt(0.5, 1), "the guest");
    // The guest's 1 s pushes the host's rest back, so 2.5 s in the joined movie is 1.5 s in the
    // host.
    expectPicture(screen, 2.5, true, greenAt(1.5, 2), "the host after");

    // System: the host around silence; microphone: silence around the guest.
    EXPECT_GT(loudness(screen, 0, 0.1, 0.9), 0.1);
    // The measured stretches stay 0.1 s clear of the joins at 1 and 2 s, so a slight spill of
    // sound across a join does not count.
    EXPECT_LT(loudness(screen, 0, 1.1, 1.9), 0.005);
    EXPECT_GT(loudness(screen, 0, 2.1, 2.9), 0.1);
    EXPECT_LT(loudness(screen, 1, 0.1, 0.9), 0.005);
    EXPECT_GT(loudness(screen, 1, 1.1, 1.9), 0.1);
    EXPECT_LT(loudness(screen, 1, 2.1, 2.9), 0.005);
}

TEST(SplicerSplicing, AMomentOutsideTheHostGoesToItsStartOrEnd)
{
    const auto root = TestSupport::makeTempFolder("splice-at");
    const Take host = makeTake(root, "host", movieOf(1, true));
    const Take guest = makeTake(root, "guest", movieOf(1, false));
    struct Case {
        double at;
        bool redFirst;
    };
    // -1 acts as 0 and puts the guest first; 9 acts as the host's length, 1, and puts it last.
    for (const auto& [at, redFirst] : std::vector<Case>{{-1, false}, {0, false}, {1, true}, {9, true}}) {
        const Take joined = Splicer::splice(guest, host, at, {});
        EXPECT_DOUBLE_EQ(joined.duration, 2);
        expectPicture(joined.videoURL(), 0.5, redFirst, greenAt(0.5, 1), "at " + std::to_string(at));
        // Both takes last 1 s, so 0.5 and 1.5 each fall half a second into a take, and the same
        // green level is right in either order.
        expectPicture(joined.videoURL(), 1.5, !redFirst, greenAt(0.5, 1), "at " + std::to_string(at));
    }
    // Between the host's key frames (every 0.5 s): its rest decodes from the key frame before and shows the
    // right picture, and the guest's last pictures before it stay the guest's.
    const Take joined = Splicer::splice(guest, host, 0.6, {});
    expectPicture(joined.videoURL(), 0.3, true, greenAt(0.3, 1), "before a moment between key frames");
    expectPicture(joined.videoURL(), 1.55, false, greenAt(0.95, 1), "the guest's end");
    // 1.62 less the guest's 1 s is 0.62 in the host, inside the picture that starts at 0.6 at 30
    // pictures a second.
    expectPicture(joined.videoURL(), 1.62, true, greenAt(0.6, 1), "the host's rest");
    expectPicture(joined.videoURL(), 1.9, true, greenAt(0.9, 1), "the host's rest");
}

TEST(SplicerSplicing, AGuestOfAnotherSizeIsFittedIntoTheHostsPicture)
{
    const auto root = TestSupport::makeTempFolder("splice-fit");
    const Take host = makeTake(root, "host", movieOf(1, true, {}, 192, 108));
    struct Case {
        std::string name;
        int width, height;
        // For the portrait guest, 108 × 192 scaled to a height of 108 is 60.75 wide, which leaves
        // (192 - 60.75) / 2, about 66 columns, on each side. 128 × 72 scales by 1.5 to exactly 192
        // × 108 and leaves none.
        int blackUpTo;  // columns on the left that stay black
    };
    // An upright 1080 × 1920 guest sits in the middle 0.316 of a 1920 × 1080 host; a 1280 × 720 one fills it.
    for (const auto& c : std::vector<Case>{{"portrait", 108, 192, 66}, {"smaller, same shape", 128, 72, 0}}) {
        const Take guest = makeTake(root, "guest-" + std::to_string(c.width),
                                    movieOf(1, false, {}, c.width, c.height));
        // Taken anew each round, after the guest is made, so neither its files nor the previous
        // round's joined ones count as new.
        const auto before = contents(root);
        std::vector<double> progress;
        const Take joined = Splicer::splice(guest, host, 1, [&](double p) { progress.push_back(p); });
        EXPECT_EQ(newNames(before, root), joinedNames(joined)) << c.name;
        const auto fitting = spliceStepsTold(progress);
        // Must stop the test when it fails, because back() needs a step to return.
        ASSERT_GE(fitting.size(), 2u);
        EXPECT_GT(fitting.back(), 0.6);
        EXPECT_LE(fitting.back(), 0.65);

        const auto probed = MediaKitTests::probe(joined.videoURL());
        const auto& video = *MediaKitTests::streamOf(probed, "video");
        EXPECT_EQ(video["width"], 192);
        EXPECT_EQ(video["height"], 108);
        MediaKit::VideoReader reader(joined.videoURL());
        const auto sample = reader.frame(1.5);
        ASSERT_TRUE(sample);
        const auto pixel = [&](int x) {
            // Four bytes a pixel with blue first, turned round here to red, green, blue, so index
            // 2 below is blue. Row 54 is the middle of the 108.
            const uint8_t* p = sample->frame.row(54) + x * 4;
            return std::array<int, 3>{p[2], p[1], p[0]};
        };
        // With no black columns, x would be -6, outside the row.
        if (c.blackUpTo > 0) {
            EXPECT_LT(pixel(c.blackUpTo - 6)[2], 30) << c.name;
        }
        EXPECT_GT(pixel(c.blackUpTo + 6)[2], 150) << c.name;  // the guest's blue
        EXPECT_GT(pixel(96)[2], 150) << c.name;
        expectPicture(joined.videoURL(), 0.5, true, greenAt(0.5, 1), c.name);
    }
}

TEST(SplicerSplicing, AHostInOtherColoursIsStoodUprightAloneAndItsCopyGoes)
{
    const auto root = TestSupport::makeTempFolder("splice-colours");
    Take host = makeTake(root, "host", movieOf(1, true));
    // Replaces the host's movie with one flat red picture tagged as BT.2020 with the HLG curve.
    ASSERT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "color=c=0xdc2828:size=160x90:rate=30", "-t", "1", "-c:v",
                                       "libx264", "-pix_fmt", "yuv420p", "-color_primaries", "bt2020", "-color_trc",
                                       "arib-std-b67", "-colorspace", "bt2020nc",
                                       QString::fromStdString(host.videoURL().string())}));
    // Confirms the premise: unless the splicer counts this host as being in other colours, the
    // checks below would not exercise that path.
    ASSERT_TRUE(Splicer::inOtherColours(MediaKit::MediaReader(host.videoURL()).videoTracks().front()));
    const Take guest = makeTake(root, "guest", movieOf(1, false));
    const auto before = contents(root);
    std::vector<double> progress;
    const Take joined = Splicer::splice(guest, host, 1, [&](double p) { progress.push_back(p); });
    // The guest is not fitted for the host's colours: nothing between 0.05 and 0.7.
    EXPECT_EQ(spliceStepsTold(progress), std::vector<double>{});
    EXPECT_EQ(newNames(before, root), joinedNames(joined));
    // Only red is checked, since a flat colour has no green level that follows time.
    const auto first = pictureAt(joined.videoURL(), 0.5);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->red);
    expectPicture(joined.videoURL(), 1.5, false, greenAt(0.5, 1), "the guest");
}

TEST(SplicerSplicing, AGuestShortOfItsLengthHoldsItsLastPictureAndTheHostResumesOnTime)
{
    const auto root = TestSupport::makeTempFolder("splice-short");
    const Take host = makeTake(root, "host", movieOf(2, true));
    // Pictures for 1 s of a take 1.5 s long.
    const Take guest = makeTake(root, "guest", movieOf(1, false), 1.5);
    const Take joined = Splicer::splice(guest, host, 1, {});
    EXPECT_DOUBLE_EQ(joined.duration, 3.5);
    const fs::path screen = joined.videoURL();
    expectPicture(screen, 1.5, false, greenAt(0.5, 1), "the guest");
    // The guest fills 1 to 2.5 s but its pictures end at 2 s. From there the one that starts at
    // 29/30 s stays up, and the host must not resume early to fill the gap.
    expectPicture(screen, 2.3, false, greenAt(29.0 / 30, 1), "the guest's last picture held");
    expectPicture(screen, 2.49, false, greenAt(29.0 / 30, 1), "the guest's last picture held");
    expectPicture(screen, 2.505, true, greenAt(1, 2), "the host again at M + Lg");
    expectPicture(screen, 3.4, true, greenAt(1.9, 2), "the host after");
    const auto probed = MediaKitTests::probe(screen);
    EXPECT_NEAR(MediaKitTests::number(probed["format"]["duration"]), 3.5, 0.05);
}

TEST(SplicerSplicing, SoundTracksFollowTheKindsTheFilesHold)
{
    const auto root = TestSupport::makeTempFolder("splice-sounds");
    struct Case {
        std::string name;
        bool system, microphone;
        std::vector<double> tones;
        int expected;
    };
    // Its movie is made without tones, so the expected counts come from the host's sound alone.
    const Take guest = makeTake(root, "guest", movieOf(1, false));
    for (const auto& c : std::vector<Case>{{"no sound", false, false, {}, 0},
                                           {"the microphone listed but missing from the file", true, true, {440}, 1},
                                           {"both", true, true, {440, 660}, 2}}) {
        // The expected count differs in each case, so it also keeps the hosts' folders apart.
        const Take host = makeTake(root, "host-" + std::to_string(c.expected),
                                   movieOf(1, true, c.tones), std::nullopt, c.system, c.microphone);
        const Take joined = Splicer::splice(guest, host, 0.5, {});
        EXPECT_EQ(audioStreams(MediaKitTests::probe(joined.videoURL())), c.expected) << c.name;
    }
}

TEST(SplicerSplicing, ATakeWithoutVideoIsNamed)
{
    const auto root = TestSupport::makeTempFolder("splice-novideo");
    const Take host = makeTake(root, "host", movieOf(1, true));
    const Take guest = makeTake(root, "guest", movieOf(1, false));
    Take silentHost = host;
    // Given a name unlike its folder's, so the message is shown to use the take's name.
    silentHost.name = "Morning call";
    silentHost.media = "sound.mov";
    ASSERT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-c:a", "aac",
                                       QString::fromStdString((host.folder / "sound.mov").string())}));
    Take pathGuest = guest;
    pathGuest.media = "../host/screen.mov";  // not one plain name
    const auto before = contents(root);
    struct Case {
        Take guest, host;
        std::string message;
    };
    for (const auto& c : std::vector<Case>{{guest, silentHost, "Morning call has no video to add."},
                                           {pathGuest, host, "guest has no video to add."}}) {
        // Caught by hand because both the kind and the message are checked. ADD_FAILURE runs only
        // when nothing was thrown; an exception of another type leaves the loop and fails the
        // test.
        try {
            Splicer::splice(c.guest, c.host, 0.5, {});
            ADD_FAILURE() << c.message;
        } catch (const Splicer::Failure& failure) {
            EXPECT_EQ(failure.kind(), Splicer::Failure::Kind::noVideo);
            EXPECT_EQ(failure.message(), c.message);
        }
    }
    EXPECT_EQ(contents(root), before);
}

TEST(SplicerSplicing, ACancelOrALateFailureLeavesTheFoldersAsTheyWere)
{
    const auto root = TestSupport::makeTempFolder("splice-undone");
    Take host = makeTake(root, "host", movieOf(2, true, {440}), std::nullopt, true, false);
    const Take guest = makeTake(root, "guest", movieOf(1, false));
    const Take portrait = makeTake(root, "portrait", movieOf(1, false, {}, 90, 160));
    const auto before = contents(root);
    // Asked between samples: the first question, in the middle of the pictures, while a guest is fitted.
    for (const auto& [who, asks] : std::vector<std::pair<const Take*, int>>{{&guest, 1}, {&guest, 20}, {&portrait, 5}}) {
        int asked = 0;
        // Answers yes from the `asks`-th question on, so 1 cancels at the first question and 20
        // lets nineteen pass.
        EXPECT_THROW(Splicer::splice(*who, host, 1, {}, [&] { return ++asked >= asks; }), AsyncKit::CancellationError)
            << who->name << " " << asks;
        EXPECT_EQ(contents(root), before) << who->name << " " << asks;
    }
    // A camera file that cannot be read fails the splice after the screen video was written.
    std::ofstream(host.folder / "camera.mov") << "not a movie";
    host.webcam = RodeDid::Webcam{"camera.mov", 0};
    // A new snapshot, since the unreadable camera file is now part of what must remain.
    const auto withCamera = contents(root);
    EXPECT_THROW(Splicer::splice(guest, host, 1, {}), MediaKit::ReaderError);
    // The screen video already written must be gone again, although the failure came from the
    // camera.
    EXPECT_EQ(contents(root), withCamera);
}

} // namespace splicer_splice_tests
