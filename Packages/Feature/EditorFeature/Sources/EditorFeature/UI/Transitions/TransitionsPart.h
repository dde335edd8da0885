#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"

#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace EditorFeature {

// One cut on the timeline and the transition standing on it.
struct JoinPart {
    FoundationKit::Uuid cut;
    // Source seconds where the piece after the cut begins: the cut and a transition's left edge are drawn here.
    double from = 0;
    std::optional<TransitionLook> look;
    // What the transition really plays, which may be shorter or longer than its stored duration.
    std::optional<double> length;

    bool operator==(const JoinPart&) const = default;
    STOREKIT_FIELDS(cut, from, look, length)
};

// What the options of one transition show.
struct TransitionOptionsPart {
    TransitionKind kind = TransitionKind::dissolve;
    TransitionCurve curve = TransitionCurve::snappy;
    TransitionDirection direction = TransitionDirection::left;
    bool crossfadesAudio = false;
    std::string title;
    std::string note;
    // The stored duration, "0.50 s".
    std::string lengthText;
    // Stored, not played.
    double duration = 0;

    bool operator==(const TransitionOptionsPart&) const = default;
    STOREKIT_FIELDS(kind, curve, direction, crossfadesAudio, title, note, lengthText, duration)
};

// The transitions of one recording, as the timeline hands them to the transitions.
struct TransitionsPart {
    // One a cut inside the kept reel, in reel order.
    std::vector<JoinPart> joins;
    bool hasTwoPieces = false;
    // By cut, for every cut that carries a transition, also one outside the kept reel.
    std::unordered_map<FoundationKit::Uuid, TransitionOptionsPart> options;

    static TransitionsPart empty() { return {}; }

    bool operator==(const TransitionsPart&) const = default;
    STOREKIT_FIELDS(joins, hasTwoPieces, options)
};

// A transition length being dragged, with the duration it had when the drag began.
struct HeldLength {
    FoundationKit::Uuid cut;
    double duration = 0;

    bool operator==(const HeldLength&) const = default;
    STOREKIT_FIELDS(cut, duration)
};

// A transition under the pointer: lifted off a cut (from), or a new one.
struct CarriedTransition {
    TransitionLook look;
    std::optional<FoundationKit::Uuid> from;
    // Where the pointer is, in the space the ground is measured in.
    FoundationKit::Point at;
    // The cut it would land on now.
    std::optional<FoundationKit::Uuid> aim;

    bool operator==(const CarriedTransition&) const = default;
    STOREKIT_FIELDS(look, from, at, aim)
};

struct TransitionsPartMapper {
    using Input = EditedRecording;
    using Output = TransitionsPart;

    TransitionsPart map(const EditedRecording& recording) const;
};

} // namespace EditorFeature
