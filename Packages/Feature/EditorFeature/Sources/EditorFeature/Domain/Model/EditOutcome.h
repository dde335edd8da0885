#pragma once

#include <FoundationKit/Uuid.h>

#include <optional>
#include <string>
#include <variant>

// What travels with an edit besides the change: its undo step, what the edit engine answers, and the notices
// edit work leaves for the user.
namespace EditorFeature {

// Every change of one drag or slider gesture carries the same gesture, so the whole gesture is one undo step.
struct EditStep {
    // Absent for a change made on its own.
    std::optional<FoundationKit::Uuid> gesture;

    static EditStep single() { return {}; }

    bool operator==(const EditStep&) const = default;
};

enum class ChangeRefusal {
    // No recording, or nothing to act on where the change points.
    nothingThere,
    // A transition with no cut to put it on.
    noCut,
    // Adding a sound refused and gave its own notice where it had a reason.
    told,
};

// What a change placed, for the timeline to select.
struct Placed {
    struct Zoom {
        FoundationKit::Uuid id;
        bool operator==(const Zoom&) const = default;
    };
    // The transition on that cut.
    struct Transition {
        FoundationKit::Uuid cut;
        bool operator==(const Transition&) const = default;
    };
    struct AnglePiece {
        FoundationKit::Uuid id;
        bool operator==(const AnglePiece&) const = default;
    };
    struct Clip {
        FoundationKit::Uuid id;
        bool operator==(const Clip&) const = default;
    };

    std::variant<Zoom, Transition, AnglePiece, Clip> value;

    bool operator==(const Placed&) const = default;
};

struct ChangeOutcome {
    // Also the answer when the change found nothing to do.
    struct Done {
        std::optional<Placed> placed;
        // Seconds in the recording the player should show.
        std::optional<double> lookAt;
        bool operator==(const Done&) const = default;
    };
    struct Refused {
        ChangeRefusal refusal = ChangeRefusal::nothingThere;
        bool operator==(const Refused&) const = default;
    };

    std::variant<Done, Refused> value;

    static ChangeOutcome done(std::optional<Placed> placed = std::nullopt, std::optional<double> lookAt = std::nullopt)
    {
        return {Done{std::move(placed), lookAt}};
    }
    static ChangeOutcome refused(ChangeRefusal refusal) { return {Refused{refusal}}; }

    bool operator==(const ChangeOutcome&) const = default;
};

// A notice of edit work. It carries only the values; the editor's strings give the words.
struct EditNotice {
    struct NotASound {
        std::string file;
        bool operator==(const NotASound&) const = default;
    };
    struct SoundNotAdded {
        std::string file;
        std::string reason;
        bool operator==(const SoundNotAdded&) const = default;
    };
    struct NotMade {
        std::string reason;
        bool operator==(const NotMade&) const = default;
    };
    struct NotPutIn {
        std::string name;
        std::string reason;
        bool operator==(const NotPutIn&) const = default;
    };
    struct NotAVideo {
        std::string file;
        bool operator==(const NotAVideo&) const = default;
    };
    struct AngleNotCopied {
        std::string name;
        std::string reason;
        bool operator==(const AngleNotCopied&) const = default;
    };
    struct AnglesFull {
        std::string name;
        bool operator==(const AnglesFull&) const = default;
    };
    struct NotLinedUp {
        std::string name;
        bool operator==(const NotLinedUp&) const = default;
    };
    struct NotTrashed {
        std::string reason;
        bool operator==(const NotTrashed&) const = default;
    };
    struct CameraNotSaved {
        std::string reason;
        bool operator==(const CameraNotSaved&) const = default;
    };
    struct VideoNotShown {
        bool operator==(const VideoNotShown&) const = default;
    };
    // A recorded camera clip whose recording went away; `angle` names it when it was to be an angle.
    struct CameraNotAttached {
        std::string kept;
        std::optional<std::string> angle;
        bool operator==(const CameraNotAttached&) const = default;
    };
    // A camera clip's voice too short to be a sound clip.
    struct VoiceLeftOut {
        std::string kept;
        bool operator==(const VoiceLeftOut&) const = default;
    };
    struct ChangesNotSaved {
        std::string reason;
        bool operator==(const ChangesNotSaved&) const = default;
    };
    // The screen video's index says `stated` seconds; its samples end at `readable`.
    struct ScreenCutShort {
        double stated = 0;
        double readable = 0;
        bool operator==(const ScreenCutShort&) const = default;
    };
    struct PointerUnreadable {
        std::string file;
        bool operator==(const PointerUnreadable&) const = default;
    };
    // The only piece of a recording was to be left out.
    struct OnlyPieceKept {
        bool operator==(const OnlyPieceKept&) const = default;
    };
    // Another media file of the recording (the camera, an angle, a sound clip) reads shorter than the recording
    // needs it: `stated` seconds are needed, its samples end at `readable`.
    struct MediaCutShort {
        enum class Kind { camera, angle, clip };
        Kind kind = Kind::camera;
        std::string file;
        double stated = 0;
        double readable = 0;
        bool operator==(const MediaCutShort&) const = default;
    };

    std::variant<NotASound, SoundNotAdded, NotMade, NotPutIn, NotAVideo, AngleNotCopied, AnglesFull, NotLinedUp,
                 NotTrashed, CameraNotSaved, VideoNotShown, CameraNotAttached, VoiceLeftOut, ChangesNotSaved,
                 ScreenCutShort, PointerUnreadable, OnlyPieceKept, MediaCutShort>
        value;

    bool operator==(const EditNotice&) const = default;
};

} // namespace EditorFeature
