/*
 * Checks the call first, then starts the application and spawns one task that runs the named group
 * and ends the process with the verdict. A wrong call ends with status 2 before QApplication
 * exists, so help and usage errors need no display. The group names come from groupChecks(), which
 * also supplies the checks that are run.
 */
#include "VantrelApp/HelpText.h"
#include "VantrelApp/Launcher.h"
#include "VantrelApp/ModulesConfigurator.h"
#include "VantrelApp/SelfTest/Runner.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

// Runs one group of the self-check, with what the full run would hand it, and ends with the verdict.
int main(int argc, char** argv)
{
    std::vector<std::string> groups;
    for (const auto& known : VantrelApp::SelfTest::groupChecks().groups) groups.push_back(known.name);
    // Has to come before the count of arguments, so that asking for help is not answered as a
    // wrong call.
    if (VantrelApp::HelpText::asked(argc, argv)) {
        std::fputs(VantrelApp::HelpText::selfCheck(groups).c_str(), stdout);
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: VANTREL_SELFTEST=<folder> vantrel-selfcheck <group>; the groups: %s\n"
                             "vantrel-selfcheck --help tells more.\n",
                     VantrelApp::HelpText::joined(groups).c_str());
        return 2;
    }
    const std::string group = argv[1];
    if (std::find(groups.begin(), groups.end(), group) == groups.end()) {
        std::fprintf(stderr, "vantrel-selfcheck: there is no group called \"%s\"; the groups: %s\n", group.c_str(),
                     VantrelApp::HelpText::joined(groups).c_str());
        return 2;
    }
    const char* folder = std::getenv("VANTREL_SELFTEST");
    // An empty value counts as unset; it would otherwise become an empty path.
    if (!folder || !*folder) {
        std::fprintf(stderr, "vantrel-selfcheck: VANTREL_SELFTEST needs a folder: a self-check writes and removes folders "
                             "in it. For example: VANTREL_SELFTEST=/tmp/selfcheck vantrel-selfcheck %s\n",
                     group.c_str());
        return 2;
    }
    QApplication application(argc, argv);
    VantrelApp::Launcher::prepareApplication();
    VantrelApp::ModulesConfigurator::bootstrap();
    const std::filesystem::path run(folder);
    AsyncKit::spawn(AsyncKit::mainExecutor(), [run, group]() -> AsyncKit::Task<void> {
        // With an error code a failure does not throw here; the group runs either way.
        std::error_code ignored;
        std::filesystem::create_directories(run, ignored);
        VantrelApp::SelfTest::Checks checks = VantrelApp::SelfTest::groupChecks();
        co_await VantrelApp::SelfTest::group(group, run, std::move(checks));
        const int status = VantrelApp::SelfTest::verdict();
        // _exit does not flush stdio buffers, so without this the last printed lines could be
        // lost.
        std::fflush(stdout);
        ::_exit(status);
    });
    // Keeps the process going while the task works; the task itself ends it, with the verdict as
    // status.
    QApplication::exec();
    return 0;
}
