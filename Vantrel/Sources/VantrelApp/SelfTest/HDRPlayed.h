#pragma once

#include <AsyncKit/Clock.h>
#include <AsyncKit/Task.h>
#include <MediaKit/EnginePlayer.h>

#include <vector>

namespace VantrelApp::SelfTest {

// The ramp measure of the first new picture the player shows after a seek to `at` and play, looked for every
// 10 ms at most 300 times; empty without an item or a picture. The player is paused afterwards. GUI thread.
AsyncKit::Task<std::vector<int>> playedRamp(MediaKit::EnginePlayer& player, AsyncKit::Clock& clock, double at);

// New pictures a second the playing player shows over `seconds` of the clock, looked for every 4 ms; 0 without
// an item or time. The player is paused afterwards. GUI thread.
AsyncKit::Task<double> picturesASecond(MediaKit::EnginePlayer& player, AsyncKit::Clock& clock, double seconds);

} // namespace VantrelApp::SelfTest
