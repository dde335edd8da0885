#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/UI/Timeline/JoinedSpan.h"
#include "EditorFeature/UI/Timeline/TimelineParts.h"

#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>

namespace EditorFeature {

// A new video waiting to be shown.
struct PendingVideo {
    // The newest parts; a later arrival replaces them.
    TimelineParts parts;
    // The player answered that it shows the new video.
    bool playerReady = false;
    // Fixed when made: a put-in, whose joined span must be known first.
    bool waitsForJoin = false;
    std::optional<JoinedSpan> join;

    bool operator==(const PendingVideo&) const = default;
    STOREKIT_FIELDS(parts, playerReady, waitsForJoin, join)
};

// Holds a new video's parts back until the player shows it and, after a put-in, the joined span is known; then
// hands both to the timeline at once.
// - One replacement of the player at a time: arrivals while one is pending only replace the parts.
// - A span may come before the video; it waits in `joinedEarly` for the next swap.
// - A player that cannot show the new video drops the swap and any kept span, with one notice, and says so; the
//   timeline keeps what it showed. No time limit: a swap ends only through these answers.
class VideoSwapReducer {
public:
    struct State {
        std::optional<PendingVideo> pending;
        std::optional<JoinedSpan> joinedEarly;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(pending, joinedEarly)
    };

    struct Arrived {
        TimelineParts parts;
        std::optional<VideoReplacement> replacement;
        bool operator==(const Arrived&) const = default;
        STOREKIT_FIELDS(parts, replacement)
    };
    struct PlayerAnswered {
        bool shown = false;
        bool operator==(const PlayerAnswered&) const = default;
        STOREKIT_FIELDS(shown)
    };
    struct Joined {
        JoinedSpan span;
        bool operator==(const Joined&) const = default;
        STOREKIT_FIELDS(span)
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<Arrived, PlayerAnswered, Joined, SceneFinished>;

    struct Ready {
        TimelineParts parts;
        std::optional<JoinedSpan> joint;
        bool operator==(const Ready&) const = default;
        STOREKIT_FIELDS(parts, joint)
    };
    // The player could not show the new video; the swap is dropped.
    struct NotShown {
        bool operator==(const NotShown&) const = default;
    };
    using Delegate = std::variant<Ready, NotShown>;

    using Action = std::variant<Internal, Delegate>;

    enum class CancelID { player };

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const Arrived& action) const;
    Effect on(State& state, const PlayerAnswered& action) const;
    Effect on(State& state, const Joined& action) const;
    Effect on(State& state, const SceneFinished& action) const;

    static Effect finishing(State& state);
};

} // namespace EditorFeature
