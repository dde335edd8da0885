#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"

#include <FoundationKit/Uuid.h>

#include <variant>

namespace EditorFeature {

// The one thing picked on the timeline.
struct EditorSelection {
    struct Zoom {
        ZoomStretchID zoom;
        bool operator==(const Zoom&) const = default;
    };
    // An added sound clip.
    struct Clip {
        FoundationKit::Uuid clip;
        bool operator==(const Clip&) const = default;
    };
    // A part of one of the recording's own sounds.
    struct Sound {
        OwnSoundKind sound = OwnSoundKind::system;
        FoundationKit::Uuid part;
        bool operator==(const Sound&) const = default;
    };
    // A piece of the reel by its index.
    struct Piece {
        int piece = 0;
        bool operator==(const Piece&) const = default;
    };
    struct Cut {
        FoundationKit::Uuid cut;
        bool operator==(const Cut&) const = default;
    };
    // The transition standing on that cut.
    struct Transition {
        FoundationKit::Uuid on;
        bool operator==(const Transition&) const = default;
    };
    // A piece of an angle.
    struct Angle {
        FoundationKit::Uuid piece;
        bool operator==(const Angle&) const = default;
    };

    std::variant<Zoom, Clip, Sound, Piece, Cut, Transition, Angle> value;

    static EditorSelection zoom(ZoomStretchID zoom) { return {Zoom{zoom}}; }
    static EditorSelection clip(FoundationKit::Uuid clip) { return {Clip{clip}}; }
    static EditorSelection sound(OwnSoundKind sound, FoundationKit::Uuid part) { return {Sound{sound, part}}; }
    static EditorSelection piece(int piece) { return {Piece{piece}}; }
    static EditorSelection cut(FoundationKit::Uuid cut) { return {Cut{cut}}; }
    static EditorSelection transition(FoundationKit::Uuid on) { return {Transition{on}}; }
    static EditorSelection angle(FoundationKit::Uuid piece) { return {Angle{piece}}; }

    bool operator==(const EditorSelection&) const = default;
};

// The cut held open while a piece end next to it is dragged: the tracks keep the pace and scroll of when the
// drag began.
struct OpenedCut {
    FoundationKit::Uuid cut;
    // Points per second.
    double pace = 0;
    double offset = 0;

    bool operator==(const OpenedCut&) const = default;
};

} // namespace EditorFeature
