#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/Domain/Model/TimeScale.h"
#include "EditorFeature/UI/Carrying/RoomInput.h"
#include "EditorFeature/UI/Timeline/JoinedSpan.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <filesystem>
#include <optional>
#include <variant>

namespace EditorFeature {

// What comes into the open recording through a room:
// - A joined stretch opens out on the tracks: laid at the room's width (`spread` 0), at its own width a moment
//   later (`spread` 1, the lanes animate the change), and over 1.6 s after it began. A new stretch starts the
//   cycle again; the scene's end stops the waits and leaves the rest as it is.
// - The picture of the recording being put in here, fetched once per guest; an answer for an earlier guest is
//   dropped.
// - A video or picture asked for from the add menu: the open dialog, then the place nearest the playhead
//   (the moment sent is the place's). A file chosen before the tracks are laid, or while any put-in runs, is
//   dropped without a word.
// Only the room sends its internal actions; it reads the delegates.
class ArrivalReducer {
public:
    struct Constant {
        static constexpr double spreadAfter = 0.016;
        // From the stretch's start, not from its spreading out.
        static constexpr double overAfter = 1.6;
    };

    struct State {
        std::optional<TrackFrame> frame;
        std::optional<RoomInput> input;
        std::optional<TimeScale::Arrival> arrival;
        // How far `arrival` has opened: 0 or 1, the lanes animate between.
        double spread = 1;
        std::optional<Picture> guestPicture;
        // The recording whose picture was last asked for.
        std::optional<FoundationKit::Uuid> pictured;
        // From a media request until its answer.
        bool isAsking = false;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(frame, input, arrival, spread, guestPicture, pictured, isAsking)
    };

    struct Laid {
        RoomInput input;
        TrackFrame frame;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(input, frame)
    };
    struct GuestPictured {
        FoundationKit::Uuid id;
        std::optional<Picture> picture;
        bool operator==(const GuestPictured&) const = default;
        STOREKIT_FIELDS(id, picture)
    };
    struct OpensOut {
        JoinedSpan span;
        bool operator==(const OpensOut&) const = default;
        STOREKIT_FIELDS(span)
    };
    // The file chosen (none when the dialog was cancelled) and the playhead read after it closed.
    struct MediaChosen {
        std::optional<std::filesystem::path> url;
        double time = 0;
        bool operator==(const MediaChosen&) const = default;
        STOREKIT_FIELDS(url, time)
    };
    struct SpreadOut {
        bool operator==(const SpreadOut&) const = default;
    };
    struct ArrivalOver {
        bool operator==(const ArrivalOver&) const = default;
    };
    struct MediaAsked {
        bool operator==(const MediaAsked&) const = default;
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal =
        std::variant<Laid, GuestPictured, OpensOut, MediaChosen, SpreadOut, ArrivalOver, MediaAsked, SceneFinished>;

    // Put this file in at this place and moment.
    struct MediaPlace {
        std::filesystem::path url;
        int place = 0;
        double moment = 0;
        bool operator==(const MediaPlace&) const = default;
        STOREKIT_FIELDS(url, place, moment)
    };
    // `arrival` or `spread` changed.
    struct Changed {
        bool operator==(const Changed&) const = default;
    };
    struct Over {
        bool operator==(const Over&) const = default;
    };
    using Delegate = std::variant<MediaPlace, Changed, Over>;

    using Action = std::variant<Internal, Delegate>;

    enum class CancelID { arrival };

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const Laid& action) const;
    Effect on(State& state, const GuestPictured& action) const;
    Effect on(State& state, const OpensOut& action) const;
    Effect on(State& state, const MediaChosen& action) const;
    Effect on(State& state, const SpreadOut& action) const;
    Effect on(State& state, const ArrivalOver& action) const;
    Effect on(State& state, const MediaAsked& action) const;
    Effect on(State& state, const SceneFinished& action) const;
    // The delegates are the room's to read.
    Effect on(State&, const MediaPlace&) const { return {}; }
    Effect on(State&, const Changed&) const { return {}; }
    Effect on(State&, const Over&) const { return {}; }
};

} // namespace EditorFeature
