#pragma once

#include <QImage>

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace MediaKit {

// Pointer pictures read from disk and kept: the recorded ones in a take's "cursors" folder and a user's own.
// A path that failed to read is remembered and never tried again. No lock: each user (an export run, a
// player, a preview) keeps its own and uses it from one thread at a time.
class CursorImages {
public:
    explicit CursorImages(std::optional<std::filesystem::path> folder = std::nullopt);

    const std::optional<std::filesystem::path>& folder() const { return folder_; }

    // The picture of that file name in the take's "cursors" folder; null without a folder, for a name that is
    // not one plain file name, or when it cannot be read.
    QImage picture(const std::string& name);
    // The picture at that path; null when it cannot be read.
    QImage image(const std::filesystem::path& path);

    // How many times the disk was read.
    int reads() const { return reads_; }

private:
    QImage load(const std::filesystem::path& path);

    std::optional<std::filesystem::path> folder_;
    std::unordered_map<std::string, QImage> cache_;
    std::unordered_set<std::string> missing_;
    int reads_ = 0;
};

} // namespace MediaKit
