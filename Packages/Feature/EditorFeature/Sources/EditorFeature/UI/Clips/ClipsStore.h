#pragma once

#include "EditorFeature/UI/Clips/ClipsReducer.h"

#include <StoreKit/Store.h>

namespace EditorFeature {

using ClipsStore = StoreKit::ScopedStore<ClipsReducer::State, ClipsReducer::Action>;

} // namespace EditorFeature
