#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"

#include <FoundationKit/Uuid.h>
#include <RodeDid/ClosedRange.h>
#include <StoreKit/Fields.h>

#include <string>
#include <variant>
#include <vector>

namespace EditorFeature {

// A stretch of the recording where an angle is shown instead of the recording's own picture.
struct AnglePiecePart {
    FoundationKit::Uuid id;
    double start = 0;
    double end = 0;

    bool operator==(const AnglePiecePart&) const = default;
    STOREKIT_FIELDS(id, start, end)
};

// What an angle's track says in its hint.
struct AngleHint {
    // The angle can be shown but is shown nowhere: drawn where its first reach begins.
    struct HowTo {
        std::string text;
        double reachStart = 0;
        bool operator==(const HowTo&) const = default;
        STOREKIT_FIELDS(text, reachStart)
    };
    // The angle covers no part of the recording.
    struct NoOverlap {
        std::string text;
        bool operator==(const NoOverlap&) const = default;
        STOREKIT_FIELDS(text)
    };
    struct None {
        bool operator==(const None&) const = default;
    };

    std::variant<HowTo, NoOverlap, None> value = None{};

    bool operator==(const AngleHint&) const = default;
};

// One angle's lane with its texts; identified by its file.
struct AngleLanePart {
    std::string file;
    // The key that shows it: 2 for the first angle, 1 being the recording.
    int number = 2;
    std::string title;
    std::string name;
    bool matched = false;
    bool isHidden = false;
    std::string startedText;
    std::vector<RodeDid::ClosedRange> reaches;
    std::vector<AngleSpan> spans;
    std::vector<AnglePiecePart> pieces;
    AngleHint hint;
    std::string nameHelp;
    std::string settingsHelp;
    std::string visibilityHelp;
    std::string optionsNote;
    std::string pieceHelp;

    bool operator==(const AngleLanePart&) const = default;
    STOREKIT_FIELDS(file, number, title, name, matched, isHidden, startedText, reaches, spans, pieces, hint, nameHelp,
                    settingsHelp, visibilityHelp, optionsNote, pieceHelp)
};

// What the angle tracks are built from.
struct AnglesPart {
    std::vector<AngleLanePart> lanes;
    // Every angle's file in lane order, hidden ones too.
    std::vector<std::string> files;
    int fps = 60;
    // Some angle is shown somewhere.
    bool anyPieces = false;

    static AnglesPart empty() { return {}; }

    bool operator==(const AnglesPart&) const = default;
    STOREKIT_FIELDS(lanes, files, fps, anyPieces)
};

// Pure: an equal recording gives an equal part.
struct AnglesPartMapper {
    using Input = EditedRecording;
    using Output = AnglesPart;

    AnglesPart map(const EditedRecording& recording) const;

private:
    static AngleHint hint(const AngleLane& lane, int number);
};

} // namespace EditorFeature
