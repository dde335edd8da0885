#pragma once

#include <FoundationKit/Uuid.h>

#include <variant>

namespace IntegrationKit {

// A change of the library after which the main window chooses which recording to show.
struct RecordingsChange {
    struct Recorded {
        FoundationKit::Uuid id;
        bool operator==(const Recorded&) const = default;
    };
    struct Trashed {
        FoundationKit::Uuid id;
        // The take's index in the list before it left.
        int listedAt = 0;
        bool operator==(const Trashed&) const = default;
    };
    struct PutBack {
        FoundationKit::Uuid id;
        bool operator==(const PutBack&) const = default;
    };
    // The folder was read again; the list may have changed in any way.
    struct Reread {
        bool operator==(const Reread&) const = default;
    };
    std::variant<Recorded, Trashed, PutBack, Reread> value;
    bool operator==(const RecordingsChange&) const = default;
};

class RecordingsListening {
public:
    virtual ~RecordingsListening() = default;
    virtual void recordingsDidChange(const RecordingsChange& change) = 0;
};

} // namespace IntegrationKit
