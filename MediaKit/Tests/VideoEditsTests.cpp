#include <MediaKit/MediaReader.h>
#include <MediaKit/MediaWriter.h>
#include <MediaKit/MovieBoxes.h>
#include <MediaKit/UsualLook.h>
#include <MediaKit/VideoReader.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace MediaKit;

namespace {

// Twelve pictures a second apart, picture n a grey of 20 n + 10, a key frame every four, then given these
// edits (seconds: how long, from where in the media; from -1 is an empty edit).
struct EditSeconds {
    double length;
    double from;
};

std::filesystem::path editedMovie(const std::string& name, const std::vector<EditSeconds>& edits)
{
    static const auto folder = TestSupport::makeTempFolder("video-edits");
    const auto path = folder / name;
    MediaWriter::Settings s;
    MediaWriter::Video v;
    v.width = 64;
    v.height = 48;
    v.bitRate = 1'000'000;
    v.expectedFrameRate = 1;
    v.maxKeyFrameInterval = 4;
    v.allowFrameReordering = false;
    v.timeBase = {1, 600};
    s.video = v;
    {
        MediaWriter writer(path, s);
        writer.startSession(MediaTime{0, 600});
        for (int n = 0; n < 12; ++n) {
            Frame frame(64, 48);
            const auto grey = uint8_t(20 * n + 10);
            frame.fill(grey, grey, grey);
            writer.appendVideo(frame, MediaTime{n * 600, 600});
        }
        writer.finish();
    }
    const auto track = MovieBoxes::track(1, path);
    EXPECT_TRUE(track && track->movieTimescale > 0 && track->timescale > 0);
    if (!track) return path;
    std::vector<MovieBoxes::EditEntry> entries;
    for (const auto& e : edits)
        entries.push_back({uint64_t(std::llround(e.length * track->movieTimescale)),
                           e.from < 0 ? -1 : int64_t(std::llround(e.from * track->timescale)), 0x10000});
    EXPECT_EQ(MovieBoxes::replaceEdits(path, 1, entries), std::nullopt);
    return path;
}

int pictureNumber(const Frame& frame)
{
    return int(std::lround((UsualLook::middle(frame)[1] - 10) / 20.0));
}

// Media 0 to 2 s; 4.5 to 7.5 (begins inside picture 4); 9.5 to the end (inside picture 9); 0.5 to 1.5 again.
const std::vector<EditSeconds> severalEdits{{2, 0}, {3, 4.5}, {2.5, 9.5}, {1, 0.5}};

} // namespace

TEST(VideoEdits, EachEditShowsThePictureStandingAtItsStartAndNoLeadIn)
{
    const auto file = editedMovie("several.mov", severalEdits);
    VideoReader reader(file);
    EXPECT_NEAR(reader.track().duration, 8.5, 1e-3);
    // Read through, as a player or an export does.
    reader.setRange(0);
    std::vector<int> pictures;
    std::vector<double> times, ends;
    while (auto sample = reader.next()) {
        pictures.push_back(pictureNumber(sample->frame));
        times.push_back(sample->time);
        ends.push_back(sample->time + sample->duration);
    }
    const std::vector<int> wantedPictures{0, 1, 4, 5, 6, 7, 9, 10, 11, 0, 1};
    const std::vector<double> wantedTimes{0, 1, 2, 2.5, 3.5, 4.5, 5, 5.5, 6.5, 7.5, 8};
    EXPECT_EQ(pictures, wantedPictures) << "the lead-ins 2, 3 and 8 are never shown";
    ASSERT_EQ(times.size(), wantedTimes.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_NEAR(times[i], wantedTimes[i], 1e-3) << "picture " << i;
        EXPECT_NEAR(ends[i], i + 1 < times.size() ? wantedTimes[i + 1] : 8.5, 1e-3) << "picture " << i;
    }

    // Single pictures, asked for in any order: the one on screen at each moment.
    struct Moment {
        double at;
        int picture;
    };
    const Moment moments[] = {{1.5, 1}, {2.2, 4}, {7, 11}, {3, 5}, {5.2, 9}, {6, 10},
                              {7.6, 0}, {8.2, 1}, {0.2, 0}, {4.9, 7}, {20, 1}};
    for (const auto& m : moments) {
        SCOPED_TRACE(m.at);
        const auto exact = reader.frame(m.at);
        ASSERT_TRUE(exact);
        EXPECT_EQ(pictureNumber(exact->frame), m.picture);
        EXPECT_LE(exact->time, std::min(m.at, 8.5) + 1e-6);
        EXPECT_GT(exact->time + exact->duration, std::min(m.at, 8.5 - 1e-3));
    }
    // A range that starts inside one edit and ends inside another.
    reader.setRange(2.2, 5.6);
    pictures.clear();
    while (auto sample = reader.next()) pictures.push_back(pictureNumber(sample->frame));
    EXPECT_EQ(pictures, (std::vector<int>{4, 5, 6, 7, 9, 10}));
}

TEST(VideoEdits, GapsAndEditsFromInsideTheMediaAreLaidAsTheListSays)
{
    struct Case {
        const char* name;
        std::vector<EditSeconds> edits;
        std::vector<int> pictures;
        std::vector<double> times;
        double end;
        double gapAt;      // a moment in a gap, or -1
        int afterGap;      // the picture shown from the gap's end
    };
    const std::vector<Case> cases{
        {"the first edit inside the media", {{2, 1.5}, {2, 6}}, {1, 2, 3, 6, 7}, {0, 0.5, 1.5, 2, 3}, 4, -1, 0},
        {"an empty edit between two", {{1, 0}, {1, -1}, {1, 5}}, {0, 5}, {0, 2}, 3, 1.5, 5},
        {"one edit from inside the media", {{3, 1.5}}, {1, 2, 3, 4}, {0, 0.5, 1.5, 2.5}, 3, -1, 0},
        {"a gap, then one edit from inside the media", {{0.5, -1}, {3, 1.5}}, {1, 2, 3, 4}, {0.5, 1, 2, 3}, 3.5, -1, 0},
        {"a gap first, then two edits", {{0.5, -1}, {1, 0}, {1, 3}}, {0, 3}, {0.5, 1.5}, 2.5, 0.2, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VideoReader reader(editedMovie("case" + std::to_string(n++) + ".mov", c.edits));
        reader.setRange(0);
        std::vector<int> pictures;
        std::vector<double> times;
        double end = 0;
        while (auto sample = reader.next()) {
            pictures.push_back(pictureNumber(sample->frame));
            times.push_back(sample->time);
            end = sample->time + sample->duration;
        }
        EXPECT_EQ(pictures, c.pictures);
        ASSERT_EQ(times.size(), c.times.size());
        for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], c.times[i], 1e-3);
        EXPECT_NEAR(end, c.end, 1e-3);
        if (c.gapAt >= 0) {
            const auto after = reader.frame(c.gapAt);
            ASSERT_TRUE(after);
            EXPECT_EQ(pictureNumber(after->frame), c.afterGap);
        }
    }
}

TEST(VideoEdits, ReadingOnNeverCrossesIntoAnotherEditUnsought)
{
    VideoReader reader(editedMovie("several.mov", severalEdits));
    // A key frame taken near the time is one the edit shows, never its lead-in.
    const auto near = reader.frame(2.2, 1, 1);
    ASSERT_TRUE(near);
    const int picture = pictureNumber(near->frame);
    EXPECT_TRUE(picture >= 4 && picture <= 7) << picture;
    EXPECT_GE(near->time, 2 - 1e-6);

    reader.setRange(2, 3);
    std::vector<int> pictures;
    while (auto sample = reader.next()) pictures.push_back(pictureNumber(sample->frame));
    EXPECT_EQ(pictures, (std::vector<int>{4, 5}));
    EXPECT_FALSE(reader.decodesOnFrom(1, 2.2)) << "the media of two edits are not one stretch";
    EXPECT_FALSE(reader.decodeOnTo(5.2)) << "5.2 s is another edit's";
    // Within the edit, reading on (or seeking when a key frame is nearer) goes on with its pictures.
    if (!reader.decodeOnTo(4.6, 6)) reader.setRange(4.6, 6);
    pictures.clear();
    while (auto sample = reader.next()) pictures.push_back(pictureNumber(sample->frame));
    EXPECT_EQ(pictures, (std::vector<int>{7, 9, 10}));
}
