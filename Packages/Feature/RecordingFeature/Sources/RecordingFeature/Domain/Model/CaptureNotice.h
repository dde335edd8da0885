#pragma once

#include <string>
#include <variant>

namespace RecordingFeature {

// Something the capture repository tells the user about.
struct CaptureNotice {
    // A recording failed to start or to finish.
    struct Failed {
        std::string reason;
        bool operator==(const Failed&) const = default;
    };
    // A recording under way stopped by itself.
    struct EndedEarly {
        std::string reason;
        bool operator==(const EndedEarly&) const = default;
    };

    std::variant<Failed, EndedEarly> value = Failed{};

    static CaptureNotice failed(std::string reason) { return {Failed{std::move(reason)}}; }
    static CaptureNotice endedEarly(std::string reason) { return {EndedEarly{std::move(reason)}}; }

    bool operator==(const CaptureNotice&) const = default;
};

} // namespace RecordingFeature
