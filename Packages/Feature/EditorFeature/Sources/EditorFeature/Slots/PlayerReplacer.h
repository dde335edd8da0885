#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/Domain/Model/ScenePlayer.h"
#include "EditorFeature/Domain/UseCase/GetRecordingPictureUseCase.h"
#include "EditorFeature/Domain/UseCase/GetRecordingUseCase.h"

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>
#include <memory>
#include <optional>

namespace EditorFeature {

class PlayerSlot;

// Swaps in a whole new player when the recording's video is exchanged (something was put into it). The old
// player stays on the stage until the new one can show a picture; then the slot switches in one step and only
// then is the old player closed. Calls number themselves and the newest wins: a call that finds a newer one
// (or the editor finished) after a wait gives up, closing the player it made. GUI thread.
class PlayerReplacer : public std::enable_shared_from_this<PlayerReplacer> {
public:
    // Makes the player of a take, taking over from its predecessor's hand-over when there is one.
    using MakePlayer =
        std::function<std::shared_ptr<ScenePlayer>(const RodeDid::Take&, std::optional<ScenePlayer::Legacy>)>;

    static std::shared_ptr<PlayerReplacer> make(FoundationKit::Uuid id, std::shared_ptr<PlayerSlot> slot,
                                                GetRecordingUseCase getRecording,
                                                GetRecordingPictureUseCase getRecordingPicture, MakePlayer makePlayer);

    // True exactly when the slot holds the new player afterwards. A call keeps the replacer alive while it waits.
    AsyncKit::Task<bool> replace(std::optional<VideoReplacement> replacement);
    // The editor finishes: every call from now on, and every call still waiting, answers false.
    void finish();

    // The number of the newest call; the finish counts as one.
    int latest() const { return latest_; }
    bool isFinished() const { return isFinished_; }

private:
    struct Key {};

public:
    PlayerReplacer(Key, FoundationKit::Uuid id, std::shared_ptr<PlayerSlot> slot, GetRecordingUseCase getRecording,
                   GetRecordingPictureUseCase getRecordingPicture, MakePlayer makePlayer);

private:
    static AsyncKit::Task<bool> replacing(std::shared_ptr<PlayerReplacer> self,
                                          std::optional<VideoReplacement> replacement);
    // The put-in recording's still, when the replacement names one.
    AsyncKit::Task<ScenePlayer::Image> guestPicture(std::optional<VideoReplacement> replacement) const;
    bool isLatest(int call) const { return !isFinished_ && latest_ == call; }

    FoundationKit::Uuid id_;
    std::shared_ptr<PlayerSlot> slot_;
    GetRecordingUseCase getRecording_;
    GetRecordingPictureUseCase getRecordingPicture_;
    MakePlayer makePlayer_;
    int latest_ = 0;
    bool isFinished_ = false;
};

} // namespace EditorFeature
