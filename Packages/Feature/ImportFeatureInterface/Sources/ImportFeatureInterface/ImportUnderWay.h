#pragma once

#include <FoundationKit/Uuid.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace ImportFeatureInterface {

// One import under way, as the library list, the status line and the empty editor show it.
struct ImportUnderWay {
    struct Stage {
        // A recording is being made of one of its files, this far (0 to 1).
        struct BringingIn {
            double fraction = 0;
            bool operator==(const BringingIn&) const = default;
        };
        // Queued behind another import.
        struct Waiting {
            bool operator==(const Waiting&) const = default;
        };
        // Its videos are being added as angles and lined up by sound.
        struct LiningUp {
            bool operator==(const LiningUp&) const = default;
        };

        std::variant<BringingIn, Waiting, LiningUp> value = Waiting{};

        static Stage bringingIn(double fraction) { return {BringingIn{fraction}}; }
        static Stage waiting() { return {Waiting{}}; }
        static Stage liningUp() { return {LiningUp{}}; }

        bool operator==(const Stage&) const = default;
    };

    FoundationKit::Uuid id;    // the argument of giving it up
    std::string name;          // the file's name without its extension; of the leading video when together
    std::int64_t cameras = 1;  // videos that become this one recording
    Stage stage;
    std::vector<FoundationKit::Uuid> made; // recordings already made for it, in the order made

    bool operator==(const ImportUnderWay&) const = default;
};

} // namespace ImportFeatureInterface
