/*
 * Runs one export through the main window's coordinator and judges it by what can be read from
 * outside. checkExport plants an old notice, issues the export command, waits for the export slot
 * to fill, then polls the coordinator's state and notices. The result and the written file's
 * duration go into ExportWindowMeasures, which judgeExportWindow turns into a verdict and a detail
 * text. The old notice has to stand before the command is given, and the idle and empty-slot
 * readings belong after the sheet is finished and the notice dismissed.
 */
#include "VantrelApp/SelfTest/ExportWindowChecks.h"

#include "VantrelApp/EditorEnvironment.h"
#include "VantrelApp/MainWindow.h"
#include "VantrelApp/MainWindowCoordinator.h"
#include "VantrelApp/MainWindowNotices.h"
#include "VantrelApp/MainWindowSceneOutput.h"
#include "VantrelApp/MainWindowState.h"
#include "VantrelApp/ModulesConfigurator.h"
#include "VantrelApp/SelfTest/Runner.h"
#include "VantrelApp/SelfTest/Shell.h"

#include <AsyncKit/ContinuousClock.h>
#include <CoordinatorsKit/PresentationSlot.h>
#include <EditorFeatureInterface/EditorCommand.h>
#include <MediaKit/MediaReader.h>
#include <TakeKeeperKit/TakeKeeper.h>

#include <cmath>
#include <cstdio>

namespace VantrelApp::SelfTest {

namespace {
namespace exportWindow {

const char* const name = "export: asked for through the window, the editor's export saves the video";
// In seconds. The sheet's 40 polls add up to about 2 s of sleep, and the export's 90 s limit takes
// about 1800 sleeps.
constexpr double step = 0.05;

std::string formatted(const char* format, double value)
{
    // snprintf cuts a longer result to 63 characters and a terminator, so a huge value shortens
    // the text and can't overrun the buffer.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

const char* flag(bool value)
{
    return value ? "true" : "false";
}

AsyncKit::Clock& ownClock()
{
    // Never destroyed: a sleep may still stand on it as the process ends.
    static auto* clock = new AsyncKit::ContinuousClock();
    return *clock;
}

} // namespace exportWindow
} // namespace

AsyncKit::Task<bool> waitForSheet(AsyncKit::Clock& clock, std::function<bool()> shown)
{
    for (int poll = 0; poll < 40; ++poll) {
        if (shown()) break;
        // A cancelled sleep just ends that sleep.
        (void)co_await clock.sleep(exportWindow::step);
    }
    // Asked once more after the loop, so a sheet that came during the last sleep still counts.
    co_return shown();
}

AsyncKit::Task<ExportWaited> waitForExport(AsyncKit::Clock& clock, std::function<ExportSeen()> look,
                                           std::filesystem::path target)
{
    ExportWaited waited;
    for (;;) {
        const ExportSeen seen = look();
        // Both halves are needed: a notice that names the target doesn't end the wait while the
        // export still stands as running. This test comes before the flags, so they are set only
        // by a poll that caught the export under way.
        if (seen.savedVideo == target && !seen.exporting) break;
        // The sum of the steps, not the clock: slow polls wait longer.
        if (waited.waited >= 90) break;
        // Taken once, at the first sighting. If the old notice still stands then, a later poll
        // that finds it gone doesn't change oldNoticeGone.
        if (!waited.exportingSeen && seen.exporting) {
            waited.exportingSeen = true;
            waited.oldNoticeGone = !seen.savedVideo.has_value();
        }
        (void)co_await clock.sleep(exportWindow::step);
        waited.waited += exportWindow::step;
    }
    co_return waited;
}

Finding judgeExportWindow(const ExportWindowMeasures& m)
{
    using namespace exportWindow;
    // For a take of 2.00 s, a file of 1.93 s passes and one of 1.85 s fails. The detail text
    // leaves out idleAfter and slotEmptyAfter, so a failure whose printed values all look right
    // points to one of those two.
    const bool passed = m.wait.exportingSeen && m.wait.oldNoticeGone && m.saved &&
                        std::abs(m.duration - m.length) < 0.1 && m.idleAfter && m.slotEmptyAfter;
    return {passed, std::string("exporting seen ") + flag(m.wait.exportingSeen) + ", old notice gone " +
                        flag(m.wait.oldNoticeGone) + ", saved " + flag(m.saved) + ", " + formatted("%.2f", m.duration) +
                        " s of " + formatted("%.2f", m.length) + " s, in " + formatted("%.1f", m.wait.waited) + " s"};
}

AsyncKit::Task<void> checkExport(RodeDid::Take take, std::filesystem::path folder, AsyncKit::Clock* clock)
{
    using namespace exportWindow;
    AsyncKit::Clock& sleeps = clock ? *clock : ownClock();
    MainWindowCoordinator& coordinator = shell();
    // The coordinator is told only the take's id on the next line, so the take is put with the
    // keeper first.
    ModulesConfigurator::keeper()->add(take, false);
    coordinator.handle(MainWindowSceneOutput::recording(take.id));
    MainWindow& host = window();
    host.show();

    const auto to = EditorEnvironment::exportsTo(ModulesConfigurator::processEnvironment());
    const std::filesystem::path target = to ? std::filesystem::path(*to) : folder / "exported.mp4";
    std::error_code ignored;
    // A file left from an earlier run could otherwise supply the duration measured below. That
    // there is none to remove is no error.
    std::filesystem::remove(target, ignored);
    // No such file is needed: the notice only has to name something else.
    if (coordinator.isActive()) coordinator.notices().videoSaved(folder / "old-notice.mp4");
    coordinator.perform(EditorFeatureInterface::EditorCommand::exportVideo);

    const auto slot = coordinator.exportSlot();
    const std::function<bool()> filled = [slot] { return !slot->isEmpty(); };
    const bool shown = co_await waitForSheet(sleeps, filled);
    if (!shown || !slot->scene()) {
        host.hide();
        check(name, false, "nothing came out of the export slot");
        co_return;
    }

    ExportWindowMeasures measures;
    measures.length = take.length();
    const std::function<ExportSeen()> look = [&coordinator] {
        return ExportSeen{std::holds_alternative<EditorFeatureInterface::EditorExportStanding::Exporting>(
                              coordinator.state().exportStanding().value),
                          coordinator.notices().savedVideo()};
    };
    measures.wait = co_await waitForExport(sleeps, look, target);
    // Read anew, because ExportWaited doesn't say whether the wait ended with the notice or at the
    // time limit.
    measures.saved = coordinator.notices().savedVideo() == target;
    try {
        measures.duration = MediaKit::MediaReader(target).duration();
    } catch (const std::exception&) {
        // An exception here would end the check without a finding; a duration of 0 lets it go on
        // to the judgement.
        measures.duration = 0;
    }

    // The slot may have no occupant any more. The two readings below describe the window after
    // closing, so they stay behind finish and dismissSaved.
    if (const auto occupant = slot->occupant()) occupant->finish(true);
    host.hide();
    coordinator.dismissSaved();
    measures.idleAfter = coordinator.state().exportStanding() == EditorFeatureInterface::EditorExportStanding::idle();
    measures.slotEmptyAfter = slot->isEmpty();
    const Finding finding = judgeExportWindow(measures);
    check(std::string(name) + "; the window says how it stands, and a new export takes the old notice away",
          finding.passed, finding.detail);
}

AsyncKit::Task<void> runExportWindowGroup(std::filesystem::path folder)
{
    (void)shell();
    const RodeDid::Take take = co_await makeRunnersTake(folder);
    co_await checkExport(take, folder);
}

} // namespace VantrelApp::SelfTest
