#pragma once

#include <AsyncKit/Task.h>
#include <RodeDid/Take.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace VantrelApp::SelfTest {

// Failed results so far in this process; only check() adds to it.
std::int64_t failures();

// One result line: "ok    name: detail" or "FAIL  name: detail". A line feed or carriage return in the name or
// the detail is written as \n, so no outside text can add a line of its own (a forged "ALL OK").
void check(const std::string& name, bool passed, const std::string& detail = {});

// A line that is no result ("skip  …").
void say(const std::string& line);

// Where the lines go: standard output unless a test takes them.
void setPrinter(std::function<void(const std::string& line)> printer);

// The text of an error for a result line: our own errors' kind ("noFrames"), others' own text.
std::string describe(std::exception_ptr error);

// A sleep of the task that runs the checks; a cancelled sleep just ends the pause.
AsyncKit::Task<void> pause(double seconds);

// Every check the runner knows, in one table. A check not built yet is an empty function: it reports
// "FAIL  <name>: not built yet" and the run goes on.
struct Checks {
    using Folder = std::filesystem::path;
    struct Step {
        std::string name;
        // Takes the run's drawn take (a copy) and the run's folder. Steps that may throw stop the chain.
        std::function<AsyncKit::Task<void>(RodeDid::Take, Folder)> run;
    };
    struct Group {
        std::string name;
        std::function<AsyncKit::Task<void>(Folder)> run;
    };

    std::function<AsyncKit::Task<void>()> checkBar;
    std::function<AsyncKit::Task<RodeDid::Take>(Folder)> drawnTake;
    // The chain's steps after the drawn take, in the run's order.
    std::vector<Step> chain;
    std::function<AsyncKit::Task<void>(Folder)> realTakes;
    std::function<bool()> mayRecordScreen;
    // Makes the main window's coordinator of the run, once.
    std::function<void()> shell;
    // The groups VANTREL_SELFTEST_ONLY names, in order.
    std::vector<Group> groups;
};

// The table as built so far.
Checks builtChecks();

// Every group one at a time, as vantrel-selfcheck runs them: the five VANTREL_SELFTEST_ONLY names, then each
// other check in the full run's order, each set up with what the full run hands it.
Checks groupChecks();

// The run's drawn take: "Drawn take", 1600 × 1000, 6 s, the runner's screens, no voice, HEVC, 48 kHz; made off
// the GUI thread.
AsyncKit::Task<RodeDid::Take> makeRunnersTake(std::filesystem::path folder);

// The whole run (or the one group VANTREL_SELFTEST_ONLY names), without its verdict.
AsyncKit::Task<void> sequence(std::filesystem::path folder, std::map<std::string, std::string> environment,
                              Checks checks);

// One group by name; an unknown name is one failure naming the groups there are.
AsyncKit::Task<void> group(std::string name, std::filesystem::path folder, Checks checks);

// Prints "ALL OK" or "<n> FAILED" and answers the exit status (0 or 1).
int verdict();

// Runs the self-check in `folder` and ends the process with its status. GUI thread, before the event loop.
[[noreturn]] void run(const std::filesystem::path& folder);

} // namespace VantrelApp::SelfTest
