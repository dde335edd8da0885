/*
 * Turns the variables of a scripted run into operations on the window's coordinator, so that a run
 * starts from a given state without clicks. The short overload fetches the takes and hands over to
 * the long one, which works through its variables in a fixed order: open, kind, saved, import. An
 * unset variable skips its own step only.
 */
#include "VantrelApp/SelfTest/Arrange.h"

#include "VantrelApp/MainWindowCoordinator.h"
#include "VantrelApp/ModulesConfigurator.h"

#include <TakeKeeperKit/TakeKeeper.h>

#include <QString>

#include <cstdio>
#include <filesystem>

namespace VantrelApp::SelfTest {

namespace fs = std::filesystem;
using ScriptedVariables::has;
using ScriptedVariables::value;

namespace {

// A relative path counts from the process's working folder; if that cannot be found out, the path
// goes on as given instead of throwing.
fs::path fromWorkingFolder(const std::string& path)
{
    std::error_code failed;
    fs::path whole = fs::absolute(fs::path(path), failed);
    return failed ? fs::path(path) : whole;
}

bool isKind(const std::string& text)
{
    return text == "display" || text == "window" || text == "region" || text == "camera";
}

} // namespace

void arrange(MainWindowCoordinator& shell, const ScriptedVariables::Variables& environment)
{
    static const std::vector<RodeDid::Take> none;
    const auto keeper = ModulesConfigurator::keeper();
    arrange(shell, environment, keeper ? keeper->takes() : none);
}

void arrange(MainWindowCoordinator& shell, const ScriptedVariables::Variables& environment,
             const std::vector<RodeDid::Take>& takes)
{
    if (auto wanted = value(environment, "VANTREL_OPEN")) {
        // An empty text matches nothing, so nothing opens.
        const QString text = QString::fromStdString(*wanted);
        // The first hit wins, so with takes newest first the newest matching name is opened.
        std::optional<FoundationKit::Uuid> found;
        if (!text.isEmpty())
            for (const auto& take : takes)
                if (QString::fromStdString(take.name).contains(text, Qt::CaseInsensitive)) {
                    found = take.id;
                    break;
                }
        // Runs without a match too, then with an empty id.
        shell.openForCapture(found);
    }
    // The kind only gates this step: all four names lead to the same newRecording().
    if (auto kind = value(environment, "VANTREL_KIND"); kind && isKind(*kind))
        shell.handle(MainWindowSceneOutput::newRecording());
    // isActive() is asked after the steps above, so it sees the state they leave.
    if (auto saved = value(environment, "VANTREL_SAVED"); saved && shell.isActive())
        shell.notices().videoSaved(fromWorkingFolder(*saved));
    if (auto files = value(environment, "VANTREL_IMPORT")) {
        // Bringing in writes into the library: never into the user's own from a scripted run.
        if (!has(environment, "VANTREL_LIBRARY") && !has(environment, "VANTREL_SELFTEST")) {
            std::fputs("vantrel: VANTREL_IMPORT needs VANTREL_LIBRARY: a scripted run never writes into your library.\n",
                       stderr);
            std::fflush(stderr);
        } else {
            std::vector<fs::path> paths;
            for (const auto& piece : ScriptedVariables::parts(*files, ',')) paths.push_back(fromWorkingFolder(piece));
            shell.handle(MainWindowSceneOutput::bringingIn(std::move(paths)));
        }
    }
}

} // namespace VantrelApp::SelfTest
