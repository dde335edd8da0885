#include "VantrelApp/Launcher.h"
#include "VantrelApp/ModulesConfigurator.h"
#include "VantrelApp/SelfTest/Runner.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

// Runs one group of the self-check, with what the full run would hand it, and ends with the verdict.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vantrel-selfcheck <group>\n");
        return 2;
    }
    const char* folder = std::getenv("VANTREL_SELFTEST");
    if (!folder || !*folder) {
        std::fprintf(stderr, "vantrel-selfcheck: VANTREL_SELFTEST needs a folder: a self-check writes and removes folders in it.\n");
        return 2;
    }
    const std::string group = argv[1];
    QApplication application(argc, argv);
    VantrelApp::Launcher::prepareApplication();
    VantrelApp::ModulesConfigurator::bootstrap();
    const std::filesystem::path run(folder);
    AsyncKit::spawn(AsyncKit::mainExecutor(), [run, group]() -> AsyncKit::Task<void> {
        std::error_code ignored;
        std::filesystem::create_directories(run, ignored);
        VantrelApp::SelfTest::Checks checks = VantrelApp::SelfTest::groupChecks();
        co_await VantrelApp::SelfTest::group(group, run, std::move(checks));
        const int status = VantrelApp::SelfTest::verdict();
        std::fflush(stdout);
        ::_exit(status);
    });
    QApplication::exec();
    return 0;
}
