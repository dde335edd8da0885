#pragma once

#include <cstdint>
#include <variant>

namespace ImportFeatureInterface {

// The answer to the import question given in advance (self-check and driven runs).
struct ImportScriptedAnswer {
    // The videos are one moment; the one at this index (0-based, in the order they came) leads and gives
    // the sound.
    struct Together {
        std::int64_t soundOf = 0;
        bool operator==(const Together&) const = default;
    };
    // Each video becomes a recording of its own.
    struct Apart {
        bool operator==(const Apart&) const = default;
    };

    std::variant<Together, Apart> value = Apart{};

    static ImportScriptedAnswer together(std::int64_t soundOf) { return {Together{soundOf}}; }
    static ImportScriptedAnswer apart() { return {Apart{}}; }

    bool operator==(const ImportScriptedAnswer&) const = default;
};

} // namespace ImportFeatureInterface
