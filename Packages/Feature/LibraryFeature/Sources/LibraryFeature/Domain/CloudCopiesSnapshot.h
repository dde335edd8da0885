#pragma once

#include <FoundationKit/Uuid.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

namespace LibraryFeature {

// The state of one recording's copy in iCloud Drive.
struct CopyMark {
    // In the folder but it has not gone up.
    struct Stuck {
        std::string reason;
        bool operator==(const Stuck&) const = default;
    };
    // No copy was made.
    struct Failed {
        std::string reason;
        bool operator==(const Failed&) const = default;
    };
    struct OnItsWay {
        bool operator==(const OnItsWay&) const = default;
    };
    struct Kept {
        bool operator==(const Kept&) const = default;
    };
    // Too little room left; made by itself once there is room.
    struct NoRoom {
        bool operator==(const NoRoom&) const = default;
    };
    // No longer in the folder.
    struct Gone {
        bool operator==(const Gone&) const = default;
    };

    std::variant<Stuck, Failed, OnItsWay, Kept, NoRoom, Gone> value = OnItsWay{};

    static CopyMark stuck(std::string reason) { return {Stuck{std::move(reason)}}; }
    static CopyMark failed(std::string reason) { return {Failed{std::move(reason)}}; }
    static CopyMark onItsWay() { return {OnItsWay{}}; }
    static CopyMark kept() { return {Kept{}}; }
    static CopyMark noRoom() { return {NoRoom{}}; }
    static CopyMark gone() { return {Gone{}}; }

    bool operator==(const CopyMark&) const = default;
};

// Why no copies can be made at all.
enum class CopiesTrouble {
    noCloudDrive, // iCloud Drive is off or out of reach
    refused,      // the system keeps the application out of the folder
};

// The copies status as the library receives it.
struct CloudCopiesSnapshot {
    bool isOn = false;
    std::optional<std::int64_t> roomLeft; // bytes; absent when unknown
    std::optional<CopiesTrouble> trouble;
    std::unordered_map<FoundationKit::Uuid, CopyMark> marks;
    std::int64_t onItsWay = 0;
    std::int64_t noRoom = 0;
    std::int64_t failed = 0;

    bool operator==(const CloudCopiesSnapshot&) const = default;
};

// The copies line at the foot of the list.
struct CopiesFoot {
    std::optional<std::int64_t> roomLeft;
    std::optional<CopiesTrouble> trouble;
    std::int64_t onItsWay = 0;
    std::int64_t noRoom = 0;
    std::int64_t failed = 0;

    bool operator==(const CopiesFoot&) const = default;
};

} // namespace LibraryFeature
