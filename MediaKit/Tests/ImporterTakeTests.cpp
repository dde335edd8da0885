/*
 * Runs whole imports on real media and checks the folder, the take record and the written movie
 * that come out. Helpers at the top make the source files once, in a folder the tests share, while
 * each import goes into a fresh library folder, so a test can compare everything left in it. The
 * proof handed to an import steers whether a video's pictures are kept or written again, and
 * ffprobe tells which of the two happened. The last tests cancel imports at chosen moments, make
 * saving fail, and ask why a file is not copied whole.
 */
#include "Probe.h"

#include <MediaKit/Importer.h>
#include <MediaKit/SoundShape.h>

#include <AsyncKit/AsyncKit.h>
#include <AsyncKit/CancellationError.h>

#include <FoundationKit/AtomicFile.h>

#include <RodeDid/TakeLibrary.h>

#include <TestSupport.h>

#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <gtest/gtest.h>

#include <libheif/heif.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>
#include <vector>

using MediaKit::Importer;
using RodeDid::Take;

namespace importer_take_tests {

namespace fs = std::filesystem;

fs::path sources()
{
    // A function-local static, so the folder is made on the first call and stays the same for the
    // rest of the run. The helpers below rely on this to find files they have already made.
    static const auto made = TestSupport::makeTempFolder("import-sources");
    return made;
}

QString text(const fs::path& path) { return QString::fromStdString(path.string()); }

// A picture of the size: black, a white box in its top left corner, drawn by Qt and written by QImageWriter.
fs::path picture(const std::string& name, int width, int height, const char* format = "png")
{
    const auto path = sources() / name;
    // The name alone decides whether a picture is made. Asking for an existing name with another
    // size or format gives back the first picture, so each test needs names of its own.
    if (!fs::exists(path)) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::black);
        // The max keeps a box in tiny pictures: at 1 × 1 a third rounds down to 0, so the only
        // pixel is painted white. The unnamed painter ends with this statement, before the writer
        // reads the image.
        QPainter(&image).fillRect(0, 0, std::max(1, width / 3), std::max(1, height / 3), Qt::white);
        QImageWriter writer(text(path), format);
        EXPECT_TRUE(writer.write(image)) << name;
    }
    return path;
}

// A JPEG whose orientation mark says: turn a quarter clockwise to see it (EXIF orientation 6).
fs::path turnedJpeg()
{
    const auto path = sources() / "turned.jpg";
    if (fs::exists(path)) return path;
    // Stored 200 wide and 100 high, with its white box covering 66 × 33 pixels at the top left.
    // Seen turned, it is 100 × 200.
    const auto plain = picture("plain-for-turning.jpg", 200, 100, "jpeg");
    std::ifstream in(plain, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // APP1 "Exif", a little-endian TIFF header and one entry: Orientation (0x0112), SHORT, 1, 6.
    const unsigned char exif[] = {0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 0x2A, 0, 8, 0, 0, 0,
                                  1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0};
    // Offset 2 is just behind the two-byte marker that opens every JPEG, where the APP1 segment
    // has to come. The segment's length, 0x22 = 34, counts its own two bytes but not the marker
    // before it, which makes up the 36 bytes of the array.
    bytes.insert(2, reinterpret_cast<const char*>(exif), sizeof exif);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// An HEIC photo (through libheif, which writes HEVC stills): black with a white box in its top left corner.
fs::path heic()
{
    const auto path = sources() / "photo.heic";
    if (fs::exists(path)) return path;
    constexpr int width = 128, height = 96;
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    EXPECT_EQ(heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code, heif_error_Ok);
    heif_image* image = nullptr;
    heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, width, height, 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    // Rows are stepped by stride, which may be larger than width * 3. The inner loop counts bytes,
    // not pixels, hence 40 * 3 for a box 40 pixels wide and 30 high.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x) plane[y * stride + x] = x < 40 * 3 && y < 30 ? 255 : 0;
    EXPECT_EQ(heif_context_encode_image(context, image, encoder, nullptr, nullptr).code, heif_error_Ok);
    EXPECT_EQ(heif_context_write_to_file(context, path.c_str()).code, heif_error_Ok);
    // The image, the encoder and the context are each released by hand, once the file has been
    // written.
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return path;
}

// The settings stand after the test picture input and before the output options, so a caller can
// add a second input, such as a sine tone, as well as choose codecs. Every video is 160 × 90, 30
// frames a second, one second long, and made once per name.
fs::path video(const std::string& name, QStringList settings)
{
    const auto path = sources() / name;
    if (!fs::exists(path))
        EXPECT_TRUE(MediaKitTests::ffmpeg(QStringList{"-f", "lavfi", "-i", "testsrc=size=160x90:rate=30:duration=1"} +
                                          settings +
                                          QStringList{"-color_primaries", "bt709", "-color_trc", "bt709", "-colorspace",
                                                      "bt709", text(path)}))
            << name;
    return path;
}

// H.264 with AAC 48 kHz stereo: kept as it is.
fs::path keptVideo(const std::string& name)
{
    return video(name, {"-f", "lavfi", "-i", "sine=sample_rate=48000:duration=1", "-ac", "2", "-c:v", "libx264",
                        "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
}

// Lists only the top level of the folder. A set compares without regard to the order the directory
// gives, and also shows any leftover file the test did not expect.
std::set<std::string> entries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Says no to every proof. A video that still comes out with its first codec under this one was
// kept without depending on the proof's answer.
const Importer::Proof refuses = [](const auto&, const auto&, const auto&) { return false; };

// The import run in a task on the pool, cancelled once it reaches the moment `pausing` marks (it waits there
// until the cancel has been asked).
std::exception_ptr cancelledImport(const fs::path& source, const fs::path& root, const std::string& moment)
{
    // The flags are shared pointers because the task on the pool and this thread both use them,
    // and the task may outlive this function if a wait below times out.
    auto reached = std::make_shared<std::atomic<bool>>(false);
    auto asked = std::make_shared<std::atomic<bool>>(false);
    auto pausing = [reached, asked] {
        reached->store(true);
        // The wait is bounded, at 5000 sleeps of at least a millisecond, so a cancel that never
        // comes ends in a failed test and not in a hang.
        for (int i = 0; i < 5000 && !asked->load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    const Importer::Proof proof = [pausing, moment](const fs::path& kept, const auto& written, const fs::path& from) {
        if (moment == "proving") pausing();
        return Importer::proves(kept, written, from);
    };
    // Everything is captured by copy, so the task does not lean on the caller's arguments while it
    // runs on another thread.
    auto handle = AsyncKit::spawn(AsyncKit::poolExecutor(), [=]() -> AsyncKit::Task<Take> {
        if (moment == "start") pausing();
        bool paused = false;
        auto progress = [&](double f) {
            // Progress is reported repeatedly, so the flag lets only the first report above 0.2
            // pause. By then the writing is under way but not finished.
            if (moment == "writing" && f > 0.2 && !paused) {
                paused = true;
                pausing();
            }
        };
        // The writing moment uses the refusing proof, so that no proof can let the pictures be
        // kept and skip the work to be interrupted.
        co_return Importer::take(source, progress, moment == "writing" ? refuses : proof, root);
    });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return reached->load(); }, 60000)) << moment;
    // The cancel must come before the flag. The other way round the task could wake and finish its
    // import before it was cancelled.
    handle.cancel();
    asked->store(true);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return handle.isFinished(); }, 60000)) << moment;
    try {
        handle.result();
    } catch (...) {
        return std::current_exception();
    }
    // Null means the import finished in spite of the cancel; callers must check for it before
    // rethrowing.
    return nullptr;
}


TEST(ImporterTake, AFileOfNoKnownKindMakesNothing)
{
    const auto root = TestSupport::makeTempFolder("library");
    const auto notes = sources() / "notes.txt";
    std::ofstream(notes) << "shopping: milk";
    try {
        Importer::take(notes, {}, refuses, root);
        // Reached only if take() returns, since a test that merely caught the failure would pass
        // when nothing was thrown.
        ADD_FAILURE() << "notes.txt was brought in";
    } catch (const Importer::Failure& failure) {
        EXPECT_EQ(failure, Importer::Failure::notOne("notes.txt"));
        EXPECT_EQ(failure.message(), "notes.txt is not a video or a picture Vantrel can read.");
    }
    EXPECT_TRUE(entries(root).empty());
}

TEST(ImporterTake, FoldersAreNamedAfterTheFileAndNeverShared)
{
    const auto root = TestSupport::makeTempFolder("library");
    // The cases share one root and their order matters: the second empty name gets "Imported 2"
    // because the first has already taken "Imported". Colons and slashes turn into dashes.
    for (const auto& [name, folder] : std::vector<std::pair<std::string, std::string>>{
             {"a:b", "a-b"}, {"x/y:z", "x-y-z"}, {"", "Imported"}, {"", "Imported 2"}})
        EXPECT_EQ(Importer::newFolder(name, root), root / folder);
    std::ofstream(root / "Busy") << "a file, not a folder";
    // A plain file holds a name just as a folder does.
    EXPECT_EQ(Importer::newFolder("Busy", root), root / "Busy 2");

    fs::create_directory(root / "Holiday");
    const auto holiday = keptVideo("Holiday.mov");
    // "Holiday" is already there, so two imports of the same file get 2 and 3. The number goes to
    // the folder alone; the take keeps the name "Holiday".
    for (const char* expected : {"Holiday 2", "Holiday 3"}) {
        const Take take = Importer::take(holiday, {}, refuses, root);
        EXPECT_EQ(take.folder, root / expected);
        EXPECT_EQ(take.name, "Holiday");
        EXPECT_EQ(take.source.title, "Holiday.mov");
        EXPECT_EQ(entries(take.folder), (std::set<std::string>{"screen.mov", "take.json"}));
    }
}

TEST(ImporterTake, APictureBecomesATenSecondStillKeepingFour)
{
    // The sizes expected after import, in pixels and in points. Odd sides drop to even ones, 3001
    // × 2001 to 3000 × 2000, and 6000 × 4000 is scaled by 0.64 to 3840 × 2560. Those two have half
    // as many points as pixels; for the other cases the numbers are equal.
    struct Case {
        const char* name;
        fs::path file;
        int width, height;
        double pointsWide, pointsHigh;
    };
    // The smallest picture is raised to the 16 pixels HEVC needs; the orientation mark stands the photo up.
    for (const auto& c : std::vector<Case>{{"3001 × 2001", picture("odd.png", 3001, 2001), 3000, 2000, 1500, 1000},
                                           {"1 × 1", picture("dot.png", 1, 1), 16, 16, 16, 16},
                                           {"6000 × 4000", picture("photo.jpg", 6000, 4000, "jpeg"), 3840, 2560, 1920, 1280},
                                           {"2000 × 1000", picture("wide.png", 2000, 1000), 2000, 1000, 2000, 1000},
                                           {"orientation 6", turnedJpeg(), 100, 200, 100, 200},
                                           {"HEIC", heic(), 128, 96, 128, 96}}) {
        SCOPED_TRACE(c.name);
        const auto root = TestSupport::makeTempFolder("library");
        std::vector<double> told;
        const Take take = Importer::take(c.file, [&](double f) { told.push_back(f); }, refuses, root);
        // A picture reports its progress once, when it is done.
        EXPECT_EQ(told, std::vector<double>{1.0});
        EXPECT_EQ(take.source.pixelWidth, c.width);
        EXPECT_EQ(take.source.pixelHeight, c.height);
        EXPECT_EQ(take.source.width, c.pointsWide);
        EXPECT_EQ(take.source.height, c.pointsHigh);
        EXPECT_EQ(take.source.kind, Take::Source::Kind::display);
        EXPECT_EQ(take.source.origin, Take::Source::Origin::picture);
        EXPECT_EQ(take.duration, 10);
        EXPECT_EQ(take.trimEnd, 4);
        EXPECT_EQ(take.fps, 30);
        EXPECT_EQ(take.sound, std::nullopt);
        const auto probed = MediaKitTests::probe(take.videoURL(), {"-count_packets"});
        const auto* stream = MediaKitTests::streamOf(probed, "video");
        ASSERT_TRUE(stream);
        EXPECT_EQ((*stream)["codec_name"], "hevc");
        EXPECT_EQ((*stream)["codec_tag_string"], "hvc1");
        EXPECT_EQ((*stream)["color_primaries"], "bt709");
        EXPECT_EQ((*stream)["width"], c.width);
        EXPECT_EQ((*stream)["height"], c.height);
        // The still is a single packet that lasts the whole ten seconds. ffprobe fills in this
        // count because of -count_packets above.
        EXPECT_EQ((*stream)["nb_read_packets"], "1");
        EXPECT_NEAR(MediaKitTests::number(probed["format"]["duration"]), 10, 0.01);
    }

    // The turned photo's box, top left as stored, is top right as it is meant to be seen.
    const auto root = TestSupport::makeTempFolder("library");
    const Take turned = Importer::take(turnedJpeg(), {}, refuses, root);
    const auto pixels = Importer::pixels(turned.videoURL(), 1);
    ASSERT_TRUE(pixels);
    // Row 5, column 95 of a picture 100 wide, at four bytes a pixel, is byte 2380. The turned box
    // covers columns 67 to 99, so this pixel is white and column 5 is black. The loose limits
    // leave room for what lossy encoding changes.
    EXPECT_GT(pixels->bytes[std::size_t((5 * 100 + 95) * 4)], 200);
    EXPECT_LT(pixels->bytes[std::size_t((5 * 100 + 5) * 4)], 50);

    // Everything else about the record, as saved and read back.
    auto read = RodeDid::TakeLibrary::read(turned.folder);
    ASSERT_TRUE(read);
    EXPECT_NEAR(read->created.secondsSince1970, turned.created.secondsSince1970, 1);  // whole seconds in the file
    // Saving drops the fraction of a second, so the exact time is put back and the comparison
    // below can cover the whole record.
    read->created = turned.created;
    EXPECT_EQ(*read, turned);
    EXPECT_EQ(turned.name, "turned");
    EXPECT_EQ(turned.original, turnedJpeg().string());
    EXPECT_EQ(turned.style, RodeDid::CursorStyle{});
    ASSERT_TRUE(turned.zoom);
    // The zoom settings are present but switched off, which is not the same as having none.
    EXPECT_FALSE(turned.zoom->isOn);
    EXPECT_EQ(turned.zoom->scale, 1.6);
    EXPECT_TRUE(turned.zoom->skipped.empty() && turned.zoom->placed.empty());
    EXPECT_EQ(turned.trimStart, std::nullopt);
    EXPECT_EQ(turned.media, std::nullopt);
    EXPECT_EQ(turned.webcam, std::nullopt);
}

TEST(ImporterTake, TransparentPartsOfAPictureAreBlack)
{
    const auto path = sources() / "window.png";
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(16, 16, 32, 32, Qt::white);
    ASSERT_TRUE(image.save(text(path)));
    const auto root = TestSupport::makeTempFolder("library");
    const Take take = Importer::take(path, {}, refuses, root);
    const auto pixels = Importer::pixels(take.videoURL(), 0);
    ASSERT_TRUE(pixels);
    // Gives channel c of one pixel in the 64 × 64 picture; channel 3 is the alpha.
    auto at = [&](int x, int y, int c) { return int(pixels->bytes[std::size_t((y * 64 + x) * 4 + c)]); };
    // The white box spans 16 to 47 both ways, so (4, 4) lies in the transparent part and (32, 32)
    // inside the box.
    for (int c : {0, 1, 2}) {
        EXPECT_LT(at(4, 4, c), 20);
        EXPECT_GT(at(32, 32, c), 230);
    }
    // The transparent corner must come out opaque, not just dark.
    EXPECT_EQ(at(4, 4, 3), 255);
}

TEST(ImporterTake, VideosAreKeptOrWrittenAgainWithTheirSound)
{
    struct Case {
        const char* name;
        fs::path file;
        Importer::Proof proof;
        bool sound;
        const char* codec;
    };
    // The importer's own check, wrapped so that it fits the same table column as the refusing one.
    const Importer::Proof proven = [](const auto& kept, const auto& written, const auto& from) {
        return Importer::proves(kept, written, from);
    };
    // 44.1 kHz sound keeps the pictures but not the file whole; a refused proof writes it all again.
    const auto otherSound = video("other-sound.mov", {"-f", "lavfi", "-i", "sine=sample_rate=44100:duration=1", "-c:v",
                                                      "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
    // The codec shows which way a video went: h264 means its pictures were kept, hevc that they
    // were written again. The same file with 44.1 kHz sound appears twice, and the proof alone
    // changes its result.
    for (const auto& c : std::vector<Case>{
             {"kept whole, with sound", keptVideo("with-sound.mov"), refuses, true, "h264"},
             {"kept, no sound", video("silent.mov", {"-c:v", "libx264", "-pix_fmt", "yuv420p"}), refuses, false, "h264"},
             {"samples kept and proven", otherSound, proven, true, "h264"},
             {"proof refused", otherSound, refuses, true, "hevc"},
             {"written again", video("old.avi", {"-c:v", "mpeg4"}), proven, false, "hevc"}}) {
        SCOPED_TRACE(c.name);
        const auto root = TestSupport::makeTempFolder("library");
        std::vector<double> told;
        const Take take = Importer::take(c.file, [&](double f) { told.push_back(f); }, c.proof, root);
        EXPECT_EQ(entries(take.folder), (std::set<std::string>{"screen.mov", "take.json"}));
        EXPECT_EQ(take.sound, c.sound ? std::optional(RodeDid::Sound{true, false}) : std::nullopt);
        EXPECT_EQ(take.source.origin, Take::Source::Origin::video);
        EXPECT_EQ(take.source.pixelWidth, 160);
        EXPECT_EQ(take.source.pixelHeight, 90);
        EXPECT_EQ(take.fps, 30);
        EXPECT_NEAR(take.duration, 1, 0.05);
        EXPECT_EQ(take.trimEnd, std::nullopt);
        // Calling back() on an empty vector is undefined, so the test must stop here if no
        // progress was told.
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.back(), 1.0);
        const auto probed = MediaKitTests::probe(take.videoURL());
        EXPECT_EQ((*MediaKitTests::streamOf(probed, "video"))["codec_name"], c.codec);
        const auto* sound = MediaKitTests::streamOf(probed, "audio");
        EXPECT_EQ(sound != nullptr, c.sound);
        if (sound) {
            EXPECT_EQ((*sound)["codec_name"], "aac");
            // Holds for the 44.1 kHz source too, so its sound is converted even where the pictures
            // are kept.
            EXPECT_EQ((*sound)["sample_rate"], "48000");
            EXPECT_EQ((*sound)["channels"], 2);
        }
    }
}

TEST(ImporterTake, ACancelOrAFailedSaveLeavesNoFolder)
{
    const auto otherSound = video("cancel-sound.mp4", {"-f", "lavfi", "-i", "sine=sample_rate=44100:duration=1", "-c:v",
                                                       "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
    // Each moment needs a file that reaches it: the proof is asked for because of the 44.1 kHz
    // sound, and the AVI has to be written again, which gives progress to pause on. Any import
    // reaches "start".
    for (const auto& [file, moment] : std::vector<std::pair<fs::path, std::string>>{
             {picture("cancel.png", 64, 48), "start"}, {keptVideo("cancel.mov"), "start"},
             {otherSound, "proving"}, {video("cancel.avi", {"-c:v", "mpeg4"}), "writing"}}) {
        SCOPED_TRACE(file.filename().string() + " at " + moment);
        const auto root = TestSupport::makeTempFolder("library");
        const auto error = cancelledImport(file, root, moment);
        // Rethrowing a null exception pointer is undefined, so an import that finished normally
        // has to stop the test here.
        ASSERT_TRUE(error);
        EXPECT_THROW(std::rethrow_exception(error), AsyncKit::CancellationError);
        EXPECT_TRUE(entries(root).empty());
    }

    // A take.json that cannot be written takes its folder with it.
    const auto root = TestSupport::makeTempFolder("library");
    // Takes the place of the step that saves the record, and fails as a full disk would. The
    // importer has to turn this FileError into a Failure of its own and clear away the folder.
    const Importer::Saver failing = [](const Take& take) {
        throw FoundationKit::FileError(FoundationKit::FileError::Kind::cannotWrite, take.folder / "take.json", "disk full");
    };
    try {
        Importer::take(picture("unsaved.png", 64, 48), {}, refuses, root, failing);
        ADD_FAILURE() << "a take without its file was answered";
    } catch (const Importer::Failure& failure) {
        EXPECT_EQ(failure.kind(), Importer::Failure::Kind::writing);
        // Only the opening words are checked, as the rest comes from the error underneath.
        EXPECT_NE(failure.message().find("It could not be written into the library: "), std::string::npos);
    }
    EXPECT_TRUE(entries(root).empty());
}

TEST(ImporterTake, WhyAFileIsNotCopiedWhole)
{
    MediaKit::SoundShape refused;
    refused.tracks = 1;
    refused.format = 0x2E6D7033;  // ".mp3"
    refused.rate = 44100;
    refused.channels = 2;
    // The checks below need a shape that is really refused; otherwise the last one would compare
    // two empty answers.
    ASSERT_TRUE(refused.refusal());
    // The ending is enough to refuse this one, with no sound given. "clip.MOV" passes in capitals,
    // and a fitting ending hands on the sound's own reason.
    EXPECT_EQ(Importer::whyNotCopied("clip.avi", std::nullopt), "a file of another kind");
    EXPECT_EQ(Importer::whyNotCopied("clip.MOV", std::nullopt), std::nullopt);
    EXPECT_EQ(Importer::whyNotCopied("clip.mp4", refused), refused.refusal());
}

} // namespace importer_take_tests
