#pragma once

#include "EditorRootFakes.h"
#include "MediaCommands.h"

#include <EditorFeature/Data/LocalDataSource/TakeScenePlayer.h>
#include <EditorFeature/Slots/CameraPreviewSlot.h>
#include <EditorFeature/Slots/PlayerSlot.h>
#include <EditorFeature/UI/Editor/EditorActionPaths.h>
#include <EditorFeature/UI/Editor/EditorReducer.h>
#include <EditorFeature/UI/Editor/EditorStore.h>
#include <EditorFeature/UI/Panel/PanelViewModelMapper.h>
#include <EditorFeature/UI/Stage/StageViewModelMapper.h>

#include <AsyncKit/ContinuousClock.h>
#include <CoordinatorsKit/PresentationSlot.h>
#include <MediaKit/DecodingPlayer.h>
#include <MediaKit/TakePlayer.h>
#include <StoreKit/Store.h>
#include <TestSupport.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// What the editor's view tests share: the root reducer noting every action it applies, its store over the
// root's fakes with the three slots, and a small recording played by the real take player.
namespace editor_view_harness {

using EditorFeature::EditorReducer;

struct NotingEditor {
    using State = EditorReducer::State;
    using Action = EditorReducer::Action;

    EditorReducer reducer;
    std::shared_ptr<std::vector<Action>> applied = std::make_shared<std::vector<Action>>();

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const
    {
        applied->push_back(action);
        return reducer.reduce(state, action);
    }
};

// A root state as the first recording of `canvas` leaves it, the panel showing `shown`: a recording with a
// pointer and a camera, the pointer drawn and the backdrop on, each look changed from its default when
// `modified`. Already observing, timeline too, so showing the editor starts no streams.
EditorReducer::State editorState(EditorFeature::PanelTab shown = EditorFeature::PanelTab::cursor, bool modified = false,
                                 FoundationKit::Size canvas = {1920, 1080});

// What the tracks' layout does with a press of the picture-alone button.
inline EditorReducer::Action aloneTapped()
{
    using namespace EditorFeature;
    return EditorReducer::Action(std::in_place_type<TimelineReducer::Action>,
                                 TimelineReducer::Action(std::in_place_type<TracksLayoutReducer::Action>,
                                                         TracksLayoutReducer::Action(TracksLayoutReducer::View{
                                                             TracksLayoutReducer::AloneTapped{}})));
}

// The work under way, with or without a recording being put in somewhere.
inline EditorReducer::Action puttingIn(bool busy)
{
    EditorFeature::EditorWorkViewModel work = EditorFeature::EditorWorkViewModel::idle();
    work.anyPuttingIn = busy;
    return EditorReducer::Internal{EditorReducer::WorkUpdated{work}};
}

struct EditorHarness {
    AsyncKit::TestClock clock;
    EditorRootTests::EditorRootFakes fakes;
    EditorFeature::PlayerSlot slot;
    EditorFeature::CameraPreviewSlot cameraSlot;
    CoordinatorsKit::PresentationSlot exportSlot{"export"};
    std::unique_ptr<StoreKit::Store<NotingEditor>> store;
    std::shared_ptr<std::vector<EditorReducer::Action>> applied;

    explicit EditorHarness(EditorReducer::State state = editorState());
    ~EditorHarness();

    EditorFeature::EditorStore view() const;

    // The actions applied since the last call, in order.
    std::vector<EditorReducer::Action> take();
    long count(const EditorReducer::Action& action);
};

inline bool isHeightMeasured(const EditorReducer::Action& action)
{
    using namespace EditorFeature;
    return StoreKit::match<TimelineReducer::Action, TracksLayoutReducer::Action, TracksLayoutReducer::View,
                           TracksLayoutReducer::HeightMeasured>(action) != nullptr;
}

inline void showAt(QWidget& widget, int width, int height)
{
    widget.resize(width, height);
    widget.show();
    QApplication::processEvents();
    if (widget.layout()) widget.layout()->activate();
    QApplication::processEvents();
}

inline void saveSnapshot(QWidget& widget, const std::string& name)
{
    const QString folder = QString(EDITORFEATURE_SNAPSHOTS);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(widget.grab().toImage().save(folder + "/" + QString::fromStdString(name) + ".png"));
}

// A 4 s recording of 1280 × 720 with a camera and a recorded pointer that circles the middle, its one pointer
// picture saved beside it. Made once a run.
RodeDid::Take sampleTake();

// The recording's real take player, as the running program makes it.
std::shared_ptr<EditorFeature::ScenePlayer> samplePlayer(const RodeDid::Take& take);

} // namespace editor_view_harness
