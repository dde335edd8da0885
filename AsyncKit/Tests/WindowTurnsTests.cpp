#include <AsyncKit/WindowTurns.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

using namespace AsyncKit;
using namespace std::chrono_literals;

namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// How long a thread's stepAside() took, inside a StepAside of `budget` or outside any.
double stepAsideOnAThread(std::optional<std::chrono::milliseconds> budget, std::atomic<bool>* answeredYet = nullptr,
                          bool* sawAnswer = nullptr)
{
    double took = 0;
    std::atomic<bool> started{false};
    std::thread work([&] {
        std::optional<WindowTurns::StepAside> aside;
        if (budget) aside.emplace(*budget);
        started = true;
        const auto start = std::chrono::steady_clock::now();
        WindowTurns::stepAside();
        took = millisecondsSince(start);
        if (sawAnswer) *sawAnswer = answeredYet && answeredYet->load();
    });
    while (!started) std::this_thread::yield();
    if (answeredYet) {
        std::this_thread::sleep_for(10ms);
        *answeredYet = true;
        WindowTurns::answered();
    }
    work.join();
    return took;
}

} // namespace

// Work waits while the window answers, and never for long: the answer's frame ends it, else the mark lapses after
// two frames, else the work's own budget does. Work outside a StepAside, or when the window answers nothing,
// never waits.
TEST(WindowTurns, WorkStepsAsideUntilTheWindowHasAnsweredButNeverLong)
{
    WindowTurns::answered();
    EXPECT_LT(stepAsideOnAThread(1000ms), 25) << "the window answers nothing";

    WindowTurns::answering();
    EXPECT_LT(stepAsideOnAThread(std::nullopt), 25) << "work that does not step aside";

    WindowTurns::answering();
    std::atomic<bool> answeredYet{false};
    bool sawAnswer = false;
    const double untilAnswered = stepAsideOnAThread(1000ms, &answeredYet, &sawAnswer);
    EXPECT_TRUE(sawAnswer) << "the work went on before the window had answered";
    EXPECT_LT(untilAnswered, 30) << "the work waited on after the window had answered (at 10 ms)";

    WindowTurns::answering();
    const double lapsed = stepAsideOnAThread(1000ms);
    EXPECT_GE(lapsed, 30) << "a mark no frame ends lapses after two frames";
    EXPECT_LT(lapsed, 500);

    WindowTurns::answering();
    const double budgeted = stepAsideOnAThread(5ms);
    EXPECT_GE(budgeted, 4);
    EXPECT_LT(budgeted, 30) << "the work's own budget ends the wait";
    WindowTurns::answered();
}
