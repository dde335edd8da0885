#pragma once

#include "EditorFeature/UI/Editor/EditorReducer.h"

#include <StoreKit/Store.h>

namespace EditorFeature {

// An open editor's store as its views hold it: they read the state and send one action per event.
using EditorStore = StoreKit::ScopedStore<EditorReducer::State, EditorReducer::Action>;

} // namespace EditorFeature
