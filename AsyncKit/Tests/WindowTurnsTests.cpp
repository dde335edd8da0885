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

// Work of one kind takes its turns one at a time: the second waits until the first is done, but never beyond its
// patience, and one that gave up waiting leaves the turn to whoever holds it.
TEST(WindowTurns, WorkTakesItsTurnsOneAtATimeButWaitsNoLongerThanItsPatience)
{
    using Clock = std::chrono::steady_clock;
    const auto holdOnAThread = [](std::chrono::milliseconds hold, std::atomic<bool>& holding,
                                  Clock::time_point& done) {
        return std::thread([hold, &holding, &done] {
            WindowTurns::OneAtATime turn;
            holding = true;
            std::this_thread::sleep_for(hold);
            done = Clock::now();
        });
    };

    std::atomic<bool> holding{false};
    Clock::time_point firstDone;
    std::thread first = holdOnAThread(60ms, holding, firstDone);
    while (!holding) std::this_thread::yield();
    Clock::time_point entered;
    {
        WindowTurns::OneAtATime turn(1000ms);
        entered = Clock::now();
    }
    first.join();
    EXPECT_GE(entered, firstDone) << "the second work began before the first was done";

    holding = false;
    Clock::time_point longDone;
    std::thread slow = holdOnAThread(600ms, holding, longDone);
    while (!holding) std::this_thread::yield();
    auto start = Clock::now();
    { WindowTurns::OneAtATime turn(20ms); }
    const double impatient = millisecondsSince(start);
    EXPECT_GE(impatient, 15);
    EXPECT_LT(impatient, 300) << "the work waited beyond its patience for a slow turn";
    start = Clock::now();
    { WindowTurns::OneAtATime turn(20ms); }
    EXPECT_GE(millisecondsSince(start), 15) << "work that gave up waiting ended the slow one's turn";
    slow.join();

    start = Clock::now();
    { WindowTurns::OneAtATime turn(1000ms); }
    EXPECT_LT(millisecondsSince(start), 25) << "nobody holds the turn";
}
