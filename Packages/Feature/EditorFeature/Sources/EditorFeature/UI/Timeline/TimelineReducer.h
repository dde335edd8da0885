#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/Domain/Model/EditorSelection.h"
#include "EditorFeature/Domain/Model/OpeningScript.h"
#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/UI/AddMenu/AddMenuReducer.h"
#include "EditorFeature/UI/Angles/AnglesReducer.h"
#include "EditorFeature/UI/Carrying/CarryingReducer.h"
#include "EditorFeature/UI/Clips/ClipsReducer.h"
#include "EditorFeature/UI/Pictures/PicturesViewModel.h"
#include "EditorFeature/UI/Pieces/PiecesReducer.h"
#include "EditorFeature/UI/Playback/PlaybackReducer.h"
#include "EditorFeature/UI/Sounds/SoundsReducer.h"
#include "EditorFeature/UI/Timeline/EditorWorkViewModel.h"
#include "EditorFeature/UI/Timeline/KeysReducer.h"
#include "EditorFeature/UI/Timeline/TimelineParts.h"
#include "EditorFeature/UI/Timeline/VideoSwapReducer.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"
#include "EditorFeature/UI/TracksLayout/TracksLayoutReducer.h"
#include "EditorFeature/UI/Transitions/TransitionsReducer.h"
#include "EditorFeature/UI/Zooms/ZoomAimReducer.h"
#include "EditorFeature/UI/Zooms/ZoomsReducer.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <string>
#include <variant>

namespace EditorFeature {

// The editor's timeline: one child per kind of track or tool, and what ties them together.
// - The thirteen children reduce first, in a fixed order; then the timeline's own step sees every action, the
//   children's after the child concerned.
// - Only the own step writes `parts`, `pictures`, `work`, `selection` and `frame`; the children learn of them
//   through the relay, which lays each child only when what it holds differs.
// - A new video is held back by the swap until the player shows it; the tracks keep the old parts till then.
// - Every effect of its own is sends: merged when they go to several children at once, concatenated when their
//   order matters. It calls no use case and has no cancellation identity of its own.
class TimelineReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        PlaybackReducer::State playback;
        TracksLayoutReducer::State layout;
        PiecesReducer::State pieces;
        TransitionsReducer::State transitions;
        ZoomsReducer::State zooms;
        ZoomAimReducer::State zoomAim;
        SoundsReducer::State sounds;
        ClipsReducer::State clips;
        AnglesReducer::State angles;
        AddMenuReducer::State addMenu;
        CarryingReducer::State carrying;
        // The recording the tracks show; nil until the first arrives, never nil again.
        std::optional<TimelineParts> parts;
        PicturesViewModel pictures = PicturesViewModel::none();
        EditorWorkViewModel work = EditorWorkViewModel::idle();
        // The one thing picked on the timeline.
        std::optional<EditorSelection> selection;
        // Nil until the first lay-out.
        std::optional<TrackFrame> frame;
        VideoSwapReducer::State swap;
        KeysReducer::State keys;
        // The opening script asks for the first placed zoom to be picked when the recording arrives.
        bool picksFirstZoom = false;

        // The script is read here once and not kept.
        static State make(FoundationKit::Uuid id, std::optional<EditorLayout> layout,
                          std::optional<OpeningScript> opening);

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, playback, layout, pieces, transitions, zooms, zoomAim, sounds, clips, angles, addMenu,
                        carrying, parts, pictures, work, selection, frame, swap, keys, picksFirstZoom)
    };

    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    // The bar's Cut and its key.
    struct CutTapped {
        bool operator==(const CutTapped&) const = default;
    };
    struct DeletePressed {
        bool operator==(const DeletePressed&) const = default;
    };
    using View = std::variant<OnAppear, CutTapped, DeletePressed>;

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

    using Action = std::variant<View, Internal, Delegate, PlaybackReducer::Action, TracksLayoutReducer::Action,
                                PiecesReducer::Action, TransitionsReducer::Action, ZoomsReducer::Action,
                                ZoomAimReducer::Action, SoundsReducer::Action, ClipsReducer::Action,
                                AnglesReducer::Action, AddMenuReducer::Action, CarryingReducer::Action,
                                VideoSwapReducer::Action, KeysReducer::Action>;

    // The key text goes to the tracks' keys help.
    explicit TimelineReducer(std::string stopRecordingKey = {});

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

    // A child's action as the timeline's: `child<PiecesReducer>(PiecesReducer::View{...})`.
    template <class Child, class Payload>
    static Action child(Payload payload)
    {
        return Action(std::in_place_type<typename Child::Action>, std::move(payload));
    }

private:
    using Effect = StoreKit::Effect<Action>;

    Effect reduceOwn(State& state, const Action& action) const;
    Effect reduceChild(State& state, const Action& action) const;
    Effect on(State& state, const OnAppear& action) const;
    Effect on(State& state, const CutTapped& action) const;
    Effect on(State& state, const DeletePressed& action) const;
    Effect on(State& state, const RecordingUpdated& action) const;
    Effect on(State& state, const PicturesUpdated& action) const;
    Effect on(State& state, const WorkUpdated& action) const;
    Effect on(State& state, const SceneFinished& action) const;

    Effect recording(State& state, const TimelineParts& parts) const;
    Effect relaid(State& state) const;
    Effect applyingVideo(State& state, const TimelineParts& parts, const std::optional<JoinedSpan>& joint) const;

    PlaybackReducer playback_;
    TracksLayoutReducer layout_;
    PiecesReducer pieces_;
    TransitionsReducer transitions_;
    ZoomsReducer zooms_;
    ZoomAimReducer zoomAim_;
    SoundsReducer sounds_;
    ClipsReducer clips_;
    AnglesReducer angles_;
    AddMenuReducer addMenu_;
    CarryingReducer carrying_;
    VideoSwapReducer swap_;
    KeysReducer keys_;
    TrackFrameMapper frameMapper_;
};

} // namespace EditorFeature
