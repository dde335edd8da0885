/*
 * Runs MovieBoxes::replaceEdits on movies generated by ffmpeg. An empty result means success, and
 * a text gives the reason for a refusal. After a success the list is read back through
 * MovieBoxes::track, and ffprobe gives an independent view of the duration and picture count. For
 * refused movies that exist, the bytes before and after are compared, so a refusal has to leave
 * the file untouched.
 */
#include "Probe.h"

#include <MediaKit/MovieBoxes.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

using MediaKit::MovieBoxes;

namespace {

// Ten seconds at ten pictures a second, made once per name with these extra output options.
std::filesystem::path editWritingMovie(const std::string& name, const QStringList& options = {})
{
    // The folder is shared by all calls, so a repeated name leads to the same path. The extra
    // options go in front of that path because ffmpeg applies output options to the next output
    // file named.
    static const auto folder = TestSupport::makeTempFolder("edit-writing");
    const auto path = folder / name;
    EXPECT_TRUE(MediaKitTests::ffmpeg(QStringList{"-f", "lavfi", "-i", "testsrc=size=32x32:rate=10:duration=10", "-c:v",
                                                  "libx264", "-pix_fmt", "yuv420p"} +
                                      options + QStringList{QString::fromStdString(path.string())}));
    return path;
}

std::string editWritingBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(EditWriting, AFinishedMoviesEditListIsReplacedAndReadBackByUsAndByFfprobe)
{
    // Edits in seconds, since the timescales are not known until the movie has been made; the loop
    // converts them.
    struct Seconds {
        double length;
        double from;  // -1: an empty edit
    };
    struct Case {
        const char* name;
        std::vector<Seconds> edits;
        // The sum of all edit lengths, empty ones included: 2 + 1 + 3 = 6.
        double duration;
        // Pictures ffprobe decodes; none where FFmpeg's own way across joins decides (it keeps the pictures a
        // join needs for decoding, and does not honour an empty edit in the middle).
        std::optional<int> pictures;
    };
    // Four seconds at ten pictures a second make the 40 of the first case.
    const std::vector<Case> cases{
        {"one edit, four seconds from the second", {{4, 2}}, 4, 40},
        {"two edits", {{3, 0}, {3, 5}}, 6, std::nullopt},
        {"an empty edit in the middle", {{2, 0}, {1, -1}, {3, 5}}, 6, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = editWritingMovie("movie.mov");
        // Read before the change for two reasons: its timescales convert the edits, and its
        // descriptions show later that the rest of the track survived.
        const auto before = MovieBoxes::track(1, file);
        ASSERT_TRUE(before && before->movieTimescale > 0 && before->timescale > 0);
        std::vector<MovieBoxes::EditEntry> edits;
        // Lengths use the movie's timescale and starts the track's own. An empty edit keeps -1
        // unscaled, and 0x10000 is a rate of 1 in 16.16 fixed point.
        for (const auto& e : c.edits)
            edits.push_back({uint64_t(e.length * before->movieTimescale),
                             e.from < 0 ? -1 : int64_t(e.from * before->timescale), 0x10000});
        ASSERT_EQ(MovieBoxes::replaceEdits(file, 1, edits), std::nullopt);

        const auto after = MovieBoxes::track(1, file);
        ASSERT_TRUE(after);
        EXPECT_EQ(after->edits, edits);
        EXPECT_EQ(after->descriptions, before->descriptions) << "the rest of the track is as it was";
        // The index must still be the last box, because replaceEdits refuses a movie where it is
        // not.
        EXPECT_TRUE(MovieBoxes::movie(file)->last);
        const auto probed = MediaKitTests::probe(file, {"-count_frames"});
        ASSERT_FALSE(probed.is_null());
        EXPECT_NEAR(MediaKitTests::number(probed["format"]["duration"]), c.duration, 0.01);
        const auto* stream = MediaKitTests::streamOf(probed, "video");
        ASSERT_TRUE(stream);
        if (c.pictures) EXPECT_EQ(MediaKitTests::number((*stream)["nb_read_frames"]), *c.pictures);

        // A second replacement finds the new index at the end again.
        ASSERT_EQ(MovieBoxes::replaceEdits(file, 1, {edits.front()}), std::nullopt);
        // One entry is left, so the new list takes the place of the old one and is not added to
        // it.
        EXPECT_EQ(MovieBoxes::track(1, file)->edits, std::vector{edits.front()});
    }
}

TEST(EditWriting, AMovieWithItsIndexFirstOrInFragmentsIsLeftAlone)
{
    struct Case {
        const char* name;
        QStringList options;
        std::string why;
    };
    // With faststart the index stands before the media data, where a change of its size would move
    // the data that its offsets point to. A fragmented movie keeps its sample tables spread over
    // the fragments.
    const std::vector<Case> cases{
        {"index-first.mp4", {"-movflags", "+faststart"}, "the movie's index is not at its end"},
        {"fragmented.mp4", {"-movflags", "frag_keyframe+empty_moov"}, "the movie is fragmented"},
    };
    for (const auto& c : cases) {
        const auto file = editWritingMovie(c.name, c.options);
        const auto bytes = editWritingBytes(file);
        EXPECT_EQ(MovieBoxes::replaceEdits(file, 1, {{1000, 0, 0x10000}}), c.why) << c.name;
        EXPECT_EQ(editWritingBytes(file), bytes) << c.name;
    }
    const auto file = editWritingMovie("plain.mov");
    {
        // The index's last box made to run past it: rebuilding would drop it.
        const auto damaged = file.parent_path() / "damaged.mov";
        std::filesystem::copy_file(file, damaged);
        const auto movie = MovieBoxes::movie(damaged);
        ASSERT_TRUE(movie);
        const auto inside = MovieBoxes::boxes(movie->content, 0, movie->content.size());
        // Two boxes are needed, because the start of the last one is found as the end of the one
        // before it.
        ASSERT_GE(inside.size(), 2u);
        std::fstream patch(damaged, std::ios::in | std::ios::out | std::ios::binary);
        // The box ends are counted within the index's content; adding movie->at gives the position
        // in the file. That is where the last box's size field begins, and 0x7f000000 there
        // reaches far past the index.
        patch.seekp(std::streamoff(movie->at + inside[inside.size() - 2].end));
        // The length is given explicitly because the text holds zero bytes, at which a plain C
        // string would end.
        patch.write("\x7f\0\0\0", 4);
        patch.close();
        const auto bytes = editWritingBytes(damaged);
        EXPECT_EQ(MovieBoxes::replaceEdits(damaged, 1, {{1000, 0, 0x10000}}), "the movie's index is damaged");
        EXPECT_EQ(editWritingBytes(damaged), bytes);
    }
    // The file itself is sound here, so the track number alone causes the refusal.
    EXPECT_EQ(MovieBoxes::replaceEdits(file, 9, {{1000, 0, 0x10000}}), "the movie has no such track");
    EXPECT_EQ(MovieBoxes::replaceEdits(file.parent_path() / "missing.mov", 1, {}), "it is not a movie that can be read");
}
