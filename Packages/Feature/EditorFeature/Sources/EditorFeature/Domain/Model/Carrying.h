#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"

#include <FoundationKit/Uuid.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// What is carried over the tracks: a recording dragged out of the list, or files dragged in from outside, and
// how a carry from the list ends.
namespace EditorFeature {

struct Carried {
    // The facts of a carried recording the drop rules need.
    struct Recording {
        bool isPicture = false;
        bool hasSound = false;
        // It is the recording open in this editor.
        bool isOpen = false;
        // When it is already an angle of the open recording: that angle's video track number.
        std::optional<int> angleKey;

        bool operator==(const Recording&) const = default;
    };

    // `unknown`: the drag has not said where the file is yet.
    enum class FileKind { video, picture, sound, unreadable, unknown };

    // Files in the order given, one kind each.
    std::variant<Recording, std::vector<FileKind>> value;

    static Carried recording(Recording facts) { return {facts}; }
    static Carried ofFiles(std::vector<FileKind> kinds) { return {std::move(kinds)}; }

    // One kind per file by its name's ending; without files, `unknown` once per dragged item.
    static std::vector<FileKind> files(const std::vector<std::filesystem::path>& urls, int providers);

    // One line for the log: "a recording (video, sound, not open, angle 2)", "files: 1 picture, 2 video".
    std::string logged() const;

    bool operator==(const Carried&) const = default;
};

std::string_view toString(Carried::FileKind kind);

// The recording carried from the list over an open recording. Identified by id.
struct CarriedGuest {
    FoundationKit::Uuid id;
    std::string name;
    // Seconds after trims and cuts.
    double length = 0;
    Carried::Recording carried;

    bool operator==(const CarriedGuest&) const = default;
};

// A recording of the library offered as a new angle of the open recording. Identified by id.
struct AngleCandidate {
    FoundationKit::Uuid id;
    std::string name;
    double duration = 0;
    RecordingSourceKind kind = RecordingSourceKind::display;
    std::optional<RecordingOrigin> origin;
    // Recorded computer sound or microphone; added clips do not count.
    bool hasSound = false;
    Carried::Recording carried;

    bool operator==(const AngleCandidate&) const = default;
};

// A carry from the list has ended.
struct Released {
    FoundationKit::Uuid id;
    // True when the mouse button was let go, false when Escape gave the carry up.
    bool kept = false;

    bool operator==(const Released&) const = default;
};

// What the open recording can take now. Its own video is video track 1 and its angles count from 2, so a new
// angle gets the number angles + 2.
struct Receiving {
    int angles = 0;
    int most = 0;
    // A recording is being put into it.
    bool puttingIn = false;
    // An angle is being added to it and lined up.
    bool angling = false;

    bool operator==(const Receiving&) const = default;
};

} // namespace EditorFeature
