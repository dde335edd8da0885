#pragma once

#include <FoundationKit/Uuid.h>

#include <variant>

namespace ImportFeatureInterface {

// A finished import, announced once.
struct ImportBroughtIn {
    // One recording was made.
    struct One {
        FoundationKit::Uuid id;
        bool operator==(const One&) const = default;
    };
    // Several videos became one recording: the one made of the leading video, the others its angles.
    struct Together {
        FoundationKit::Uuid main;
        bool operator==(const Together&) const = default;
    };

    std::variant<One, Together> value;

    static ImportBroughtIn one(FoundationKit::Uuid id) { return {One{id}}; }
    static ImportBroughtIn together(FoundationKit::Uuid main) { return {Together{main}}; }

    bool operator==(const ImportBroughtIn&) const = default;
};

} // namespace ImportFeatureInterface
