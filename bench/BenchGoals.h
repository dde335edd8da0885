#pragma once

#include "BenchExit.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <string>

// The goals a benchmark judges, each printed as it is judged on one line of its own:
//   GOAL | <benchmark> | <what> | <figure> | <= <goal> | MET
// scripts/bench-once gathers these lines into one table, and reads how far a miss is from its goal from the
// figure and the goal, so the line's fields are the whole judgement. A figure below zero is one that never came
// (a wait that ran out): it misses any goal. `end()` is the benchmark's exit status: 1 when a goal was missed.
class BenchGoals {
public:
    explicit BenchGoals(std::string benchmark) : benchmark_(std::move(benchmark)) {}

    bool atMost(const std::string& what, double figure, double goal)
    {
        return judge(what, figure, "<=", goal, figure >= 0 && figure <= goal);
    }
    bool atLeast(const std::string& what, double figure, double goal)
    {
        return judge(what, figure, ">=", goal, figure >= goal);
    }
    bool equals(const std::string& what, double figure, double goal)
    {
        return judge(what, figure, "==", goal, std::abs(figure - goal) <= 1e-9 * std::max(1.0, std::abs(goal)));
    }
    // A goal this run did not measure (a run too short for it, fewer processors than it is set for): stated,
    // neither met nor missed.
    void unmeasured(const std::string& what, const std::string& comparison, double goal, const std::string& why)
    {
        std::printf("GOAL | %s | %s | - | %s %g | NOT MEASURED (%s)\n", benchmark_.c_str(), what.c_str(),
                    comparison.c_str(), goal, why.c_str());
        std::fflush(stdout);
    }
    bool missed() const { return missed_; }
    int end() const
    {
        std::printf("%s: %s\n", benchmark_.c_str(), missed_ ? "a goal MISSED" : "every goal judged MET");
        std::fflush(stdout);
        return missed_ ? BenchExit::missed : BenchExit::met;
    }

private:
    bool judge(const std::string& what, double figure, const char* comparison, double goal, bool met)
    {
        if (!std::isfinite(figure)) met = false;
        std::printf("GOAL | %s | %s | %.6g | %s %g | %s\n", benchmark_.c_str(), what.c_str(), figure, comparison, goal,
                    met ? "MET" : "MISSED");
        std::fflush(stdout);
        missed_ = missed_ || !met;
        return met;
    }

    std::string benchmark_;
    bool missed_ = false;
};
