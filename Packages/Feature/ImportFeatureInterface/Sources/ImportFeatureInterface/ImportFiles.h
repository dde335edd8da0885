#pragma once

#include <filesystem>
#include <variant>
#include <vector>

namespace ImportFeatureInterface {

// What to bring in: these files, in the caller's order (an empty list is valid and brings in nothing), or
// the ones the user chooses in an open panel.
struct ImportFiles {
    struct Given {
        std::vector<std::filesystem::path> files;
        bool operator==(const Given&) const = default;
    };
    struct ChosenByUser {
        bool operator==(const ChosenByUser&) const = default;
    };

    std::variant<Given, ChosenByUser> value = ChosenByUser{};

    static ImportFiles given(std::vector<std::filesystem::path> files) { return {Given{std::move(files)}}; }
    static ImportFiles chosenByUser() { return {ChosenByUser{}}; }

    bool operator==(const ImportFiles&) const = default;
};

} // namespace ImportFeatureInterface
