/*
 * Keeps the interface's destructor, and with it the vtable, in one translation unit.
 */
#include "RecordingFeatureInterface/RecordingFeatureProtocol.h"

namespace RecordingFeatureInterface {

RecordingFeatureProtocol::~RecordingFeatureProtocol() = default;

} // namespace RecordingFeatureInterface
