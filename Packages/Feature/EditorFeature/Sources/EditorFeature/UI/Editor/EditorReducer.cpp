#include "EditorFeature/UI/Editor/EditorReducer.h"

#include "EditorFeature/Domain/UseCase/ExportOpenedUseCase.h"
#include "EditorFeature/Domain/UseCase/GetPanelTabUseCase.h"
#include "EditorFeature/Domain/UseCase/KeepPanelTabUseCase.h"
#include "EditorFeature/UI/Editor/EditorStreams.h"
#include "EditorFeature/UI/Log/EditorLogging.h"
#include "EditorFeature/UI/SceneOutput/EditorSceneDelegate.h"

namespace EditorFeature {

using AsyncKit::Task;
using EditorFeatureInterface::EditorCommand;
using StoreKit::dependency;
using StoreKit::match;
using StoreKit::Send;

namespace {

// A child's action, as the root sends it.
template <class ChildAction, class Case>
EditorReducer::Action toChild(Case value)
{
    return EditorReducer::Action(std::in_place_type<ChildAction>, ChildAction(std::move(value)));
}

// Stateless: its effects read the scene's use cases when they are made.
const EditorStreams& streams()
{
    static const EditorStreams value;
    return value;
}

// A video track is one more angle; a recording holds at most five.
constexpr std::size_t mostAngles = 5;

} // namespace

EditorReducer::State EditorReducer::State::make(FoundationKit::Uuid id, std::optional<EditorLayout> layout,
                                                 std::optional<OpeningScript> opening)
{
    State state;
    state.id = id;
    state.header.id = id;
    state.looks.id = id;
    state.cameraCapture.id = id;
    state.history.id = id;
    state.timeline = TimelineReducer::State::make(id, std::move(layout), std::move(opening));
    // A canvas not known yet: 16/9, with the stage's two texts.
    state.stage = StageViewModelMapper{}.map({});
    return state;
}

bool EditorReducer::State::isTyping() const
{
    return header.isRenaming || work.anyPuttingIn;
}

EditorReducer::EditorReducer(std::string stopRecordingKey) : timeline_(std::move(stopRecordingKey)) {}

StoreKit::Effect<EditorReducer::Action> EditorReducer::reduce(State& state, const Action& action) const
{
    return StoreKit::compose(state, action, StoreKit::child(header_, &State::header),
                             StoreKit::child(looks_, &State::looks),
                             StoreKit::child(cameraCapture_, &State::cameraCapture),
                             StoreKit::child(history_, &State::history), StoreKit::child(timeline_, &State::timeline),
                             [this](State& state, const Action& action) { return reduceOwn(state, action); });
}

// Runs after the child concerned: a reported tap is done, a new player standing already held.
auto EditorReducer::reduceOwn(State& state, const Action& action) const -> Effect
{
    if (const auto* view = std::get_if<View>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *view);
    if (const auto* internal = std::get_if<Internal>(&action))
        return std::visit([&](const auto& a) { return on(state, a); }, *internal);
    if (match<HeaderReducer::Action, HeaderReducer::Delegate, HeaderReducer::Tells::UndoTapped>(action))
        return Effect::send(toChild<HistoryReducer::Action>(HistoryReducer::Internal{HistoryReducer::UndoAsked{}}));
    if (match<HeaderReducer::Action, HeaderReducer::Delegate, HeaderReducer::Tells::RedoTapped>(action))
        return Effect::send(toChild<HistoryReducer::Action>(HistoryReducer::Internal{HistoryReducer::RedoAsked{}}));
    if (const auto* opened = match<TimelineReducer::Action, TimelineReducer::Delegate, TimelineReducer::TabOpened>(action))
        return tabOpened(state, opened->tab);
    if (const auto* moved = match<TimelineReducer::Action, PlaybackReducer::Action, PlaybackReducer::Internal,
                                  PlaybackReducer::Moved>(action))
        return playerMoved(state, moved->standing);
    return {};
}

// The header's send is handled before anything the runs deliver. Looks, camera capture and history start nothing
// of their own on appearing; the timeline is told by its own panel when that shows.
auto EditorReducer::on(State& state, const OnAppear&) const -> Effect
{
    if (state.isObserving || state.isFinished) return {};
    state.isObserving = true;
    return Effect::merge(
        Effect::merge(streams().recording(state.id), streams().pictures(), streams().work(state.id)),
        Effect::run([get = dependency<GetPanelTabUseCase>()](Send<Action> send) -> Task<> {
            const PanelTab tab = co_await get.execute();
            send(Internal{PanelTabRead{tab}});
        }),
        Effect::run([opened = dependency<ExportOpenedUseCase>(), id = state.id]() -> Task<> {
            co_await opened.execute(id);
        }),
        Effect::send(toChild<HeaderReducer::Action>(HeaderReducer::View{HeaderReducer::OnAppear{}})));
}

// Taken as tapped, even a tab the recording cannot show, and kept even when it was shown already.
auto EditorReducer::on(State& state, const TabTapped& action) const -> Effect
{
    return tabOpened(state, action.tab);
}

// The zoom and audio sections have nothing to reset.
auto EditorReducer::on(State& state, const ResetTabTapped&) const -> Effect
{
    switch (state.panelTab) {
    case PanelTab::cursor:
        return Effect::send(toChild<LooksReducer::Action>(LooksReducer::View{LooksReducer::ResetCursorTapped{}}));
    case PanelTab::backdrop:
        return Effect::send(toChild<LooksReducer::Action>(LooksReducer::View{LooksReducer::ResetBackdropTapped{}}));
    case PanelTab::camera:
        return Effect::send(toChild<LooksReducer::Action>(LooksReducer::View{LooksReducer::ResetCameraTapped{}}));
    case PanelTab::zoom:
    case PanelTab::audio:
        return {};
    }
    return {};
}

// Each child is compared with what it holds now, not with the last parts, and told only of a change; the
// timeline hears of every update. The sends arrive in this order, the keep last.
auto EditorReducer::on(State& state, const RecordingUpdated& action) const -> Effect
{
    const EditorParts& next = action.parts;
    const bool isFirst = !state.parts;
    const bool headerChanged = state.header.part != next.header;
    const bool looksChanged = state.looks.part != next.looks;
    const bool panelInputsChanged = [&] {
        const auto& old = state.parts;
        return old && (old->hasPointer != next.hasPointer || old->hasCamera != next.hasCamera ||
                       old->canvas.width != next.canvas.width || old->canvas.height != next.canvas.height ||
                       old->timeline.zooms.anyOn() != next.timeline.zooms.anyOn());
    }();
    // Assigned over the parts held, so that their lists keep their storage: each drag step brings new parts.
    state.parts = next;

    const PanelTab before = state.panelTab;
    if (isFirst) state.panelTab = showingTab(before, next.hasPointer, next.hasCamera);

    if (isFirst || looksChanged || panelInputsChanged) remap(state);

    if (isFirst) {
        const std::string video = next.videoID.empty() ? "as recorded" : next.videoID;
        dependency<EditorLogging>().drag("editor shows " + state.id.toString().substr(0, 8) + " " + video +
                                         ", opening it");
    }

    const bool canAddVideoTrack = next.timeline.angleFiles.size() < mostAngles;
    const bool contextChanged = canAddVideoTrack != state.cameraCapture.canAddVideoTrack ||
                                next.timeline.duration != state.cameraCapture.duration;

    std::vector<Effect> effects;
    if (headerChanged)
        effects.push_back(Effect::send(
            toChild<HeaderReducer::Action>(HeaderReducer::Internal{HeaderReducer::Updated{next.header}})));
    if (looksChanged)
        effects.push_back(
            Effect::send(toChild<LooksReducer::Action>(LooksReducer::Internal{LooksReducer::Updated{next.looks}})));
    if (contextChanged)
        effects.push_back(Effect::send(toChild<CameraCaptureReducer::Action>(CameraCaptureReducer::Internal{
            CameraCaptureReducer::ContextUpdated{canAddVideoTrack, next.timeline.duration}})));
    effects.push_back(Effect::send(toChild<TimelineReducer::Action>(
        TimelineReducer::Internal{TimelineReducer::RecordingUpdated{next.timeline}})));
    if (!isFirst)
        effects.push_back(
            Effect::send(toChild<HistoryReducer::Action>(HistoryReducer::Internal{HistoryReducer::RecordingChanged{}})));
    if (state.panelTab != before) effects.push_back(keeping(state.panelTab));
    return Effect::concatenate(std::move(effects));
}

// The root keeps no copy.
auto EditorReducer::on(State&, const PicturesUpdated& action) const -> Effect
{
    return Effect::send(toChild<TimelineReducer::Action>(
        TimelineReducer::Internal{TimelineReducer::PicturesUpdated{action.pictures}}));
}

auto EditorReducer::on(State& state, const WorkUpdated& action) const -> Effect
{
    const bool puttingInChanged = action.work.anyPuttingIn != state.work.anyPuttingIn;
    state.work = action.work;
    auto toTimeline = Effect::send(
        toChild<TimelineReducer::Action>(TimelineReducer::Internal{TimelineReducer::WorkUpdated{action.work}}));
    if (!puttingInChanged) return toTimeline;
    return Effect::concatenate(std::move(toTimeline),
                               Effect::send(toChild<HistoryReducer::Action>(HistoryReducer::Internal{
                                   HistoryReducer::PuttingInChanged{action.work.anyPuttingIn}})));
}

// Before the first recording the tab is taken as read; after it, one the recording cannot show is replaced.
// Either way it is not kept: the remembered tab stays what the user chose.
auto EditorReducer::on(State& state, const PanelTabRead& action) const -> Effect
{
    state.panelTab =
        state.parts ? showingTab(action.tab, state.parts->hasPointer, state.parts->hasCamera) : action.tab;
    remap(state);
    return {};
}

// Also while the name is being edited; only a finished scene drops them.
auto EditorReducer::on(State& state, const Commanded& action) const -> Effect
{
    if (state.isFinished) return {};
    switch (action.command) {
    case EditorCommand::undo:
        return Effect::send(toChild<HistoryReducer::Action>(HistoryReducer::Internal{HistoryReducer::UndoAsked{}}));
    case EditorCommand::redo:
        return Effect::send(toChild<HistoryReducer::Action>(HistoryReducer::Internal{HistoryReducer::RedoAsked{}}));
    case EditorCommand::exportVideo:
        return EditorSceneDelegate::telling<Action>(EditorSceneOutput::exportVideo(EditorExportAsk::show));
    case EditorCommand::stopPuttingIn:
        // The way Escape stops it, so both leave the recording alike.
        return Effect::send(toChild<TimelineReducer::Action>(
            TimelineReducer::child<CarryingReducer>(CarryingReducer::Internal{CarryingReducer::CancelPutIn{}})));
    }
    return {};
}

// Final. A keep or tab read under way may still end.
auto EditorReducer::on(State& state, const SceneFinished&) const -> Effect
{
    state.isObserving = false;
    state.isFinished = true;
    return Effect::merge(
        streams().cancelling(),
        Effect::send(toChild<HeaderReducer::Action>(HeaderReducer::Internal{HeaderReducer::SceneFinished{}})),
        Effect::send(toChild<LooksReducer::Action>(LooksReducer::Internal{LooksReducer::SceneFinished{}})),
        Effect::send(toChild<CameraCaptureReducer::Action>(
            CameraCaptureReducer::Internal{CameraCaptureReducer::SceneFinished{}})),
        Effect::send(toChild<HistoryReducer::Action>(HistoryReducer::Internal{HistoryReducer::SceneFinished{}})),
        Effect::send(toChild<TimelineReducer::Action>(TimelineReducer::Internal{TimelineReducer::SceneFinished{}})));
}

auto EditorReducer::tabOpened(State& state, PanelTab tab) const -> Effect
{
    state.panelTab = tab;
    remap(state);
    return keeping(tab);
}

// Only while a clip is being recorded, and once per change of playing.
auto EditorReducer::playerMoved(State& state, const PlayerStanding& standing) const -> Effect
{
    const auto& capture = state.cameraCapture;
    if (!capture.isRecording || standing.playing == capture.isPlaybackRunning) return {};
    return Effect::send(toChild<CameraCaptureReducer::Action>(
        CameraCaptureReducer::Internal{CameraCaptureReducer::PlaybackStateChanged{standing.playing}}));
}

void EditorReducer::remap(State& state) const
{
    if (!state.parts) return;
    const EditorParts& parts = *state.parts;
    const LooksPart& looks = parts.looks;
    bool canReset = false;
    switch (state.panelTab) {
    case PanelTab::cursor: canReset = looks.cursor.isModified; break;
    case PanelTab::backdrop: canReset = looks.backdrop.isModified; break;
    case PanelTab::camera: canReset = looks.camera.isModified; break;
    case PanelTab::zoom:
    case PanelTab::audio: canReset = false; break;
    }
    const PanelViewModelInput input{state.panelTab,      parts.hasPointer,   parts.hasCamera,
                                    looks.cursor.isVisible, parts.timeline.zooms.anyOn(), looks.backdrop.isOn,
                                    looks.camera.isOn,   canReset};
    auto panel = panelMapper_.map(input);
    if (panel != state.panel) state.panel = std::move(panel);
    auto stage = stageMapper_.map(parts.canvas);
    if (stage != state.stage) state.stage = std::move(stage);
}

// A newer keep cancels one still under way.
auto EditorReducer::keeping(PanelTab tab) -> Effect
{
    return Effect::run([keep = dependency<KeepPanelTabUseCase>(), tab]() -> Task<> { co_await keep.execute(tab); })
        .cancellable(CancelID::keep, true);
}

} // namespace EditorFeature
