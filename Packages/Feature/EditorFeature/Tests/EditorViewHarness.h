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
inline EditorReducer::State editorState(EditorFeature::PanelTab shown = EditorFeature::PanelTab::cursor,
                                        bool modified = false, FoundationKit::Size canvas = {1920, 1080})
{
    using namespace EditorFeature;
    auto state = EditorReducer::State::make(FoundationKit::Uuid::parse("00000000-0000-0000-0000-000000000091").value());
    state.isObserving = true;
    state.timeline.layout.isObserving = true;
    state.timeline.playback.isObserving = true;
    EditorParts parts;
    parts.hasPointer = true;
    parts.hasCamera = true;
    parts.canvas = canvas;
    parts.looks.cursor.isVisible = true;
    parts.looks.cursor.isModified = modified;
    parts.looks.backdrop.isOn = true;
    parts.looks.backdrop.isModified = modified;
    parts.looks.camera.isModified = modified;
    state.looks.part = parts.looks;
    state.parts = parts;
    state.panelTab = shown;
    const bool resets = modified && shown != PanelTab::zoom && shown != PanelTab::audio;
    state.panel = PanelViewModelMapper{}.map({shown, true, true, true, false, true, false, resets});
    state.stage = StageViewModelMapper{}.map(canvas);
    return state;
}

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

    explicit EditorHarness(EditorReducer::State state = editorState())
    {
        fakes.clock = &clock;
        NotingEditor reducer;
        applied = reducer.applied;
        store = std::make_unique<StoreKit::Store<NotingEditor>>(
            std::move(state), reducer, [this](StoreKit::DependencyValues& values) { fakes.inject(values); });
    }
    ~EditorHarness() { store.reset(); }

    EditorFeature::EditorStore view() const { return store->view(); }

    // The actions applied since the last call, in order.
    std::vector<EditorReducer::Action> take()
    {
        QApplication::processEvents();
        auto taken = std::move(*applied);
        applied->clear();
        return taken;
    }
    long count(const EditorReducer::Action& action)
    {
        const auto taken = take();
        return std::count(taken.begin(), taken.end(), action);
    }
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
    const QString folder = QStringLiteral(EDITORFEATURE_SNAPSHOTS);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(widget.grab().toImage().save(folder + "/" + QString::fromStdString(name) + ".png"));
}

// A 4 s recording of 1280 × 720 with a camera and a recorded pointer that circles the middle, its one pointer
// picture saved beside it. Made once a run.
inline RodeDid::Take sampleTake()
{
    static const RodeDid::Take made = [] {
        const auto folder = TestSupport::makeTempFolder("editor-view-take");
        RodeDid::Take take;
        if (!EditsFixture::ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=30:duration=4", "-c:v", "libx264",
                                   "-preset", "veryfast", "-pix_fmt", "yuv420p", EditsFixture::arg(folder / "screen.mov")}) ||
            !EditsFixture::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=30:duration=4", "-c:v", "libx264",
                                   "-preset", "veryfast", "-pix_fmt", "yuv420p", EditsFixture::arg(folder / "camera.mov")}))
            return take;
        std::filesystem::create_directories(folder / "cursors");
        QImage arrow(24, 24, QImage::Format_ARGB32_Premultiplied);
        arrow.fill(Qt::transparent);
        {
            QPainter painter(&arrow);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Qt::black, 1.5));
            painter.setBrush(Qt::white);
            painter.drawPolygon(QPolygonF({{2, 2}, {2, 20}, {7, 15}, {11, 22}, {14, 21}, {10, 14}, {17, 14}}));
        }
        arrow.save(QString::fromStdString((folder / "cursors" / "arrow.png").string()));
        RodeDid::CursorTrack track;
        for (int i = 0; i <= 120; ++i) {
            const double t = i / 30.0;
            track.t.push_back(t);
            track.x.push_back(0.5 + 0.2 * std::sin(t));
            track.y.push_back(0.5 + 0.2 * std::cos(t));
        }
        track.images["arrow"] = {"arrow.png", 24, 24, 2, 2};
        track.looks.push_back({0, RodeDid::CursorKind::arrow, std::string("arrow")});
        track.write(folder / "cursor.json");

        take.folder = folder;
        take.duration = 4;
        take.fps = 30;
        take.source.width = 1280;
        take.source.height = 720;
        take.source.pixelWidth = 1280;
        take.source.pixelHeight = 720;
        RodeDid::Backdrop backdrop;
        backdrop.isOn = true;
        take.backdrop = backdrop;
        take.webcam = RodeDid::Webcam{"camera.mov", 0};
        take.webcamLook = RodeDid::WebcamLook{};
        return take;
    }();
    return made;
}

// The recording's real take player, as the running program makes it.
inline std::shared_ptr<EditorFeature::ScenePlayer> samplePlayer(const RodeDid::Take& take)
{
    static auto* clock = new AsyncKit::ContinuousClock();
    return std::make_shared<EditorFeature::TakeScenePlayer>(MediaKit::TakePlayer::make(
        take, std::nullopt, {clock, [] { return std::make_shared<MediaKit::DecodingPlayer>(*clock); }, {}, {}}));
}

} // namespace editor_view_harness
