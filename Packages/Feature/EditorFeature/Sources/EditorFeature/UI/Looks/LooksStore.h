#pragma once

#include "EditorFeature/UI/Looks/LooksReducer.h"

#include <StoreKit/Store.h>

namespace EditorFeature {

// The looks reducer's store as its sections hold it.
using LooksStore = StoreKit::ScopedStore<LooksReducer::State, LooksReducer::Action>;

} // namespace EditorFeature
