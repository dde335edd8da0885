#pragma once

#include <FoundationKit/Uuid.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace SettingsFeatureInterface {

// The copy keeper's standing as the settings feature tells it to the rest of the application.
struct SettingsCloudCopiesStatus {
    // Why no copies can be made at all.
    enum class Trouble {
        noCloudDrive, // there is no iCloud Drive folder to copy to
        refused,      // the system does not let the application into the copies folder
    };

    // One recording's copy.
    struct Copy {
        // In the folder, but its upload reports an error other than want of room.
        struct Stuck {
            std::string reason;
            bool operator==(const Stuck&) const = default;
        };
        // Making the copy failed.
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
        struct NoRoom {
            bool operator==(const NoRoom&) const = default;
        };
        // Taken out of the folder.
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

    // The totals; recordings without a state yet count only in wanted; stuck copies count as failed.
    struct Counts {
        std::int64_t wanted = 0;
        std::int64_t kept = 0;
        std::int64_t onItsWay = 0;
        std::int64_t noRoom = 0;
        std::int64_t failed = 0;
        std::int64_t gone = 0;

        bool operator==(const Counts&) const = default;
    };

    bool isOn = false;
    std::optional<std::int64_t> roomLeft; // bytes left in iCloud, none when not told
    std::optional<Trouble> trouble;
    std::map<FoundationKit::Uuid, Copy> copies;
    Counts counts;

    bool operator==(const SettingsCloudCopiesStatus&) const = default;
};

} // namespace SettingsFeatureInterface
