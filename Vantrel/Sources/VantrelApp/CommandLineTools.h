#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace VantrelApp {

// The developer tools that run before anything is set up (no display, no application object): the icon as a
// PNG, and where one file's sound starts in another's. They print to standard output only.
namespace CommandLineTools {

using Environment = std::map<std::string, std::string>;

// Runs the tool the environment asks for and answers the process's exit status; none when no tool was asked
// for, and the program starts as usual.
std::optional<int> ranOne(const Environment& environment);

// The sound match's report on samples already read, each line without its line end: the result line, then
// VANTREL_SUMS's and VANTREL_PEAKS's lines; only "no sound in one of them, or too little of it" when either
// has none or no offset is found.
std::vector<std::string> matchReport(const std::optional<std::vector<float>>& first,
                                     const std::optional<std::vector<float>>& second, const Environment& environment);

} // namespace CommandLineTools

} // namespace VantrelApp
