#pragma once

#include "EditorFeature/Domain/Model/ExportValues.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

#include <optional>
#include <string>
#include <variant>

namespace EditorFeature {

// The export standing as one screen sees it: its own recording's run in full, another recording's only while
// it runs.
struct ExportStandingPart {
    // No run of this recording: none at all, a cancelled one, or another recording's.
    struct Idle {
        // The name of another recording whose export runs.
        std::optional<std::string> other;
        bool operator==(const Idle&) const = default;
        STOREKIT_FIELDS(other)
    };
    struct Running {
        int percent = 0;
        // 0 ... 1, as reported.
        double fraction = 0;
        bool operator==(const Running&) const = default;
        STOREKIT_FIELDS(percent, fraction)
    };
    struct Done {
        std::string path;
        // The last component of the path.
        std::string fileName;
        bool operator==(const Done&) const = default;
        STOREKIT_FIELDS(path, fileName)
    };
    struct Failed {
        std::string reason;
        bool operator==(const Failed&) const = default;
        STOREKIT_FIELDS(reason)
    };

    std::variant<Idle, Running, Done, Failed> value = Idle{};

    static ExportStandingPart idle() { return {}; }

    bool operator==(const ExportStandingPart&) const = default;
    STOREKIT_FIELDS(value)
};

// The export standing as one screen sees it: the run the repository reports, and the recording the screen is
// about (the export sheet's, or the header's).
struct ExportStandingInput {
    ExportStanding standing;
    FoundationKit::Uuid recording;

    bool operator==(const ExportStandingInput&) const = default;
    STOREKIT_FIELDS(standing, recording)
};

} // namespace EditorFeature
