#pragma once

#include <FoundationKit/Date.h>

#include <variant>

namespace RecordingFeatureInterface {

// Where a recording stands, as the application sees it. Equal when the case and its payload are equal.
struct RecordingStanding {
    // The countdown shows this number.
    struct CountingDown {
        int step = 0;
        bool operator==(const CountingDown&) const = default;
    };
    // A take is being recorded since that moment.
    struct Recording {
        FoundationKit::Date since;
        bool operator==(const Recording&) const = default;
    };
    // Nothing under way.
    struct Idle {
        bool operator==(const Idle&) const = default;
    };
    // A start was accepted and the take has not begun (also between the countdown and the take).
    struct Starting {
        bool operator==(const Starting&) const = default;
    };
    // The take is being closed.
    struct Finishing {
        bool operator==(const Finishing&) const = default;
    };

    std::variant<CountingDown, Recording, Idle, Starting, Finishing> value = Idle{};

    static RecordingStanding countingDown(int step) { return {CountingDown{step}}; }
    static RecordingStanding recording(FoundationKit::Date since) { return {Recording{since}}; }
    static RecordingStanding idle() { return {Idle{}}; }
    static RecordingStanding starting() { return {Starting{}}; }
    static RecordingStanding finishing() { return {Finishing{}}; }

    bool operator==(const RecordingStanding&) const = default;
};

} // namespace RecordingFeatureInterface
