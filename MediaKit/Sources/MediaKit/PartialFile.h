#pragma once

#include <filesystem>
#include <string>

namespace MediaKit {

// The hidden file an export writes beside its destination until it is whole (".<name>.<id>.part"). It is
// locked for as long as this lives, so the partial files of exports that were killed can be told from those
// still being written, by this process or another, and removed.
class PartialFile {
public:
    explicit PartialFile(const std::filesystem::path& destination);
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Removes the partial files in the folder that no export holds; answers how many went. Other files, and
    // partial files still being written, are left alone.
    static int removeStale(const std::filesystem::path& folder);
    // ".<name>.<id>.part" with an id as exports make them.
    static bool isPartialName(const std::string& name);

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

} // namespace MediaKit
