/*
 * Saves waveforms, a thumbnail and filmstrips for small source files, then loads them back or
 * reads and damages what lies on disk. The general checks are rows of one table, run through a
 * parameterised test so that a failure carries its row's name. The path helpers rebuild the
 * cache's folder layout from fingerprints, so that layout is itself under test. All rows share one
 * cache root and keep apart through their source files and keys. Damage to filmstrips has its own
 * test, which proves a strip loadable before it breaks it.
 */
#include <MediaKit/MediaCache.h>

#include <FoundationKit/AtomicFile.h>

#include <TestSupport.h>

#include <QColor>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <string>

using namespace MediaKit;
namespace fs = std::filesystem;

namespace {

fs::path cacheRoot()
{
    // EXPECT is used because a fatal ASSERT compiles only in functions returning void. Without a
    // root the failure is recorded and an empty path comes back, so callers go on with relative
    // paths.
    auto root = MediaCache::root();
    EXPECT_TRUE(root.has_value());
    return root.value_or(fs::path());
}

fs::path makeSource(const char* name, const std::string& bytes = "media")
{
    const fs::path file = TestSupport::makeTempFolder("cache-source") / name;
    FoundationKit::writeFileAtomically(file, bytes);
    return file;
}

// The number of values is part of the hashed key: "clip" with 1200 values is fingerprinted as
// "clip-1200". The source has to exist when this is called, since value() throws on an empty
// fingerprint.
fs::path waveformFile(const fs::path& source, const std::string& key, int count)
{
    return cacheRoot() / "waveforms" / (MediaCache::fingerprint(source, key + "-" + std::to_string(count)).value() + ".bin");
}

// A strip is a folder named from the bare key, with no count added. As above, a source that is
// gone makes value() throw.
fs::path stripFolder(const fs::path& source, const std::string& key)
{
    return cacheRoot() / "filmstrips" / MediaCache::fingerprint(source, key).value();
}

std::shared_ptr<const QImage> picture(QColor colour, int width = 64, int height = 36)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return std::make_shared<const QImage>(image);
}

// The two ranges touch at 0.5 but differ in length and colour, so swapped stills or times would
// show. The times are exact in binary, which lets tests compare them with EXPECT_EQ.
std::vector<MediaCache::CachedStill> twoStills()
{
    return {{0, 0.5, picture(Qt::red)}, {0.5, 1.25, picture(Qt::blue)}};
}

std::set<std::string> everythingUnder(const fs::path& folder)
{
    std::set<std::string> names;
    std::error_code error;
    // The error code overloads keep a missing folder from throwing: the loop does not run and the
    // set is empty.
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        names.insert(it->path().string());
    return names;
}

// The name is shown on failure and also turned into the test's name, so two rows must still differ
// once spaces and punctuation are gone.
struct Case {
    const char* name;
    std::function<void()> check;
};

const Case cases[] = {
    {"fnv1aHex gives the published values",
     [] {
         // The first 16 digits are the 64-bit FNV-1a hash of "abc". Fixed literals catch a change
         // to the hash, which would give existing entries new names.
         EXPECT_EQ(MediaCache::fnv1aHex("abc"), "e71fa2190541574b3524c4f6890f427a");
         EXPECT_EQ(MediaCache::fnv1aHex(""), "cbf29ce48422232584222325cbf29ce4");
     }},
    {"the same file and key keep their name; a new size, time, path or key changes it",
     [] {
         const fs::path source = makeSource("movie.mov");
         const auto name = MediaCache::fingerprint(source, "strip");
         ASSERT_TRUE(name.has_value());
         EXPECT_EQ(name->size(), 32u);
         EXPECT_EQ(MediaCache::fingerprint(source, "strip"), name);
         // A "." step in the path leaves the name unchanged, so two spellings of one path share an
         // entry.
         EXPECT_EQ(MediaCache::fingerprint(source.parent_path() / "." / "movie.mov", "strip"), name);
         EXPECT_NE(MediaCache::fingerprint(source, "strip2"), name);

         // This load must succeed first; otherwise the refusal after the time change could just
         // mean that nothing was stored.
         MediaCache::saveWaveform({0.5f}, source, "k");
         ASSERT_TRUE(MediaCache::loadWaveform(source, "k", 1));
         fs::last_write_time(source, fs::last_write_time(source) + std::chrono::milliseconds(1));
         EXPECT_NE(MediaCache::fingerprint(source, "strip"), name) << "new time";
         EXPECT_FALSE(MediaCache::loadWaveform(source, "k", 1));

         // Appending moves the write time as well, so the old time is put back. That leaves the
         // size, 5 bytes grown to 9, as the sole difference.
         const auto beforeGrowing = MediaCache::fingerprint(source, "strip");
         const auto time = fs::last_write_time(source);
         std::ofstream(source, std::ios::app) << "more";
         fs::last_write_time(source, time);
         EXPECT_NE(MediaCache::fingerprint(source, "strip"), beforeGrowing) << "new size";

         // The file's fingerprint has changed since the first save, so the waveform is stored
         // again. Renaming keeps size and time, which leaves the path as the reason for the miss.
         MediaCache::saveWaveform({0.5f}, source, "k");
         const fs::path moved = source.parent_path() / "moved.mov";
         fs::rename(source, moved);
         EXPECT_FALSE(MediaCache::loadWaveform(moved, "k", 1)) << "new path";
         EXPECT_FALSE(MediaCache::fingerprint(source, "strip")) << "a file that is not there has none";
     }},
    {"waveforms of 1200 and 1600 values live side by side",
     [] {
         const fs::path source = makeSource("sound.m4a");
         const std::vector<float> short_(1200, 0.25f), long_(1600, 0.75f);
         MediaCache::saveWaveform(short_, source, "clip");
         EXPECT_EQ(MediaCache::loadWaveform(source, "clip", 1200), short_);
         // The 1200 values already stored must not answer a request for 1600.
         EXPECT_FALSE(MediaCache::loadWaveform(source, "clip", 1600));
         MediaCache::saveWaveform(long_, source, "clip");
         EXPECT_EQ(MediaCache::loadWaveform(source, "clip", 1200), short_);
         EXPECT_EQ(MediaCache::loadWaveform(source, "clip", 1600), long_);
         EXPECT_NE(waveformFile(source, "clip", 1200), waveformFile(source, "clip", 1600));
         EXPECT_FALSE(MediaCache::loadWaveform(source, "clip", 0));
         EXPECT_FALSE(MediaCache::loadWaveform(source, "clip", -1200));
     }},
    {"a waveform file of the wrong length is refused and left on disk",
     [] {
         const fs::path source = makeSource("short.m4a");
         MediaCache::saveWaveform({0.1f, 0.2f, 0.3f, 0.4f}, source, "w");
         const fs::path file = waveformFile(source, "w", 4);
         // Four floats take 16 bytes; 10 bytes are two and a half floats.
         fs::resize_file(file, 10);
         EXPECT_FALSE(MediaCache::loadWaveform(source, "w", 4));
         // file_size throws on a missing file, so existence is settled first.
         ASSERT_TRUE(fs::exists(file));
         EXPECT_EQ(fs::file_size(file), 10u);
     }},
    {"a waveform file is raw little-endian floats",
     [] {
         const fs::path source = makeSource("raw.m4a");
         MediaCache::saveWaveform({1.0f, 0.5f, -2.0f}, source, "raw");
         const std::string bytes = FoundationKit::readFile(waveformFile(source, "raw", 3));
         // The length 12 is needed because the literal holds zero bytes and would otherwise end at
         // the first. 1.0f is 0x3F800000, so its bytes on disk are 00 00 80 3f.
         EXPECT_EQ(bytes, std::string("\x00\x00\x80\x3f\x00\x00\x00\x3f\x00\x00\x00\xc0", 12));
     }},
    {"empty saves create nothing",
     [] {
         const fs::path source = makeSource("empty.mov");
         // Comparing the whole tree before and after also catches stray files and empty folders
         // outside the expected place.
         const auto before = everythingUnder(cacheRoot());
         MediaCache::saveWaveform({}, source, "none");
         MediaCache::saveFilmstrip({}, source, "none");
         EXPECT_EQ(everythingUnder(cacheRoot()), before);
         EXPECT_FALSE(fs::exists(stripFolder(source, "none")));
     }},
    {"a thumbnail comes back at its size and colour",
     [] {
         const fs::path source = makeSource("thumb.mov");
         EXPECT_FALSE(MediaCache::loadThumbnail(source, "t"));
         MediaCache::saveThumbnail(*picture(QColor(200, 40, 40), 160, 90), source, "t");
         const auto loaded = MediaCache::loadThumbnail(source, "t");
         ASSERT_TRUE(loaded);
         EXPECT_EQ(loaded->size(), QSize(160, 90));
         // The slack of 6 lets a slightly shifted colour pass, as lossy storage would give.
         EXPECT_NEAR(QColor(loaded->pixel(80, 45)).red(), 200, 6);
     }},
    {"a filmstrip comes back in order with its times, its manifest's keys in the order from, to, file",
     [] {
         const fs::path source = makeSource("strip.mov");
         EXPECT_FALSE(MediaCache::loadFilmstrip(source, "s"));
         MediaCache::saveFilmstrip(twoStills(), source, "s");
         const auto loaded = MediaCache::loadFilmstrip(source, "s");
         ASSERT_TRUE(loaded);
         ASSERT_EQ(loaded->size(), 2u);
         EXPECT_EQ((*loaded)[1].from, 0.5);
         EXPECT_EQ((*loaded)[1].to, 1.25);
         EXPECT_GT(QColor((*loaded)[1].image->pixel(10, 10)).blue(), 200);
         // The text is compared byte for byte, so key order, the "0.0" form of whole numbers and
         // the absence of spaces all count. A writer that sorted its keys would put "file" first
         // and fail here.
         EXPECT_EQ(FoundationKit::readFile(stripFolder(source, "s") / "manifest.json"),
                   R"({"entries":[{"from":0.0,"to":0.5,"file":"frame-0.jpg"},)"
                   R"({"from":0.5,"to":1.25,"file":"frame-1.jpg"}]})");
     }},
    {"a still that cannot be written stops the strip without a manifest",
     [] {
         const fs::path source = makeSource("broken.mov");
         // The null picture is the still that fails. The one before it is on disk, the one after
         // it is not attempted, and without a manifest the leftover folder does not load as a
         // strip.
         MediaCache::saveFilmstrip({{0, 1, picture(Qt::red)}, {1, 2, nullptr}, {2, 3, picture(Qt::red)}}, source, "b");
         const fs::path folder = stripFolder(source, "b");
         EXPECT_TRUE(fs::exists(folder / "frame-0.jpg"));
         EXPECT_FALSE(fs::exists(folder / "frame-2.jpg"));
         EXPECT_FALSE(fs::exists(folder / "manifest.json"));
         EXPECT_FALSE(MediaCache::loadFilmstrip(source, "b"));
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class MediaCacheCase : public testing::TestWithParam<Case> {};

} // namespace

TEST_P(MediaCacheCase, Behaves)
{
    GetParam().check();
}

INSTANTIATE_TEST_SUITE_P(Cases, MediaCacheCase, testing::ValuesIn(cases), [](const auto& info) {
    // The case's words as one name: "a new size" becomes "ANewSize".
    std::string name;
    // A letter is raised only after a gap, and the rest of the word is kept: "fnv1aHex gives"
    // becomes "Fnv1aHexGives". GoogleTest accepts letters, digits and underscores in these names
    // and requires them to be unique.
    bool upper = true;
    for (const char c : std::string(info.param.name)) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
});

// A damaged strip loads as nothing, never as part of a strip, and never makes the cache read outside its folder.
TEST(MediaCache, ADamagedStripLoadsAsNothing)
{
    struct Damage {
        const char* name;
        std::function<void(const fs::path& folder)> apply;
    };
    const Damage damages[] = {
        {"a still missing", [](const fs::path& folder) { fs::remove(folder / "frame-1.jpg"); }},
        {"no manifest", [](const fs::path& folder) { fs::remove(folder / "manifest.json"); }},
        {"empty entries",
         [](const fs::path& folder) { FoundationKit::writeFileAtomically(folder / "manifest.json", R"({"entries":[]})"); }},
        {"no entries", [](const fs::path& folder) { FoundationKit::writeFileAtomically(folder / "manifest.json", "{}"); }},
        {"not JSON", [](const fs::path& folder) { FoundationKit::writeFileAtomically(folder / "manifest.json", "{\"entr"); }},
        {"an entry without its time",
         [](const fs::path& folder) {
             FoundationKit::writeFileAtomically(folder / "manifest.json", R"({"entries":[{"from":0,"file":"frame-0.jpg"}]})");
         }},
        {"a file of ../x, a picture outside the strip's folder",
         [](const fs::path& folder) {
             // A real picture is put where "../x" points, so the refusal has to come from the name
             // leading out of the folder, not from a missing file. Overwriting copes with an x
             // left by an earlier run.
             fs::copy_file(folder / "frame-0.jpg", folder.parent_path() / "x", fs::copy_options::overwrite_existing);
             FoundationKit::writeFileAtomically(folder / "manifest.json",
                                                R"({"entries":[{"from":0,"to":1,"file":"../x"}]})");
         }},
    };
    int n = 0;
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        const fs::path source = makeSource(("damaged-" + std::to_string(n++) + ".mov").c_str());
        MediaCache::saveFilmstrip(twoStills(), source, "d");
        // This proves the strip was good before the damage. The load after it must look at the
        // disk again; an answer remembered from here would hide the damage.
        ASSERT_TRUE(MediaCache::loadFilmstrip(source, "d"));
        damage.apply(stripFolder(source, "d"));
        EXPECT_FALSE(MediaCache::loadFilmstrip(source, "d"));
    }
    // Keys beyond the three are ignored.
    const fs::path source = makeSource("extra.mov");
    MediaCache::saveFilmstrip(twoStills(), source, "d");
    // The keys stand in another order, the times are whole numbers, and frame-0.jpg is on disk but
    // not listed. The manifest alone decides what the strip holds, so one still comes back.
    FoundationKit::writeFileAtomically(stripFolder(source, "d") / "manifest.json",
                                       R"({"v":2,"entries":[{"file":"frame-1.jpg","to":3,"from":2,"note":"x"}]})");
    const auto loaded = MediaCache::loadFilmstrip(source, "d");
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 1u);
    EXPECT_EQ((*loaded)[0].from, 2);
    EXPECT_EQ((*loaded)[0].to, 3);
}
