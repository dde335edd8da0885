#pragma once

#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/GetEditorLayoutUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayheadUseCase.h>
#include <EditorFeature/Domain/UseCase/KeepEditorLayoutUseCase.h>
#include <EditorFeature/Domain/UseCase/ReplacePlayerUseCase.h>
#include <EditorFeature/Domain/UseCase/SeekUseCase.h>
#include <EditorFeature/Domain/UseCase/SignalRefusalUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamCarriedGuestUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamPlayerStandingUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamReleasedUseCase.h>
#include <EditorFeature/Domain/UseCase/TellNoticeUseCase.h>
#include <EditorFeature/Domain/UseCase/TogglePlayingUseCase.h>
#include <EditorFeature/UI/Log/EditorLogging.h>
#include <EditorFeature/UI/SceneOutput/EditorSceneDelegate.h>
#include <EditorFeature/UI/Timeline/TimelineReducer.h>

#include <AsyncKit/Clock.h>
#include <StoreKit/TestStore.h>

#include <deque>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

// What the timeline's tests share: a bundle of parts, stand-ins of the use cases its children call, and the
// relay's sends by name.
namespace timeline_support {

using namespace EditorFeature;
using FoundationKit::Uuid;
using TL = TimelineReducer;

inline const Uuid timelineID = *Uuid::parse("95ABCDEF-0000-4000-8000-000000000001");
inline const char* const timelineStopKey = "Ctrl+Alt+Meta+R";

// A take of `duration` seconds kept whole, or as the pieces given (source from...to).
inline TimelineParts timelineParts(double duration, std::string videoID = "screen.mov",
                                   std::vector<std::pair<double, double>> kept = {})
{
    TimelineParts parts;
    parts.videoID = std::move(videoID);
    parts.duration = duration;
    parts.fps = 30;
    if (kept.empty()) kept.push_back({0, duration});
    double at = 0;
    for (const auto& [from, to] : kept) {
        parts.reel.pieces.push_back(ReelPiece{from, to, at});
        at += to - from;
    }
    return parts;
}

struct TimelineFakes {
    std::vector<std::string> dragLines;
    std::vector<std::tuple<RecordingChange, Uuid, EditStep>> changes;
    // Answers in order; then `answer`.
    std::deque<ChangeOutcome> answers;
    ChangeOutcome answer = ChangeOutcome::done();
    double playhead = 0;
    std::vector<double> seeks;
    int refusals = 0;
    std::vector<EditNotice> notices;
    std::vector<std::optional<VideoReplacement>> replacements;
    bool replaced = true;
    // The player's replacement waits this long on the test clock; a cancelled wait answers nothing.
    double replaceTakes = 0;
    int replacesCancelled = 0;
    int toggles = 0;
    std::vector<EditorSceneOutput> outputs;
    AsyncKit::Clock* clock = nullptr;

    void inject(StoreKit::DependencyValues& values);
};

// "layout.laid", "playback.laid", "angles.working", "pieces.pictured", "layout.zoom", "keys.cut", ... The
// carrying root's word to its children, like a child's to its drag, is left out.
std::string relayedName(const TL::Action& action);
std::vector<std::string> relayedNames(const std::vector<TL::Action>& actions);

// What the carrying root says to its children, and their traffic below it: the carrying's own tests check it.
bool isCarryingsOwn(const TL::Action& action);
std::vector<TL::Action> withoutCarryingsOwn(const std::vector<TL::Action>& actions);

// Receives the next action, expecting the state to change as the timeline (its child first) changes it: for
// the relay's sends, whose effect on each child the children's own tests check.
void receiveApplied(StoreKit::TestStore<TL>& store, const TL::Action& action);
// Receives what is pending, each by receiveApplied; their names.
std::vector<std::string> receiveAllApplied(StoreKit::TestStore<TL>& store);

// The state after a re-lay with the frame and every child laid as the relay would lay it.
void timelineLaid(TL::State& state);

} // namespace timeline_support
