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

    // More than one picture in a hundred could not be kept.
    struct PicturesLost {
        int lost = 0;
        int pictures = 0;
        bool operator==(const PicturesLost&) const = default;
    };

    std::variant<Failed, EndedEarly, PicturesLost> value = Failed{};

    static CaptureNotice failed(std::string reason) { return {Failed{std::move(reason)}}; }
    static CaptureNotice endedEarly(std::string reason) { return {EndedEarly{std::move(reason)}}; }
    static CaptureNotice picturesLost(int lost, int pictures) { return {PicturesLost{lost, pictures}}; }

    bool operator==(const CaptureNotice&) const = default;
};

} // namespace RecordingFeature
