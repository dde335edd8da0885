#include "CaptureKit/Permissions.h"

#include <DesignKit/DesktopRefusals.h>

#include "CaptureKit/PulseSoundCapture.h"
#include "CaptureKit/SyntheticCamera.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace CaptureKit {

namespace {

bool x11Reachable()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool reachable = connection && !xcb_connection_has_error(connection);
    if (connection) xcb_disconnect(connection);
    return reachable;
}

Permissions::Microphone cameraOpens()
{
    // The synthetic camera needs no device, so while it is listed the camera is there to be used.
    if (SyntheticCamera::listed()) return Permissions::Microphone::allowed;
    return Permissions::cameraStatus("/dev");
}

std::optional<QString> desktopSettingsProgram()
{
    for (const char* name : {"gnome-control-center", "systemsettings"}) {
        QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty()) return path;
    }
    return std::nullopt;
}

// The GNOME settings panels nearest to each privacy page; other pages, and other desktops, open the settings'
// start page. Debian 12's GNOME settings have no privacy panel, so screen capture has none.
QStringList panelArguments(const QString& program, const QString& anchor)
{
    if (!program.endsWith("gnome-control-center")) return {};
    static const std::map<QString, QString> panels = {{"Privacy_Microphone", "microphone"}, {"Privacy_Camera", "camera"}};
    auto found = panels.find(anchor);
    return found == panels.end() ? QStringList{} : QStringList{found->second};
}

} // namespace

Permissions::Microphone Permissions::cameraStatus(const QString& deviceFolder)
{
    // A computer without any camera has nothing switched off: the camera screen then says none is found.
    // Only a device that is there and does not open reads as refused.
    const QDir folder(deviceFolder);
    const auto devices = folder.entryList({"video*"}, QDir::System | QDir::Files);
    if (devices.isEmpty()) return Microphone::allowed;
    for (const auto& name : devices) {
        int fd = ::open(folder.filePath(name).toLocal8Bit().constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return Microphone::allowed;
        }
    }
    return Microphone::denied;
}

bool Permissions::isBundled()
{
    // Nothing is filed per launcher here: the permissions are the same however the program was started.
    return true;
}

Permissions& Permissions::shared()
{
    static Permissions* permissions = new Permissions();
    return *permissions;
}

Permissions::Permissions() : Permissions(Environment{}) {}

Permissions::Permissions(Environment environment, QObject* parent) : QObject(parent), environment_(std::move(environment))
{
    if (!environment_.screenAllowed) environment_.screenAllowed = x11Reachable;
    if (!environment_.microphoneStatus)
        environment_.microphoneStatus = [] {
            return PulseSoundCapture::hasDefaultSource() ? Microphone::allowed : Microphone::denied;
        };
    if (!environment_.cameraStatus) environment_.cameraStatus = cameraOpens;
    if (!environment_.soundServer)
        environment_.soundServer = [] {
            return PulseSoundCapture::defaultSource() != PulseSoundCapture::SourceReach::noServer;
        };
    if (!environment_.pretendDenied) environment_.pretendDenied = std::getenv("VANTREL_PRETEND_DENIED") != nullptr;
    if (!environment_.launch)
        environment_.launch = [](const QString& program, const QStringList& arguments) {
            return QProcess::startDetached(program, arguments);
        };
    if (!environment_.settingsProgram) environment_.settingsProgram = desktopSettingsProgram;
    if (!environment_.quit) environment_.quit = [] { QCoreApplication::quit(); };
    if (!environment_.defaults) environment_.defaults = &FoundationKit::DefaultsSuite::tavro();

    screen_ = !*environment_.pretendDenied && environment_.screenAllowed();
    microphone_ = environment_.microphoneStatus();
    soundServer_ = microphone_ == Microphone::allowed || environment_.soundServer();
    camera_ = environment_.cameraStatus();
    asked_ = environment_.defaults->boolValue(askedKey).value_or(false);
}

Permissions::~Permissions() = default;

void Permissions::setAsked(bool asked)
{
    environment_.defaults->set(askedKey, asked);
    if (asked_ == asked) return;
    asked_ = asked;
    emit askedChanged();
}

void Permissions::refresh()
{
    bool screen = !*environment_.pretendDenied && environment_.screenAllowed();
    Microphone microphone = environment_.microphoneStatus();
    const bool soundServer = microphone == Microphone::allowed || environment_.soundServer();
    Microphone camera = environment_.cameraStatus();
    if (screen != screen_) {
        screen_ = screen;
        emit screenChanged();
    }
    if (microphone != microphone_ || soundServer != soundServer_) {
        microphone_ = microphone;
        soundServer_ = soundServer;
        emit microphoneChanged();
    }
    if (camera != camera_) {
        camera_ = camera;
        emit cameraChanged();
    }
}

void Permissions::watch()
{
    if (timer_ || screen_) return;
    timer_ = new QTimer(this);
    timer_->setInterval(environment_.watchIntervalMs);
    connect(timer_, &QTimer::timeout, this, [this] {
        refresh();
        if (!screen_ && timer_) return;
        timer_->deleteLater();
        timer_ = nullptr;
    });
    timer_->start();
}

void Permissions::requestScreen()
{
    if (asked_) {
        openSettings("Privacy_ScreenCapture");
    } else {
        setAsked(true);
        // X11 has no prompt to show: reading the state again is all that asking can do.
        refresh();
    }
    watch();
}

void Permissions::request(Microphone Permissions::*field, const char* anchor, std::function<void(bool)> done)
{
    switch (this->*field) {
    case Microphone::allowed:
        if (done) done(true);
        return;
    case Microphone::denied:
        openSettings(anchor);
        if (done) done(false);
        return;
    case Microphone::unasked:
        // Nothing to ask on Linux; the answer comes back later on the GUI thread, as a prompt's would.
        QPointer<Permissions> self(this);
        QMetaObject::invokeMethod(this, [self, field, done]() {
            if (!self) return;
            self->refresh();
            if (done) done(self->*field == Microphone::allowed);
        }, Qt::QueuedConnection);
        return;
    }
}

void Permissions::requestMicrophone(std::function<void(bool)> done)
{
    request(&Permissions::microphone_, "Privacy_Microphone", std::move(done));
}

void Permissions::requestCamera(std::function<void(bool)> done)
{
    request(&Permissions::camera_, "Privacy_Camera", std::move(done));
}

void Permissions::openSettings(const QString& anchor)
{
    // Where nothing opens, the user is told: the button did not just do nothing.
    auto program = environment_.settingsProgram();
    if (!program) {
        DesignKit::tellDesktopRefusal(DesignKit::DesktopRefusals::noSettingsProgram);
        return;
    }
    if (!environment_.launch(*program, panelArguments(*program, anchor)))
        DesignKit::tellDesktopRefusal(DesignKit::DesktopRefusals::settingsDidNotStart);
}

void Permissions::relaunch()
{
    startAgain();
    environment_.quit();
}

void Permissions::startAgain()
{
    // The program itself with its own arguments, never through a shell.
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty()) arguments.removeFirst();
    environment_.launch(QCoreApplication::applicationFilePath(), arguments);
}

} // namespace CaptureKit
