#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/Domain/Model/OpeningScript.h"
#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/UI/Carrying/CarryingReducer.h"
#include "EditorFeature/UI/Pictures/PicturesViewModel.h"
#include "EditorFeature/UI/Playback/PlaybackReducer.h"
#include "EditorFeature/UI/Timeline/EditorWorkViewModel.h"
#include "EditorFeature/UI/Timeline/TimelineParts.h"
#include "EditorFeature/UI/TracksLayout/TracksLayoutReducer.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <string>
#include <variant>

namespace EditorFeature {

// The editor's timeline: its tracks as children, the recording's parts, the player's pictures and the work
// under way. For now it keeps what the editor root hands it and runs the playback and carrying children; the
// other tracks and the relay that lays them out come with the timeline's own issues.
class TimelineReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        PlaybackReducer::State playback;
        CarryingReducer::State carrying;
        TracksLayoutReducer::State layout;
        // The recording the tracks show; nil until the first arrives.
        std::optional<TimelineParts> parts;
        PicturesViewModel pictures = PicturesViewModel::none();
        EditorWorkViewModel work = EditorWorkViewModel::idle();
        // The opening script asks for the first placed zoom to be picked when the recording arrives.
        bool picksFirstZoom = false;

        // The layout is the tracks' own; the script's one-time parts go to the children that use them.
        static State make(FoundationKit::Uuid id, std::optional<EditorLayout> layout,
                          std::optional<OpeningScript> opening);

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, playback, carrying, layout, parts, pictures, work, picksFirstZoom)
    };

    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    using View = std::variant<OnAppear>;

    struct RecordingUpdated {
        TimelineParts parts;
        bool operator==(const RecordingUpdated&) const = default;
        STOREKIT_FIELDS(parts)
    };
    struct PicturesUpdated {
        PicturesViewModel pictures;
        bool operator==(const PicturesUpdated&) const = default;
        STOREKIT_FIELDS(pictures)
    };
    struct WorkUpdated {
        EditorWorkViewModel work;
        bool operator==(const WorkUpdated&) const = default;
        STOREKIT_FIELDS(work)
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<RecordingUpdated, PicturesUpdated, WorkUpdated, SceneFinished>;

    // A pick on the tracks opens its inspector tab: a zoom stretch the zoom tab, a moved clip the audio tab.
    struct TabOpened {
        PanelTab tab = PanelTab::cursor;
        bool operator==(const TabOpened&) const = default;
        STOREKIT_FIELDS(tab)
    };
    using Delegate = std::variant<TabOpened>;

    using Action = std::variant<View, Internal, Delegate, PlaybackReducer::Action, CarryingReducer::Action,
                                TracksLayoutReducer::Action>;

    // The key text goes to the tracks' keys help.
    explicit TimelineReducer(std::string stopRecordingKey = {});

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    Effect reduceOwn(State& state, const Action& action) const;
    Effect on(State& state, const OnAppear& action) const;
    Effect on(State& state, const RecordingUpdated& action) const;
    Effect on(State& state, const PicturesUpdated& action) const;
    Effect on(State& state, const WorkUpdated& action) const;
    Effect on(State& state, const SceneFinished& action) const;

    PlaybackReducer playback_;
    CarryingReducer carrying_;
    TracksLayoutReducer layout_;
};

} // namespace EditorFeature
