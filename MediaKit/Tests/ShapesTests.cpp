/*
 * Checks which video and sound tracks VideoShape and SoundShape accept, and the exact words with
 * which they refuse the rest. The shapes come from files made by ffmpeg, from copies of those
 * files with a few bytes overwritten, and from values built in memory. For an edited copy,
 * shapesBox finds a box's place in the file, shapesNumber makes the big-endian bytes and
 * shapesWrite puts them there without moving anything else. Fixtures lie in one folder shared by
 * all the tests and are kept by name, so edits go to copies and some checks reuse a file that a
 * loop before them made.
 */
#include "Probe.h"

#include <MediaKit/Importer.h>
#include <MediaKit/MovieBoxes.h>
#include <MediaKit/SoundShape.h>
#include <MediaKit/VideoShape.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using MediaKit::MovieBoxes;
using MediaKit::SoundShape;
using MediaKit::VideoShape;

namespace {

std::filesystem::path shapesFolder()
{
    // Made once per run, so fixtures made by one test are there for the next.
    static const auto folder = TestSupport::makeTempFolder("shapes");
    return folder;
}

// A fixture made by the ffmpeg command once per name: `input` options, then output options.
std::filesystem::path shapesFixture(const std::string& name, const QStringList& arguments)
{
    const auto path = shapesFolder() / name;
    // The name alone decides whether a fixture is made: for a file already there the arguments are
    // ignored, so a different recipe needs a different name.
    if (!std::filesystem::exists(path))
        EXPECT_TRUE(MediaKitTests::ffmpeg(arguments + QStringList{QString::fromStdString(path.string())})) << name;
    return path;
}

// Size and rate are passed on as text, which lets a rate be a fraction such as 60000/1001 or
// 121/2.
QStringList shapesVideo(const char* size, const char* rate, int frames)
{
    return {"-f", "lavfi", "-i", QString("testsrc=size=%1:rate=%2").arg(size, rate), "-frames:v", QString::number(frames)};
}

// Overwriting lets many cases use one name, such as "edited.mov", and start from the untouched
// fixture again.
std::filesystem::path shapesCopy(const std::filesystem::path& made, const std::string& name)
{
    const auto copy = shapesFolder() / name;
    std::filesystem::copy_file(made, copy, std::filesystem::copy_options::overwrite_existing);
    return copy;
}

// Where a box lies in the file: its header's offset and its end. `path` runs from the movie box's content
// down, "trak" meaning the `track`-th track; inside "stsd" the first entry is taken, and inside an entry its
// child boxes after the fixed fields of a picture (78 bytes) or a sound (28).
struct ShapesPlace {
    // Where the box's 4-byte size field starts. Its type is at `at` + 4 and, with the usual short
    // header, its content at `at` + 8.
    uint64_t at = 0;
    uint64_t end = 0;
};
// Walks down one level for each name, narrowing the window to the content of the box just found.
// Gives nullopt when the file has no movie box or a name on the way is not found.
std::optional<ShapesPlace> shapesBox(const std::filesystem::path& file, int track, const std::vector<std::string>& path)
{
    const auto movie = MovieBoxes::movie(file);
    if (!movie) return std::nullopt;
    const std::span<const uint8_t> bytes = movie->content;
    // These offsets count from the start of the movie box's content; `movie->at` is added at the
    // end to make them offsets in the file.
    std::size_t from = 0, to = bytes.size(), at = 0;
    std::string parent;
    for (const auto& type : path) {
        // The sample description box has 8 bytes before its entries: version and flags, then the
        // entry count.
        if (parent == "stsd") from += 8;
        if (parent == "hvc1" || parent == "avc1") from += 78;
        if (parent == "mp4a") from += 28;
        // Only "trak" is counted; for other names the first match is taken.
        int skip = type == "trak" ? track : 0;
        bool found = false;
        std::size_t start = from;
        for (const auto& box : MovieBoxes::boxes(bytes, from, to)) {
            // A box is reported with its body and end, not its header's start. Siblings lie end to
            // end, so one starts where the last ended; this has to move on before the `continue`,
            // or a skipped box would leave it behind.
            const std::size_t boxAt = std::exchange(start, box.end);
            // The countdown runs only when the type matches, so other boxes between the tracks do
            // not use it up.
            if (box.type != type || skip-- > 0) continue;
            at = boxAt;
            from = box.body;
            to = box.end;
            found = true;
            break;
        }
        if (!found) return std::nullopt;
        parent = type;
    }
    return ShapesPlace{movie->at + at, movie->at + to};
}

void shapesWrite(const std::filesystem::path& file, uint64_t at, const std::vector<uint8_t>& bytes)
{
    // Opening for both reading and writing keeps the existing content; for writing alone the file
    // would be emptied first.
    std::fstream patch(file, std::ios::in | std::ios::out | std::ios::binary);
    patch.seekp(std::streamoff(at));
    patch.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Most significant byte first, as boxes store numbers: 44 in 4 bytes is 0, 0, 0, 44. A negative
// number is first cast to uint32_t by the caller, so -0x10000 becomes FF FF 00 00.
std::vector<uint8_t> shapesNumber(uint64_t value, int count)
{
    std::vector<uint8_t> out;
    for (int shift = 8 * (count - 1); shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
    return out;
}

// Leads to the sample entry of an HEVC track; the tests append a name such as "hvcC" to reach a
// box inside it.
const std::vector<std::string> shapesHevcPath{"trak", "mdia", "minf", "stbl", "stsd", "hvc1"};

// The fixture that the video edits start from: accepted as it is, so a refusal after an edit is
// that edit's doing.
std::filesystem::path shapesHevcMain10()
{
    return shapesFixture("hevc-main10-hlg.mov",
                         shapesVideo("64x36", "60000/1001", 4) +
                             QStringList{"-c:v", "libx265", "-x265-params", "log-level=error:pools=1", "-pix_fmt",
                                         "yuv420p10le", "-tag:v", "hvc1", "-color_primaries", "bt2020", "-color_trc",
                                         "arib-std-b67", "-colorspace", "bt2020nc"});
}

std::optional<std::string> shapesVideoRefusal(const std::filesystem::path& file)
{
    const auto shape = VideoShape::of(file);
    EXPECT_TRUE(shape) << file;
    // A missing shape becomes a text of its own, since nullopt would read as "not refused".
    return shape ? shape->refusal() : std::optional<std::string>("no shape");
}

} // namespace

TEST(VideoShapes, ReadFromTheBoxesOfMadeFiles)
{
    const auto hdr = VideoShape::of(shapesHevcMain10());
    ASSERT_TRUE(hdr);
    EXPECT_EQ(hdr->codec, VideoShape::Codec::hevc);
    // HEVC profile 2 is Main 10, and chroma 1 is 4:2:0.
    EXPECT_EQ(hdr->profile, 2);
    EXPECT_EQ(hdr->chroma, 1);
    EXPECT_EQ(hdr->bits, 10);
    EXPECT_EQ(hdr->primaries, std::string(VideoShape::bt2020));
    EXPECT_EQ(hdr->transfer, std::string(VideoShape::hlg));
    EXPECT_EQ(hdr->matrix, std::string(VideoShape::matrix2020));
    EXPECT_FALSE(hdr->fullRange);
    EXPECT_EQ(hdr->fields, 1);
    EXPECT_EQ(hdr->descriptions, 1);
    EXPECT_EQ(hdr->tracks, 1);
    EXPECT_EQ(hdr->turns, 0);
    // 60000 / 1001 is 59.94006.
    EXPECT_FLOAT_EQ(hdr->frameRate, 59.94006f);
    EXPECT_TRUE(hdr->oneEdit);
    EXPECT_TRUE(hdr->convertibleColours());
    EXPECT_EQ(hdr->refusal(), std::nullopt);

    const auto h264 = QStringList{"-c:v", "libx264", "-preset", "veryfast", "-profile:v", "high", "-pix_fmt", "yuv420p"};
    const auto tagged = QStringList{"-color_primaries", "bt709", "-color_trc", "bt709", "-colorspace", "bt709"};
    struct Case {
        const char* name;
        QStringList arguments;
        std::optional<std::string> refusal;
    };
    // Without tags the large picture is accepted and the small one refused, while the same small
    // one passes once tagged. 121/2 is 60.5 pictures a second, which is still accepted.
    const std::vector<Case> cases{
        {"hd-untagged.mov", shapesVideo("1920x1080", "30", 1) + h264, std::nullopt},
        {"sd-untagged.mov", shapesVideo("640x480", "30", 1) + h264, "colours that cannot be brought to the usual ones"},
        {"sd-tagged.mov", shapesVideo("640x480", "30", 1) + h264 + tagged, std::nullopt},
        {"fast.mov", shapesVideo("64x36", "120", 4) + h264 + tagged, "120.0 pictures a second"},
        {"sixty-and-a-half.mov", shapesVideo("64x36", "121/2", 8) + h264 + tagged, std::nullopt},
        {"hev1.mov", shapesVideo("64x36", "30", 2) + QStringList{"-c:v", "libx265", "-x265-params", "log-level=error:pools=1", "-tag:v", "hev1"},
         "a codec or kind of sample other than HEVC as hvc1 or H.264 as avc1"},
        {"avc3.mp4", shapesVideo("64x36", "30", 2) + h264 + QStringList{"-tag:v", "avc3"},
         "a codec or kind of sample other than HEVC as hvc1 or H.264 as avc1"},
        {"prores.mov", shapesVideo("64x36", "30", 2) + QStringList{"-c:v", "prores_ks", "-profile:v", "0"},
         "a codec or kind of sample other than HEVC as hvc1 or H.264 as avc1"},
        {"high10.mov", shapesVideo("64x36", "30", 2) + QStringList{"-c:v", "libx264", "-pix_fmt", "yuv420p10le"},
         "an H.264 profile other than Baseline, Main or High"},
        {"two-tracks.mov",
         QStringList{"-f", "lavfi", "-i", "testsrc=size=64x36:rate=30", "-f", "lavfi", "-i", "testsrc=size=32x32:rate=30",
                     "-map", "0", "-map", "1", "-frames:v", "2"} + h264 + tagged,
         "2 video tracks"},
    };
    for (const auto& c : cases) EXPECT_EQ(shapesVideoRefusal(shapesFixture(c.name, c.arguments)), c.refusal) << c.name;

    // The loop above has made this file by now, so it is only looked up.
    const auto hd = VideoShape::of(shapesFolder() / "hd-untagged.mov");
    ASSERT_TRUE(hd);
    EXPECT_EQ(hd->codec, VideoShape::Codec::h264);
    EXPECT_EQ(hd->profile, 100);
    // No tag is made up for an untagged file, yet its colours still count as the usual ones.
    EXPECT_EQ(hd->primaries, std::nullopt);
    EXPECT_TRUE(hd->usualColours());
}

TEST(VideoShapes, WhatFfmpegCannotMakeIsEditedIntoAMadeFile)
{
    const auto made = shapesHevcMain10();
    const auto hvcC = shapesBox(made, 0, [] { auto p = shapesHevcPath; p.push_back("hvcC"); return p; }());
    const auto pasp = shapesBox(made, 0, [] { auto p = shapesHevcPath; p.push_back("pasp"); return p; }());
    const auto entry = shapesBox(made, 0, shapesHevcPath);
    const auto stsd = shapesBox(made, 0, {"trak", "mdia", "minf", "stbl", "stsd"});
    const auto tkhd = shapesBox(made, 0, {"trak", "tkhd"});
    const auto fiel = shapesBox(made, 0, [] { auto p = shapesHevcPath; p.push_back("fiel"); return p; }());
    ASSERT_TRUE(hvcC && pasp && entry && stsd && tkhd && fiel);
    // The case with two descriptions ends the first entry where pasp starts, which works only if
    // nothing follows pasp inside the entry.
    ASSERT_EQ(pasp->end, entry->end) << "pasp is the entry's last box";
    // 10 bytes of fiel, 18 of colr and 16 of pasp. The clean aperture box below is written over
    // exactly this stretch.
    ASSERT_EQ(pasp->end - fiel->at, 44u) << "fiel, colr and pasp side by side";

    struct Case {
        const char* name;
        std::vector<std::pair<uint64_t, std::vector<uint8_t>>> writes;
        std::optional<std::string> refusal;
    };
    // Makes one write into the track header: 8 bytes of box header, then 40 bytes of fields before
    // the matrix in a version 0 box. It covers the first six of the nine matrix numbers and leaves
    // the offsets and the last one alone. 0x10000 is 1.0 in 16.16 fixed point.
    const auto matrix = [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        std::vector<uint8_t> bytes;
        for (int32_t v : {a, b, 0, c, d, 0}) {
            const auto n = shapesNumber(uint32_t(v), 4);
            bytes.insert(bytes.end(), n.begin(), n.end());
        }
        return std::pair{tkhd->at + 8 + 40, bytes};
    };
    // Width, height and horizontal offset over 1, the vertical offset 0; 4 bytes to spare.
    const auto clap = [](uint32_t width, uint32_t height, int32_t across) {
        std::vector<uint8_t> box = shapesNumber(44, 4);
        box.insert(box.end(), {'c', 'l', 'a', 'p'});
        // A header of 8 bytes and eight numbers make 40; the ninth number, a zero, fills the box
        // up to the 44 bytes it replaces.
        for (uint32_t v : {width, 1u, height, 1u, uint32_t(across), 1u, 0u, 1u, 0u}) {
            const auto n = shapesNumber(v, 4);
            box.insert(box.end(), n.begin(), n.end());
        }
        return box;
    };
    // Writes never change the file's length, so an edit resizes or renames boxes in place. `at` +
    // 4 is a box's type and `at` + 8 its content. The size 28 leaves 20 bytes of hvcC content,
    // short of its 23-byte fixed part. Bytes 17 and 18 of that content hold the luma and chroma
    // depth less 8 in their low three bits: 4 means 12-bit, and 0 in the second alone gives 8-bit
    // chroma beside 10-bit luma. The entry count of stsd lies at `at` + 12, after version and
    // flags.
    const std::vector<Case> cases{
        // The hvcC keeps 20 bytes; the rest becomes a free box.
        {"a short hvcC",
         {{hvcC->at, shapesNumber(28, 4)},
          {hvcC->at + 28, [&] { auto b = shapesNumber(hvcC->end - hvcC->at - 28, 4); b.insert(b.end(), {'f', 'r', 'e', 'e'}); return b; }()}},
         "a codec or kind of sample other than HEVC as hvc1 or H.264 as avc1"},
        {"an lhvC box", {{pasp->at + 4, {'l', 'h', 'v', 'C'}}}, "more than one view in a picture"},
        {"12-bit luma and chroma", {{hvcC->at + 8 + 17, {0xF8 | 4, 0xF8 | 4}}}, "12-bit"},
        {"luma and chroma of different depths", {{hvcC->at + 8 + 18, {0xF8 | 0}}}, "luma and chroma of different depths"},
        // The pasp box becomes a second sample description beside the first.
        {"two descriptions",
         {{entry->at, shapesNumber(pasp->at - entry->at, 4)}, {pasp->at + 4, {'h', 'v', 'c', '1'}}, {stsd->at + 12, shapesNumber(2, 4)}},
         "several kinds of sample in one track"},
        {"pixels twice as wide", {{pasp->at + 8, shapesNumber(2, 4)}}, "pixels not square, or a part of the picture hidden"},
        {"interlaced", {{fiel->at + 8, {2}}}, "interlaced"},
        // The fiel, colr and pasp boxes (44 bytes) become one clean aperture box: the colour tags go with them.
        {"a clean aperture of the whole picture", {{fiel->at, clap(64, 36, 0)}}, "colours that cannot be brought to the usual ones"},
        {"a clean aperture narrower than the picture", {{fiel->at, clap(62, 36, 0)}}, "pixels not square, or a part of the picture hidden"},
        {"a clean aperture moved aside", {{fiel->at, clap(64, 36, 2)}}, "pixels not square, or a part of the picture hidden"},
        {"a quarter turn", {matrix(0, 0x10000, -0x10000, 0)}, std::nullopt},
        {"mirrored", {matrix(-0x10000, 0, 0, 0x10000)}, "turned other than by quarters, or mirrored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that edits do not add up.
        const auto file = shapesCopy(made, "edited.mov");
        for (const auto& [at, bytes] : c.writes) shapesWrite(file, at, bytes);
        EXPECT_EQ(shapesVideoRefusal(file), c.refusal);
    }

    const auto turned = shapesCopy(made, "turned.mov");
    const auto [at, bytes] = matrix(0, 0x10000, -0x10000, 0);
    shapesWrite(turned, at, bytes);
    const auto shape = VideoShape::of(turned);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->turns, 1);
    // One quarter turn swaps the sides of the 64x36 picture.
    EXPECT_EQ(shape->upright(), (FoundationKit::Size{36, 64}));
}

TEST(VideoShapes, TheRefusalIsTheFirstRuleThatApplies)
{
    // A shape that passes, from which the cases depart. Fields not set here keep their defaults,
    // and the assertion below makes sure the starting point is accepted.
    VideoShape kept;
    kept.codec = VideoShape::Codec::h264;
    kept.profile = 100;
    kept.chroma = 1;
    kept.bits = 8;
    kept.descriptions = 1;
    kept.tracks = 1;
    kept.size = {1920, 1080};
    kept.turns = 0;
    kept.frameRate = 60;
    ASSERT_EQ(kept.refusal(), std::nullopt);
    struct Case {
        const char* name;
        std::function<void(VideoShape&)> change;
        std::optional<std::string> refusal;
    };
    // 60.5 a second is the last rate let through and 60.51 is already too fast. 14 by 14 has even
    // sides but is refused in the same words as an odd width, so that rule covers very small
    // pictures too. The 4:2:2 case also has 12 bits, and the chroma rule answers first.
    const std::vector<Case> cases{
        {"1918 wide", [](VideoShape& s) { s.size = {1918, 1080}; }, std::nullopt},
        {"1919 wide", [](VideoShape& s) { s.size = {1919, 1080}; }, "an odd size"},
        {"14 by 14", [](VideoShape& s) { s.size = {14, 14}; }, "an odd size"},
        {"60.5 a second", [](VideoShape& s) { s.frameRate = 60.5f; }, std::nullopt},
        {"60.51 a second", [](VideoShape& s) { s.frameRate = 60.51f; }, "60.51 pictures a second"},
        {"no pictures a second", [](VideoShape& s) { s.frameRate = 0; }, "0.0 pictures a second"},
        {"a second edit", [](VideoShape& s) { s.oneEdit = false; }, "edited inside the file"},
        {"High 10", [](VideoShape& s) { s.profile = 110; }, "an H.264 profile other than Baseline, Main or High"},
        {"HEVC Main 4:4:4", [](VideoShape& s) { s.codec = VideoShape::Codec::hevc; s.profile = 4; }, "an HEVC profile other than Main or Main 10"},
        {"4:2:2 before its depth", [](VideoShape& s) { s.chroma = 2; s.bits = 12; }, "colour not 4:2:0"},
        {"full range", [](VideoShape& s) { s.fullRange = true; }, "colours that cannot be brought to the usual ones"},
        {"a small picture tagged on two sides only",
         [](VideoShape& s) { s.size = {640, 480}; s.primaries = s.transfer = std::string(VideoShape::bt709); },
         "colours that cannot be brought to the usual ones"},
        {"PQ in P3", [](VideoShape& s) { s.bits = 10; s.primaries = std::string(VideoShape::p3D65); s.transfer = std::string(VideoShape::st2084); s.matrix = std::string(VideoShape::matrix601); }, std::nullopt},
        {"sRGB", [](VideoShape& s) { s.primaries = s.matrix = std::string(VideoShape::bt709); s.transfer = "IEC_sRGB"; }, "colours that cannot be brought to the usual ones"},
    };
    for (const auto& c : cases) {
        // Changes go to a copy, so `kept` stays acceptable for the next case.
        VideoShape shape = kept;
        c.change(shape);
        EXPECT_EQ(shape.refusal(), c.refusal) << c.name;
    }
}

TEST(VideoShapes, BoxRulesOnTheirOwn)
{
    // The content of an avcC box without its header: version, profile, compatibility, level. Three
    // bytes are too few, and a version other than 1 is not read.
    EXPECT_EQ(VideoShape::avc(std::vector<uint8_t>{1, 100, 0, 40}), 100);
    EXPECT_EQ(VideoShape::avc(std::vector<uint8_t>{1, 100, 0}), std::nullopt);
    EXPECT_EQ(VideoShape::avc(std::vector<uint8_t>{2, 100, 0, 40}), std::nullopt);
    // 23 bytes is the fixed part of an HEVC configuration record, before its lists of parameter
    // sets.
    std::vector<uint8_t> hvcC(23, 0);
    hvcC[0] = 1;
    hvcC[1] = 2;
    // The upper six bits are reserved and set; the low two hold the chroma format.
    hvcC[16] = 0xFC | 1;
    // Depth is stored less 8 in the low three bits, so 2 stands for the 10 expected below.
    hvcC[17] = hvcC[18] = 0xF8 | 2;
    EXPECT_EQ(VideoShape::hevc(hvcC), (VideoShape::Hevc{2, 1, 10}));
    // The top two bits of this byte are the profile space and the low five the profile, so 64
    // changes the space and leaves profile 2.
    hvcC[1] = 64 | 2;  // another profile space
    EXPECT_EQ(VideoShape::hevc(hvcC), std::nullopt);
    EXPECT_EQ(VideoShape::hevc(std::span(hvcC).first(22)), std::nullopt);
    // Quarter turns come from the first four matrix numbers: both diagonal ones at -1 are a half
    // turn, which is 2.
    EXPECT_EQ(VideoShape::turnsOf(-1, 0, 0, -1), 2);
    EXPECT_EQ(VideoShape::turnsOf(0, -1, 1, 0), 3);
    // A number off by 0.00005 still counts as 1, but a matrix that doubles the size is no turn at
    // all.
    EXPECT_EQ(VideoShape::turnsOf(0.99995, 0, 0, 1), 0);
    EXPECT_EQ(VideoShape::turnsOf(2, 0, 0, 2), std::nullopt);
    using Segment = MovieBoxes::Segment;
    // Accepted although its fourth number is 3 and its third and fifth differ by 0.0005. The
    // refused ones below have the flag set, a second number other than 0, lengths of 10 against 5,
    // or two segments.
    EXPECT_TRUE(VideoShape::oneEditOf({Segment{false, 0, 10, 3, 10.0005}}));
    EXPECT_FALSE(VideoShape::oneEditOf({Segment{true, 0, 10, 0, 0}}));
    EXPECT_FALSE(VideoShape::oneEditOf({Segment{false, 0.5, 10, 0, 10}}));
    EXPECT_FALSE(VideoShape::oneEditOf({Segment{false, 0, 10, 0, 5}}));
    EXPECT_FALSE(VideoShape::oneEditOf({Segment{false, 0, 5, 0, 5}, Segment{false, 5, 5, 5, 5}}));
}

TEST(SoundShapes, OnlyOneEnabledAacLcTrackAt48kHzInStereoWithItsStartStatedIsCopied)
{
    // Resampling is not needed, as the tone is made at the asked rate; aformat then settles the
    // channel layout before the AAC encoder.
    const auto sine = [](const char* rate, const char* layout) {
        return QStringList{"-f", "lavfi", "-i", QString("sine=r=%1:d=1").arg(rate), "-af",
                           QString("aformat=channel_layouts=%1").arg(layout), "-c:a", "aac"};
    };
    struct Case {
        const char* name;
        QStringList arguments;
        std::optional<std::string> refusal;
    };
    // The cases differ from the accepted recording in rate, channels, edit list, number of tracks
    // or codec, and are refused in words for just that.
    const std::vector<Case> cases{
        {"recorded.mp4", sine("48000", "stereo"), std::nullopt},
        {"recorded.mov", sine("48000", "stereo"), std::nullopt},  // a QuickTime sound description, its esds in "wave"
        {"cd.mp4", sine("44100", "stereo"), "sound at 44100 Hz"},
        {"mono.mp4", sine("48000", "mono"), "sound in 1 channels"},
        {"no-edits.mp4", sine("48000", "stereo") + QStringList{"-use_editlist", "0"}, "nothing said of where its sound begins"},
        {"two.mov",
         QStringList{"-f", "lavfi", "-i", "sine=r=48000:d=1", "-f", "lavfi", "-i", "sine=r=48000:d=1", "-map", "0", "-map",
                     "1", "-ac", "2", "-c:a", "aac"},
         "2 sound tracks"},
        {"pcm.mov", QStringList{"-f", "lavfi", "-i", "sine=r=48000:d=1", "-ac", "2", "-c:a", "pcm_s16le"}, "sound other than AAC-LC"},
    };
    for (const auto& c : cases) {
        const auto shape = SoundShape::of(shapesFixture(c.name, c.arguments));
        ASSERT_TRUE(shape) << c.name;
        EXPECT_EQ(shape->refusal(), c.refusal) << c.name;
    }
    const auto recorded = SoundShape::of(shapesFolder() / "recorded.mp4");
    EXPECT_EQ(recorded, (SoundShape{1, true, 1, SoundShape::aacLC, 48000, 2, true, true}));
    // A file without sound gives no shape at all, which differs from a shape that is refused.
    EXPECT_EQ(SoundShape::of(shapesHevcMain10()), std::nullopt) << "no sound track, no shape";

    const auto made = shapesFolder() / "recorded.mp4";
    const auto tkhd = shapesBox(made, 0, {"trak", "tkhd"});
    const auto esds = shapesBox(made, 0, {"trak", "mdia", "minf", "stbl", "stsd", "mp4a", "esds"});
    ASSERT_TRUE(tkhd && esds);
    // The AudioSpecificConfig of 48 kHz stereo LC is 0x11 0x90; object type 5 (HE) makes it 0x29 0x90.
    uint64_t config = 0;
    {
        std::ifstream in(made, std::ios::binary);
        std::string bytes(esds->end - esds->at, '\0');
        in.seekg(std::streamoff(esds->at));
        in.read(bytes.data(), std::streamsize(bytes.size()));
        // Searched for only inside the esds box, from its end, so that the same two bytes
        // elsewhere in the file are not taken for the configuration.
        const auto found = bytes.rfind("\x11\x90");
        ASSERT_NE(found, std::string::npos);
        // The position within the box becomes one in the file. The first five bits there are the
        // object type, then four for the rate and four for the channels. Going from 0x11 to 0x29
        // turns type 2 into 5 and keeps the low three bits, so rate and channels stay as they
        // were.
        config = esds->at + found;
    }
    struct Edited {
        const char* name;
        std::function<void(const std::filesystem::path&)> edit;
        std::string refusal;
    };
    // The track header's flags end in the fourth byte of its content; 0x02 there leaves the lowest
    // bit, which enables the track, unset.
    const std::vector<Edited> edited{
        {"not played", [&](const auto& file) { shapesWrite(file, tkhd->at + 8 + 3, {0x02}); }, "a sound track that is not played"},
        {"HE-AAC", [&](const auto& file) { shapesWrite(file, config, {0x29}); }, "sound other than AAC-LC"},
        {"two edits",
         [](const auto& file) {
             // The second edit goes on where the first stops: 500 ms at 48000 Hz is 24000 samples.
             // Even edits that join without a gap are refused for being two. The track is named by
             // its number from 1 here, while shapesBox counts from 0.
             ASSERT_EQ(MovieBoxes::replaceEdits(file, 1, {{500, 1024, 0x10000}, {500, 1024 + 24000, 0x10000}}), std::nullopt);
         },
         "its sound edited inside the file"},
    };
    for (const auto& e : edited) {
        const auto file = shapesCopy(made, "edited.mp4");
        e.edit(file);
        const auto shape = SoundShape::of(file);
        ASSERT_TRUE(shape) << e.name;
        EXPECT_EQ(shape->refusal(), e.refusal) << e.name;
    }
}

TEST(SoundShapes, FfmpegStartsTheSoundWhereTheEditListSays)
{
    const auto file = shapesFolder() / "recorded.mp4";
    // Uses the recording if the test above has made it and makes one otherwise, so this test can
    // also run alone.
    ASSERT_TRUE(std::filesystem::exists(file) ||
                MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "sine=r=48000:d=1", "-ac", "2", "-c:a", "aac",
                                       QString::fromStdString(file.string())}));
    const auto edit = MovieBoxes::edit(1, file);
    ASSERT_TRUE(edit);
    // The encoder puts 1024 samples ahead of the real sound, about 21 ms at 48000 Hz, and the edit
    // starts after them.
    EXPECT_EQ(edit->mediaTime, 1024);
    EXPECT_EQ(edit->timescale, 48000);
    EXPECT_EQ(MediaKit::Importer::lateness(1, file), 0);
    // A file that is not there gives 0 and no error, as does a track number that is not in the
    // file.
    EXPECT_EQ(MediaKit::Importer::lateness(1, shapesFolder() / "missing.mp4"), 0);
    EXPECT_EQ(MediaKit::Importer::lateness(2, file), 0) << "no such track";

    // An edit from the media's very start, and edits that are all empty.
    for (const auto& edits : {std::vector<MovieBoxes::EditEntry>{{1000, 0, 0x10000}},
                              std::vector<MovieBoxes::EditEntry>{{1000, -1, 0x10000}}}) {
        // A media time of 0 skips nothing, and -1 marks an empty edit. Both give a lateness of 0.
        const auto edited = shapesCopy(file, "edited.mp4");
        ASSERT_EQ(MovieBoxes::replaceEdits(edited, 1, edits), std::nullopt);
        EXPECT_EQ(MediaKit::Importer::lateness(1, edited), 0) << edits.front().mediaTime;
    }
}
