#pragma once

#include "EditorFeature/Domain/Model/AngleShowing.h"
#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/Model/RecordingChange.h"
#include "EditorFeature/UI/Angles/AngleTrackViewModel.h"
#include "EditorFeature/UI/Timeline/TimelinePick.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace EditorFeature {

// The end of a shown angle piece being dragged; hold: where the drag began less where that end was drawn.
struct AngleGrip {
    FoundationKit::Uuid piece;
    bool starts = false;
    double hold = 0;

    bool operator==(const AngleGrip&) const = default;
    STOREKIT_FIELDS(piece, starts, hold)
};

// A shown angle piece being moved whole; hold: where the drag began less the piece's drawn left edge.
struct AngleBodyGrip {
    FoundationKit::Uuid piece;
    double hold = 0;

    bool operator==(const AngleBodyGrip&) const = default;
    STOREKIT_FIELDS(piece, hold)
};

// Presses, moves, trims, slides, cuts and gives back angle pieces. It never edits the recording: every edit
// is a change handed to the edit engine, the changes of one drag under one gesture (one undo step), the rest
// as one-off edits. Positions arrive as raw x in the tracks' points; the thresholds are decided here, the
// limits by the edit engine.
class AnglePieceDragReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        int fps = 60;
        std::optional<TrackFrame> frame;
        // As last laid out; searched only when a drag starts.
        std::vector<AngleTrackViewModel> tracks;
        std::optional<AngleGrip> grip;
        std::optional<AngleBodyGrip> bodyGrip;
        std::optional<FoundationKit::Uuid> gesture;
        // The last change sent while a gesture is set.
        std::optional<RecordingChange> lastSent;

        static State make(FoundationKit::Uuid id);

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, fps, frame, tracks, grip, bodyGrip, gesture, lastSent)
    };

    // Every change of a drag on a piece's body: where it began and where the pointer is.
    struct PieceBodyDragged {
        FoundationKit::Uuid piece;
        double startX = 0;
        double x = 0;
        bool operator==(const PieceBodyDragged&) const = default;
        STOREKIT_FIELDS(piece, startX, x)
    };
    struct PieceEndDragged {
        FoundationKit::Uuid piece;
        bool starts = false;
        double startX = 0;
        double x = 0;
        bool operator==(const PieceEndDragged&) const = default;
        STOREKIT_FIELDS(piece, starts, startX, x)
    };
    struct SlideTapped {
        std::string file;
        AngleSlide step = AngleSlide::secondBack;
        bool operator==(const SlideTapped&) const = default;
        STOREKIT_FIELDS(file, step)
    };
    struct CutHereTapped {
        FoundationKit::Uuid piece;
        bool operator==(const CutHereTapped&) const = default;
        STOREKIT_FIELDS(piece)
    };
    struct ShowRecordingHereTapped {
        FoundationKit::Uuid piece;
        bool operator==(const ShowRecordingHereTapped&) const = default;
        STOREKIT_FIELDS(piece)
    };
    struct PieceBodyLetGo {
        bool operator==(const PieceBodyLetGo&) const = default;
    };
    struct PieceEndLetGo {
        bool operator==(const PieceEndLetGo&) const = default;
    };
    using View = std::variant<PieceBodyDragged, PieceEndDragged, SlideTapped, CutHereTapped, ShowRecordingHereTapped,
                              PieceBodyLetGo, PieceEndLetGo>;

    struct Laid {
        int fps = 60;
        TrackFrame frame;
        std::vector<AngleTrackViewModel> tracks;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(fps, frame, tracks)
    };
    // The answer to a move, an end or a slide.
    struct Answered {
        ChangeOutcome outcome;
        bool operator==(const Answered&) const = default;
        STOREKIT_FIELDS(outcome)
    };
    // The answer to a change of the piece's menu.
    struct MenuAnswered {
        ChangeOutcome outcome;
        bool operator==(const MenuAnswered&) const = default;
        STOREKIT_FIELDS(outcome)
    };
    using Internal = std::variant<Laid, Answered, MenuAnswered>;

    // Always pressed.
    struct Picked {
        TimelinePick pick;
        bool operator==(const Picked&) const = default;
        STOREKIT_FIELDS(pick)
    };
    using Delegate = std::variant<Picked>;

    using Action = std::variant<View, Internal, Delegate>;

    // A body drag moves the piece only once it has gone further than this, in points.
    static constexpr double moveThreshold = 3;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const PieceBodyDragged& action) const;
    Effect on(State& state, const PieceEndDragged& action) const;
    Effect on(State& state, const SlideTapped& action) const;
    Effect on(State& state, const CutHereTapped& action) const;
    Effect on(State& state, const ShowRecordingHereTapped& action) const;
    Effect on(State& state, const PieceBodyLetGo& action) const;
    Effect on(State& state, const PieceEndLetGo& action) const;
    Effect on(State& state, const Laid& action) const;
    Effect on(State& state, const Answered& action) const;
    Effect on(State& state, const MenuAnswered& action) const;

    static Effect changing(RecordingChange change, State& state);
    static Effect lettingGo(State& state);
    static Effect menu(const State& state, std::function<RecordingChange(double)> maker);
};

} // namespace EditorFeature
