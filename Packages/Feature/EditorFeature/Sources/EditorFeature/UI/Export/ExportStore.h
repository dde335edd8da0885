#pragma once

#include "EditorFeature/UI/Export/ExportReducer.h"

#include <StoreKit/Store.h>

namespace EditorFeature {

// The export sheet's store as its views hold it.
using ExportStore = StoreKit::ScopedStore<ExportReducer::State, ExportReducer::Action>;

} // namespace EditorFeature
