/*
 * Defines the destructor out of line, as SettingsDependencies does for its own.
 */
#include "SettingsFeatureInterface/SettingsFeatureProtocol.h"

namespace SettingsFeatureInterface {

SettingsFeatureProtocol::~SettingsFeatureProtocol() = default;

} // namespace SettingsFeatureInterface
