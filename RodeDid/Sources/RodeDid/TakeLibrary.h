#pragma once

#include "RodeDid/Take.h"

#include <FoundationKit/Date.h>

#include <cstddef>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace RodeDid {

// The one place that knows where recordings live on disk: the library folder, and the making, saving,
// reading, listing, trashing and putting back of take folders. Nothing else touches take folders.
class TakeLibrary {
public:
    TakeLibrary() = delete;

    // The error of putting a take back; message() is meant for the user.
    class Failure : public std::exception {
    public:
        enum class Kind { placeTaken, unreadable };

        Failure(Kind kind, std::string name);

        Kind kind() const { return kind_; }
        // The folder's name at its old place.
        const std::string& name() const { return name_; }
        const std::string& message() const { return message_; }
        const char* what() const noexcept override { return message_.c_str(); }

    private:
        Kind kind_;
        std::string name_;
        std::string message_;
    };

    struct NewFolder {
        std::filesystem::path url;
        std::string name;
    };

    // The library root of this process, chosen once from its environment.
    static const std::filesystem::path& root();
    // VANTREL_LIBRARY, else VANTREL_SELFTEST, else "Vantrel" in the user's videos folder. Empty values count
    // as absent. The folder is not created here.
    static std::filesystem::path root(const std::map<std::string, std::string>& environment);

    // A folder with a take.json that gives no take, and why.
    struct LeftOut {
        std::filesystem::path folder;
        std::string reason;
        bool operator==(const LeftOut&) const = default;
    };

    // The takes of a library folder, newest first, angles linked. Folders whose take cannot be read are left
    // out and logged, and named in `leftOut` when given; nothing on disk is changed.
    static std::vector<Take> load();
    static std::vector<Take> load(const std::filesystem::path& folder, std::vector<LeftOut>* leftOut = nullptr);
    // The folders of a library folder that hold a take.json, the one whose take.json was written last first.
    // A take.json is written when its take is recorded and after, so the newest takes come early in the list.
    static std::vector<std::filesystem::path> foldersByLastWrite(const std::filesystem::path& folder);
    // The takes of the folders, newest first, each angle as its take.json has it (none linked here). Folders
    // that give no take are left out as load() leaves them.
    static std::vector<Take> read(const std::vector<std::filesystem::path>& folders,
                                  std::vector<LeftOut>* leftOut = nullptr);

    // The take in a take folder, or nothing when its take.json cannot be read or its screen video is missing.
    static std::optional<Take> read(const std::filesystem::path& folder);

    // Makes "Recording <date>" with its cursors folder in the root, creating the root when needed. A folder of
    // that name that already exists is never reused: the new folder's name gets " 2", " 3", … appended.
    // Throws std::filesystem::filesystem_error.
    static NewFolder newFolder(FoundationKit::Date date);
    static NewFolder newFolder(FoundationKit::Date date, const std::filesystem::path& root);

    // Writes take.json into the take's folder atomically; the folder is not created. Throws
    // FoundationKit::FileError when the take cannot be encoded or written; the old file then stays whole.
    static void save(const Take& take);

    // Moves the take's folder to the Trash and gives its place there (when known).
    // Throws std::filesystem::filesystem_error; the folder then stays where it was.
    static std::optional<std::filesystem::path> trash(const Take& take);

    // Moves a trashed folder back to its old place and reads it. Throws Failure, or
    // std::filesystem::filesystem_error when the move fails.
    static Take putBack(const std::filesystem::path& from, const std::filesystem::path& to);

    // Where a take belongs in a list that is newest first: after every take of the same date or newer.
    static std::size_t place(const Take& take, const std::vector<Take>& among);

    // Fills in each unlinked angle's recording when exactly one other take of the list fits it.
    static std::vector<Take> linkingAngles(std::vector<Take> takes);

    // The take.json bytes of a take: pretty printed, keys sorted. Throws FoundationKit::Json::Error.
    static std::string encoded(const Take& take);
};

} // namespace RodeDid
