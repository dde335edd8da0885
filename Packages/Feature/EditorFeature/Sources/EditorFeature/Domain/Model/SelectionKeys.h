#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/Domain/Model/EditorSelection.h"

#include <FoundationKit/Uuid.h>

#include <optional>
#include <variant>

namespace EditorFeature {

// What the cut and delete keys do to the pick.
struct SelectionKeys {
    SelectionKeys() = delete;

    // The recording changes the two keys make, by the names the recording's changes carry.
    struct Change {
        struct Split {
            double at = 0;
            bool operator==(const Split&) const = default;
        };
        struct RemovePiece {
            int piece = 0;
            bool operator==(const RemovePiece&) const = default;
        };
        struct Join {
            FoundationKit::Uuid cut;
            bool operator==(const Join&) const = default;
        };
        struct RemoveTransition {
            FoundationKit::Uuid on;
            bool operator==(const RemoveTransition&) const = default;
        };
        struct RemoveZoom {
            ZoomStretchID zoom;
            bool operator==(const RemoveZoom&) const = default;
        };
        struct SplitClip {
            FoundationKit::Uuid clip;
            double at = 0;
            bool operator==(const SplitClip&) const = default;
        };
        struct RemoveClip {
            FoundationKit::Uuid clip;
            bool operator==(const RemoveClip&) const = default;
        };
        struct SplitOwnSound {
            OwnSoundKind sound = OwnSoundKind::system;
            double at = 0;
            bool operator==(const SplitOwnSound&) const = default;
        };
        struct RemoveOwnSoundPart {
            OwnSoundKind sound = OwnSoundKind::system;
            FoundationKit::Uuid part;
            bool operator==(const RemoveOwnSoundPart&) const = default;
        };
        struct SplitAnglePiece {
            FoundationKit::Uuid piece;
            double at = 0;
            bool operator==(const SplitAnglePiece&) const = default;
        };
        struct RemoveAnglePiece {
            FoundationKit::Uuid piece;
            bool operator==(const RemoveAnglePiece&) const = default;
        };

        std::variant<Split, RemovePiece, Join, RemoveTransition, RemoveZoom, SplitClip, RemoveClip, SplitOwnSound,
                     RemoveOwnSoundPart, SplitAnglePiece, RemoveAnglePiece>
            value;

        bool operator==(const Change&) const = default;
    };

    struct Deletion {
        Change change;
        // Drop the pick once the change is done.
        bool clearsSelection = true;
        bool operator==(const Deletion&) const = default;
    };

    // Splits the pick at the playhead, or the recording's own video when the pick has nothing of its own to split.
    static Change cut(const std::optional<EditorSelection>& selection, double at);
    static Deletion remove(const EditorSelection& selection);
};

} // namespace EditorFeature
