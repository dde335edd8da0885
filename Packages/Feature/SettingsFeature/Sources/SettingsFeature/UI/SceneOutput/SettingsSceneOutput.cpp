/*
 * Gives each settings pane the fixed anchor text that the coordinator hands to the workspace's
 * openSettings.
 */
#include "SettingsFeature/UI/SceneOutput/SettingsSceneOutput.h"

namespace SettingsFeature {

const char* address(SystemSettingsPane pane)
{
    switch (pane) {
    case SystemSettingsPane::screenRecording: return "Privacy_ScreenCapture";
    case SystemSettingsPane::microphone: return "Privacy_Microphone";
    case SystemSettingsPane::camera: return "Privacy_Camera";
    case SystemSettingsPane::filesAndFolders: return "Privacy_FilesAndFolders";
    case SystemSettingsPane::iCloud: return "Cloud";
    }
    // Reached only by a value that is none of the named panes.
    return "";
}

} // namespace SettingsFeature
