#pragma once

#include <FoundationKit/Date.h>

#include <string>
#include <variant>

namespace RecordingFeature {

// Where the recorder stands. The application's RecordingStanding and the panel's RecordingPhase have the same
// cases in the same order; conversions keep the case and its payload.
struct CaptureStanding {
    // Seconds still to count.
    struct CountingDown {
        int seconds = 0;
        bool operator==(const CountingDown&) const = default;
    };
    struct Recording {
        FoundationKit::Date since;
        bool operator==(const Recording&) const = default;
    };
    struct Idle {
        bool operator==(const Idle&) const = default;
    };
    struct Starting {
        bool operator==(const Starting&) const = default;
    };
    struct Finishing {
        // Why the take is being finished when it did not stop at the user's word; empty otherwise.
        std::string reason;
        bool operator==(const Finishing&) const = default;
    };

    std::variant<CountingDown, Recording, Idle, Starting, Finishing> value = Idle{};

    static CaptureStanding countingDown(int seconds) { return {CountingDown{seconds}}; }
    static CaptureStanding recording(FoundationKit::Date since) { return {Recording{since}}; }
    static CaptureStanding idle() { return {Idle{}}; }
    static CaptureStanding starting() { return {Starting{}}; }
    static CaptureStanding finishing(std::string reason = {}) { return {Finishing{std::move(reason)}}; }

    bool operator==(const CaptureStanding&) const = default;
};

} // namespace RecordingFeature
