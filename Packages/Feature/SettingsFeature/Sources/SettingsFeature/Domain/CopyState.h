#pragma once

#include <string>
#include <variant>

namespace SettingsFeature {

// The state of one recording's copy.
struct CopyState {
    // In the folder, but its upload reports an error.
    struct Stuck {
        std::string message;
        bool operator==(const Stuck&) const = default;
    };
    // No copy could be made.
    struct Failed {
        std::string message;
        bool operator==(const Failed&) const = default;
    };
    struct Copying {
        bool operator==(const Copying&) const = default;
    };
    // In the folder, not uploaded yet.
    struct Rising {
        bool operator==(const Rising&) const = default;
    };
    struct Kept {
        bool operator==(const Kept&) const = default;
    };
    struct NoRoom {
        bool operator==(const NoRoom&) const = default;
    };
    // The noted copy is no longer in the folder.
    struct Gone {
        bool operator==(const Gone&) const = default;
    };

    std::variant<Stuck, Failed, Copying, Rising, Kept, NoRoom, Gone> value = Copying{};

    static CopyState stuck(std::string message) { return {Stuck{std::move(message)}}; }
    static CopyState failed(std::string message) { return {Failed{std::move(message)}}; }
    static CopyState copying() { return {Copying{}}; }
    static CopyState rising() { return {Rising{}}; }
    static CopyState kept() { return {Kept{}}; }
    static CopyState noRoom() { return {NoRoom{}}; }
    static CopyState gone() { return {Gone{}}; }

    template <class Case>
    bool is() const
    {
        return std::holds_alternative<Case>(value);
    }

    bool operator==(const CopyState&) const = default;
};

} // namespace SettingsFeature
