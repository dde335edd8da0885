/*
 * Defines the destructor out of line, giving the otherwise header-only interface one source file.
 */
#include "SettingsFeatureInterface/SettingsDependencies.h"

namespace SettingsFeatureInterface {

SettingsDependencies::~SettingsDependencies() = default;

} // namespace SettingsFeatureInterface
