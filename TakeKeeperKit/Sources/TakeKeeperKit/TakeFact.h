#pragma once

#include <FoundationKit/Uuid.h>

#include <string>
#include <variant>

namespace TakeKeeperKit {

// What happened to the keeper's list, told to its listener first, then on its facts stream.
struct TakeFact {
    struct Added {
        FoundationKit::Uuid id;
        // The take was made from a brought-in file.
        bool broughtIn = false;
        bool operator==(const Added&) const = default;
    };
    struct Trashed {
        FoundationKit::Uuid id;
        // The index the take had in the list just before it left.
        int listedAt = 0;
        bool operator==(const Trashed&) const = default;
    };
    struct PutBack {
        FoundationKit::Uuid id;
        bool operator==(const PutBack&) const = default;
    };
    struct Reread {
        bool operator==(const Reread&) const = default;
    };

    std::variant<Added, Trashed, PutBack, Reread> value;

    bool operator==(const TakeFact&) const = default;
};

// "added(<id>, broughtIn: false)" and the like, for logs and test failures.
std::string describe(const TakeFact& fact);

} // namespace TakeKeeperKit
