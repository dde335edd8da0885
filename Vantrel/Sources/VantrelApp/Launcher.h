#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace VantrelApp {

// The program entry: a developer tool or a self-check mode chosen by the environment, or the application.
class Launcher {
public:
    enum class Mode { exportIcon, match, angles, selfTest, snapshot, application };
    using Environment = std::map<std::string, std::string>;

    Launcher() = delete;

    static int main(int argc, char** argv);
    static Mode chooseMode(const Environment& environment);
    // Why the application may not start with these variables, in the words printed; none when it may.
    static std::optional<std::string> refusal(const Environment& environment);
    // The files of VANTREL_ANGLES: its parts between commas, empty parts dropped.
    static std::vector<std::string> angleFiles(const std::string& value);
};

} // namespace VantrelApp
