/*
 * Builds what a view test needs to show the editor without the live program: a filled-in root
 * state, a store that logs its actions, and a recording with real video files. The harness starts
 * its store from that state and shares one action log with the reducer inside it; take and count
 * empty the log as they read it. The sample recording is rendered with ffmpeg on first use and
 * kept for the process, and a new player can be made over it for each test.
 */
#include "EditorViewHarness.h"

// Out of line: the harness's store and the sample recording are compiled once, not in every view test.
namespace editor_view_harness {

EditorReducer::State editorState(EditorFeature::PanelTab shown, bool modified, FoundationKit::Size canvas)
{
    using namespace EditorFeature;
    // A fixed id, so that states built in different tests are alike.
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
    // The looks are held both here and in state.parts, so they are copied only once every flag
    // above is set.
    state.looks.part = parts.looks;
    state.parts = parts;
    state.panelTab = shown;
    // The zoom and audio tabs offer no reset even when the looks are modified: with modified true,
    // cursor gives true and zoom gives false.
    const bool resets = modified && shown != PanelTab::zoom && shown != PanelTab::audio;
    state.panel = PanelViewModelMapper{}.map({shown, true, true, true, false, true, false, resets});
    state.stage = StageViewModelMapper{}.map(canvas);
    return state;
}

EditorHarness::EditorHarness(EditorReducer::State state)
{
    // The fakes get their clock before the store is made, because the store's closure injects
    // those fakes.
    fakes.clock = &clock;
    NotingEditor reducer;
    // The store takes its own copy of the reducer, but copies share the log through the pointer,
    // so what the store applies shows up here.
    applied = reducer.applied;
    store = std::make_unique<StoreKit::Store<NotingEditor>>(
        std::move(state), reducer, [this](StoreKit::DependencyValues& values) { fakes.inject(values); });
}
EditorHarness::~EditorHarness()
{
    // Dropped by hand so that the store goes while the log, the slots, the fakes and the clock all
    // still exist.
    store.reset();
}

EditorFeature::EditorStore EditorHarness::view() const
{
    return store->view();
}

std::vector<EditorReducer::Action> EditorHarness::take()
{
    // Lets pending Qt events run first, so that actions they send are part of this batch and not
    // the next.
    QApplication::processEvents();
    auto taken = std::move(*applied);
    // A moved-from vector has no promised content, so it is cleared explicitly. The reducer goes
    // on writing to this same vector.
    applied->clear();
    return taken;
}

// Empties the whole log, not just the matches. To count two kinds of action from one step, call
// take once and search its result.
long EditorHarness::count(const EditorReducer::Action& action)
{
    const auto taken = take();
    return std::count(taken.begin(), taken.end(), action);
}

RodeDid::Take sampleTake()
{
    // The static runs the rendering once, on the first call, and later calls return copies. If an
    // ffmpeg run fails, a default take without a folder is returned, and that result is kept for
    // the process too.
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
        // A new QImage holds uninitialised pixels, so it is cleared before drawing.
        arrow.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the image is saved.
            QPainter painter(&arrow);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Qt::black, 1.5));
            painter.setBrush(Qt::white);
            painter.drawPolygon(QPolygonF({{2, 2}, {2, 20}, {7, 15}, {11, 22}, {14, 21}, {10, 14}, {17, 14}}));
        }
        arrow.save(QString::fromStdString((folder / "cursors" / "arrow.png").string()));
        RodeDid::CursorTrack track;
        // 121 samples at 30 a second run from 0 to 4.0, the take's full length. Positions are
        // fractions that stay within 0.3 and 0.7; the first is (0.5, 0.7).
        for (int i = 0; i <= 120; ++i) {
            const double t = i / 30.0;
            track.t.push_back(t);
            track.x.push_back(0.5 + 0.2 * std::sin(t));
            track.y.push_back(0.5 + 0.2 * std::cos(t));
        }
        // Matches the picture drawn above: 24 by 24, with the arrow's tip at (2, 2). The key is
        // the one the look below refers to.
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

std::shared_ptr<EditorFeature::ScenePlayer> samplePlayer(const RodeDid::Take& take)
{
    // Never deleted, so the clock outlives every player that refers to it, including one released
    // late in the process.
    static auto* clock = new AsyncKit::ContinuousClock();
    return std::make_shared<EditorFeature::TakeScenePlayer>(MediaKit::TakePlayer::make(
        take, std::nullopt, {clock, [] { return std::make_shared<MediaKit::DecodingPlayer>(*clock); }, {}, {}}));
}

} // namespace editor_view_harness
