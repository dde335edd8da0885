// The fakes are header-only; this file gives the library something to build.
#include "FeatureFakes/FakeEditorFeature.h"
#include "FeatureFakes/FakeImportFeature.h"
#include "FeatureFakes/FakeLibraryFeature.h"
#include "FeatureFakes/FakeRecordingFeature.h"
#include "FeatureFakes/FakeSettingsFeature.h"
