#pragma once

#include <FoundationKit/Uuid.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace LibraryFeature {

// A file being brought in, as the list shows it.
struct IncomingFile {
    struct Stage {
        // The fraction done, 0 to 1.
        struct BringingIn {
            double fraction = 0;
            bool operator==(const BringingIn&) const = default;
        };
        // Queued behind other files.
        struct Waiting {
            bool operator==(const Waiting&) const = default;
        };
        // The videos brought in together are being lined up with each other.
        struct LiningUp {
            bool operator==(const LiningUp&) const = default;
        };

        std::variant<BringingIn, Waiting, LiningUp> value = Waiting{};

        static Stage bringingIn(double fraction) { return {BringingIn{fraction}}; }
        static Stage waiting() { return {Waiting{}}; }
        static Stage liningUp() { return {LiningUp{}}; }

        bool operator==(const Stage&) const = default;
    };

    FoundationKit::Uuid id;
    std::string name;
    std::int64_t cameras = 1;
    Stage stage;
    // Recordings already made from it while it is still under way; they show only as this file's row.
    std::vector<FoundationKit::Uuid> made;
    bool canGiveUp = true;

    bool operator==(const IncomingFile&) const = default;
};

} // namespace LibraryFeature
