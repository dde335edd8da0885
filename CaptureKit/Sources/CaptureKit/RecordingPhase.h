#pragma once

#include <FoundationKit/Date.h>

#include <string>
#include <variant>

namespace CaptureKit {

// Where a take stands, as the recording panel knows it. Equal when the cases and their payloads are equal.
struct RecordingPhase {
    // Seconds left before the take begins.
    struct Countdown {
        int seconds = 0;
        bool operator==(const Countdown&) const = default;
    };
    // Recording since the given moment; the bar's clock counts from it.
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

    std::variant<Countdown, Recording, Idle, Starting, Finishing> value = Idle{};

    static RecordingPhase countdown(int seconds) { return {Countdown{seconds}}; }
    static RecordingPhase recording(FoundationKit::Date since) { return {Recording{since}}; }
    static RecordingPhase idle() { return {Idle{}}; }
    static RecordingPhase starting() { return {Starting{}}; }
    static RecordingPhase finishing(std::string reason = {}) { return {Finishing{std::move(reason)}}; }

    bool operator==(const RecordingPhase&) const = default;
};

} // namespace CaptureKit
