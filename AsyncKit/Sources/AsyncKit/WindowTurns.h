#pragma once

#include <chrono>

namespace AsyncKit::WindowTurns {

// From an input the window's thread answers until the frame that answers it is painted, work the window must not
// wait behind steps aside: on a machine with few cores a paused seek's decoding took the cores the answer needed,
// and a lower niceness does not stop that (the scheduler still gives each thread turns of some 4 ms). The window's
// thread marks both ends; a mark that no frame ends lapses after two frames.
void answering();
void answered();
bool isAnswering();

// Marks the work of the calling thread, while it lives, as work that steps aside for the window's answers, for
// at most `budget` in all: the work always gets done.
class StepAside {
public:
    explicit StepAside(std::chrono::milliseconds budget = std::chrono::milliseconds(100));
    ~StepAside();
    StepAside(const StepAside&) = delete;
    StepAside& operator=(const StepAside&) = delete;

private:
    std::chrono::steady_clock::time_point until_;
    StepAside* outer_;
    friend void stepAside();
};

// Called by work between its steps: inside a StepAside on this thread, waits while the window answers an input.
void stepAside();

} // namespace AsyncKit::WindowTurns
