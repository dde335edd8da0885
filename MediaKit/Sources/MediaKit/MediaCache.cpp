/*
 * Keeps derived pictures, sound peaks and filmstrips on disk under names hashed from the media
 * file's state and the caller's key. Loads and saves both go through place(), which joins the
 * cache root to the fingerprint and gives up when either is missing, so a save and a later load
 * meet only if they build the same key. Pictures are stored as JPEG, peaks as raw 32-bit floats,
 * and a strip as a folder of JPEGs with a JSON manifest. The manifest is written last and is what
 * loadFilmstrip() looks for first.
 */
#include <MediaKit/MediaCache.h>

#include <FoundationKit/AtomicFile.h>
#include <FoundationKit/FileName.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include <sys/stat.h>

namespace MediaKit {

namespace fs = std::filesystem;

namespace {

// JPEG qualities are not part of the fingerprint, so after a change here the pictures already
// stored stay in use.
constexpr int thumbnailQuality = 85;
constexpr int stillQuality = 82;

// Builds the text that is hashed into an entry's name: path, size, time and key, parted by bars.
// For /a/b/../c.mov with 1200 bytes, modified 5.0019 s after the epoch, and key "w" it is
// "/a/c.mov|1200|5001|w". Any change to this layout makes all stored entries unfindable.
std::optional<std::string> fingerprintText(const fs::path& file, std::string_view key)
{
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return std::nullopt;
    // Whole milliseconds truncated toward zero, also before 1970.
    const __int128 nanoseconds = __int128(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    // Integer division drops the fraction: -1 s plus 999,500,000 ns is -500,000 ns, which gives 0
    // and not -1.
    const __int128 milliseconds = nanoseconds / 1'000'000;
    if (milliseconds > std::numeric_limits<int64_t>::max() || milliseconds < std::numeric_limits<int64_t>::min())
        return std::nullopt;
    std::error_code error;
    // A relative path is completed from the current directory. Neither this nor lexically_normal()
    // resolves symbolic links, while stat() follows them: the path is the link's, the size and
    // time are the target's.
    const fs::path absolute = fs::absolute(file, error);
    if (error) return std::nullopt;
    std::string text = absolute.lexically_normal().string();
    // A folder's trailing separator names the same item.
    if (text.size() > 1 && text.back() == '/') text.pop_back();
    text += '|';
    text += std::to_string(static_cast<long long>(status.st_size));
    text += '|';
    text += std::to_string(static_cast<long long>(milliseconds));
    text += '|';
    text += key;
    return text;
}

struct Place {
    fs::path root;
    std::string fingerprint;
};

// Without a root the media file is not even looked at.
std::optional<Place> place(const std::optional<fs::path>& root, const fs::path& file, std::string_view key)
{
    if (!root) return std::nullopt;
    auto fingerprint = MediaCache::fingerprint(file, key);
    if (!fingerprint) return std::nullopt;
    return Place{*root, *fingerprint};
}

// Puts the number of values into the key: "peaks" with 200 values becomes "peaks-200". Loading
// passes the expected count and saving the real one, so both must form the key here.
std::string waveformKey(std::string_view key, int count)
{
    return std::string(key) + "-" + std::to_string(count);
}

fs::path stripFolder(const Place& at)
{
    return at.root / "filmstrips" / at.fingerprint;
}

// A missing picture and an undecodable one look alike to the caller: both give null.
std::shared_ptr<const QImage> readImage(const fs::path& path)
{
    QImageReader reader(QFile::decodeName(path.c_str()));
    QImage image = reader.read();
    if (image.isNull()) return nullptr;
    return std::make_shared<const QImage>(std::move(image));
}

// Encoded first and put in place whole, like every other file of the cache: a reader at the same moment, or a
// program stopped half-way, never leaves a half picture under a name that would be found again.
bool saveImage(const QImage& image, const fs::path& to, int quality)
{
    std::error_code error;
    // A folder that already exists is no error here.
    fs::create_directories(to.parent_path(), error);
    if (error) return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image)) return false;
    try {
        // The view only borrows the buffer's bytes, which live until the function returns.
        FoundationKit::writeFileAtomically(to, std::string_view(bytes.constData(), std::size_t(bytes.size())));
    } catch (const FoundationKit::FileError&) {
        return false;
    }
    return true;
}

// Failure is swallowed: the entry is simply not renewed, and the caller is not told.
void write(std::string_view bytes, const fs::path& to)
{
    std::error_code error;
    fs::create_directories(to.parent_path(), error);
    if (error) return;
    try {
        FoundationKit::writeFileAtomically(to, bytes);
    } catch (const FoundationKit::FileError&) {
    }
}

struct ManifestEntry {
    double from = 0;
    double to = 0;
    std::string file;
};

// All or nothing: one malformed entry rejects the whole manifest. An empty list is accepted here
// and turned away by loadFilmstrip().
std::optional<std::vector<ManifestEntry>> readManifest(const fs::path& path)
{
    std::string text;
    try {
        text = FoundationKit::readFile(path);
    } catch (const FoundationKit::FileError&) {
        return std::nullopt;
    }
    // With exceptions switched off, broken JSON comes back as a discarded value, which is not an
    // object and so fails the next check.
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) return std::nullopt;
    const auto entries = document.find("entries");
    if (entries == document.end() || !entries->is_array()) return std::nullopt;
    std::vector<ManifestEntry> result;
    for (const auto& entry : *entries) {
        if (!entry.is_object()) return std::nullopt;
        const auto from = entry.find("from"), to = entry.find("to"), file = entry.find("file");
        if (from == entry.end() || to == entry.end() || file == entry.end()) return std::nullopt;
        // The types are checked first because get() throws on a mismatch. Whole numbers pass as
        // well: 2 is read as 2.0.
        if (!from->is_number() || !to->is_number() || !file->is_string()) return std::nullopt;
        result.push_back({from->get<double>(), to->get<double>(), file->get<std::string>()});
    }
    return result;
}

} // namespace

// The first answer, even none, holds for the life of the process.
std::optional<fs::path> MediaCache::root()
{
    // Worked out once; function statics are made safely from any thread.
    static const std::optional<fs::path> folder = []() -> std::optional<fs::path> {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (base.isEmpty()) return std::nullopt;
        return fs::path(QFile::encodeName(base).toStdString()) / "app.vantrel.Vantrel";
    }();
    return folder;
}

// Runs two hashes over the same bytes; the multiplications wrap modulo 2^64, as intended. The
// second starts from the first's start value with its halves swapped and sees each byte shifted by
// 90 modulo 256 (200 becomes 34), so the two halves of the name differ.
std::string MediaCache::fnv1aHex(std::string_view text)
{
    constexpr uint64_t prime = 0x100000001b3ULL;
    uint64_t first = 0xcbf29ce484222325ULL;
    uint64_t second = 0x84222325cbf29ce4ULL;
    for (const char c : text) {
        // Where char is signed, a byte above 127 would otherwise be sign-extended and flip the
        // upper bits of the state too.
        const auto byte = static_cast<uint8_t>(c);
        first = (first ^ byte) * prime;
        second = (second ^ static_cast<uint8_t>(byte + 90)) * prime;
    }
    // 32 digits and the terminator; the zero padding keeps the length fixed even for small hashes.
    char hex[33];
    std::snprintf(hex, sizeof hex, "%016llx%016llx", static_cast<unsigned long long>(first),
                  static_cast<unsigned long long>(second));
    return hex;
}

std::optional<std::string> MediaCache::fingerprint(const fs::path& file, std::string_view key)
{
    auto text = fingerprintText(file, key);
    if (!text) return std::nullopt;
    return fnv1aHex(*text);
}

std::shared_ptr<const QImage> MediaCache::loadThumbnail(const fs::path& file, std::string_view key)
{
    return loadThumbnail(root(), file, key);
}

void MediaCache::saveThumbnail(const QImage& image, const fs::path& file, std::string_view key)
{
    saveThumbnail(root(), image, file, key);
}

std::shared_ptr<const QImage> MediaCache::loadThumbnail(const std::optional<fs::path>& root, const fs::path& file,
                                                        std::string_view key)
{
    const auto at = place(root, file, key);
    if (!at) return nullptr;
    return readImage(at->root / "thumbnails" / (at->fingerprint + ".jpg"));
}

void MediaCache::saveThumbnail(const std::optional<fs::path>& root, const QImage& image, const fs::path& file,
                               std::string_view key)
{
    const auto at = place(root, file, key);
    if (!at) return;
    // The result is dropped on purpose, since saving reports no failure.
    saveImage(image, at->root / "thumbnails" / (at->fingerprint + ".jpg"), thumbnailQuality);
}

std::optional<std::vector<float>> MediaCache::loadWaveform(const fs::path& file, std::string_view key,
                                                           int expectedCount)
{
    // A negative count would also turn into a huge size in the unsigned arithmetic below.
    if (expectedCount <= 0) return std::nullopt;
    const auto at = place(root(), file, waveformKey(key, expectedCount));
    if (!at) return std::nullopt;
    const fs::path path = at->root / "waveforms" / (at->fingerprint + ".bin");
    std::error_code error;
    // A file of the wrong length is refused before it is read.
    const auto size = fs::file_size(path, error);
    if (error || size != 4 * uint64_t(expectedCount)) return std::nullopt;
    std::string bytes;
    try {
        bytes = FoundationKit::readFile(path);
    } catch (const FoundationKit::FileError&) {
        return std::nullopt;
    }
    // Checked again because the file can be replaced between the size query and the read; the loop
    // below relies on four bytes for each value.
    if (bytes.size() != 4 * std::size_t(expectedCount)) return std::nullopt;
    std::vector<float> peaks(static_cast<std::size_t>(expectedCount));
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        const auto* b = reinterpret_cast<const uint8_t*>(bytes.data()) + 4 * i;
        // Bytes are stored lowest first and joined by shifts, so the host's byte order does not
        // matter: 00 00 80 3F becomes 0x3F800000, which is 1.0.
        peaks[i] = std::bit_cast<float>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    }
    return peaks;
}

void MediaCache::saveWaveform(const std::vector<float>& peaks, const fs::path& file, std::string_view key)
{
    // The count must fit the int that goes into the key, and loadWaveform() refuses an empty
    // waveform anyway.
    if (peaks.empty() || peaks.size() > std::size_t(std::numeric_limits<int>::max())) return;
    const auto at = place(root(), file, waveformKey(key, int(peaks.size())));
    if (!at) return;
    std::string bytes(4 * peaks.size(), '\0');
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        const auto bits = std::bit_cast<uint32_t>(peaks[i]);
        // The mirror of the joining in loadWaveform(): 1.0 is laid down as 00 00 80 3F.
        for (int j = 0; j < 4; ++j) bytes[4 * i + j] = char((bits >> (8 * j)) & 0xff);
    }
    write(bytes, at->root / "waveforms" / (at->fingerprint + ".bin"));
}

// One unreadable still makes the whole strip a miss, so the caller gets a complete strip or none.
std::optional<std::vector<MediaCache::CachedStill>> MediaCache::loadFilmstrip(const fs::path& file,
                                                                              std::string_view key)
{
    const auto at = place(root(), file, key);
    if (!at) return std::nullopt;
    const fs::path folder = stripFolder(*at);
    const auto entries = readManifest(folder / "manifest.json");
    if (!entries || entries->empty()) return std::nullopt;
    std::vector<CachedStill> stills;
    stills.reserve(entries->size());
    for (const ManifestEntry& entry : *entries) {
        // A damaged manifest must not make us read outside the strip's folder.
        if (!FoundationKit::isPlainFileName(entry.file)) return std::nullopt;
        auto image = readImage(folder / entry.file);
        if (!image) return std::nullopt;
        stills.push_back({entry.from, entry.to, std::move(image)});
    }
    return stills;
}

void MediaCache::saveFilmstrip(const std::vector<CachedStill>& stills, const fs::path& file, std::string_view key)
{
    if (stills.empty()) return;
    const auto at = place(root(), file, key);
    if (!at) return;
    const fs::path folder = stripFolder(*at);
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return;
    // The manifest keeps the keys of an entry in the order from, to, file.
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    bool unwritable = false;
    for (std::size_t n = 0; n < stills.size(); ++n) {
        const CachedStill& still = stills[n];
        const std::string name = "frame-" + std::to_string(n) + ".jpg";
        // Leaving here keeps the stills already written but writes no manifest.
        if (!still.image || !saveImage(*still.image, folder / name, stillQuality)) return;
        // A time that is not a number cannot be written as JSON: the strip stays without a manifest.
        if (!std::isfinite(still.from) || !std::isfinite(still.to)) unwritable = true;
        nlohmann::ordered_json entry;
        entry["from"] = still.from;
        entry["to"] = still.to;
        entry["file"] = name;
        entries.push_back(std::move(entry));
    }
    if (unwritable) return;
    nlohmann::ordered_json manifest;
    manifest["entries"] = std::move(entries);
    // Must stay the last step: once the manifest is in place, a reader expects every still it
    // names.
    write(manifest.dump(), folder / "manifest.json");
}

} // namespace MediaKit
