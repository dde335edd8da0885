#pragma once

#include <AsyncKit/Task.h>

#include <filesystem>
#include <string>
#include <vector>

namespace VantrelApp::SelfTest {

// Whether a ramp measure is in the usual colours against the usual one: eight values or more, as many as it,
// grey within 4 and red within 24 at 0.25, 0.5 and 0.75, and bright at 0.97 (grey 236, red 220 at least).
bool usualRamp(const std::vector<int>& measure, const std::vector<int>& usual);

// "[1, 2, 3]".
std::string listed(const std::vector<int>& values);

// HLG and PQ videos brought in (kept and written again), exported and put into a recording and the other way
// round, read back against a ramp in the usual colours. Eight result lines; throws when a step fails. Leaves no
// "usual-look" folder nor take folder of its own behind.
AsyncKit::Task<void> checkHDRRead(std::filesystem::path folder);

} // namespace VantrelApp::SelfTest
