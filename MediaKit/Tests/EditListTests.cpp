/*
 * Checks how EditList::spans turns a movie's edit list into the time ranges that have pictures,
 * shifted by the camera's offset, and that it falls back to the whole track when the list cannot
 * be read. The cases start from copies of one generated movie, which setEdits rewrites and one
 * test then damages by hand. The last test expects the same ranges from FaceSource::of, so that
 * export and EditList agree.
 */
#include "EditListFixture.h"
#include "Probe.h"

#include <MediaKit/EditList.h>
#include <MediaKit/FaceSource.h>
#include <MediaKit/MediaReader.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

using namespace MediaKit;
using MediaKitTests::Edit;
using RodeDid::ClosedRange;

namespace {

// Ten seconds of a small camera video, copied fresh for each case.
std::filesystem::path cameraCopy(const std::string& name)
{
    // The static makes ffmpeg run once per process. The copies land beside the original, and
    // overwriting lets several cases reuse one name and still start from an unedited file.
    static const std::filesystem::path made = [] {
        const auto path = TestSupport::makeTempFolder("edits") / "camera.mov";
        EXPECT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=32x32:rate=10:duration=10", "-c:v",
                                           "libx264", "-pix_fmt", "yuv420p", QString::fromStdString(path.string())}));
        return path;
    }();
    const auto copy = made.parent_path() / (name + ".mov");
    std::filesystem::copy_file(made, copy, std::filesystem::copy_options::overwrite_existing);
    return copy;
}

std::vector<ClosedRange> spansOf(const std::filesystem::path& file, double offset)
{
    const MediaReader reader(file);
    const auto& track = reader.videoTracks().front();
    return EditList::spans(file, track.id, track.duration, offset);
}

// ASSERT_EQ leaves this helper when the counts differ, before the loop could index past the
// shorter list. The tolerance of a millisecond absorbs the rounding of seconds to timescale units.
void expectSpans(const std::vector<ClosedRange>& got, const std::vector<ClosedRange>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].lower, want[i].lower, 1e-3) << i;
        EXPECT_NEAR(got[i].upper, want[i].upper, 1e-3) << i;
    }
}

} // namespace

TEST(CameraSpans, TheEditListGivesTheStretchesWithPicturesAndAnythingUnreadableTheWholeTrack)
{
    struct Case {
        const char* name;
        std::vector<Edit> edits;  // none: the file as ffmpeg wrote it
        bool wide = false;
        std::optional<uint32_t> count;
        std::vector<ClosedRange> spans;  // at offset 2
    };
    // Edits play one after another from the offset. Four seconds, an empty one and six seconds at
    // offset 2 give 2 to 6, a gap up to 7, then 7 to 13. In the last case, 0xcccccccd entries of
    // 20 bytes come to 4 in 32-bit arithmetic, which would pass a size check that does not use a
    // wider type.
    const std::vector<Case> cases{
        {"as written", {}, false, {}, {{2, 12}}},
        {"an empty edit in the middle is a gap", {{4, 0.0}, {1, {}}, {6, 4.0}}, false, {}, {{2, 6}, {7, 13}}},
        {"the same in 64-bit entries", {{4, 0.0}, {1, {}}, {6, 4.0}}, true, {}, {{2, 6}, {7, 13}}},
        {"an empty edit first delays the pictures", {{0.5, {}}, {10, 0.0}}, false, {}, {{2.5, 12.5}}},
        {"only empty edits: no pictures", {{3, {}}}, false, {}, {}},
        {"a count past the box: the whole track", {{4, 0.0}, {1, {}}, {6, 4.0}}, false, 1000, {{2, 12}}},
        {"a count that wraps a 32-bit product: the whole track", {{10, 0.0}}, true, 0xcccccccdu, {{2, 12}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = cameraCopy(c.edits.empty() ? "plain" : "edited");
        if (!c.edits.empty()) ASSERT_TRUE(MediaKitTests::setEdits(file, c.edits, c.wide, c.count));
        expectSpans(spansOf(file, 2), c.spans);
    }
}

TEST(CameraSpans, ADamagedMovieBoxOrNoFileGivesTheWholeTrack)
{
    const auto file = cameraCopy("cut-short");
    ASSERT_TRUE(MediaKitTests::setEdits(file, {{4, 0.0}, {1, {}}, {6, 4.0}}));
    // The elst box's own size is made to run past its edts box.
    std::fstream patch(file, std::ios::in | std::ios::out | std::ios::binary);
    // Searching from the back finds the box in the movie index, which is last in the file, rather
    // than the same four letters by chance in the media data.
    std::string bytes((std::istreambuf_iterator<char>(patch)), {});
    const auto at = bytes.rfind("elst");
    ASSERT_NE(at, std::string::npos);
    // A box's size stands in the four bytes before its type. The value written is 0x7f00, or 32512
    // bytes, far more than the edts box holds. Seeking is also needed to switch this stream from
    // reading to writing.
    patch.seekp(std::streamoff(at - 4));
    const char huge[4] = {0, 0, 0x7f, 0};
    patch.write(huge, 4);
    patch.close();
    expectSpans(EditList::spans(file, MediaReader(file).videoTracks().front().id, 10, 2), {{2, 12}});
    expectSpans(EditList::spans(file.parent_path() / "missing.mov", 1, 10, 0), {{0, 10}});
    // A missing file falls back to the given length, and a length of zero gives an empty list
    // rather than a range from 0 to 0.
    EXPECT_TRUE(EditList::spans(file.parent_path() / "missing.mov", 1, 0, 0).empty()) << "no length, no span";
}

TEST(CameraSpans, TheExportsCameraSourceReadsTheSameSpans)
{
    const auto folder = TestSupport::makeTempFolder("face");
    std::filesystem::copy_file(cameraCopy("face"), folder / "camera.mov");
    ASSERT_TRUE(MediaKitTests::setEdits(folder / "camera.mov", {{4, 0.0}, {1, {}}, {6, 4.0}}));
    RodeDid::Take take;
    take.folder = folder;
    take.webcam = RodeDid::Webcam{"camera.mov", 2};
    const auto face = FaceSource::of(take, {1920, 1080});
    ASSERT_TRUE(face);
    expectSpans(face->spans, {{2, 6}, {7, 13}});
    // 6.5 lies in the gap between 6 and 7, while 7.5 lies in the second range.
    EXPECT_FALSE(face->shows(6.5));
    EXPECT_TRUE(face->shows(7.5));
}
