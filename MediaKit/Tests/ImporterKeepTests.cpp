/*
 * Checks how Importer::keep brings a video into the library without encoding its pictures again. A
 * .mov can be copied whole, and other files go sample by sample with their sound written anew,
 * after which a proof callback compares the copy with the source. On refusal or cancellation, no
 * half-made copy may remain. The ImporterProof tests take the proof apart into stamps, hashes,
 * edit lists, format descriptions and decoded pictures. Fixtures come from ffmpeg, from
 * MediaWriter or from patched bytes, and lie in one shared folder.
 */
#include "Probe.h"

#include <MediaKit/ExportSound.h>
#include <MediaKit/Importer.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/MediaWriter.h>
#include <MediaKit/SoundLanes.h>
#include <MediaKit/MovieBoxes.h>
#include <MediaKit/Upright.h>
#include <MediaKit/VideoShape.h>

#include <AsyncKit/CancellationError.h>

#include <FoundationKit/Log.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using MediaKit::Importer;
using MediaKit::MediaTime;

namespace {

// Made at the first call and shared by all tests of the process. File names therefore have to
// differ between tests, or one would find the other's file.
std::filesystem::path keepFolder()
{
    static const auto folder = TestSupport::makeTempFolder("keep");
    return folder;
}

// A short H.264 fixture in BT.709 made once per name by the ffmpeg command: `extra` output options.
std::filesystem::path keepFixture(const std::string& name, const char* rate, int frames, QStringList extra = {})
{
    const auto path = keepFolder() / name;
    // Only the name decides whether a fixture is reused. A second call with the same name but
    // another rate or other options would silently get the first file.
    if (!std::filesystem::exists(path)) {
        QStringList arguments{"-f", "lavfi", "-i", QString("testsrc=size=160x90:rate=%1").arg(rate),
                              "-frames:v", QString::number(frames), "-c:v", "libx264", "-pix_fmt", "yuv420p"};
        arguments << "-color_primaries" << "bt709" << "-color_trc" << "bt709" << "-colorspace" << "bt709";
        // `extra` goes after the usual options and before the path, since ffmpeg applies output
        // options to the file that follows them. EXPECT is used because gtest's ASSERT macros work
        // only in functions that return void.
        EXPECT_TRUE(MediaKitTests::ffmpeg(arguments + extra + QStringList{QString::fromStdString(path.string())}))
            << name;
    }
    return path;
}

std::string keepBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void keepWrite(const std::filesystem::path& file, const std::string& text)
{
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read at once. Existing content is replaced.
    std::ofstream(file, std::ios::binary) << text;
}

// A proof that must not be asked on the whole-file road.
const Importer::Proof keepUnasked = [](const auto&, const auto&, const auto&) {
    // Marks the test as failed without stopping it; the false below then makes keep() refuse the
    // copy.
    ADD_FAILURE() << "the proof was asked";
    return false;
};

bool keepLogged(const FoundationKit::LogCapture& capture, const std::string& fragment)
{
    return capture.contains("app.vantrel.Vantrel.import", fragment);
}

} // namespace

TEST(ImporterKeep, UpperCaseMovIsCopiedWholeOverWhatStoodThere)
{
    const auto source = keepFixture("Upper.MOV", "30", 30);
    // The destination already holds other bytes. Comparing whole files at the end shows that
    // nothing of the older file remains, and the source's name shows that the extension is matched
    // whatever its case.
    const auto destination = keepFolder() / "upper-screen.mov";
    keepWrite(destination, "an older file");
    FoundationKit::LogCapture capture;
    const auto kept = Importer::keep(source, destination, keepUnasked);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->size, (FoundationKit::Size{160, 90}));
    EXPECT_EQ(kept->fps, 30);
    EXPECT_NEAR(kept->duration, 1.0, 0.01);
    EXPECT_FALSE(kept->sound);
    EXPECT_EQ(keepBytes(destination), keepBytes(source));
    EXPECT_TRUE(keepLogged(capture, "only copied, its sound as it was, in "));
}

TEST(ImporterKeep, FramesASecondAreRoundedAndHeld)
{
    // The rate is rounded first and then held between 1 and 60: 60.5 rounds to 61 and is held at
    // 60, and 0.4 rounds to 0 and is held at 1. 0.5 reaches 1 by rounding alone.
    const std::vector<std::pair<double, int>> cases{{29.97, 30}, {23.976, 24}, {60.5, 60}, {0.4, 1}, {30, 30}, {0.5, 1}};
    for (const auto& [rate, fps] : cases) EXPECT_EQ(Importer::keptFps(rate), fps) << rate;
}

TEST(ImporterKeep, TooShortIsLeftAloneAndAnotherKindIsNotCopiedWhole)
{
    const auto destination = keepFolder() / "short-screen.mov";
    keepWrite(destination, "what stood there");
    FoundationKit::LogCapture capture;
    // One picture at 20 a second lasts 0.05 s, which is too short. keep() must turn it down before
    // it touches the destination or logs anything, unlike the refusals further down, which remove
    // the destination.
    EXPECT_FALSE(Importer::keep(keepFixture("short.mov", "20", 1), destination, keepUnasked));
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(keepBytes(destination), "what stood there");

    // 0.06 s goes on; a .qt file is not copied whole.
    const auto other = keepFixture("longer.qt", "50", 3, {"-f", "mov"});
    // What keep() returns does not matter here; the log line tells which road was taken. The proof
    // answers true so that the sample copy is not turned down by it.
    Importer::keep(other, keepFolder() / "other-screen.mov", [](const auto&, const auto&, const auto&) { return true; });
    EXPECT_TRUE(keepLogged(capture, "not only copied, its sound written again: a file of another kind"));
}

// The index is at the front, so cutting the end loses media data only and the file still opens
// with the same shape. With the index at the end, the cut would destroy the index and be noticed
// for another reason.
TEST(ImporterKeep, CopyCutShortBehindAFrontIndexIsNotTrusted)
{
    const auto source = keepFixture("front.mov", "30", 60, {"-movflags", "+faststart"});
    const auto destination = keepFolder() / "front-screen.mov";
    // The copier claims the whole source but leaves its last bytes out: the shapes still read the same.
    const Importer::Copier cutting = [](const auto& from, const auto& to, const auto& cancelled) {
        // The size is taken before the cut and returned as if all had been copied, so the importer
        // cannot rely on the copier's own count.
        const uint64_t whole = Importer::copyWhole(from, to, cancelled);
        std::filesystem::resize_file(to, std::filesystem::file_size(to) - 100);
        return whole;
    };
    FoundationKit::LogCapture capture;
    EXPECT_FALSE(Importer::keep(source, destination, keepUnasked, {}, cutting));
    EXPECT_FALSE(std::filesystem::exists(destination));
    EXPECT_TRUE(keepLogged(capture, "a video not kept as it was (It could not be written into the library: what was "
                                    "copied did not read the same): written again"));

    // Only the bytes tell: the shapes of such a copy read the same as the source's.
    const auto cut = keepFolder() / "front-cut.mov";
    cutting(source, cut, [] { return false; });
    EXPECT_EQ(MediaKit::VideoShape::of(cut), MediaKit::VideoShape::of(source));
}

TEST(ImporterKeep, CancelDuringTheWholeCopyRemovesIt)
{
    const auto source = keepFixture("cancelled.mov", "30", 30);
    const auto destination = keepFolder() / "cancelled-screen.mov";
    int asked = 0;
    // Between chunks: the copier is cut short after its first chunk, with part of the file written.
    const Importer::Copier chunked = [](const auto& from, const auto& to, const auto& cancelled) {
        // The inner copy gets an empty cancel function, so it never stops by itself and does not
        // add to `asked`. The file is complete on disk when the cancel is checked on the next
        // line.
        const uint64_t whole = Importer::copyWhole(from, to, {});
        if (cancelled()) throw AsyncKit::CancellationError();
        return whole;
    };
    // The first question is answered false, which lets keep() get under way, and each later one
    // true.
    const auto cancelled = [&asked] { return ++asked >= 2; };
    EXPECT_THROW(Importer::keep(source, destination, keepUnasked, cancelled, chunked), AsyncKit::CancellationError);
    EXPECT_FALSE(std::filesystem::exists(destination));
}

TEST(ImporterProof, StampsCompareTimesByValueAndSkipTheLastDuration)
{
    using Stamp = Importer::Stamp;
    // 1/30 and 2/60 are the same time on different scales. Stamps must compare equal across them,
    // since a copy may use another timescale than its source.
    const Stamp a({1, 30}, {0, 30}, {1, 30}, 7);
    const Stamp b({2, 60}, {0, 60}, {2, 60}, 7);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, Stamp({1, 30}, {0, 30}, {1, 30}, 8));
    // A scale of 0 marks a missing time. It must not pass for a real time of zero, although both
    // numerators are 0.
    EXPECT_NE(a, Stamp({1, 30}, {0, 0}, {1, 30}, 7));  // a time the file does not give
    const Stamp lastLonger({1, 30}, {0, 30}, {5, 30}, 7);
    struct Case {
        const char* name;
        std::vector<Stamp> written, read;
        bool same;
    };
    // A longer duration is forgiven in the last stamp only; the same difference in an earlier one
    // counts. Two empty lists are not the same, so a file from which nothing could be read proves
    // nothing.
    const std::vector<Case> cases{
        {"last lasts longer", {a, a}, {a, lastLonger}, true},
        {"earlier lasts longer", {a, a}, {lastLonger, a}, false},
        {"one fewer", {a, a}, {a}, false},
        {"both empty", {}, {}, false},
        {"other bytes", {a}, {Stamp({1, 30}, {0, 30}, {1, 30}, 9)}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Stamp::same(c.written, c.read), c.same) << c.name;
}

TEST(ImporterProof, HashDoesNotDependOnHowTheBytesAreCut)
{
    std::vector<uint8_t> bytes(1000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
    Importer::Hasher pieces;
    // Pieces of 13 bytes do not line up with any word size. 1000 is 76 * 13 + 12, so the last
    // piece is shorter, and min() keeps it inside the buffer.
    for (std::size_t at = 0; at < bytes.size(); at += 13) pieces.feed(bytes.data() + at, std::min<std::size_t>(13, bytes.size() - at));
    EXPECT_EQ(pieces.finish(), Importer::hash(bytes.data(), bytes.size()));
    EXPECT_NE(Importer::hash(bytes.data(), 999), Importer::hash(bytes.data(), 1000));
    const std::vector<uint8_t> zeros(16, 0);
    // Two runs of zeros that differ only in length. A hash that filled up its last block with
    // zeros and left out the length would give the same value for both.
    EXPECT_NE(Importer::hash(zeros.data(), 15), Importer::hash(zeros.data(), 16));
}

TEST(ImporterProof, MostApartTable)
{
    struct Case {
        std::vector<uint8_t> a, b;
        int apart;
    };
    // The result is the largest difference at any one position: {10, 0, 5} against {7, 2, 5}
    // differs by 3, 2 and 0, which gives 3. Lists of unequal length count as 255, the most two
    // bytes can differ, and two empty lists as 0.
    const std::vector<Case> cases{{{}, {}, 0}, {{1, 2}, {1, 2}, 0}, {{1, 2}, {1}, 255}, {{10, 0, 5}, {7, 2, 5}, 3},
                                  {{0, 255}, {255, 0}, 255}};
    for (const auto& c : cases) EXPECT_EQ(Importer::mostApart(c.a, c.b), c.apart);
}

TEST(ImporterProof, WholeCopyIsProvenAndMissingSamplesAreNot)
{
    const auto source = keepFixture("proven.mov", "30", 30);
    const auto copy = keepFolder() / "proven-copy.mov";
    std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
    auto written = Importer::storedStamps(source);
    ASSERT_EQ(written.size(), 30u);
    EXPECT_TRUE(Importer::proves(copy, written, source));

    // Repeating the last stamp claims 31 written pictures where the copy holds 30, as if one
    // sample had been lost on the way.
    written.push_back(written.back());
    FoundationKit::LogCapture capture;
    EXPECT_FALSE(Importer::proves(copy, written, source));
    EXPECT_TRUE(keepLogged(capture, "not proven: the pictures are not all the same (30 read back, 31 written)"));
}

TEST(ImporterProof, EditsMayMoveLessThanAMillisecond)
{
    // A movie timescale of 10000 is needed to write half a millisecond: 0.0005 s is 5 units. At
    // 1000 units a second it would round to 0 or to a full millisecond.
    const auto source = keepFixture("edits.mov", "30", 30, {"-movie_timescale", "10000"});
    const auto track = MediaKit::MovieBoxes::track(1, source);
    ASSERT_TRUE(track && track->edits && !track->edits->empty());
    const auto later = [&](const std::string& name, double seconds) {
        const auto path = keepFolder() / name;
        std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing);
        auto edits = *track->edits;
        const uint64_t wait = uint64_t(std::llround(seconds * track->movieTimescale));
        // A media time of -1 makes an empty edit, which shows nothing for `wait` units and so
        // delays everything after it. 0x10000 is a rate of 1.0 in 16.16 fixed point.
        edits.insert(edits.begin(), MediaKit::MovieBoxes::EditEntry{wait, -1, 0x10000});
        EXPECT_EQ(MediaKit::MovieBoxes::replaceEdits(path, 1, edits), std::nullopt);
        return path;
    };
    EXPECT_EQ(Importer::frameDiffers(later("edits-half.mov", 0.0005), source), std::nullopt);
    // 10 units are exactly a millisecond, and that already counts as different: the limit itself
    // is not allowed.
    EXPECT_EQ(Importer::frameDiffers(later("edits-one.mov", 0.001), source), "its edits");
}

TEST(ImporterProof, FormatReasons)
{
    const auto source = keepFixture("plain.mov", "30", 10);
    // The same file with its 'colr' box turned into free space.
    const auto untagged = keepFolder() / "untagged.mov";
    std::string bytes = keepBytes(source);
    const auto colr = bytes.find("colr");
    ASSERT_NE(colr, std::string::npos);
    // Both names have four letters, so every size and offset in the file stays right and only the
    // colour box disappears for a reader.
    bytes.replace(colr, 4, "free");
    keepWrite(untagged, bytes);
    const auto sound = keepFolder() / "sound-only.m4a";
    if (!std::filesystem::exists(sound))
        ASSERT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "sine=duration=0.5", "-c:a", "aac",
                                           QString::fromStdString(sound.string())}));
    EXPECT_EQ(Importer::frameDiffers(source, source), std::nullopt);
    EXPECT_EQ(Importer::frameDiffers(untagged, source), "what it says of colr");
    EXPECT_EQ(Importer::frameDiffers(sound, source), "no picture");
    // The order of arguments is copy, then source. A missing video track is reported in the same
    // words whichever side lacks it.
    EXPECT_EQ(Importer::frameDiffers(source, sound), "no picture");
    EXPECT_TRUE(Importer::storedStamps(sound).empty());
}

namespace {

// Pictures of one colour, off by `shift` at one moment.
class KeepStandIn : public MediaKit::Upright::Generator {
public:
    // Stands in for a decoder, so the comparison can be tested with exact pixel values and no
    // codec error. `asked` records the moments requested, in order.
    KeepStandIn(int shift, double at) : shift_(shift), at_(at) {}
    std::optional<MediaKit::Frame> picture(double seconds, double, double) override
    {
        asked.push_back(seconds);
        MediaKit::Frame frame(4, 2);
        const uint8_t value = uint8_t(100 + (std::abs(seconds - at_) < 1e-9 ? shift_ : 0));
        frame.fill(value, value, value);
        return frame;
    }
    std::vector<double> asked;

private:
    int shift_;
    double at_;
};

} // namespace

TEST(ImporterProof, PicturesMayDifferByTwo)
{
    KeepStandIn source(0, 0);
    for (int shift : {2, 3}) {
        // The one differing picture is at 1.5 s of a 2 s video, so the shift is found only if that
        // moment is among those compared. picturesDiffer returns the size of the difference and
        // leaves the judging to its caller.
        KeepStandIn kept(shift, 1.5);
        EXPECT_EQ(Importer::picturesDiffer(kept, source, 0, 2), shift);
    }
    // A 0.05 s video takes its last picture at its start.
    KeepStandIn shortOne(0, 0);
    EXPECT_EQ(Importer::picturesDiffer(shortOne, source, 0, 0.05), 0);
    // For so short a video, a last moment set back from the end would fall before 0; it has to be
    // held at the start.
    EXPECT_EQ(shortOne.asked.back(), 0);
}

TEST(ImporterProof, PixelsAreRgbaTopDown)
{
    const auto source = keepFixture("pixels.mov", "30", 10);
    const auto pixels = Importer::pixels(source, 0);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 160);
    EXPECT_EQ(pixels->height, 90);
    // 160 * 90 * 4 = 57600 bytes exactly, so the rows are packed without the padding a Frame has.
    // The 255 in byte 3 is the alpha of the first pixel.
    ASSERT_EQ(pixels->bytes.size(), 160u * 90 * 4);
    EXPECT_EQ(pixels->bytes[3], 255);
}

namespace {

// A .qt movie with sound, not copied whole for its kind.
std::filesystem::path keepSoundFixture()
{
    // Mono sound at 44.1 kHz and a video timescale of 600 are chosen to be recognisable in the
    // copy: the timescale must survive, the sound format must change. Two seconds at 30 a second
    // make the 60 pictures named in the log.
    const auto path = keepFolder() / "sound.qt";
    if (!std::filesystem::exists(path))
        EXPECT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x90:rate=30", "-f", "lavfi", "-i",
                                           "sine=frequency=440:sample_rate=44100", "-t", "2", "-c:v", "libx264",
                                           "-pix_fmt", "yuv420p", "-color_primaries", "bt709", "-color_trc", "bt709",
                                           "-colorspace", "bt709", "-video_track_timescale", "600", "-c:a", "aac",
                                           "-ac", "1", "-f", "mov", QString::fromStdString(path.string())}));
    return path;
}

} // namespace

TEST(ImporterKeep, AnotherKindIsCopiedSampleBySampleAndProven)
{
    const auto source = keepSoundFixture();
    const auto destination = keepFolder() / "samples-screen.mov";
    keepWrite(destination, "an older file");
    FoundationKit::LogCapture capture;
    const auto kept = Importer::keep(source, destination, [](const auto& k, const auto& w, const auto& s) {
        return Importer::proves(k, w, s);
    });
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->sound);
    EXPECT_EQ(kept->fps, 30);
    EXPECT_TRUE(keepLogged(capture, "kept as it was: 60 pictures in "));

    const auto copy = MediaKitTests::probe(destination);
    const auto original = MediaKitTests::probe(source);
    const auto* picture = MediaKitTests::streamOf(copy, "video");
    const auto* sound = MediaKitTests::streamOf(copy, "audio");
    ASSERT_TRUE(picture && sound);
    EXPECT_EQ((*picture)["codec_tag_string"], (*MediaKitTests::streamOf(original, "video"))["codec_tag_string"]);
    // The pictures are taken over as stored, so the source's timescale stays. The sound is encoded
    // anew, which shows in the 44.1 kHz mono source coming out as 48 kHz stereo.
    EXPECT_EQ((*picture)["time_base"], "1/600");
    EXPECT_EQ((*sound)["codec_name"], "aac");
    EXPECT_EQ((*sound)["sample_rate"], "48000");
    EXPECT_EQ((*sound)["channels"], 2);
}

TEST(ImporterKeep, AProofAnsweringFalseLeavesNothing)
{
    const auto destination = keepFolder() / "refused-screen.mov";
    FoundationKit::LogCapture capture;
    EXPECT_FALSE(Importer::keep(keepSoundFixture(), destination, [](const auto&, const auto&, const auto&) {
        return false;
    }));
    EXPECT_FALSE(std::filesystem::exists(destination));
    EXPECT_TRUE(keepLogged(capture, "a video not kept as it was (what was kept did not read back the same): written again"));
}

TEST(ImporterKeep, ACancelInThePumpRemovesTheCopy)
{
    const auto destination = keepFolder() / "pump-screen.mov";
    int asked = 0;
    // The whole-file road asks nothing for a .qt file: the pump is the first to ask.
    EXPECT_THROW(Importer::keep(keepSoundFixture(), destination, keepUnasked, [&asked] { return ++asked > 5; }),
                 AsyncKit::CancellationError);
    EXPECT_GT(asked, 5);
    EXPECT_FALSE(std::filesystem::exists(destination));
}

namespace {

// The sound fixture with its track headers changed: the picture turned a quarter, the sound disabled.
std::filesystem::path keepPatched(const std::string& name, bool turn, bool silence)
{
    // Bytes are overwritten in place and never inserted, so the sizes and offsets in the file stay
    // valid.
    std::string bytes = keepBytes(keepSoundFixture());
    const auto put = [&bytes](std::size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = char((value >> (24 - 8 * i)) & 0xff);
    };
    // ffmpeg puts the video track first in this fixture, so the first header is the picture's and
    // the next one the sound's.
    const std::size_t picture = bytes.find("tkhd");
    const std::size_t sound = bytes.find("tkhd", picture + 4);
    EXPECT_NE(sound, std::string::npos);
    // Version 0 headers: the matrix lies 40 bytes into the content, the flags end its fourth byte.
    if (turn) {
        // The search finds the box type, so 4 bytes lead to the content, and the matrix begins 40
        // bytes after that.
        const std::size_t matrix = picture + 4 + 40;
        // A quarter turn sends y to -y on the x axis, which puts the picture left of the origin.
        // Shifting it by 90, the picture's height, brings it back into view. The last value is 1.0
        // in 2.30 fixed point.
        const uint32_t values[9] = {0, 0x10000, 0, 0xFFFF0000u, 0, 0, uint32_t(90) << 16, 0, 0x40000000};
        for (int i = 0; i < 9; ++i) put(matrix + 4 * i, values[i]);
    }
    // The lowest flag bit says that a track is enabled. Clearing this byte turns the sound track
    // off while its samples stay in the file.
    if (silence) bytes[sound + 4 + 3] = 0;
    const auto path = keepFolder() / name;
    keepWrite(path, bytes);
    return path;
}

const Importer::Proof keepProving = [](const auto& k, const auto& w, const auto& s) { return Importer::proves(k, w, s); };

} // namespace

TEST(ImporterKeep, ATurnedSampleCopyKeepsItsTurn)
{
    const auto source = keepPatched("turned.qt", true, false);
    const auto destination = keepFolder() / "turned-screen.mov";
    const auto kept = Importer::keep(source, destination, keepProving);
    ASSERT_TRUE(kept);
    // The size is given as shown, after the turn: the stored 160x90 becomes 90x160.
    EXPECT_EQ(kept->size, (FoundationKit::Size{90, 160}));
    const auto rotation = [](const std::filesystem::path& file) {
        const auto probed = MediaKitTests::probe(file);
        const auto* video = MediaKitTests::streamOf(probed, "video");
        return video ? video->value("side_data_list", nlohmann::json::array()).dump() : std::string();
    };
    // The source must have a rotation to begin with. Without this check, two files without any
    // rotation would also compare equal below.
    EXPECT_NE(rotation(source), "[]");
    EXPECT_EQ(rotation(destination), rotation(source));
}

TEST(ImporterKeep, AllSoundDisabledKeepsOnlyThePictures)
{
    const auto destination = keepFolder() / "silent-screen.mov";
    const auto kept = Importer::keep(keepPatched("silent.qt", false, true), destination, keepProving);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->sound);
    const auto probed = MediaKitTests::probe(destination);
    EXPECT_EQ(MediaKitTests::streamOf(probed, "audio"), nullptr);
}

TEST(ImporterKeep, ASampleCopyOfAnUntaggedVideoSaysNothingOfItsColours)
{
    const auto source = keepFolder() / "untagged.qt";
    // Made directly, since keepFixture always adds BT.709 tags.
    ASSERT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x90:rate=30", "-frames:v", "20", "-c:v",
                                       "libx264", "-pix_fmt", "yuv420p", "-f", "mov",
                                       QString::fromStdString(source.string())}));
    const auto destination = keepFolder() / "untagged-screen.mov";
    // (Keeping refuses such colours before the copy; the copy itself must still add nothing.)
    const Importer::Kept making{{160, 90}, 20.0 / 30, 30, false};
    EXPECT_TRUE(Importer::keepSamples(source, destination, making, keepProving, {}));
    EXPECT_EQ(keepBytes(destination).find("colr"), std::string::npos);
}

TEST(ImporterKeep, ASourceWithoutAnEditListIsKeptShowingItsPicturesWhenItDoes)
{
    // Reordered pictures: the first one shows after their delay, and the writer's list says so with an empty edit.
    const auto source = keepFixture("no-edits.qt", "30", 30, {"-bf", "2", "-use_editlist", "0", "-f", "mov"});
    const auto sourceBoxes = MediaKit::MovieBoxes::track(1, source);
    ASSERT_TRUE(sourceBoxes);
    ASSERT_FALSE(sourceBoxes->edits) << "the fixture must have no edit list";
    const auto destination = keepFolder() / "no-edits-screen.mov";
    ASSERT_TRUE(Importer::keep(source, destination, keepProving));
    // The copy's first picture shows when the source's does (to the movie's millisecond).
    const auto startOf = [](const std::filesystem::path& file) {
        const auto probed = MediaKitTests::probe(file);
        const auto* video = MediaKitTests::streamOf(probed, "video");
        return video ? std::stod((*video)["start_time"].get<std::string>()) : -1.0;
    };
    EXPECT_NEAR(startOf(destination), startOf(source), 0.001);
    // The source itself starts at 2/30 s: with two reordered pictures and no edit list, nothing
    // takes their delay away again. The copy has to show the same delay, though it is said by an
    // edit list there.
    EXPECT_NEAR(startOf(source), 2.0 / 30, 1e-6);
    const auto kept = MediaKit::MovieBoxes::track(1, destination);
    ASSERT_TRUE(kept && kept->edits);

    // A copy that shows its media a picture earlier than the source does is told apart.
    const auto later = keepFolder() / "no-edits-later.mov";
    std::filesystem::copy_file(destination, later, std::filesystem::copy_options::overwrite_existing);
    // One edit that starts 1/30 s into the media, so each picture shows 1/30 s earlier than in the
    // source. The duration is in the movie's units, the media time in the track's, which is why
    // only the latter comes from `timescale`.
    std::vector<MediaKit::MovieBoxes::EditEntry> edits{{1000, kept->timescale / 30, 0x10000}};
    ASSERT_EQ(MediaKit::MovieBoxes::replaceEdits(later, 1, edits), std::nullopt);
    EXPECT_EQ(Importer::frameDiffers(later, source), "its edits");
}

TEST(ImporterKeep, UnreadableSamplesLeaveNothing)
{
    // The index first, then the media cut off: every sample lies past the end of the file.
    const auto whole = keepFixture("front-index.mov", "30", 30, {"-movflags", "+faststart"});
    std::string bytes = keepBytes(whole);
    const std::size_t media = bytes.find("mdat");
    ASSERT_NE(media, std::string::npos);
    const auto source = keepFolder() / "unreadable.qt";
    // Keeps everything up to and including the type of the media box and drops its content. The
    // index in front still lists 30 samples.
    keepWrite(source, bytes.substr(0, media + 4));
    const auto destination = keepFolder() / "unreadable-screen.mov";
    keepWrite(destination, "an older file");
    FoundationKit::LogCapture capture;
    const Importer::Kept making{{160, 90}, 1, 30, false};
    EXPECT_EQ(Importer::keepSamples(source, destination, making, keepProving, {}), std::nullopt);
    // The older file must be gone too. Once the sample copy has begun, what stood there before is
    // given up, and a failure must not leave it looking like the kept video.
    EXPECT_FALSE(std::filesystem::exists(destination));
    EXPECT_TRUE(keepLogged(capture, "a video not kept as it was (it had no picture to keep): written again"));
}

namespace {

// The fixture with its one sample description given twice, the boxes around it grown to match.
std::filesystem::path keepTwoDescriptions(const std::filesystem::path& from, const std::string& name)
{
    std::string bytes = keepBytes(from);
    const auto number = [&bytes](std::size_t at) {
        return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
               uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
    };
    const auto put = [&bytes](std::size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = char((value >> (24 - 8 * i)) & 0xff);
    };
    const std::size_t stsd = bytes.find("stsd");
    EXPECT_NE(stsd, std::string::npos);
    // After the type come 4 bytes of version and flags and 4 of the entry count, so the first
    // entry begins at 12. The count itself is at 8 and is raised to 2 below.
    const std::size_t entry = stsd + 12;
    const uint32_t entrySize = number(entry);
    const std::string copy = bytes.substr(entry, entrySize);
    // Every box around it, innermost first; a video-only movie with its index last.
    for (const char* type : {"stsd", "stbl", "minf", "mdia", "trak", "moov"}) {
        // Searching backwards from the description finds the nearest enclosing box of each type,
        // and the size is in the 4 bytes before the type. Each of the six boxes grows by the
        // inserted entry; one left out would make the reader lose its place.
        const std::size_t at = bytes.rfind(type, stsd) - 4;
        put(at, number(at) + entrySize);
    }
    put(stsd + 8, 2);
    // The index comes after the media in this file, so growing it does not move any sample and the
    // chunk offsets stay right.
    bytes.insert(entry + entrySize, copy);
    const auto path = keepFolder() / name;
    keepWrite(path, bytes);
    return path;
}

} // namespace

TEST(ImporterProof, OnlyTheSourceMayHoldMoreThanOneSampleDescription)
{
    const auto one = keepFixture("one-description.mov", "30", 10);
    const auto two = keepTwoDescriptions(one, "two-descriptions.mov");
    const auto boxes = MediaKit::MovieBoxes::track(1, two);
    ASSERT_TRUE(boxes);
    ASSERT_EQ(boxes->descriptions.size(), 2u);
    // The rule is one-sided: a copy with a single description may stand for a source with two, but
    // a copy with two is refused.
    EXPECT_EQ(Importer::frameDiffers(one, two), std::nullopt) << "a copy with one, the source with two";
    EXPECT_EQ(Importer::frameDiffers(two, one), "its kinds of sample") << "a copy with two";
}

TEST(ImporterProof, SourcePicturesDecodedAheadAreThoseOfThatSource)
{
    const auto source = keepFixture("ahead.mov", "30", 30);
    const auto same = keepFolder() / "ahead-same.mov";
    std::filesystem::copy_file(source, same, std::filesystem::copy_options::overwrite_existing);
    // Another picture at the same times: the test pattern turned upside down.
    const auto other = keepFixture("ahead-other.mov", "30", 30, {"-vf", "vflip"});
    // Must stay alive through the comparisons below, which are meant to use the source pictures it
    // decoded.
    const Importer::SourcePicturesAhead ahead(source);
    // The limit of 3 matches the tolerance of two levels in the tests above.
    EXPECT_LT(Importer::picturesDiffer(same, source), 3);
    EXPECT_GE(Importer::picturesDiffer(other, source), 3);
    // Another source is decoded as ever, not taken from what stands for the first.
    EXPECT_GE(Importer::picturesDiffer(same, other), 3);
}

namespace {

// Sets both the number of pictures, 40 * 5 = 200, and the length of the tone, so picture and sound
// end together.
constexpr double keptSoundSeconds = 40;

// A video our own writer made (H.264, BT.709 colours in an .mp4), with MP3 sound beside it, which must be
// encoded anew, and longer than half a minute.
std::filesystem::path keepWrittenWithMp3()
{
    const auto path = keepFolder() / "written-mp3.mp4";
    if (std::filesystem::exists(path)) return path;
    const auto pictures = keepFolder() / "written-pictures.mp4";
    MediaKit::MediaWriter::Video video;
    video.width = 64;
    video.height = 48;
    video.bitRate = 200'000;
    video.expectedFrameRate = 5;
    video.maxKeyFrameInterval = 2;
    video.allowFrameReordering = false;
    video.timeBase = {1, 5};
    video.constantFrameRate = true;
    MediaKit::MediaWriter::Settings settings;
    settings.container = MediaKit::MediaWriter::Container::mp4;
    settings.video = video;
    MediaKit::MediaWriter writer(pictures, settings);
    writer.startSession(MediaTime{0, 5});
    const int frames = int(keptSoundSeconds) * 5;
    for (int n = 0; n < frames; ++n) {
        MediaKit::Frame frame(64, 48);
        // The blue level rises by one with each picture, from 0 to 199, so no two of the 200 are
        // the same and a lost or swapped one can be noticed.
        frame.fill(uint8_t(n % 200), 120, 60);
        writer.appendVideo(frame, MediaTime{n, 5});
    }
    writer.endSession(MediaTime{frames, 5});
    writer.finish();
    // The video stream is copied, so the stored pictures remain those of our own writer and ffmpeg
    // only adds the MP3 sound.
    EXPECT_TRUE(MediaKitTests::ffmpeg({"-i", QString::fromStdString(pictures.string()), "-f", "lavfi", "-i",
                                       QString("sine=frequency=440:sample_rate=48000:duration=%1").arg(keptSoundSeconds),
                                       "-map", "0:v", "-map", "1:a", "-c:v", "copy", "-c:a", "libmp3lame", "-f", "mp4",
                                       QString::fromStdString(path.string())}));
    return path;
}

// The first sound track of a file as the mixer hears it, from 0 to `seconds`.
std::vector<float> keptHeard(const std::filesystem::path& file, double seconds)
{
    MediaKit::SoundLanes lanes({MediaKit::SoundLanes::Track{file, 0, {{0, seconds, 0}}, {}}},
                               MediaKit::SoundLanes::OnError::raise);
    const auto frames = int64_t(seconds * MediaKit::SoundLanes::rate);
    // Two floats for each frame, one for each stereo channel.
    std::vector<float> out(std::size_t(frames) * 2, 0.f);
    lanes.mixInto(out.data(), 0, frames);
    return out;
}

} // namespace

TEST(ImporterKeep, AVideoWhoseSoundIsEncodedAnewKeepsItsStoredPictures)
{
    const auto source = keepWrittenWithMp3();
    // The comparison of colour boxes below means something only if the source has one.
    ASSERT_NE(keepBytes(source).find("colr"), std::string::npos);
    const auto destination = keepFolder() / "mp3-screen.mov";
    const auto kept = Importer::keep(source, destination, keepProving);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->sound);
    EXPECT_TRUE(Importer::Stamp::same(Importer::storedStamps(source), Importer::storedStamps(destination)));
    const auto probed = MediaKitTests::probe(destination);
    const auto* video = MediaKitTests::streamOf(probed, "video");
    ASSERT_TRUE(video);
    EXPECT_EQ((*video)["codec_name"], "h264");
    EXPECT_EQ((*video)["color_primaries"], "bt709");

    // The .mp4 says its colours as nclx, the .mov as nclc: alike while the range is the usual one.
    EXPECT_EQ(Importer::frameDiffers(destination, source), std::nullopt);
    std::string bytes = keepBytes(source);
    const auto nclx = bytes.find("colrnclx");
    ASSERT_NE(nclx, std::string::npos);
    // After "colrnclx" come primaries, transfer and matrix with 2 bytes each, then a byte whose
    // top bit says full range. Setting that bit changes the meaning of the colours without
    // changing any size.
    bytes[nclx + 8 + 6] = char(uint8_t(bytes[nclx + 8 + 6]) | 0x80);
    const auto fullRange = keepFolder() / "written-full-range.mp4";
    keepWrite(fullRange, bytes);
    EXPECT_EQ(Importer::frameDiffers(destination, fullRange), "what it says of colr");
}

TEST(ImporterKeep, SoundEncodedAnewIsOneEncodersSampleForSample)
{
    const auto source = keepWrittenWithMp3();
    const auto destination = keepFolder() / "one-encoder-screen.mov";
    ASSERT_TRUE(Importer::keep(source, destination, keepProving));

    const double duration = MediaKit::MediaReader(source).duration();
    // The reference uses the tracks the importer itself would hear, poured through one ExportSound
    // into one writer without a break. Any difference then comes from how keep() encodes the sound
    // and not from another mix.
    const auto heard = Importer::hearing(source);
    ASSERT_TRUE(heard);
    const auto reference = keepFolder() / "one-encoder.m4a";
    {
        MediaKit::MediaWriter::Settings settings;
        settings.container = MediaKit::MediaWriter::Container::m4a;
        settings.sounds.push_back(MediaKit::MediaWriter::Sound{});
        MediaKit::MediaWriter writer(reference, settings);
        writer.startSession(0.0);
        MediaKit::ExportSound sound(heard->tracks, 0, duration);
        ASSERT_TRUE(sound.pour(writer, 0, duration));
        writer.endSession(duration);
        writer.finish();
    }
    // The last second is left out, so the comparison covers 39 of the 40 s.
    const auto keptSound = keptHeard(destination, keptSoundSeconds - 1);
    const auto oneEncoder = keptHeard(reference, keptSoundSeconds - 1);
    ASSERT_EQ(keptSound.size(), oneEncoder.size());
    std::size_t differing = 0;
    // Samples are compared exactly, without a tolerance: a seam between separately encoded
    // stretches would show as differing values. They are counted so that a failure tells how much
    // differs.
    for (std::size_t i = 0; i < keptSound.size(); ++i) differing += keptSound[i] != oneEncoder[i];
    EXPECT_EQ(differing, 0u) << "of " << keptSound.size() << " samples";
}

TEST(ImporterKeep, SparsePicturesWithReorderedSamplesKeepTheirStoredLengths)
{
    // Pictures 1, 1.5, 1.5 and 2 s long, as a recording of a still screen has them; stored out of order.
    const auto source = keepFolder() / "sparse.mov";
    {
        MediaKit::MediaWriter::Settings settings;
        MediaKit::MediaWriter::Video video;
        video.codec = MediaKit::MediaWriter::Codec::hevc;
        video.width = 160;
        video.height = 96;
        video.bitRate = 1'000'000;
        settings.video = video;
        settings.sounds.push_back(MediaKit::MediaWriter::Sound{44100, 1, 64000});
        MediaKit::MediaWriter writer(source, settings);
        writer.startSession(0.0);
        // The gaps give lengths of 1, 1.5 and 1.5 s. The last picture gets its 2 s only from
        // endSession(6.0), since no picture follows it.
        const std::vector<std::pair<double, int>> pictures{{0, 40}, {1, 100}, {2.5, 160}, {4, 220}};
        for (const auto& [at, level] : pictures) {
            MediaKit::Frame frame(160, 96);
            // All four bytes of a pixel get the same level, which makes a grey that differs
            // clearly from one picture to the next. The fill covers 160 * 4 bytes and leaves the
            // row's padding alone.
            for (int y = 0; y < 96; ++y) std::fill(frame.row(y), frame.row(y) + 160 * 4, uint8_t(level));
            ASSERT_TRUE(writer.appendVideo(frame, at));
        }
        const std::vector<float> tone(44100 * 6, 0.25f);
        ASSERT_TRUE(writer.appendSound(0, tone.data(), int(tone.size() / 1), MediaKit::MediaWriter::SampleFormat::f32, 0));
        writer.endSession(6.0);
        writer.finish();
    }
    const auto destination = keepFolder() / "sparse-screen.mov";
    const auto kept = Importer::keep(source, destination, [](const auto& k, const auto& w, const auto& s) {
        return Importer::proves(k, w, s);
    });
    ASSERT_TRUE(kept);
    EXPECT_TRUE(Importer::Stamp::same(Importer::storedStamps(source), Importer::storedStamps(destination)));
    // The last picture still shows to the end, as in the source.
    for (double at : {0.5, 1.8, 3.2, 4.5, 5.5, 5.9}) {
        const auto a = Importer::pixels(source, at);
        const auto b = Importer::pixels(destination, at);
        ASSERT_TRUE(a && b) << at;
        EXPECT_EQ(a->bytes[0], b->bytes[0]) << at;
    }
    const auto last = Importer::pixels(destination, 5.9);
    ASSERT_TRUE(last);
    // The level is that of the picture placed at 4 s. Four levels are allowed for what lossy
    // encoding and the colour conversion change.
    EXPECT_NEAR(last->bytes[0], 220, 4);
}
