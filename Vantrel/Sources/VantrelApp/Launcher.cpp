#include "VantrelApp/Launcher.h"
#include "VantrelApp/CommandLineTools.h"
#include "VantrelApp/HelpText.h"
#include "VantrelApp/SelfTest/AnglesTool.h"
#include "VantrelApp/SelfTest/Runner.h"
#include "VantrelApp/SelfTest/Snapshot.h"

#include "VantrelApp/LibraryClaim.h"
#include "VantrelApp/ModulesConfigurator.h"
#include "VantrelApp/SettingsEnvironment.h"
#include "VantrelApp/QuitSignals.h"
#include "VantrelApp/ScriptedVariables.h"
#include "VantrelApp/VantrelApp.h"

#include <AsyncKit/MainExecutor.h>
#include <AsyncKit/PoolExecutor.h>
#include <CaptureKit/Permissions.h>
#include <DesignKit/AppIconArtwork.h>
#include <FoundationKit/DefaultsSuite.h>
#include <FoundationKit/Log.h>
#include <IntegrationKit/ModuleRegistry.h>
#include <RodeDid/TakeLibrary.h>

#include <QApplication>
#include <QInputEvent>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QThread>

#include <cassert>
#include <chrono>
#include <clocale>
#include <ctime>
#include <cstdio>
#include <variant>

namespace VantrelApp {

using ScriptedVariables::has;

namespace {

// The last steps of what the coordinators cancelled may start work on the pools (a picture drawn for a window that
// is closing) that comes back to the GUI thread's queue: it runs out here, for at most a few seconds, or those
// tasks' frames would be left behind.
void runOutOfWork()
{
    using namespace std::chrono_literals;
    auto& main = AsyncKit::MainExecutor::shared();
    const auto until = std::chrono::steady_clock::now() + 3s;
    do {
        main.drain();
        if (!AsyncKit::PoolExecutor::shared().waitUntilIdle(until) ||
            !AsyncKit::PoolExecutor::utility().waitUntilIdle(until))
            return;
    } while (main.pending() > 0 && std::chrono::steady_clock::now() < until);
    main.drain();
}

AppDelegate::Quitting liveQuitting(const std::shared_ptr<TakeKeeperKit::TakeKeeper>& keeper,
                                   const std::shared_ptr<AppCoordinator>& app, QWidget* const* window)
{
    AppDelegate::Quitting quitting;
    quitting.saveNow = [keeper] {
        std::vector<std::string> names;
        for (const auto& id : keeper->saveNow()) {
            auto take = keeper->take(id);
            names.push_back(take ? take->name : id.toString());
        }
        return names;
    };
    const auto& features = app->mainWindow()->features();
    if (features.recording) quitting.finishRecording = features.recording->getFinishBeforeQuittingUseCase();
    if (features.editor) quitting.finishEditor = features.editor->getFinishBeforeQuittingUseCase();
    quitting.askAfterFailedSave = [window](const std::vector<std::string>& names, std::function<void(bool)> answer) {
        QString list;
        for (const auto& name : names) list += "\n• " + QString::fromStdString(name);
        auto* box = new QMessageBox(QMessageBox::Warning, "Some recordings could not be saved",
                                    "These recordings have changes that could not be saved:" + list +
                                        "\n\nIf you quit now, these changes are lost.",
                                    QMessageBox::NoButton, *window);
        box->setTextFormat(Qt::PlainText);
        box->setWindowModality(Qt::WindowModal);
        auto* quit = box->addButton("Quit Anyway", QMessageBox::DestructiveRole);
        box->addButton(QMessageBox::Cancel);
        box->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(box, &QMessageBox::finished, box, [box, quit, answer] { answer(box->clickedButton() == quit); });
        box->open();
    };
    quitting.tellSlow = [window](std::function<void()> quitAnyway) {
        auto* box = new QMessageBox(QMessageBox::Warning, "Vantrel is still finishing",
                                    "Finishing the recording and the editor is taking longer than expected.",
                                    QMessageBox::NoButton, *window);
        box->setWindowModality(Qt::WindowModal);
        auto* quit = box->addButton("Quit Anyway", QMessageBox::DestructiveRole);
        box->addButton("Wait", QMessageBox::RejectRole);
        box->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(box, &QMessageBox::finished, box, [box, quit, quitAnyway] {
            if (box->clickedButton() == quit) quitAnyway();
        });
        box->open();
    };
    quitting.end = [] { QApplication::exit(0); };
    return quitting;
}

} // namespace

std::unique_ptr<FrameLog> FrameLog::startIfAsked()
{
    const QByteArray path = qgetenv("VANTREL_FRAME_LOG");
    if (path.isEmpty()) return nullptr;
    std::FILE* file = std::fopen(path.constData(), "w");
    if (!file) {
        std::fprintf(stderr, "vantrel: VANTREL_FRAME_LOG: %s cannot be written; no frames are logged\n", path.constData());
        return nullptr;
    }
    return std::make_unique<FrameLog>(file);
}

FrameLog::FrameLog(std::FILE* file) : file_(file)
{
    qApp->installEventFilter(this);
}

FrameLog::~FrameLog()
{
    qApp->removeEventFilter(this);
    std::fclose(file_);
}

long long FrameLog::nowMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

bool FrameLog::eventFilter(QObject* watched, QEvent* event)
{
    const char* kind = nullptr;
    switch (event->type()) {
    case QEvent::MouseButtonPress: kind = "press"; break;
    case QEvent::MouseButtonRelease: kind = "release"; break;
    case QEvent::MouseMove: kind = "move"; break;
    case QEvent::Wheel: kind = "wheel"; break;
    case QEvent::KeyPress: kind = "key"; break;
    case QEvent::KeyRelease: kind = "keyup"; break;
    case QEvent::UpdateRequest: {
        // A window's repaint paints its dirty widgets and puts the picture on the screen before it returns:
        // it is sent on from here, timed, and then taken as done.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (painting_ || !widget || !widget->isWindow()) return false;
        painting_ = true;
        const long long began = nowMicroseconds();
        QCoreApplication::sendEvent(watched, event);
        const long long painted = nowMicroseconds();
        painting_ = false;
        std::fprintf(file_, "frame %lld %lld\n", began, painted);
        std::fflush(file_);
        return true;
    }
    default: return false;
    }
    // The window's handle gets each input from the X server first; the widgets' copies are the same input.
    if (!watched->isWindowType() || !event->spontaneous()) return false;
    std::fprintf(file_, "input %llu %lld %s\n", (unsigned long long)static_cast<QInputEvent*>(event)->timestamp(),
                 nowMicroseconds(), kind);
    std::fflush(file_);
    return false;
}

void Launcher::prepareApplication()
{
    QApplication::setApplicationName("Vantrel");
    QApplication::setOrganizationDomain("vantrel.app");
    QApplication::setDesktopFileName("app.vantrel.Vantrel");
    // Qt takes LC_NUMERIC from the environment; numbers in texts are always written the C way.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(DesignKit::AppIconArtwork::image())));
}

std::unique_ptr<Launcher::Running> Launcher::launch()
{
    assert(QThread::currentThread() == qApp->thread());
    ModulesConfigurator::bootstrap();

    auto running = std::make_unique<Running>();
    running->frameLog = FrameLog::startIfAsked();
    auto keeper = running->keeper = ModulesConfigurator::keeper();
    auto app = running->app = ModulesConfigurator::makeAppCoordinator(nullptr, nullptr, &FoundationKit::DefaultsSuite::tavro());
    auto delegate = std::make_unique<AppDelegate>(app, liveQuitting(keeper, app, &running->window));
    running->vantrel = std::make_unique<VantrelApp>(std::move(delegate));
    auto* vantrel = running->vantrel.get();
    running->window = &vantrel->window();
    // The settings' Relaunch: the orderly quit first, the new instance only once it has ended.
    SettingsEnvironment::routeRelaunch([weak = QPointer<VantrelApp>(vantrel)] {
        if (weak) weak->delegate().requestRelaunch([] { CaptureKit::Permissions::shared().startAgain(); });
    });

    // The session ending asks to quit like the Quit command does.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, vantrel,
                     [vantrel](QSessionManager&) { vantrel->delegate().requestQuit(); });
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, vantrel,
                     [vantrel, keeper](Qt::ApplicationState state) {
                         if (state != Qt::ApplicationActive) return;
                         vantrel->delegate().becameActive([] { CaptureKit::Permissions::shared().refresh(); },
                                                          [keeper] { keeper->reread(); });
                     });
    vantrel->launch();
    // Changes made in the desktop's settings while we run are noticed.
    CaptureKit::Permissions::shared().watch();
    qCInfo(FoundationKit::logCategory("app"), "launched");
    return running;
}

std::vector<std::string> Launcher::angleFiles(const std::string& value)
{
    std::vector<std::string> files;
    std::size_t start = 0;
    while (start <= value.size()) {
        const auto comma = value.find(',', start);
        const auto end = comma == std::string::npos ? value.size() : comma;
        if (end > start) files.push_back(value.substr(start, end - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return files;
}

Launcher::Mode Launcher::chooseMode(const Environment& environment)
{
    if (auto icon = environment.find("VANTREL_EXPORT_ICON"); icon != environment.end() && !icon->second.empty()) {
        return Mode::exportIcon;
    }
    if (auto match = environment.find("VANTREL_MATCH");
        match != environment.end() && ScriptedVariables::parts(match->second, ',').size() == 2)
        return Mode::match;
    if (auto angles = environment.find("VANTREL_ANGLES"); angles != environment.end()) {
        if (angleFiles(angles->second).size() >= 2 && has(environment, "VANTREL_LIBRARY")) return Mode::angles;
    }
    if (has(environment, "VANTREL_SELFTEST")) return Mode::selfTest;
    if (has(environment, "VANTREL_SNAPSHOT") && !has(environment, "VANTREL_RECORD")) return Mode::snapshot;
    return Mode::application;
}

std::optional<std::string> Launcher::refusal(const Environment& environment)
{
    // A scripted recording exports into the library by itself: it must have a library of its own.
    auto library = environment.find("VANTREL_LIBRARY");
    if (has(environment, "VANTREL_RECORD") && (library == environment.end() || library->second.empty())) {
        return "VANTREL_RECORD needs VANTREL_LIBRARY: a scripted run never records into your library.";
    }
    // The angles tool asked for and not run: said, rather than the ordinary program starting.
    if (auto angles = environment.find("VANTREL_ANGLES"); angles != environment.end()) {
        if (library == environment.end() || library->second.empty())
            return "VANTREL_ANGLES needs VANTREL_LIBRARY: the videos are brought into a library of their own, never "
                   "into yours.";
        if (angleFiles(angles->second).size() < 2)
            return "VANTREL_ANGLES needs at least two videos, separated by commas.";
    }
    return std::nullopt;
}

int Launcher::main(int argc, char** argv)
{
    QuitSignals::ignoreFileSizeSignal();
    std::vector<std::string> groups;
    for (const auto& known : SelfTest::builtChecks().groups) groups.push_back(known.name);
    if (HelpText::asked(argc, argv)) {
        std::fputs(HelpText::program(groups).c_str(), stdout);
        std::fflush(stdout);
        return 0;
    }
    const Environment environment = ModulesConfigurator::processEnvironment();
    // The developer tools run before anything is set up, without a display.
    if (const auto status = CommandLineTools::ranOne(environment)) {
        std::fflush(stdout);
        return *status;
    }
    const Mode mode = chooseMode(environment);
    if (mode == Mode::selfTest && environment.at("VANTREL_SELFTEST").empty()) {
        // An empty value would name the user's own library, where checks remove folders.
        std::fprintf(stderr, "vantrel: VANTREL_SELFTEST needs a folder: a self-check writes and removes folders in it.\n");
        return 2;
    }
    if (mode == Mode::selfTest) {
        // An empty name names no group: said here rather than as a failed check.
        if (auto only = environment.find("VANTREL_SELFTEST_ONLY"); only != environment.end() && only->second.empty()) {
            std::fprintf(stderr, "vantrel: %s\n", HelpText::emptyGroupRefusal(groups).c_str());
            return 2;
        }
    }
    if (mode == Mode::snapshot) {
        // A size or a content that cannot be had is said before any window is made.
        if (auto refused = SelfTest::snapshotRefusal(environment)) {
            std::fprintf(stderr, "vantrel: %s\n", refused->c_str());
            return 2;
        }
    }
    if (mode == Mode::application) {
        if (auto refused = refusal(environment)) {
            std::fprintf(stderr, "vantrel: %s\n", refused->c_str());
            return 2;
        }
    }

    QApplication application(argc, argv);
    prepareApplication();
    if (mode != Mode::application) {
        ModulesConfigurator::bootstrap();
        if (mode == Mode::angles) {
            std::vector<std::filesystem::path> files;
            for (const auto& file : angleFiles(environment.at("VANTREL_ANGLES")))
                files.push_back(std::filesystem::absolute(file));
            SelfTest::angles(files, environment);
        }
        if (mode == Mode::selfTest) SelfTest::run(std::filesystem::path(environment.at("VANTREL_SELFTEST")));
        SelfTest::picture(std::filesystem::absolute(environment.at("VANTREL_SNAPSHOT")), environment);
    }
    auto claimed = LibraryClaim::claim(RodeDid::TakeLibrary::root());
    if (std::holds_alternative<LibraryClaim::HandedOver>(claimed)) {
        std::fprintf(stderr, "vantrel: Vantrel is already open on this library; its window was brought forward.\n");
        return 0;
    }
    if (const auto* refused = std::get_if<LibraryClaim::Refused>(&claimed)) {
        std::fprintf(stderr, "vantrel: %s\n", refused->why.c_str());
        QMessageBox box(QMessageBox::Warning, "Vantrel is already open", QString::fromStdString(refused->why));
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return 1;
    }
    auto claim = std::move(std::get<LibraryClaim::Held>(claimed).claim);
    auto running = launch();
    claim->onAsked([window = QPointer<QWidget>(running->window)] {
        if (!window) return;
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window->show();
        window->raise();
        window->activateWindow();
    });
    int code = 0;
    {
        auto* vantrel = running->vantrel.get();
        const QuitSignals quitOnSignal([vantrel] { vantrel->delegate().requestQuit(); });
        code = application.exec();
    }
    // The features' modules go while the application and its threads still exist, not among the static
    // objects after it.
    IntegrationKit::ModuleRegistry::reset();
    // The coordinators cancel what they started as they go; those tasks take their last step on the GUI
    // thread's queue, which runs here once more.
    running.reset();
    runOutOfWork();
    return code;
}

} // namespace VantrelApp
