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

// How long a thread's stepAside() took, inside a StepAside of `budget` or outside any; `ended`, when given, gets
// the time it returned.
double stepAsideOnAThread(std::optional<std::chrono::milliseconds> budget, std::atomic<bool>* answeredYet = nullptr,
                          bool* sawAnswer = nullptr, std::chrono::steady_clock::time_point* ended = nullptr)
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
        if (ended) *ended = std::chrono::steady_clock::now();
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

    // The mark lapses two frames after it was made, not after the thread began to wait: on a busy machine the
    // thread may start some milliseconds late.
    const auto marked = std::chrono::steady_clock::now();
    WindowTurns::answering();
    std::chrono::steady_clock::time_point ended;
    const double lapsed = stepAsideOnAThread(1000ms, nullptr, nullptr, &ended);
    const double sinceMarked = std::chrono::duration<double, std::milli>(ended - marked).count();
    EXPECT_GE(sinceMarked, 30) << "a mark no frame ends lapses after two frames";
    EXPECT_LT(lapsed, 500);

    WindowTurns::answering();
    const double budgeted = stepAsideOnAThread(5ms);
    EXPECT_GE(budgeted, 4);
    EXPECT_LT(budgeted, 30) << "the work's own budget ends the wait";
    WindowTurns::answered();
}
