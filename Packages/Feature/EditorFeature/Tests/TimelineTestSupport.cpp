/*
 * Supplies use cases that write down their calls, short names for the actions the relay sends, and
 * ways to apply those actions to a state. With a TestStore, a test injects the fakes, sends an
 * action, then lets receiveAllApplied take in what is pending and answer the names. Without a
 * store, timelineLaid runs the relay's actions straight through the reducer and drops their
 * effects. Both ways use the real TL reducer to work out the state.
 */
#include "TimelineTestSupport.h"

#include <EditorFeature/Domain/UseCase/StreamAngleCandidatesUseCase.h>

#include <EditorFeature/UI/Timeline/TimelineRelay.h>

namespace timeline_support {

// Out of line: its coroutines are compiled once, not in every file that includes the fakes.
void TimelineFakes::inject(StoreKit::DependencyValues& values)
{
    using AsyncKit::Task;
    // The closures hold a pointer to this TimelineFakes, so it must stay where it is and outlive
    // whatever runs the use cases. Only the first of the two log functions is kept.
    values.set(EditorLogging{[this](const std::string& line) { dragLines.push_back(line); },
                             [](const std::string&) {}});
    // The call is written down before it is answered, so a refused change shows in `changes` too.
    // With two outcomes queued and three calls made, the third call gets `answer`.
    values.set(ChangeRecordingUseCase{[this](RecordingChange change, Uuid id, EditStep step) -> Task<ChangeOutcome> {
        changes.emplace_back(std::move(change), id, step);
        if (answers.empty()) co_return answer;
        // Copied out before pop_front, which destroys the element.
        auto next = answers.front();
        answers.pop_front();
        co_return next;
    }});
    // Both fields get the same number, so a test cannot set them apart with this fake.
    values.set(GetPlayheadUseCase{[this]() -> Task<PlayheadMoment> { co_return PlayheadMoment{playhead, playhead}; }});
    values.set(SeekUseCase{[this](double time) -> Task<void> {
        seeks.push_back(time);
        co_return;
    }});
    values.set(SignalRefusalUseCase{[this]() -> Task<void> {
        ++refusals;
        co_return;
    }});
    values.set(TellNoticeUseCase{[this](EditNotice notice) -> Task<void> {
        notices.push_back(std::move(notice));
        co_return;
    }});
    values.set(ReplacePlayerUseCase{[this](std::optional<VideoReplacement> replacement) -> Task<bool> {
        replacements.push_back(replacement);
        // g++ 12 evaluates a co_await inside && again on resuming: one plain statement.
        if (replaceTakes > 0) {
            // `clock` starts out null and is used just on this path: a test that sets replaceTakes
            // above 0 has to set the clock as well.
            AsyncKit::Clock* waitOn = clock;
            const double takes = replaceTakes;
            const bool waited = co_await waitOn->sleep(takes);
            // A false from the sleep means the wait was cancelled. It is counted and answered with
            // false whatever `replaced` says; the request itself is already in `replacements`.
            if (!waited) {
                ++replacesCancelled;
                co_return false;
            }
        }
        co_return replaced;
    }});
    values.set(TogglePlayingUseCase{[this]() -> Task<void> {
        ++toggles;
        co_return;
    }});
    // A player that has nothing to report.
    values.set(StreamPlayerStandingUseCase{[]() -> Task<AsyncKit::AsyncStream<PlayerStanding>> {
        // Finished before it is handed over, so a child that reads the stream reaches its end at
        // once and leaves no effect waiting when the test is done.
        auto [stream, continuation] =
            AsyncKit::AsyncStream<PlayerStanding>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        continuation.finish();
        co_return std::move(stream);
    }});
    // Nothing carried out of the list.
    values.set(StreamCarriedGuestUseCase{[](Uuid) -> Task<AsyncKit::AsyncStream<std::optional<CarriedGuest>>> {
        auto [stream, continuation] =
            AsyncKit::AsyncStream<std::optional<CarriedGuest>>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        continuation.finish();
        co_return std::move(stream);
    }});
    values.set(StreamReleasedUseCase{[]() -> Task<AsyncKit::AsyncStream<Released>> {
        auto [stream, continuation] = AsyncKit::AsyncStream<Released>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        continuation.finish();
        co_return std::move(stream);
    }});
    // No other recordings to offer the add menu as angles.
    values.set(StreamAngleCandidatesUseCase{[](Uuid) -> Task<AsyncKit::AsyncStream<std::vector<AngleCandidate>>> {
        auto [stream, continuation] =
            AsyncKit::AsyncStream<std::vector<AngleCandidate>>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        continuation.finish();
        co_return std::move(stream);
    }});
    values.set(EditorSceneDelegate{[this](const EditorSceneOutput& output) { outputs.push_back(output); }});
    // The layout that is read is the default one and what is kept goes nowhere, so nothing carries
    // over from one test to the next.
    values.set(GetEditorLayoutUseCase{[]() -> Task<EditorLayout> { co_return EditorLayout{}; }});
    values.set(KeepEditorLayoutUseCase{[](EditorLayout) -> Task<void> { co_return; }});
}

namespace {

// Answers nullopt when the action belongs to another child, so the caller can try the next one.
// The relay's usual messages get a short word, and the rest falls through to describe.
template <class Child>
std::optional<std::string> childKind(const TL::Action& action)
{
    const auto* own = std::get_if<typename Child::Action>(&action);
    if (!own) return std::nullopt;
    using StoreKit::match;
    // Not every child has to declare these types. The requires checks keep the match for a missing
    // one from being compiled at all, where a plain if would not build.
    if constexpr (requires { typename Child::Internal; }) {
        if constexpr (requires { typename Child::Laid; })
            if (match<typename Child::Internal, typename Child::Laid>(*own)) return "laid";
        if constexpr (requires { typename Child::Working; })
            if (match<typename Child::Internal, typename Child::Working>(*own)) return "working";
        if constexpr (requires { typename Child::Pictured; })
            if (match<typename Child::Internal, typename Child::Pictured>(*own)) return "pictured";
    }
    // Asked for this child alone, because holds_alternative does not compile for a variant without
    // that alternative.
    if constexpr (std::is_same_v<Child, TracksLayoutReducer>) {
        if (std::holds_alternative<TracksZoomReducer::Action>(*own)) return "zoom";
    }
    return StoreKit::Testing::describe(*own);
}

// Leaves `out` untouched when it answers false, so a chain of calls can share one string.
template <class Child>
bool named(const TL::Action& action, const char* name, std::string& out)
{
    if (auto kind = childKind<Child>(action)) {
        out = std::string(name) + "." + *kind;
        return true;
    }
    return false;
}

} // namespace

// Takes in whatever these three children are sent, not just their Internal actions.
bool isCarryingsOwn(const TL::Action& action)
{
    const auto* carrying = std::get_if<CarryingReducer::Action>(&action);
    return carrying && (std::holds_alternative<DropReducer::Action>(*carrying) ||
                        std::holds_alternative<RoomReducer::Action>(*carrying) ||
                        std::holds_alternative<PictureDropReducer::Action>(*carrying));
}

std::vector<TL::Action> withoutCarryingsOwn(const std::vector<TL::Action>& actions)
{
    std::vector<TL::Action> kept;
    for (const auto& action : actions)
        if (!isCarryingsOwn(action)) kept.push_back(action);
    return kept;
}

std::string relayedName(const TL::Action& action)
{
    std::string out;
    // The || chain stops at the first child that knows the action; its own result is not needed.
    // An action holds one alternative, so the order of the names does not change the answer.
    named<PlaybackReducer>(action, "playback", out) || named<TracksLayoutReducer>(action, "layout", out) ||
        named<PiecesReducer>(action, "pieces", out) || named<TransitionsReducer>(action, "transitions", out) ||
        named<ZoomsReducer>(action, "zooms", out) || named<ZoomAimReducer>(action, "zoomAim", out) ||
        named<SoundsReducer>(action, "sounds", out) || named<ClipsReducer>(action, "clips", out) ||
        named<AnglesReducer>(action, "angles", out) || named<AddMenuReducer>(action, "addMenu", out) ||
        named<CarryingReducer>(action, "carrying", out) || named<VideoSwapReducer>(action, "swap", out) ||
        named<KeysReducer>(action, "keys", out);
    // Still empty means that no child in the chain took it, as with the timeline's own actions.
    if (out.empty()) out = StoreKit::Testing::describe(action);
    return out;
}

// Apart from the carrying, only Internal actions to a nested reducer are left out. Another action
// to the same reducer still gets a name.
std::vector<std::string> relayedNames(const std::vector<TL::Action>& actions)
{
    std::vector<std::string> names;
    // The pieces' word to their ends, and the aim's, the clips' and the angles' to their drags, is that child's
    // own traffic, not the relay's.
    for (const auto& action : actions)
        if (!StoreKit::match<PiecesReducer::Action, PieceEndsReducer::Action, PieceEndsReducer::Internal>(action) &&
            !StoreKit::match<ZoomAimReducer::Action, ZoomAimDragReducer::Action, ZoomAimDragReducer::Internal>(action) &&
            !StoreKit::match<ClipsReducer::Action, ClipDragReducer::Action, ClipDragReducer::Internal>(action) &&
            !StoreKit::match<AnglesReducer::Action, AnglePieceDragReducer::Action, AnglePieceDragReducer::Internal>(action) &&
            !StoreKit::match<TransitionsReducer::Action, TransitionCarryReducer::Action, TransitionCarryReducer::Internal>(action) &&
            !StoreKit::match<TransitionsReducer::Action, TransitionBlockReducer::Action, TransitionBlockReducer::Internal>(action) &&
            !isCarryingsOwn(action))
            names.push_back(relayedName(action));
    return names;
}

void receiveApplied(StoreKit::TestStore<TL>& store, const TL::Action& action)
{
    // The expected state comes from a fresh reducer with the same stop key, so this checks that
    // the action came, and in its turn, not that the reducer is right. The effect it returns is
    // dropped.
    store.receive(action, [&](TL::State& state) { (void)TL(timelineStopKey).reduce(state, action); });
}

std::vector<std::string> receiveAllApplied(StoreKit::TestStore<TL>& store)
{
    // A copy, because receiving empties the store's own list and the names are needed afterwards.
    // Actions that arrive during the loop are not in it and wait for another call.
    const auto pending = store.pending();
    for (const auto& action : pending) receiveApplied(store, action);
    return relayedNames(pending);
}

// Leaves the state as it is when the relay has no input for a frame.
void timelineLaid(TL::State& state)
{
    const auto input = TimelineRelay::frameInput(state);
    if (!input) return;
    // Set before the relay is asked for its actions, since it reads them off this state.
    state.frame = TrackFrameMapper().map(*input);
    const TL reducer(timelineStopKey);
    // Children read the use cases their effects would run; the effects are dropped here.
    const StoreKit::DependencyValues values(StoreKit::DependencyValues::Context::test);
    // Has to stay in force until the last reduce below, so it lives as long as the function.
    const StoreKit::detail::CurrentValuesScope scope(&values);
    for (const auto& action : TimelineRelay::actions(state)) (void)reducer.reduce(state, action);
    // What the pieces pass on to their ends.
    if (state.pieces.frame)
        (void)reducer.reduce(state, TL::child<PiecesReducer>(PieceEndsReducer::Action{PieceEndsReducer::Internal{
                                        PieceEndsReducer::Laid{state.pieces.part.isCut, *state.pieces.frame}}}));
    // What the transitions pass on to their carry and their blocks.
    if (state.transitions.frame) {
        // A reference, so the message to the blocks is built from the transitions as the one to
        // the carry left them.
        const auto& transitions = state.transitions;
        (void)reducer.reduce(state, TL::child<TransitionsReducer>(TransitionCarryReducer::Action{
                                        TransitionCarryReducer::Internal{TransitionCarryReducer::Laid{
                                            transitions.part, *transitions.frame}}}));
        (void)reducer.reduce(state, TL::child<TransitionsReducer>(TransitionBlockReducer::Action{
                                        TransitionBlockReducer::Internal{TransitionBlockReducer::Laid{
                                            transitions.part, *transitions.frame}}}));
    }
    // And what the clips pass on to their drag.
    if (state.clips.frame)
        (void)reducer.reduce(state, TL::child<ClipsReducer>(ClipDragReducer::Action{ClipDragReducer::Internal{
                                        ClipDragReducer::Laid{state.clips.part, *state.clips.frame, state.clips.tracks.lanes}}}));
}

} // namespace timeline_support
