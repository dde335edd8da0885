#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <variant>

namespace CloudDriveKit {

// How a copy stands in the folder.
struct Standing {
    // The upload reports an error other than want of room.
    struct Stuck {
        std::string description;
        bool operator==(const Stuck&) const = default;
    };
    struct Rising {
        bool operator==(const Rising&) const = default;
    };
    struct Kept {
        bool operator==(const Kept&) const = default;
    };
    struct NoRoom {
        bool operator==(const NoRoom&) const = default;
    };
    struct Gone {
        bool operator==(const Gone&) const = default;
    };

    std::variant<Stuck, Rising, Kept, NoRoom, Gone> value = Gone{};

    static Standing stuck(std::string description) { return {Stuck{std::move(description)}}; }
    static Standing rising() { return {Rising{}}; }
    static Standing kept() { return {Kept{}}; }
    static Standing noRoom() { return {NoRoom{}}; }
    static Standing gone() { return {Gone{}}; }

    bool operator==(const Standing&) const = default;
};

struct Seen {
    Standing standing;
    std::int64_t bytes = 0; // 0 when the file is gone or cannot be sized

    bool operator==(const Seen&) const = default;
};

enum class Reach {
    there,    // the folder can be listed
    notThere, // it cannot, and nothing says the program is refused
    refused,  // the system refuses the program access
};

struct CopyOutcome {
    // A copy stands under `name`, which may differ from the name asked for; `made` is false when an equal
    // file already stood there.
    struct Kept {
        std::string name;
        Seen seen;
        bool made = false;
        bool operator==(const Kept&) const = default;
    };
    // The room given is smaller than the file (or the disk filled up); `bytes` is the file's size.
    struct NoRoom {
        std::int64_t bytes = 0;
        bool operator==(const NoRoom&) const = default;
    };
    struct Failed {
        std::string message;
        bool operator==(const Failed&) const = default;
    };
    struct Refused {
        bool operator==(const Refused&) const = default;
    };

    std::variant<Kept, NoRoom, Failed, Refused> value = Refused{};

    static CopyOutcome kept(std::string name, Seen seen, bool made) { return {Kept{std::move(name), seen, made}}; }
    static CopyOutcome noRoom(std::int64_t bytes) { return {NoRoom{bytes}}; }
    static CopyOutcome failed(std::string message) { return {Failed{std::move(message)}}; }
    static CopyOutcome refused() { return {Refused{}}; }

    bool operator==(const CopyOutcome&) const = default;
};

// The program's only access to the folder of copies: finding it, telling whether it may be listed, copying a
// file into it under a free name and looking at a copy. Stateless; every operation may block its thread on
// the file system, runs on any thread and throws nothing: failures come back as values.
//
// On Linux the folder is a plain folder the launch gives; there is no account drive, no upload and no room
// question, so a copy that stands is kept.
class CloudDrive {
public:
    using Standing = CloudDriveKit::Standing;
    using Seen = CloudDriveKit::Seen;
    using Reach = CloudDriveKit::Reach;
    using CopyOutcome = CloudDriveKit::CopyOutcome;

    // The account drive's folder of that name: none here, where there is no account drive.
    static std::optional<std::filesystem::path> folder(const std::string& named);
    static Reach reach(const std::filesystem::path& folder);
    // Copies `file` into `folder` (made with its parents when missing) under `named` or the first free name
    // after it ("clip 2.mov", "clip 3.mov"), or finds an equal file already standing under one of them. The
    // copy is read back and proven equal to the source before it takes its name, and a name is never taken
    // over; whatever goes wrong, no partial file is left. `stop` is asked between blocks of 8 MiB. Blocks
    // the calling thread.
    static CopyOutcome copy(const std::filesystem::path& file, const std::string& named,
                            const std::filesystem::path& folder, std::optional<std::int64_t> room,
                            std::stop_token stop = {});
    // The same, asking `stopped` in place of a stop token.
    static CopyOutcome copy(const std::filesystem::path& file, const std::string& named,
                            const std::filesystem::path& folder, std::optional<std::int64_t> room,
                            const std::function<bool()>& stopped);
    // The room left on the account drive: none here.
    static std::optional<std::int64_t> roomLeft();
    static Seen look(const std::filesystem::path& at);
    // The bytes left in the storage tool's text: the first number in it when it says "quota remaining".
    static std::optional<std::int64_t> bytes(const std::string& in);

    // The system keeping the program out of a place (EACCES, EPERM), also as the cause of a nested error.
    static bool isRefusal(const std::exception& error);
    // What a failed write into the folder answers: refused, no room (a full disk or quota) for a file of
    // `bytes`, or failed with the error in plain words (the C-locale text of a rare one).
    static CopyOutcome writeFailure(int code, std::int64_t bytes);

    static constexpr std::size_t blockBytes = std::size_t(8) << 20;

    // For tests only: runs right before a proven copy takes the free name it found, with that path.
    static void setBeforeTakingName(std::function<void(const std::filesystem::path&)> hook);
    // For test runs of the program: a copy through a stop token, once its first block is written, waits for
    // the stop before going on (so a quit can be tried in the middle of a copy).
    static void setHoldAfterFirstBlock(bool hold);
};

} // namespace CloudDriveKit
