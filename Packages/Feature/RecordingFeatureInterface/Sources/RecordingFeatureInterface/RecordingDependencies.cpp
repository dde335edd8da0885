/*
 * Defines the destructor out of line, giving the class's vtable one home.
 */
#include "RecordingFeatureInterface/RecordingDependencies.h"

namespace RecordingFeatureInterface {

RecordingDependencies::~RecordingDependencies() = default;

} // namespace RecordingFeatureInterface
