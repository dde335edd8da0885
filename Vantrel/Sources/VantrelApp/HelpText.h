#pragma once

#include <optional>
#include <string>
#include <vector>

namespace VantrelApp::HelpText {

// Whether the arguments ask for help: "--help" or "-h" anywhere among them.
bool asked(int argc, char** argv);

// What `vantrel --help` prints: how to start the program, the self-check (`groups`: those VANTREL_SELFTEST_ONLY
// takes) and the developer tools, and their variables.
std::string program(const std::vector<std::string>& groups);

// What `vantrel-selfcheck --help` prints: how to run one group, the groups, and the variables.
std::string selfCheck(const std::vector<std::string>& groups);

// Why an empty VANTREL_SELFTEST_ONLY is refused, naming the groups it takes.
std::string emptyGroupRefusal(const std::vector<std::string>& groups);

// The names joined by ", ".
std::string joined(const std::vector<std::string>& names);

} // namespace VantrelApp::HelpText
