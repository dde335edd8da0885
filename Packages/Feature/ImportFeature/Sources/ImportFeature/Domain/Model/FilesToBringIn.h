#pragma once

#include <filesystem>
#include <variant>
#include <vector>

namespace ImportFeature {

// What a call of the bring-in use case names: these files in the caller's order, or the ones the user picks
// in the open panel.
struct FilesToBringIn {
    struct Given {
        std::vector<std::filesystem::path> urls;
        bool operator==(const Given&) const = default;
    };
    struct ChosenByUser {
        bool operator==(const ChosenByUser&) const = default;
    };

    std::variant<Given, ChosenByUser> value = ChosenByUser{};

    static FilesToBringIn given(std::vector<std::filesystem::path> urls) { return {Given{std::move(urls)}}; }
    static FilesToBringIn chosenByUser() { return {ChosenByUser{}}; }

    bool operator==(const FilesToBringIn&) const = default;
};

} // namespace ImportFeature
