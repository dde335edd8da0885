#pragma once

#include <AsyncKit/Task.h>
#include <RodeDid/Take.h>

#include <filesystem>

namespace VantrelApp::SelfTest {

// "Drawn twin" of the run's folder put into the drawn take at 2 s with a new player taking over from the old
// one's legacy, then the drawn take put into itself. Two lines (one without "Drawn twin"); never throws.
AsyncKit::Task<void> checkPuttingIn(RodeDid::Take take, std::filesystem::path folder);

// The group "putting-in": the runner's drawn take and "Drawn twin", then checkPuttingIn.
AsyncKit::Task<void> runPuttingInGroup(std::filesystem::path folder);

} // namespace VantrelApp::SelfTest
