#pragma once

#include "EditorFeature/UI/Sounds/SoundsReducer.h"

#include <StoreKit/Store.h>

namespace EditorFeature {

using SoundsStore = StoreKit::ScopedStore<SoundsReducer::State, SoundsReducer::Action>;

} // namespace EditorFeature
