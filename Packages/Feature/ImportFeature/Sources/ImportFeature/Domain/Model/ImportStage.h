#pragma once

#include <variant>

namespace ImportFeature {

// Where a queued import stands.
struct ImportStage {
    // A recording of one of its files is being made, this far (0 to 1).
    struct BringingIn {
        double fraction = 0;
        bool operator==(const BringingIn&) const = default;
    };
    struct Waiting {
        bool operator==(const Waiting&) const = default;
    };
    // Its other videos are being added as angles and lined up by sound.
    struct LiningUp {
        bool operator==(const LiningUp&) const = default;
    };

    std::variant<BringingIn, Waiting, LiningUp> value = Waiting{};

    static ImportStage bringingIn(double fraction) { return {BringingIn{fraction}}; }
    static ImportStage waiting() { return {Waiting{}}; }
    static ImportStage liningUp() { return {LiningUp{}}; }

    bool operator==(const ImportStage&) const = default;
};

} // namespace ImportFeature
