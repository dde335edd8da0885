#pragma once

#include "EditorFeature/UI/Angles/AnglesPart.h"
#include "EditorFeature/UI/Pictures/StillViewModel.h"
#include "EditorFeature/UI/Timeline/EditorWorkViewModel.h"
#include "EditorFeature/UI/Timeline/TimelinePick.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace EditorFeature {

// The name cell of one angle track, matched to its row by file.
struct AngleNameViewModel {
    std::string file;
    std::string title;
    std::string help;

    bool operator==(const AngleNameViewModel&) const = default;
    STOREKIT_FIELDS(file, title, help)
};

// The angle tracks as drawn. For now the note shown with the add-angle band while an angle is added.
struct AngleTracksViewModel {
    std::optional<std::string> addingNote;

    bool operator==(const AngleTracksViewModel&) const = default;
    STOREKIT_FIELDS(addingNote)
};

// The angle tracks. For now what they are laid with, the angle work and the strips; showing angles and
// picking their pieces come with the angles.
class AnglesReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        AnglesPart part;
        std::optional<TrackFrame> frame;
        // By angle file.
        std::map<std::string, std::vector<StillViewModel>> strips;
        // An angle being added to this recording.
        std::optional<AngleWorkViewModel> anglingHere;
        AngleTracksViewModel tracks;
        std::vector<AngleNameViewModel> names;

        static State make(FoundationKit::Uuid id);

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, part, frame, strips, anglingHere, tracks, names)
    };

    // A digit key: 1 shows the recording, 2 and up an angle, from the playhead on.
    struct NumberPressed {
        int number = 1;
        bool operator==(const NumberPressed&) const = default;
        STOREKIT_FIELDS(number)
    };
    // A picture button of the names; no file: the recording's own.
    struct EyeTapped {
        std::optional<std::string> file;
        bool isLit = false;
        bool operator==(const EyeTapped&) const = default;
        STOREKIT_FIELDS(file, isLit)
    };
    using View = std::variant<NumberPressed, EyeTapped>;

    struct Laid {
        AnglesPart part;
        TrackFrame frame;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(part, frame)
    };
    struct Working {
        std::optional<AngleWorkViewModel> anglingHere;
        bool operator==(const Working&) const = default;
        STOREKIT_FIELDS(anglingHere)
    };
    struct Pictured {
        std::map<std::string, std::vector<StillViewModel>> strips;
        bool operator==(const Pictured&) const = default;
        STOREKIT_FIELDS(strips)
    };
    using Internal = std::variant<Laid, Working, Pictured>;

    struct Picked {
        TimelinePick pick;
        bool operator==(const Picked&) const = default;
        STOREKIT_FIELDS(pick)
    };
    // A change that shows an angle from the playhead on was answered; the angle piece it placed, if any.
    struct AngleShown {
        std::optional<FoundationKit::Uuid> piece;
        bool operator==(const AngleShown&) const = default;
        STOREKIT_FIELDS(piece)
    };
    using Delegate = std::variant<Picked, AngleShown>;

    using Action = std::variant<View, Internal, Delegate>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;
};

} // namespace EditorFeature
