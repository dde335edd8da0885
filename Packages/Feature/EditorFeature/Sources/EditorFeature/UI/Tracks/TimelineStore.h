#pragma once

#include "EditorFeature/UI/Timeline/TimelineReducer.h"

#include <StoreKit/Store.h>

namespace EditorFeature {

// The timeline's store as the views of the tracks hold it.
using TimelineStore = StoreKit::ScopedStore<TimelineReducer::State, TimelineReducer::Action>;

} // namespace EditorFeature
