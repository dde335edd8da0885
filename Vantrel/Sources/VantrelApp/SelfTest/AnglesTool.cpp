/*
 * Brings video files in as takes, makes the first the recording and offers the rest as its angles,
 * then can switch between them at a steady pace and export the result. angles() spawns runAngles()
 * on the main executor and ends the process with the status it returns. The steps build on each
 * other: the takes must be in the keeper before an angle is added, and the angles must be stored
 * there before the export reads the recording back. Progress and failures go to standard output as
 * plain lines.
 */
#include "VantrelApp/SelfTest/AnglesTool.h"

#include "VantrelApp/MainWindowCoordinator.h"
#include "VantrelApp/MainWindowNotices.h"
#include "VantrelApp/MainWindowSceneOutput.h"
#include "VantrelApp/ModulesConfigurator.h"
#include "VantrelApp/ScriptedVariables.h"
#include "VantrelApp/SelfTest/Runner.h"
#include "VantrelApp/SelfTest/Shell.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <EditorFeatureInterface/EditorFeatureProtocol.h>
#include <FoundationKit/NumberText.h>
#include <IntegrationKit/ModuleRegistry.h>
#include <MediaKit/Exporter.h>
#include <MediaKit/Importer.h>
#include <RodeDid/AngleList.h>
#include <RodeDid/TakeLibrary.h>
#include <TakeKeeperKit/TakeKeeper.h>

#include <QApplication>

#include <chrono>
#include <cstdio>

#include <unistd.h>

namespace VantrelApp::SelfTest {

namespace {

// Flushes after each line, so a reader on a pipe sees progress at once instead of when the buffer
// fills.
void anglesLine(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The format must take exactly one double. Text beyond 63 characters is cut off, not overrun.
std::string anglesFormatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

double anglesSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The error's own words: the importer's and the exporter's messages, else what it says of itself.
std::string anglesError(const std::exception_ptr& error)
{
    // Needs a non-null pointer, so callers test theirs first. The two Failure types are caught
    // ahead of std::exception so that their message() is what gets printed.
    try {
        std::rethrow_exception(error);
    } catch (const MediaKit::Importer::Failure& failure) {
        return failure.message();
    } catch (const MediaKit::Exporter::Failure& failure) {
        return failure.message();
    } catch (const std::exception& other) {
        return other.what();
    } catch (...) {
        return "an unknown error";
    }
}

AsyncKit::Task<RodeDid::Take> anglesImport(std::filesystem::path file)
{
    // The import runs on the pool so it does not hold up the main thread; the take is handed back
    // after the hop to main.
    co_await AsyncKit::onPool();
    const auto nothing = [](double) {};
    RodeDid::Take take = MediaKit::Importer::take(file, nothing);
    co_await AsyncKit::onMain();
    co_return take;
}

} // namespace

// Splits at commas and trims spaces and tabs. A blank part stays in the list as an empty name, so
// later names keep their places: "Front, ,Side" gives "Front", "" and "Side", and the second file
// keeps its own name.
std::vector<std::string> angleNames(const std::string& value)
{
    std::vector<std::string> names;
    for (auto part : ScriptedVariables::parts(value, ',')) {
        const auto first = part.find_first_not_of(" \t");
        const auto last = part.find_last_not_of(" \t");
        names.push_back(first == std::string::npos ? std::string() : part.substr(first, last - first + 1));
    }
    return names;
}

// Needs at least one file, since the first take is used as the recording. Returns 1 when an import
// or the export fails, or when the keeper no longer has the recording at export time. An angle
// that was not taken is only reported and leaves the status alone.
AsyncKit::Task<int> runAngles(std::vector<std::filesystem::path> files, std::map<std::string, std::string> environment)
{
    using Clock = std::chrono::steady_clock;
    const auto library = RodeDid::TakeLibrary::root();
    std::error_code ignored;
    std::filesystem::create_directories(library, ignored);

    auto keeper = ModulesConfigurator::keeper();
    auto editor = IntegrationKit::ModuleRegistry::resolve<EditorFeatureInterface::EditorFeatureProtocol>();
    // Without an editor this stays empty, and each further file is then reported as not taken.
    const EditorFeatureInterface::AddAngleUseCase addAngle = editor ? editor->getAddAngleUseCase() : nullptr;
    MainWindowCoordinator& window = shell();
    const auto namesGiven = ScriptedVariables::value(environment, "VANTREL_NAMES");
    const std::vector<std::string> names = namesGiven ? angleNames(*namesGiven) : std::vector<std::string>{};

    std::vector<RodeDid::Take> takes;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto file = files[i];
        const auto start = Clock::now();
        std::exception_ptr failed;
        RodeDid::Take take;
        try {
            take = co_await anglesImport(file);
        } catch (...) {
            failed = std::current_exception();
        }
        if (failed) {
            anglesLine(file.filename().string() + " could not be brought in: " + anglesError(failed));
            co_return 1;
        }
        // Renamed and saved before the take is copied into the list, so the keeper and the angle
        // check below see the new name too. Files beyond the end of the names keep theirs.
        if (i < names.size() && !names[i].empty()) {
            take.name = names[i];
            RodeDid::TakeLibrary::save(take);
        }
        takes.push_back(take);
        anglesLine("brought in " + file.filename().string() + ": " + std::to_string(take.source.pixelWidth) + "×" +
             std::to_string(take.source.pixelHeight) + ", " + anglesFormatted("%.2f", take.duration) + " s at " +
             std::to_string(take.fps) + " a second, " + (take.hasSound() ? "with" : "NO") + " sound, in " +
             anglesFormatted("%.1f s", anglesSince(start)));
    }

    // The first comes first in the list and is the one left open.
    for (auto take = takes.rbegin(); take != takes.rend(); ++take) {
        keeper->add(*take, false);
        window.handle(MainWindowSceneOutput::recording(take->id));
    }
    const auto mainId = takes.front().id;
    for (std::size_t i = 1; i < takes.size(); ++i) {
        const auto& added = takes[i];
        const auto start = Clock::now();
        auto outcome = EditorFeatureInterface::EditorAngleOutcome::notAdded;
        if (addAngle) outcome = co_await addAngle(added.id, mainId);
        std::optional<RodeDid::Angle> last;
        if (outcome != EditorFeatureInterface::EditorAngleOutcome::notAdded)
            if (const auto main = keeper->take(mainId); main && !main->angleList().empty())
                last = main->angleList().back();
        // The recording's last angle counts as the new one only if it carries the added take's
        // name.
        if (last && last->name == added.name) {
            // The sign is printed for both directions: 0.5 reads "+0.500" and -1.25 reads
            // "-1.250".
            anglesLine("angle " + last->name + ": starts " + anglesFormatted("%+.3f", last->offset()) + " s into the recording, " +
                 (last->matched ? "lined up by its sound" : "NOT lined up: its sound could not be matched") +
                 ", in " + anglesFormatted("%.1f s", anglesSince(start)));
        } else {
            const auto& problem = window.notices().problem();
            anglesLine(added.name + " was not taken as an angle: " +
                 (problem ? *problem : std::string("there are as many as there can be")));
        }
    }

    const auto paceText = ScriptedVariables::value(environment, "VANTREL_PACE");
    // readNumber takes no "nan" or "inf": a pace that is no number is unreadable.
    const auto paceRead = paceText ? FoundationKit::readNumber(*paceText) : std::nullopt;
    // With no pace, or an unreadable one, the run ends here successfully: angles added, no
    // switching, no export.
    if (!paceRead) {
        keeper->saveNow();
        co_return 0;
    }
    // The floor also keeps the loop below moving forward, as a zero or negative pace would never
    // reach the end.
    const double pace = std::max(*paceRead, 0.2);
    const auto main = keeper->take(mainId);
    // A copy: the switches are made on it and reach the keeper in a single change afterwards.
    std::vector<RodeDid::Angle> list = main ? main->angleList() : std::vector<RodeDid::Angle>{};
    const double length = main ? main->duration : takes.front().duration;
    int changes = 0;
    std::size_t k = 1;
    // No switch falls in the last 0.2 s. With a pace of 2, a length of 9 and two angles, switches
    // come at 2, 4, 6 and 8 s and show the first angle, the second, the recording itself, then the
    // first again.
    for (double t = pace; t < length - 0.2; t += pace, ++k) {
        const std::size_t source = k % (list.size() + 1);
        // Source 0 is the recording's own picture, passed as no file; source n is the angle at n -
        // 1. Without angles it is always 0.
        const std::optional<std::string> file = source == 0 ? std::nullopt : std::optional(list[source - 1].file);
        if (RodeDid::AngleList::show(list, file, t, length).changed) ++changes;
    }
    keeper->change(mainId, [&](RodeDid::Take& take) {
        // A recording without angles holds no list at all, not an empty one.
        take.angles = list.empty() ? std::nullopt : std::optional(list);
    });
    keeper->save(mainId);
    std::string shows;
    for (const auto& angle : list)
        shows += (shows.empty() ? "" : ", ") + angle.name + " shows " + std::to_string(angle.pieces.size()) + " times";
    anglesLine(std::to_string(changes) + " changes of picture, one every " + FoundationKit::decimalText(pace) + " s: " + shows);

    // Read back from the keeper so that the export includes the switches just stored.
    const auto exported = keeper->take(mainId);
    if (!exported) co_return 1;
    const auto target = library / "angles.mp4";
    const auto start = Clock::now();
    MediaKit::Exporter::Settings settings;
    settings.fps = 30;
    settings.codec = MediaKit::Exporter::Settings::Codec::h264;
    settings.height = std::nullopt;
    settings.sound = true;
    std::exception_ptr failed;
    auto exporter = std::make_shared<MediaKit::Exporter>();
    const MediaKit::Exporter::Progress nothing = [](double) {};
    try {
        co_await MediaKit::Exporter::run(exporter, *exported, exported->style, settings, target, nothing);
    } catch (...) {
        failed = std::current_exception();
    }
    if (failed) {
        anglesLine("it could not be exported: " + anglesError(failed));
        co_return 1;
    }
    anglesLine("exported " + anglesFormatted("%.2f", exported->length()) + " s to " + target.string() + " in " +
         anglesFormatted("%.1f s", anglesSince(start)));
    co_return 0;
}

void angles(const std::vector<std::filesystem::path>& files, const std::map<std::string, std::string>& environment)
{
    AsyncKit::spawn(AsyncKit::mainExecutor(), [files, environment]() -> AsyncKit::Task<void> {
        co_await pause(0.3);
        const int status = co_await runAngles(files, environment);
        // _exit() does not flush the stdio buffers, so anything still in them would be lost.
        std::fflush(stdout);
        std::fflush(stderr);
        // The coordinators, players and threads are left as they are: nothing is torn down.
        ::_exit(status);
    });
    // Blocks while the task works. The process normally ends inside the task, so what follows runs
    // only if the event loop quits first, and then the status is 0.
    QApplication::exec();
    std::fflush(stdout);
    ::_exit(0);
}

} // namespace VantrelApp::SelfTest
