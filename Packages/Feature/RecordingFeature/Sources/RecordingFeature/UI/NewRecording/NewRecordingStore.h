#pragma once

#include "RecordingFeature/UI/NewRecording/NewRecordingReducer.h"

#include <StoreKit/Store.h>

namespace RecordingFeature {

// The new-recording screen's store as its views hold it: they read the state and send one action per event.
using NewRecordingStore = StoreKit::ScopedStore<NewRecordingReducer::State, NewRecordingReducer::Action>;

} // namespace RecordingFeature
