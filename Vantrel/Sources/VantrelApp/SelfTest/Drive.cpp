/*
 * Runs one recording through the window as environment values ask, then ends the process with a
 * verdict. drive applies the arrangement, opens a new recording and spawns driveRun on the main
 * executor, which polls the shell's state, measures, stops, waits for the take and exports it. The
 * warm dots should be on the screen but not in the movie, and the two shares are judged against
 * opposite limits. A screen measurement that fails counts as 0 and so fails the run.
 */
#include "VantrelApp/SelfTest/Drive.h"

#include "VantrelApp/MainWindowCoordinator.h"
#include "VantrelApp/ModulesConfigurator.h"
#include "VantrelApp/SelfTest/Arrange.h"
#include "VantrelApp/SelfTest/DrawnTake.h"
#include "VantrelApp/SelfTest/Runner.h"
#include "VantrelApp/SelfTest/Snapshot.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <CaptureKit/SelfTestWatch.h>
#include <CaptureKit/StopHotKey.h>
#include <CaptureKit/X11Backend.h>
#include <EditorFeatureInterface/EditorCommand.h>
#include <RecordingFeatureInterface/RecordingFeatureProtocol.h>
#include <TakeKeeperKit/TakeKeeper.h>

#include <QApplication>
#include <QFile>
#include <QWidget>

#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include <unistd.h>

namespace VantrelApp::SelfTest {

namespace fs = std::filesystem;
using RecordingFeatureInterface::RecordingStanding;

std::string standingText(const RecordingStanding& standing)
{
    if (auto* counting = std::get_if<RecordingStanding::CountingDown>(&standing.value))
        return "countingDown(" + std::to_string(counting->step) + ")";
    if (auto* recording = std::get_if<RecordingStanding::Recording>(&standing.value)) {
        // floor rounds down before 1970 as well: -0.5 becomes -1, where a plain cast would give 0.
        const std::time_t seconds = std::time_t(std::floor(recording->since.secondsSince1970));
        std::tm utc{};
        gmtime_r(&seconds, &utc);
        char text[64];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S +0000", &utc);
        return std::string("recording(since: ") + text + ")";
    }
    if (std::holds_alternative<RecordingStanding::Starting>(standing.value)) return "starting";
    if (std::holds_alternative<RecordingStanding::Finishing>(standing.value)) return "finishing";
    return "idle";
}

std::optional<double> recordSeconds(const std::string& value)
{
    // strtod would skip leading blanks: a value must be the number alone.
    if (value.empty() || std::isspace(static_cast<unsigned char>(value.front()))) return std::nullopt;
    // A C locale of its own reads "2.5" alike under a system locale with a decimal comma, and
    // leaves the process's locale alone.
    locale_t posix = newlocale(LC_ALL_MASK, "C", locale_t(0));
    char* end = nullptr;
    const double seconds = strtod_l(value.c_str(), &end, posix);
    freelocale(posix);
    // Anything left over refuses the value, so "5s" gives none.
    if (end != value.c_str() + value.size()) return std::nullopt;
    // driveRun waits for this value plus 0.6 s, so -0.6 is where the wait reaches zero; -0.5 is
    // kept and leaves 0.1 s. "inf" and "nan" parse as numbers and end up here as 0.
    if (!std::isfinite(seconds) || seconds < -0.6) return 0.0;
    return std::min(seconds, 1e9);
}

bool showsDots(double movieShare)
{
    return movieShare > 0.05;
}

int driveStatus(bool tookOne, double screenShare, bool dotsInTheMovie)
{
    // A screen share of exactly 0.2 passes. The export has no say here: one that fails shows only
    // in the report.
    return !tookOne || screenShare < 0.2 || dotsInTheMovie ? 1 : 0;
}

namespace {

long percent(double share)
{
    return std::lround(share * 100);
}

double since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Answers only once the new-recording page is gone and a recording is open, which lets driveRun
// use it both as its waiting condition and to fetch the take.
std::optional<RodeDid::Take> opened(MainWindowCoordinator& shell)
{
    if (shell.state().isNewRecordingShown()) return std::nullopt;
    const auto id = shell.state().openRecording();
    if (!id) return std::nullopt;
    const auto keeper = ModulesConfigurator::keeper();
    return keeper ? keeper->take(*id) : std::nullopt;
}

// The share of warm pixels 5 points below the top of the first display, over only our windows.
double screenShare()
{
    try {
        const auto backend = CaptureKit::X11Backend::shared();
        const auto content = backend->shareableContent();
        if (content.displays.empty()) return 0;
        bool listed = false;
        // Goes on only when our own process is among the listed applications; otherwise the share
        // is 0 and no screenshot is taken.
        for (const auto& application : content.applications) listed = listed || application.processID == ::getpid();
        if (!listed) return 0;
        const auto filter = CaptureKit::SelfTest::ownWindowsFilter(content.displays.front());
        const double scale = filter.pointPixelScale();
        const auto picture = backend->screenshot(filter, int(filter.contentRect().width() * scale),
                                                 int(filter.contentRect().height() * scale));
        if (!picture) return 0;
        // The row is counted in pixels: 5 points are row 10 at scale 2 and row 8 at scale 1.5.
        return warmth(int(std::lround(scale * 5)), *picture);
    } catch (const std::exception&) {
        return 0;
    }
}

// The recording bar: the first visible overlay panel of ours, drawn by itself.
void pictureTheBar(const fs::path& path)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const Qt::WindowFlags flags = widget->windowFlags();
        // The whole window type is compared, because Qt::Tool shares bits with other types and a
        // plain flag test would match those too.
        const bool panel = flags.testFlag(Qt::X11BypassWindowManagerHint) || (flags & Qt::WindowType_Mask) == Qt::Tool;
        if (!panel || !widget->isVisible()) continue;
        if (auto bytes = drawn(widget)) {
            QFile file(QString::fromStdString(path.string()));
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(*bytes);
        }
        // Ends at the first panel found, even if it could not be drawn or the file not opened; the
        // run does not depend on the snapshot.
        return;
    }
}

// Works on the main executor except while it decodes the movie. `shell` is used after many
// suspensions, so it must live until the process ends; the snapshot path is held by value for the
// same reason.
AsyncKit::Task<void> driveRun(MainWindowCoordinator* shell, double seconds, std::optional<fs::path> snapshot)
{
    std::string report;
    const auto started = std::chrono::steady_clock::now();
    // Waits at most 30 s and then goes on regardless; the report's first line tells which standing
    // was reached.
    while (!std::holds_alternative<RecordingStanding::Recording>(shell->state().recordingStanding().value) &&
           since(started) < 30)
        co_await pause(0.1);
    co_await pause(seconds + 0.6);
    report += "while recording: " + standingText(shell->state().recordingStanding()) +
        ", hot key held: " + (CaptureKit::StopHotKey::shared().isEnabled() ? "true" : "false") + "\n";

    // The share and the bar's picture are taken before the stop below, while the recording should
    // still be running.
    const double onScreen = screenShare();
    report += "dots on the screen: " + std::to_string(percent(onScreen)) +
        "% of the line they are on (a third when they are)\n";
    if (snapshot) pictureTheBar(*snapshot);

    auto stop = shell->features().recording->getStopRecordingUseCase();
    co_await stop();

    const auto waited = std::chrono::steady_clock::now();
    while (!opened(*shell) && since(waited) < 10) co_await pause(0.1);
    // Fetched again after the wait, which also ends after 10 s without a take; the report then
    // gives the shell's problem, if it has one.
    const auto take = opened(*shell);
    bool dots = false;
    if (!take) {
        report += "no take: " + shell->notices().problem().value_or("unknown") + "\n";
    } else {
        char length[32];
        std::snprintf(length, sizeof length, "%.2f", take->length());
        report += "take: " + take->name + " \u00b7 " + std::string(toString(take->source.kind)) + " \u00b7 " +
            std::to_string(take->source.pixelWidth) + " \u00d7 " + std::to_string(take->source.pixelHeight) +
            " \u00b7 " + length + " s\n";
        // For other kinds of source the movie is not looked at, and `dots` stays false.
        if (take->source.kind == RodeDid::Take::Source::Kind::display) {
            const fs::path movie = take->folder / take->media.value_or("screen.mov");
            // Decoding runs on the pool to keep the window responsive. The return to the main
            // thread has to come before the shell is used again.
            co_await AsyncKit::onPool();
            // Keeps the moment inside short takes: 2 s is looked at 1.2 s, and anything from 2.5 s
            // on at 1.5 s.
            const auto frame = pictureAt(movie, std::min(take->duration * 0.6, 1.5));
            co_await AsyncKit::onMain();
            if (frame && take->source.height > 0) {
                // The same 5 points below the top that screenShare measures, in the movie's
                // pixels: 2000 pixels for 1000 points give row 10.
                const int row = int(std::lround(double(take->source.pixelHeight) * 5 / take->source.height));
                const double inMovie = warmth(row, *frame);
                report += "dots in the video: " + std::to_string(percent(inMovie)) + "% of the same line\n";
                dots = showsDots(inMovie);
            }
        }
        shell->perform(EditorFeatureInterface::EditorCommand::exportVideo);
        const auto exporting = std::chrono::steady_clock::now();
        while (!shell->notices().savedVideo() && since(exporting) < 120) co_await pause(0.1);
        const auto saved = shell->notices().savedVideo();
        report += "export: " + (saved ? "saved " + saved->filename().string() : std::string("not saved")) + "\n";
    }
    const int status = driveStatus(bool(take), onScreen, dots);
    // _exit flushes no stdio buffers, so anything still waiting in stdout would be lost without
    // this.
    std::fflush(stdout);
    // One write: the report never interleaves with other lines.
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, report.data(), report.size());
    ::_exit(status);
}

} // namespace

bool drive(const ScriptedVariables::Variables& environment, MainWindowCoordinator& shell)
{
    // Applied whether or not a recording is asked for, so an answer of false says only that no
    // drive was started.
    arrange(shell, environment);
    std::optional<fs::path> snapshot;
    if (auto path = ScriptedVariables::value(environment, "VANTREL_SNAPSHOT")) snapshot = fs::absolute(*path);
    const auto record = ScriptedVariables::value(environment, "VANTREL_RECORD");
    if (!record) return false;
    const auto seconds = recordSeconds(*record);
    if (!seconds) return false;
    // Has to come before the spawn: driveRun only waits for a recording to begin and does not ask
    // for one.
    shell.handle(MainWindowSceneOutput::newRecording());
    AsyncKit::spawn(AsyncKit::mainExecutor(), driveRun(&shell, *seconds, snapshot));
    return true;
}

} // namespace VantrelApp::SelfTest
