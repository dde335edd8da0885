#pragma once

#include <FoundationKit/Uuid.h>

#include <variant>

namespace ImportFeature {

// A finished import.
struct BroughtIn {
    struct One {
        FoundationKit::Uuid id;
        bool operator==(const One&) const = default;
    };
    // The recording made of the leading video, whose angles the other videos became.
    struct Together {
        FoundationKit::Uuid main;
        bool operator==(const Together&) const = default;
    };

    std::variant<One, Together> value;

    static BroughtIn one(FoundationKit::Uuid id) { return {One{id}}; }
    static BroughtIn together(FoundationKit::Uuid main) { return {Together{main}}; }

    bool operator==(const BroughtIn&) const = default;
};

} // namespace ImportFeature
