#pragma once

#include <FoundationKit/Geometry.h>
#include <StoreKit/Fields.h>

#include <optional>
#include <variant>

namespace EditorFeature {

// Why the addresses of dragged files are awaited.
struct AwaitingFiles {
    // Let go before the addresses were read: carried out at this point once they come (none when no point was
    // known).
    struct LetGo {
        std::optional<FoundationKit::Point> at;
        bool operator==(const LetGo&) const = default;
        STOREKIT_FIELDS(at)
    };
    // Read while the files are still over the tracks.
    struct WhileOver {
        bool operator==(const WhileOver&) const = default;
    };

    std::variant<LetGo, WhileOver> value;

    static AwaitingFiles letGo(std::optional<FoundationKit::Point> at) { return {LetGo{at}}; }
    static AwaitingFiles whileOver() { return {WhileOver{}}; }

    bool operator==(const AwaitingFiles&) const = default;
};

} // namespace EditorFeature
