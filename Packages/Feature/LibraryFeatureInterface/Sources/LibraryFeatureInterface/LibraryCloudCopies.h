#pragma once

#include <FoundationKit/Uuid.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace LibraryFeatureInterface {

// The iCloud copies status as the library receives it.
struct LibraryCloudCopies {
    // Why no copies can be made at all.
    enum class Trouble {
        noCloudDrive, // iCloud Drive is off or out of reach
        refused,      // the system keeps the application out of the folder
    };

    // One recording's copy.
    struct Copy {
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
        // Too little room in iCloud; made by itself once there is room.
        struct NoRoom {
            bool operator==(const NoRoom&) const = default;
        };
        // No longer in the folder.
        struct Gone {
            bool operator==(const Gone&) const = default;
        };

        std::variant<Stuck, Failed, OnItsWay, Kept, NoRoom, Gone> value = OnItsWay{};

        static Copy stuck(std::string reason) { return {Stuck{std::move(reason)}}; }
        static Copy failed(std::string reason) { return {Failed{std::move(reason)}}; }
        static Copy onItsWay() { return {OnItsWay{}}; }
        static Copy kept() { return {Kept{}}; }
        static Copy noRoom() { return {NoRoom{}}; }
        static Copy gone() { return {Gone{}}; }

        bool operator==(const Copy&) const = default;
    };

    bool isOn = false;
    std::optional<std::int64_t> roomLeft; // bytes left in iCloud; none when unknown
    std::optional<Trouble> trouble;
    std::map<FoundationKit::Uuid, Copy> copies; // the copy of each recording that has one
    std::int64_t onItsWay = 0;
    std::int64_t noRoom = 0;
    std::int64_t failed = 0;

    bool operator==(const LibraryCloudCopies&) const = default;
};

} // namespace LibraryFeatureInterface
