#pragma once

#include "EditorFeature/UI/Editor/EditorReducer.h"
#include "EditorFeature/UI/Editor/EditorViewModelsMapper.h"
#include "EditorFeature/UI/Pictures/PicturesViewModelMapper.h"
#include "EditorFeature/UI/Timeline/EditorWorkViewModel.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

namespace EditorFeature {

// The editor's three subscriptions as effects of the root: every element mapped, in its stream's order, and
// sent to the root, each before the next is awaited. Nothing is compared, held back or merged here (two equal
// recordings give two updates); whether an update is a change is the root's to decide. A recording that is
// gone (nil) is skipped, so the editor keeps the last parts it had. Starting one again replaces the running
// one; an element being mapped when its effect is cancelled is not sent.
//
// The use cases are read when an effect is made, so each effect uses the scene's values of the store that
// runs it.
class EditorStreams {
public:
    using Action = EditorReducer::Action;
    enum class CancelID { recording, pictures, work };

    EditorViewModelsMapper recordingMapper;
    PicturesViewModelMapper picturesMapper;
    EditorWorkViewModelMapper workMapper;

    StoreKit::Effect<Action> recording(FoundationKit::Uuid id) const;
    StoreKit::Effect<Action> pictures() const;
    // The work of every recording, each seen from this one.
    StoreKit::Effect<Action> work(FoundationKit::Uuid id) const;
    // Stops all three; sends nothing.
    StoreKit::Effect<Action> cancelling() const;
};

} // namespace EditorFeature
