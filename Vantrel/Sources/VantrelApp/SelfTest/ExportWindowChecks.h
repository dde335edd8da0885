#pragma once

#include "VantrelApp/SelfTest/ImportChecks.h"

#include <AsyncKit/Clock.h>
#include <AsyncKit/Task.h>
#include <RodeDid/Take.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace VantrelApp::SelfTest {

// What the export check sees of the window at one poll.
struct ExportSeen {
    bool exporting = false;
    std::optional<std::filesystem::path> savedVideo;
};

// What the wait for the export saw.
struct ExportWaited {
    bool exportingSeen = false;
    // The saved notice was empty at the first poll that saw the export under way.
    bool oldNoticeGone = false;
    // 0.05 for each poll that slept.
    double waited = 0;
};

// Up to 40 polls 50 ms apart until `shown` answers true; answers it then.
AsyncKit::Task<bool> waitForSheet(AsyncKit::Clock& clock, std::function<bool()> shown);

// Polls 50 ms apart until the notice names `target` while no export runs, or until 90 s of polls have slept.
AsyncKit::Task<ExportWaited> waitForExport(AsyncKit::Clock& clock, std::function<ExportSeen()> look,
                                           std::filesystem::path target);

struct ExportWindowMeasures {
    ExportWaited wait;
    bool saved = false;  // the notice names the target once the waiting ended
    double duration = 0;  // of the file written; 0 when unread
    double length = 0;    // of the take
    bool idleAfter = false;
    bool slotEmptyAfter = false;
};
Finding judgeExportWindow(const ExportWindowMeasures& measures);

// An export asked for through the window's coordinator, the window's standing and notices watched from outside;
// the run's window shows the editor and its sheet meanwhile. One line; never throws. Its waits sleep on `clock`
// (none: one of real time).
AsyncKit::Task<void> checkExport(RodeDid::Take take, std::filesystem::path folder, AsyncKit::Clock* clock = nullptr);

// The group "export-window": the window's coordinator, the runner's drawn take, then checkExport.
AsyncKit::Task<void> runExportWindowGroup(std::filesystem::path folder);

} // namespace VantrelApp::SelfTest
