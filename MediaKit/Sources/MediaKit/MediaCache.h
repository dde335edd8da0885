#pragma once

#include <QImage>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace MediaKit {

// Keeps on disk what is slow to derive from a media file (thumbnails, waveforms, filmstrips), so it is worked
// out once. An entry is named by a fingerprint of the file's path, size and modification time and the caller's
// key: when the file changes, its old entries are simply never found again. There is no limit and nothing is
// ever removed.
//
// Every operation blocks on the disk, holds no state and may run on any thread at once; none reports a
// failure: a load that fails answers nothing and the caller works the item out afresh.
class MediaCache {
public:
    struct CachedStill {
        double from = 0;  // the stretch of time, in seconds, the still stands for
        double to = 0;
        std::shared_ptr<const QImage> image;
        bool operator==(const CachedStill&) const = default;
    };

    // The cache folder of the program (also the library's thumbnails'): the user's cache folder and a folder
    // named after the bundle identifier. None when the system gives no cache folder. Creates nothing.
    static std::optional<std::filesystem::path> root();

    static std::shared_ptr<const QImage> loadThumbnail(const std::filesystem::path& file, std::string_view key);
    static void saveThumbnail(const QImage& image, const std::filesystem::path& file, std::string_view key);
    // The same under a root the caller worked out (none: nothing is found, nothing kept).
    static std::shared_ptr<const QImage> loadThumbnail(const std::optional<std::filesystem::path>& root,
                                                       const std::filesystem::path& file, std::string_view key);
    static void saveThumbnail(const std::optional<std::filesystem::path>& root, const QImage& image,
                              const std::filesystem::path& file, std::string_view key);

    // Only a waveform of exactly `expectedCount` values is taken; waveforms of different lengths of one sound
    // are separate entries.
    static std::optional<std::vector<float>> loadWaveform(const std::filesystem::path& file, std::string_view key,
                                                          int expectedCount);
    static void saveWaveform(const std::vector<float>& peaks, const std::filesystem::path& file, std::string_view key);

    // A strip counts only once every still and then its manifest are on disk.
    static std::optional<std::vector<CachedStill>> loadFilmstrip(const std::filesystem::path& file,
                                                                 std::string_view key);
    static void saveFilmstrip(const std::vector<CachedStill>& stills, const std::filesystem::path& file,
                              std::string_view key);

    // The 32 lowercase hexadecimal characters naming the entries of the file in its present state under key;
    // none when its size or modification time cannot be read.
    static std::optional<std::string> fingerprint(const std::filesystem::path& file, std::string_view key);
    // Two 64-bit FNV-1a style hashes of the text's bytes side by side, as 32 lowercase hexadecimal characters.
    static std::string fnv1aHex(std::string_view text);
};

} // namespace MediaKit
