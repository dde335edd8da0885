#include "FoundationKit/TemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace FoundationKit {

namespace {

// Made once; its destructor runs at a normal exit (the end of main or exit()), not after a crash or a kill.
class Folder {
public:
    Folder()
    {
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        std::string pattern = (base / "vantrel-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            throw std::filesystem::filesystem_error("The temporary folder could not be made", base,
                                                    std::error_code(errno, std::generic_category()));
        }
        path_ = pattern;
    }
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

std::filesystem::path temporaryFolder()
{
    // A throwing first call leaves it unmade, and the next call tries again.
    static const Folder folder;
    return folder.path();
}

} // namespace FoundationKit
