#pragma once

#include "VantrelApp/AppCoordinator.h"
#include "VantrelApp/FrameLog.h"
#include "VantrelApp/VantrelApp.h"

#include <TakeKeeperKit/TakeKeeper.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VantrelApp {

// The program entry: a developer tool or a self-check mode chosen by the environment, or the application.
class Launcher {
public:
    enum class Mode { exportIcon, match, angles, selfTest, snapshot, application };
    using Environment = std::map<std::string, std::string>;

    // The application once launched: it runs while this lives and the event loop turns.
    struct Running {
        // Before the window, so the window's first frames are logged and its last ones too.
        std::unique_ptr<FrameLog> frameLog;
        std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper;
        std::shared_ptr<AppCoordinator> app;
        std::unique_ptr<VantrelApp> vantrel;
        QWidget* window = nullptr;
    };

    Launcher() = delete;

    static int main(int argc, char** argv);
    // The application object's names, icon and number locale.
    static void prepareApplication();
    // Configures the features and shows the main window, as the program does at start-up; the application
    // object exists already. Tests start the program in their own process through here.
    static std::unique_ptr<Running> launch();
    static Mode chooseMode(const Environment& environment);
    // Why the application may not start with these variables, in the words printed; none when it may.
    static std::optional<std::string> refusal(const Environment& environment);
    // The files of VANTREL_ANGLES: its parts between commas, empty parts dropped.
    static std::vector<std::string> angleFiles(const std::string& value);
};

} // namespace VantrelApp
