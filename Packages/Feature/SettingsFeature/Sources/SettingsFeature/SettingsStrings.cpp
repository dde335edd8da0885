#include "SettingsFeature/SettingsStrings.h"

namespace SettingsFeature::SettingsStrings {

std::string stepSwitchOn(bool isBundled)
{
    return std::string("In the list that opens, switch on ") +
           (isBundled ? "Vantrel" : "the app you launched Vantrel from (your terminal)") + ".";
}

} // namespace SettingsFeature::SettingsStrings
