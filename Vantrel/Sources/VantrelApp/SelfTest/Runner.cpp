/*
 * Runs a table of named checks one at a time and turns their results into printed lines, a failure
 * count and an exit status. run() spawns a task on the main executor that fills the table with
 * builtChecks(), walks it in sequence() and ends the process from inside the event loop with
 * verdict()'s answer. Results go through check(), which counts and prints, while say() only
 * prints. The count and the printer are shared by the whole process, so verdict() is to be asked
 * only after the last check has reported.
 */
#include "VantrelApp/SelfTest/Runner.h"

#include "VantrelApp/ModulesConfigurator.h"
#include "VantrelApp/SelfTest/AngleChecks.h"
#include "VantrelApp/SelfTest/BarChecks.h"
#include "VantrelApp/SelfTest/DrawnTake.h"
#include "VantrelApp/SelfTest/ExportWindowChecks.h"
#include "VantrelApp/SelfTest/HDRPixels.h"
#include "VantrelApp/SelfTest/HDRPlay.h"
#include "VantrelApp/SelfTest/HDRRead.h"
#include "VantrelApp/SelfTest/HDRStills.h"
#include "VantrelApp/SelfTest/WebcamChecks.h"
#include "VantrelApp/SelfTest/ImportChecks.h"
#include "VantrelApp/SelfTest/KeepingChecks.h"
#include "VantrelApp/SelfTest/UprightChecks.h"
#include "VantrelApp/SelfTest/PlayerChecks.h"
#include "VantrelApp/SelfTest/PuttingInChecks.h"
#include "VantrelApp/SelfTest/RealTakes.h"
#include "VantrelApp/SelfTest/Shell.h"
#include "VantrelApp/SelfTest/SpliceChecks.h"
#include "VantrelApp/SelfTest/VariantChecks.h"

#include <AsyncKit/ContinuousClock.h>
#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <CaptureKit/Recorder.h>
#include <CaptureKit/SelfTestWatch.h>
#include <MediaKit/MediaWriter.h>

#include <QApplication>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <stdexcept>

#include <unistd.h>

namespace VantrelApp::SelfTest {

namespace {

// Atomic, so check() can be called from more than one thread. It is never set back: failures add
// up over every group or sequence run in the process.
std::atomic<std::int64_t> failed{0};

std::mutex printerLock;
// A function-local static, made on first use, so a line printed while other statics are still
// being set up finds it ready. Callers hold printerLock before they touch it.
std::function<void(const std::string&)>& printerSlot()
{
    static std::function<void(const std::string&)> printer;
    return printer;
}

// The lock is held while the printer runs and std::mutex is not recursive, so a printer must not
// call check(), say() or setPrinter() itself.
void print(const std::string& line)
{
    std::lock_guard guard(printerLock);
    if (printerSlot()) {
        printerSlot()(line);
        return;
    }
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    // Flushed line by line, so the results so far are out even if a later check crashes or hangs.
    std::fflush(stdout);
}

// Line feed and carriage return are replaced one by one, so a Windows line end becomes two marks,
// still on one line.
std::string oneLine(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (c == '\n' || c == '\r')
            result += "\\n";
        else
            result += c;
    }
    return result;
}

const char* kindName(MediaKit::WriterError::Kind kind)
{
    using Kind = MediaKit::WriterError::Kind;
    switch (kind) {
    case Kind::cannotCreate: return "cannotCreate";
    case Kind::videoSetUp: return "videoSetUp";
    case Kind::soundSetUp: return "soundSetUp";
    case Kind::cannotStart: return "cannotStart";
    case Kind::cannotWrite: return "cannotWrite";
    case Kind::cannotFinish: return "cannotFinish";
    case Kind::noFrames: return "noFrames";
    }
    return "writer";
}

// Both overloads can answer "noFrames", so that text alone does not tell whether the writer or the
// recorder threw.
const char* kindName(CaptureKit::Recorder::Failure::Kind kind)
{
    using Kind = CaptureKit::Recorder::Failure::Kind;
    switch (kind) {
    case Kind::writer: return "writer";
    case Kind::nothingToRecord: return "nothingToRecord";
    case Kind::noFrames: return "noFrames";
    }
    return "recorder";
}

AsyncKit::Task<void> notBuilt(std::string name)
{
    check(name, false, "not built yet");
    co_return;
}

} // namespace

std::int64_t failures()
{
    return failed.load();
}

// The count goes up before the line is printed, so a printer that reads failures() on a FAIL line
// finds it included. Both marks are six characters wide, which lines the names up.
void check(const std::string& name, bool passed, const std::string& detail)
{
    if (!passed) ++failed;
    std::string line = passed ? "ok    " : "FAIL  ";
    line += oneLine(name);
    if (!detail.empty()) line += ": " + oneLine(detail);
    print(line);
}

void say(const std::string& line)
{
    print(oneLine(line));
}

// An empty function puts standard output back. A printer is kept until it is replaced, so what it
// captures by reference must live that long.
void setPrinter(std::function<void(const std::string& line)> printer)
{
    std::lock_guard guard(printerLock);
    printerSlot() = std::move(printer);
}

// Rethrows the error to learn its type. The two library errors are caught first, because a handler
// for a base class placed before them would take a derived error and lose its kind. The pointer
// must not be null: group() and sequence() test it before they call.
std::string describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const MediaKit::WriterError& writer) {
        return kindName(writer.kind());
    } catch (const CaptureKit::Recorder::Failure& failure) {
        return kindName(failure.kind());
    } catch (const std::exception& other) {
        return other.what();
    } catch (...) {
        return "an unknown error";
    }
}

AsyncKit::Task<void> pause(double seconds)
{
    static AsyncKit::ContinuousClock clock;
    co_await clock.sleep(seconds);
}

// The drawing blocks, so it runs on the pool while the event loop keeps turning. The hop back
// comes before the return because the run that awaits this belongs on the main executor.
AsyncKit::Task<RodeDid::Take> makeRunnersTake(std::filesystem::path folder)
{
    co_await AsyncKit::onPool();
    RodeDid::Take take = drawnTake(folder, "Drawn take", QSize(1600, 1000), 6, runnersScreens(), {},
                                   MediaKit::MediaWriter::Codec::hevc, 48000);
    co_await AsyncKit::onMain();
    co_return take;
}

// Lists the steps with empty functions first, then fills them in, some by position and most by
// name. A name that matches no entry is passed over, and the step left empty is reported as not
// built yet.
Checks builtChecks()
{
    Checks checks;
    checks.drawnTake = [](Checks::Folder folder) { return makeRunnersTake(std::move(folder)); };
    for (const char* name : {"exports", "export through the window", "playing", "player", "splice", "putting in",
                             "importing", "keeping", "upright", "hdr pixels", "hdr read", "hdr stills", "hdr play",
                             "camera", "angles"})
        checks.chain.push_back({name, {}});
    // Positions count from 0 in the list above: 2 is "playing", 3 is "player" and 6 is
    // "importing". A name put in before them shifts these numbers, so they must be changed with
    // the list.
    checks.chain[2].run = [](RodeDid::Take take, Checks::Folder) { return checkPlaying(std::move(take)); };
    checks.chain[3].run = [](RodeDid::Take take, Checks::Folder) { return checkPlayer(std::move(take)); };
    checks.chain[6].run = [](RodeDid::Take take, Checks::Folder folder) {
        return checkImporting(std::move(take), std::move(folder));
    };
    // The step is handed the drawn take like the others but drops it: checkAngle() works from the
    // folder alone.
    for (auto& step : checks.chain)
        if (step.name == "angles") step.run = [](RodeDid::Take, Checks::Folder folder) { return checkAngle(std::move(folder)); };
    checks.mayRecordScreen = [] { return CaptureKit::SelfTest::mayRecordScreen(); };
    checks.checkBar = [] { return checkBar(); };
    checks.realTakes = [](Checks::Folder folder) { return realTakes(std::move(folder)); };
    checks.shell = [] { (void)SelfTest::shell(); };
    // run() passes this table on, so these five are the names VANTREL_SELFTEST_ONLY can pick
    // there. groupChecks() has the longer list.
    checks.groups = {{"hdr-pixels", {}}, {"hdr-read", {}}, {"hdr-stills", {}}, {"hdr-play", {}},
                     {"player", [](Checks::Folder folder) -> AsyncKit::Task<void> {
                          // A group runs without the chain, so no drawn take is at hand and it
                          // makes its own.
                          RodeDid::Take take = co_await makeRunnersTake(folder);
                          co_await checkPlayer(take);
                      }}};
    // checkHDRPixels() is called without being awaited; the coroutine around it supplies the Task
    // the table asks for, and an error it throws comes out at the co_await in sequence() as with
    // the other steps.
    for (auto& step : checks.chain)
        if (step.name == "hdr pixels")
            step.run = [](RodeDid::Take, Checks::Folder) -> AsyncKit::Task<void> {
                checkHDRPixels();
                co_return;
            };
    for (auto& step : checks.chain)
        if (step.name == "hdr read")
            step.run = [](RodeDid::Take, Checks::Folder folder) { return checkHDRRead(std::move(folder)); };
    for (auto& step : checks.chain)
        if (step.name == "exports")
            step.run = [](RodeDid::Take take, Checks::Folder folder) {
                return exports(std::move(take), std::move(folder));
            };
    for (auto& known : checks.groups)
        if (known.name == "hdr-read") known.run = [](Checks::Folder folder) { return checkHDRRead(std::move(folder)); };
    for (auto& step : checks.chain) {
        if (step.name == "export through the window")
            step.run = [](RodeDid::Take take, Checks::Folder folder) {
                return checkExport(std::move(take), std::move(folder));
            };
        if (step.name == "splice")
            step.run = [](RodeDid::Take take, Checks::Folder folder) {
                return checkSplice(std::move(take), std::move(folder));
            };
        if (step.name == "putting in")
            step.run = [](RodeDid::Take take, Checks::Folder folder) {
                return checkPuttingIn(std::move(take), std::move(folder));
            };
    }
    for (auto& known : checks.groups)
        if (known.name == "hdr-pixels")
            known.run = [](Checks::Folder) -> AsyncKit::Task<void> {
                checkHDRPixels();
                co_return;
            };
    for (auto& step : checks.chain)
        if (step.name == "keeping")
            step.run = [](RodeDid::Take, Checks::Folder folder) { return checkKeeping(std::move(folder)); };
    for (auto& step : checks.chain) {
        if (step.name == "hdr stills")
            step.run = [](RodeDid::Take, Checks::Folder folder) { return checkHDRStills(std::move(folder)); };
        if (step.name == "hdr play")
            step.run = [](RodeDid::Take, Checks::Folder folder) { return checkHDRPlay(std::move(folder)); };
    }
    // Groups are spelled with hyphens and chain steps with spaces: "hdr-stills" and "hdr stills"
    // are separate entries, each filled on its own.
    for (auto& known : checks.groups) {
        if (known.name == "hdr-stills") known.run = [](Checks::Folder folder) { return checkHDRStills(std::move(folder)); };
        if (known.name == "hdr-play") known.run = [](Checks::Folder folder) { return checkHDRPlay(std::move(folder)); };
    }
    for (auto& step : checks.chain) {
        if (step.name == "upright")
            step.run = [](RodeDid::Take, Checks::Folder folder) { return checkUpright(std::move(folder)); };
        if (step.name == "camera")
            step.run = [](RodeDid::Take take, Checks::Folder folder) {
                return checkWebcam(std::move(take), std::move(folder));
            };
    }
    return checks;
}

// Adds twelve groups to the five of builtChecks(), so 17 can be named. The chain and the other
// members stay filled, so the table also serves a whole sequence().
Checks groupChecks()
{
    Checks checks = builtChecks();
    for (const char* name : {"bar", "exports", "export-window", "playing", "splice", "putting-in", "import", "keeping",
                             "upright", "camera", "angles", "real-takes"})
        checks.groups.push_back({name, {}});
    for (auto& known : checks.groups) {
        if (known.name == "bar") known.run = [](Checks::Folder) { return checkBar(); };
        if (known.name == "real-takes")
            known.run = [](Checks::Folder folder) { return realTakes(std::move(folder)); };
        if (known.name == "import") known.run = [](Checks::Folder folder) { return runImportGroup(std::move(folder)); };
        if (known.name == "export-window")
            known.run = [](Checks::Folder folder) { return runExportWindowGroup(std::move(folder)); };
        if (known.name == "splice") known.run = [](Checks::Folder folder) { return runSpliceGroup(std::move(folder)); };
        if (known.name == "putting-in")
            known.run = [](Checks::Folder folder) { return runPuttingInGroup(std::move(folder)); };
        if (known.name == "angles") known.run = [](Checks::Folder folder) { return runAnglesGroup(std::move(folder)); };
        if (known.name == "keeping") known.run = [](Checks::Folder folder) { return checkKeeping(std::move(folder)); };
        if (known.name == "upright") known.run = [](Checks::Folder folder) { return checkUpright(std::move(folder)); };
        // Camera, exports and playing get their take from the chain in a full run. Here each draws
        // one into the group's folder first.
        if (known.name == "camera")
            known.run = [](Checks::Folder folder) -> AsyncKit::Task<void> {
                RodeDid::Take take = co_await makeRunnersTake(folder);
                co_await checkWebcam(take, folder);
            };
        if (known.name == "exports")
            known.run = [](Checks::Folder folder) -> AsyncKit::Task<void> {
                RodeDid::Take take = co_await makeRunnersTake(folder);
                co_await exports(take, folder);
            };
        if (known.name == "playing")
            known.run = [](Checks::Folder folder) -> AsyncKit::Task<void> {
                RodeDid::Take take = co_await makeRunnersTake(folder);
                co_await checkPlaying(take);
            };
    }
    return checks;
}

// The first group of that name is run. The table is taken by value, so `known` refers into the
// coroutine's own copy and stays valid across the await.
AsyncKit::Task<void> group(std::string name, std::filesystem::path folder, Checks checks)
{
    std::string names;
    for (const auto& known : checks.groups) names += (names.empty() ? "" : ", ") + known.name;
    for (const auto& known : checks.groups) {
        if (known.name != name) continue;
        if (!known.run) {
            co_await notBuilt(name);
            co_return;
        }
        std::exception_ptr error;
        // An exception ends as one failed line under the group's name and goes no further, so the
        // caller still reaches its verdict.
        try {
            co_await known.run(folder);
        } catch (...) {
            error = std::current_exception();
        }
        if (error) check(name, false, describe(error));
        co_return;
    }
    // Reached when no name matched, an empty one included. Counting it as a failure keeps a
    // mistyped name from ending in ALL OK with nothing checked.
    check("VANTREL_SELFTEST_ONLY", false, "no group called " + name + ": " + names);
}

AsyncKit::Task<void> sequence(std::filesystem::path folder, std::map<std::string, std::string> environment,
                              Checks checks)
{
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // Being in the map is enough, even with an empty value. The group then replaces everything
    // below: no shell, bar, drawn take or recordings.
    if (auto only = environment.find("VANTREL_SELFTEST_ONLY"); only != environment.end()) {
        const std::string name = only->second;
        co_await group(name, folder, checks);
        co_return;
    }
    if (checks.shell) checks.shell();
    if (checks.checkBar) {
        co_await checks.checkBar();
    } else {
        co_await notBuilt("bar");
    }

    // One try covers the drawing and the whole chain. The first exception drops the steps after
    // it, and the line is named "drawn take" whichever step threw. Failures reported through
    // check() do not stop the chain.
    std::exception_ptr error;
    try {
        if (!checks.drawnTake) throw std::runtime_error("not built yet");
        RodeDid::Take take = co_await checks.drawnTake(folder);
        for (const auto& step : checks.chain) {
            if (!step.run) {
                co_await notBuilt(step.name);
                continue;
            }
            co_await step.run(take, folder);
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error) check("drawn take", false, describe(error));

    // An empty function counts as no permission. The skip goes through say(), so a machine that
    // may not record can still end in ALL OK.
    const bool mayRecord = checks.mayRecordScreen && checks.mayRecordScreen();
    if (!mayRecord) {
        say("skip  real takes: this process may not record the screen");
    } else if (checks.realTakes) {
        co_await checks.realTakes(folder);
    } else {
        co_await notBuilt("real takes");
    }
}

// Answers 1 for any number of failures: an exit status keeps only its low 8 bits, so a count of
// 256 would read as 0.
int verdict()
{
    const std::int64_t count = failures();
    say(count == 0 ? std::string("ALL OK") : std::to_string(count) + " FAILED");
    return count == 0 ? 0 : 1;
}

void run(const std::filesystem::path& folder)
{
    auto environment = ModulesConfigurator::processEnvironment();
    AsyncKit::spawn(AsyncKit::mainExecutor(), [folder, environment]() -> AsyncKit::Task<void> {
        co_await pause(0.3);
        Checks checks = builtChecks();
        co_await sequence(folder, environment, std::move(checks));
        const int status = verdict();
        // _exit() does not flush the standard streams as a normal exit does, so both are emptied
        // first or the last lines could be lost.
        std::fflush(stdout);
        std::fflush(stderr);
        // The checks leave windows, players and threads as they are: nothing is torn down.
        ::_exit(status);
    });
    QApplication::exec();
    std::fflush(stdout);
    ::_exit(0);
}

} // namespace VantrelApp::SelfTest
