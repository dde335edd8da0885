#pragma once

// How a benchmark ends: every goal met, a goal missed, or its set-up failed so that nothing was measured. A run
// that only checks each benchmark still works passes the first two and fails the third.
namespace BenchExit {
constexpr int met = 0;
constexpr int missed = 1;
constexpr int broken = 2;
} // namespace BenchExit
