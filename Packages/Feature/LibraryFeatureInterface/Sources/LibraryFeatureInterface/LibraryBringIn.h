#pragma once

#include <filesystem>
#include <variant>
#include <vector>

namespace LibraryFeatureInterface {

// What to bring in: files given to the library (dropped on it), or the user's choice in an open panel.
struct LibraryBringIn {
    struct Files {
        std::vector<std::filesystem::path> files;
        bool operator==(const Files&) const = default;
    };
    struct Choosing {
        bool operator==(const Choosing&) const = default;
    };

    std::variant<Files, Choosing> value = Choosing{};

    static LibraryBringIn files(std::vector<std::filesystem::path> files) { return {Files{std::move(files)}}; }
    static LibraryBringIn choosing() { return {Choosing{}}; }

    bool operator==(const LibraryBringIn&) const = default;
};

} // namespace LibraryFeatureInterface
