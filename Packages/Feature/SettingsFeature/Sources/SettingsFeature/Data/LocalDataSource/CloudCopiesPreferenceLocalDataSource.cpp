/*
 * Reads and writes the copies switch in a defaults suite, remembering whether the last write
 * failed.
 */
#include "SettingsFeature/Data/LocalDataSource/CloudCopiesPreferenceLocalDataSource.h"

namespace SettingsFeature {

namespace {

// The folder matters only together with a name; without a name it is ignored.
FoundationKit::DefaultsSuite& suiteFor(const std::optional<std::string>& name, const std::optional<std::filesystem::path>& folder)
{
    if (!name) return FoundationKit::DefaultsSuite::tavro();
    return FoundationKit::DefaultsSuite::named(*name, folder);
}

} // namespace

CloudCopiesPreferenceLocalDataSource::CloudCopiesPreferenceLocalDataSource(std::optional<std::string> suiteName,
                                                                           std::optional<std::filesystem::path> suiteFolder)
    : suite_(suiteFor(suiteName, suiteFolder))
{
}

bool CloudCopiesPreferenceLocalDataSource::isOn() const
{
    if (unwritable_) return false;
    // Reloading picks up a value written to the file since the last read; an absent value counts
    // as off.
    suite_.reload();
    return suite_.boolValue(key).value_or(false);
}

void CloudCopiesPreferenceLocalDataSource::setOn(bool on) const
{
    // After a failed write isOn() answers false, even if the file still says true, until a later
    // write succeeds.
    unwritable_ = !suite_.set(key, on);
}

} // namespace SettingsFeature
