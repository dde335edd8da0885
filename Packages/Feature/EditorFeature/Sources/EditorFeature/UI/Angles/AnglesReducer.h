#pragma once

#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/Model/RecordingChange.h"
#include "EditorFeature/UI/Angles/AngleNameViewModel.h"
#include "EditorFeature/UI/Angles/AnglePieceDragReducer.h"
#include "EditorFeature/UI/Angles/AngleTrackViewModel.h"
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

// The angle tracks, their name cells and the options sheet. It never edits the recording: showing an angle
// from the playhead on, hiding one, taking one away and starting the cuts over are changes handed to the edit
// engine, each an undo step of its own; the recording comes back with the next `Laid`. Its child `drag` works
// the pieces and the slides. The models are rebuilt only when an input changes or the sheet moves.
class AnglesReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        AnglesPart part = AnglesPart::empty();
        // Set by the first lay-out, never cleared.
        std::optional<TrackFrame> frame;
        // By angle file.
        std::map<std::string, std::vector<StillViewModel>> strips;
        // An angle being added to or lined up on this recording.
        std::optional<AngleWorkViewModel> anglingHere;
        AngleTracksViewModel tracks = AngleTracksViewModel::empty();
        std::vector<AngleNameViewModel> names;
        std::optional<AngleOptionsViewModel> options;
        // The file whose options sheet is open.
        std::optional<std::string> optionsShown;
        AnglePieceDragReducer::State drag;

        static State make(FoundationKit::Uuid id);

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, part, frame, strips, anglingHere, tracks, names, options, optionsShown, drag)
    };

    // An eye: an angle's (with its file) or the recording's own (none); lit when it shows at the playhead.
    struct EyeTapped {
        std::optional<std::string> file;
        bool isLit = false;
        bool operator==(const EyeTapped&) const = default;
        STOREKIT_FIELDS(file, isLit)
    };
    struct ToggleHiddenTapped {
        std::string file;
        bool operator==(const ToggleHiddenTapped&) const = default;
        STOREKIT_FIELDS(file)
    };
    // A digit key: 1 shows the recording, 2 and up an angle, from the playhead on.
    struct NumberPressed {
        int number = 1;
        bool operator==(const NumberPressed&) const = default;
        STOREKIT_FIELDS(number)
    };
    struct SettingsTapped {
        std::string file;
        bool operator==(const SettingsTapped&) const = default;
        STOREKIT_FIELDS(file)
    };
    struct LineUpTapped {
        std::string file;
        bool operator==(const LineUpTapped&) const = default;
        STOREKIT_FIELDS(file)
    };
    struct TakeAwayTapped {
        std::string file;
        bool operator==(const TakeAwayTapped&) const = default;
        STOREKIT_FIELDS(file)
    };
    // The user closed the options popover.
    struct OptionsDismissed {
        bool operator==(const OptionsDismissed&) const = default;
    };
    struct StartOverTapped {
        bool operator==(const StartOverTapped&) const = default;
    };
    using View = std::variant<EyeTapped, ToggleHiddenTapped, NumberPressed, SettingsTapped, LineUpTapped,
                              TakeAwayTapped, OptionsDismissed, StartOverTapped>;

    struct Laid {
        AnglesPart part;
        TrackFrame frame;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(part, frame)
    };
    struct Pictured {
        std::map<std::string, std::vector<StillViewModel>> strips;
        bool operator==(const Pictured&) const = default;
        STOREKIT_FIELDS(strips)
    };
    struct Working {
        std::optional<AngleWorkViewModel> anglingHere;
        bool operator==(const Working&) const = default;
        STOREKIT_FIELDS(anglingHere)
    };
    struct Answered {
        ChangeOutcome outcome;
        bool operator==(const Answered&) const = default;
        STOREKIT_FIELDS(outcome)
    };
    // The answer to a show from the playhead on.
    struct Shown {
        ChangeOutcome outcome;
        bool operator==(const Shown&) const = default;
        STOREKIT_FIELDS(outcome)
    };
    using Internal = std::variant<Laid, Pictured, Working, Answered, Shown>;

    // A pick made in the child, passed on.
    struct Picked {
        TimelinePick pick;
        bool operator==(const Picked&) const = default;
        STOREKIT_FIELDS(pick)
    };
    // A show from the playhead on was done; the angle piece now showing there, if any.
    struct AngleShown {
        std::optional<FoundationKit::Uuid> piece;
        bool operator==(const AngleShown&) const = default;
        STOREKIT_FIELDS(piece)
    };
    using Delegate = std::variant<Picked, AngleShown>;

    using Action = std::variant<View, Internal, AnglePieceDragReducer::Action, Delegate>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    Effect reduceOwn(State& state, const Action& action) const;
    Effect on(State& state, const EyeTapped& action) const;
    Effect on(State& state, const ToggleHiddenTapped& action) const;
    Effect on(State& state, const NumberPressed& action) const;
    Effect on(State& state, const SettingsTapped& action) const;
    Effect on(State& state, const LineUpTapped& action) const;
    Effect on(State& state, const TakeAwayTapped& action) const;
    Effect on(State& state, const OptionsDismissed& action) const;
    Effect on(State& state, const StartOverTapped& action) const;
    Effect on(State& state, const Laid& action) const;
    Effect on(State& state, const Pictured& action) const;
    Effect on(State& state, const Working& action) const;
    Effect on(State& state, const Answered& action) const;
    Effect on(State& state, const Shown& action) const;

    static Effect show(std::optional<std::string> file, const State& state);
    static Effect changing(RecordingChange change, const State& state);
    static Effect forwarding(const State& state);
    void relaid(State& state) const;

    AnglePieceDragReducer drag_;
    AngleTrackViewModelMapper trackMapper_;
    AngleNameViewModelMapper nameMapper_;
    AngleOptionsViewModelMapper optionsMapper_;
};

} // namespace EditorFeature
