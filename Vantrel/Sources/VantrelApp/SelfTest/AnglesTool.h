#pragma once

#include <AsyncKit/Task.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace VantrelApp::SelfTest {

// The names of VANTREL_NAMES: the parts between commas, empty parts dropped, each trimmed of blanks and tabs
// (a part of blanks alone stays, empty, in its place).
std::vector<std::string> angleNames(const std::string& value);

// Brings the videos into the library, lines every one after the first up on the first as its angle through the
// editor's own service and, with VANTREL_PACE, switches the picture at that pace and exports "angles.mp4" into
// the library. One line a step on standard output; answers the exit status.
AsyncKit::Task<int> runAngles(std::vector<std::filesystem::path> files, std::map<std::string, std::string> environment);

// The angles tool as the program starts it: GUI thread, modules configured, before the event loop; ends the
// process with runAngles' status.
[[noreturn]] void angles(const std::vector<std::filesystem::path>& files,
                         const std::map<std::string, std::string>& environment);

} // namespace VantrelApp::SelfTest
