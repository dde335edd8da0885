#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/Domain/Model/OpeningScript.h"
#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/UI/CameraCapture/CameraCaptureReducer.h"
#include "EditorFeature/UI/Editor/EditorParts.h"
#include "EditorFeature/UI/Header/HeaderReducer.h"
#include "EditorFeature/UI/History/HistoryReducer.h"
#include "EditorFeature/UI/Looks/LooksReducer.h"
#include "EditorFeature/UI/Panel/PanelViewModel.h"
#include "EditorFeature/UI/Panel/PanelViewModelMapper.h"
#include "EditorFeature/UI/Pictures/PicturesViewModel.h"
#include "EditorFeature/UI/Stage/StageViewModel.h"
#include "EditorFeature/UI/Stage/StageViewModelMapper.h"
#include "EditorFeature/UI/Timeline/EditorWorkViewModel.h"
#include "EditorFeature/UI/Timeline/TimelineReducer.h"

#include <EditorFeatureInterface/EditorCommand.h>
#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <string>
#include <variant>

namespace EditorFeature {

// One open editor. The five children (header, looks, camera capture, history, timeline) reduce first; then
// the root's own step:
// - it starts the recording, pictures and work subscriptions once, on the first appearance;
// - it hands every recording update to the children whose part changed (the timeline gets every one) and tells
//   the history of each update after the first, the recording as it opened being no change to save;
// - it keeps the inspector tab, fixing it once against what the first recording has, and maps the inspector
//   frame and the stage only when what they show changed;
// - menu commands and the header's buttons become history requests or the export sheet, until the scene ends;
// - while a camera clip is being recorded, it tells the capture whenever the player starts or stops.
// The outside hears from it only through the scene delegate.
class EditorReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        HeaderReducer::State header;
        LooksReducer::State looks;
        CameraCaptureReducer::State cameraCapture;
        HistoryReducer::State history;
        TimelineReducer::State timeline;
        // The last recording update's; nil until the first, never nil again.
        std::optional<EditorParts> parts;
        EditorWorkViewModel work = EditorWorkViewModel::idle();
        PanelTab panelTab = PanelTab::cursor;
        PanelViewModel panel = PanelViewModel::empty();
        StageViewModel stage;
        bool isObserving = false;
        bool isFinished = false;

        // The layout and the opening script only reach the timeline.
        static State make(FoundationKit::Uuid id, std::optional<EditorLayout> layout = std::nullopt,
                          std::optional<OpeningScript> opening = std::nullopt);

        // The timeline's keys stay off while the name field is open or anything is being put in, anywhere.
        bool isTyping() const;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, header, looks, cameraCapture, history, timeline, parts, work, panelTab, panel, stage,
                        isObserving, isFinished)
    };

    struct TabTapped {
        PanelTab tab = PanelTab::cursor;
        bool operator==(const TabTapped&) const = default;
        STOREKIT_FIELDS(tab)
    };
    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    struct ResetTabTapped {
        bool operator==(const ResetTabTapped&) const = default;
    };
    using View = std::variant<TabTapped, OnAppear, ResetTabTapped>;

    struct RecordingUpdated {
        EditorParts parts;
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
    // The remembered tab.
    struct PanelTabRead {
        PanelTab tab = PanelTab::cursor;
        bool operator==(const PanelTabRead&) const = default;
        STOREKIT_FIELDS(tab)
    };
    // A menu command, from the coordinator.
    struct Commanded {
        EditorFeatureInterface::EditorCommand command = EditorFeatureInterface::EditorCommand::undo;
        bool operator==(const Commanded&) const = default;
        STOREKIT_FIELDS(command)
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<RecordingUpdated, PicturesUpdated, WorkUpdated, PanelTabRead, Commanded, SceneFinished>;

    using Action = std::variant<View, Internal, HeaderReducer::Action, LooksReducer::Action, CameraCaptureReducer::Action,
                                HistoryReducer::Action, TimelineReducer::Action>;

    // The key text only goes to the timeline.
    explicit EditorReducer(std::string stopRecordingKey = {});

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    enum class CancelID { keep };
    using Effect = StoreKit::Effect<Action>;

    Effect reduceOwn(State& state, const Action& action) const;
    Effect on(State& state, const TabTapped& action) const;
    Effect on(State& state, const OnAppear& action) const;
    Effect on(State& state, const ResetTabTapped& action) const;
    Effect on(State& state, const RecordingUpdated& action) const;
    Effect on(State& state, const PicturesUpdated& action) const;
    Effect on(State& state, const WorkUpdated& action) const;
    Effect on(State& state, const PanelTabRead& action) const;
    Effect on(State& state, const Commanded& action) const;
    Effect on(State& state, const SceneFinished& action) const;

    Effect tabOpened(State& state, PanelTab tab) const;
    Effect playerMoved(State& state, const PlayerStanding& standing) const;
    // Writes the panel and the stage when they differ; nothing before the first recording.
    void remap(State& state) const;
    static Effect keeping(PanelTab tab);

    HeaderReducer header_;
    LooksReducer looks_;
    CameraCaptureReducer cameraCapture_;
    HistoryReducer history_;
    TimelineReducer timeline_;
    PanelViewModelMapper panelMapper_;
    StageViewModelMapper stageMapper_;
};

} // namespace EditorFeature
