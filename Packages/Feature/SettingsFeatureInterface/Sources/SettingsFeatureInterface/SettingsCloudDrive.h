#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace SettingsFeatureInterface {

// Where iCloud copies go, fixed at launch.
struct SettingsCloudDrive {
    struct Folder {
        // Copies go to this plain folder in place of iCloud Drive (self-check runs).
        struct StandIn {
            std::string path;
            bool operator==(const StandIn&) const = default;
        };
        struct ICloudDrive {
            bool operator==(const ICloudDrive&) const = default;
        };
        // No folder: copies cannot be made.
        struct None {
            bool operator==(const None&) const = default;
        };

        std::variant<StandIn, ICloudDrive, None> value = None{};

        static Folder standIn(std::string path) { return {StandIn{std::move(path)}}; }
        static Folder iCloudDrive() { return {ICloudDrive{}}; }
        static Folder none() { return {None{}}; }

        bool operator==(const Folder&) const = default;
    };

    Folder folder;
    // Bytes of room left to use in place of asking the system; none to ask.
    std::optional<std::int64_t> roomLeft;

    bool operator==(const SettingsCloudDrive&) const = default;
};

} // namespace SettingsFeatureInterface
