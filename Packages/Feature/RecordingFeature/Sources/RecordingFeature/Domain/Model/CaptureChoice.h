#pragma once

#include "RecordingFeature/Domain/Model/SoundChoice.h"

#include <optional>
#include <string>
#include <variant>

namespace RecordingFeature {

// One option the user changed, which the feature then stores.
struct CaptureChoice {
    struct Fps {
        int value = 0;
        bool operator==(const Fps&) const = default;
    };
    // Seconds, 0 for none.
    struct Countdown {
        int seconds = 0;
        bool operator==(const Countdown&) const = default;
    };
    struct Sound {
        SoundChoice value = SoundChoice::none;
        bool operator==(const Sound&) const = default;
    };
    // A camera's device identifier; none for no camera.
    struct Camera {
        std::optional<std::string> id;
        bool operator==(const Camera&) const = default;
    };

    std::variant<Fps, Countdown, Sound, Camera> value = Fps{};

    static CaptureChoice fps(int value) { return {Fps{value}}; }
    static CaptureChoice countdown(int seconds) { return {Countdown{seconds}}; }
    static CaptureChoice sound(SoundChoice value) { return {Sound{value}}; }
    static CaptureChoice camera(std::optional<std::string> id) { return {Camera{std::move(id)}}; }

    bool operator==(const CaptureChoice&) const = default;
};

} // namespace RecordingFeature
