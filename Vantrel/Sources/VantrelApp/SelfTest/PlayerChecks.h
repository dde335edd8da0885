#pragma once

#include <AsyncKit/Task.h>
#include <RodeDid/Take.h>

namespace VantrelApp::SelfTest {

// The editor's take player on a recording: ready, streaming its standings and pictures, taking a cut over, and
// ending both streams when closed. One result line; never throws.
AsyncKit::Task<void> checkPlayer(RodeDid::Take take);

// How the take player plays a whole take, a take with a cut, and the stretch left out. Three result lines;
// never throws.
AsyncKit::Task<void> checkPlaying(RodeDid::Take take);

} // namespace VantrelApp::SelfTest
