#pragma once

#include <cstdint>
#include <variant>

namespace ImportFeature {

// The answer to an import question.
struct ImportAnswer {
    // One recording: the video at this index of the question's videos leads, the others become its angles.
    struct Together {
        std::int64_t soundOf = 0;
        bool operator==(const Together&) const = default;
    };
    // Each video becomes a recording of its own.
    struct Apart {
        bool operator==(const Apart&) const = default;
    };
    // None of the videos is brought in.
    struct GiveUp {
        bool operator==(const GiveUp&) const = default;
    };

    std::variant<Together, Apart, GiveUp> value = Apart{};

    static ImportAnswer together(std::int64_t soundOf) { return {Together{soundOf}}; }
    static ImportAnswer apart() { return {Apart{}}; }
    static ImportAnswer giveUp() { return {GiveUp{}}; }

    bool operator==(const ImportAnswer&) const = default;
};

} // namespace ImportFeature
