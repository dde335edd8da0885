#pragma once

#include "BenchGoals.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

// The main of a Google Benchmark program that judges its goals: each rule names the benchmarks it judges (by the
// start of their names) and what of a finished run it judges against which goal. The runs are printed as
// Google Benchmark prints them; the goals as BenchGoals prints them, after each benchmark's line.
namespace BenchGoalsMain {

struct Rule {
    std::string benchmark; // the start of the judged benchmarks' names
    std::string what;
    std::function<double(const benchmark::BenchmarkReporter::Run&)> figure;
    bool atMost = true;
    double goal = 0;
    // A rule judged only when this holds (a goal set for a number of processors, say); else stated unmeasured.
    std::function<bool()> applies = [] { return true; };
    std::string unmeasuredWhy;
};

inline double counter(const benchmark::BenchmarkReporter::Run& run, const std::string& name)
{
    const auto found = run.counters.find(name);
    return found == run.counters.end() ? -1 : double(found->second);
}

class Reporter : public benchmark::ConsoleReporter {
public:
    Reporter(BenchGoals& goals, std::vector<Rule> rules) : goals_(goals), rules_(std::move(rules)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        std::fflush(stdout);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            const std::string name = run.benchmark_name();
            for (const Rule& rule : rules_) {
                if (name.rfind(rule.benchmark, 0) != 0) continue;
                const std::string what = name + ": " + rule.what;
                if (!rule.applies()) goals_.unmeasured(what, rule.atMost ? "<=" : ">=", rule.goal, rule.unmeasuredWhy);
                else if (run.error_occurred) goals_.atMost(what, -1, rule.goal);
                else if (rule.atMost) goals_.atMost(what, rule.figure(run), rule.goal);
                else goals_.atLeast(what, rule.figure(run), rule.goal);
            }
        }
    }

private:
    BenchGoals& goals_;
    std::vector<Rule> rules_;
};

inline int run(int argc, char** argv, const std::string& name, std::vector<Rule> rules)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return BenchExit::broken;
    BenchGoals goals(name);
    Reporter reporter(goals, std::move(rules));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return goals.end();
}

} // namespace BenchGoalsMain
