#pragma once

namespace SettingsFeatureInterface {

// Why the application's list of recordings changed.
enum class SettingsRecordingsChange {
    broughtIn, // a file was brought in as a new take
    reread,    // the list of takes was read again
};

} // namespace SettingsFeatureInterface
