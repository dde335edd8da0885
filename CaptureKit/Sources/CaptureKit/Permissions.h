#pragma once

#include <FoundationKit/DefaultsSuite.h>

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QTimer;

namespace CaptureKit {

// The one place that knows whether the screen, the microphone and the camera may be recorded, asks for
// them, opens the desktop's settings and relaunches the program. On X11 the screen is always allowed (unless
// VANTREL_PRETEND_DENIED is set); the microphone is allowed when the sound server has a source; the camera
// when a video device opens or there is none. Lives on the GUI thread; each signal fires only when its value
// changes.
class Permissions : public QObject {
    Q_OBJECT
public:
    enum class Microphone { allowed, denied, unasked };

    // What the permissions are read from and acted on; the live forms are the defaults.
    struct Environment {
        std::function<bool()> screenAllowed;
        std::function<Microphone()> microphoneStatus;
        std::function<Microphone()> cameraStatus;
        // Whether the sound server answers; read only while the microphone is not allowed.
        std::function<bool()> soundServer;
        // Unset: true when VANTREL_PRETEND_DENIED is in the environment, whatever its value.
        std::optional<bool> pretendDenied;
        // Starts a program without a shell; true when it started.
        std::function<bool(const QString& program, const QStringList& arguments)> launch;
        // The desktop's settings program, if it has one.
        std::function<std::optional<QString>()> settingsProgram;
        std::function<void()> quit;
        FoundationKit::DefaultsSuite* defaults = nullptr;  // unset: DefaultsSuite::tavro()
        int watchIntervalMs = 1000;
    };

    static Permissions& shared();
    // The camera's standing from the video devices in the folder: allowed when one opens or when there is
    // none at all, denied when every one there fails to open.
    static Microphone cameraStatus(const QString& deviceFolder);
    // Whether the permissions are filed under an installed application; always so on Linux.
    static bool isBundled();
    Permissions();
    explicit Permissions(Environment environment, QObject* parent = nullptr);
    ~Permissions() override;

    bool screen() const { return screen_; }
    Microphone microphone() const { return microphone_; }
    Microphone camera() const { return camera_; }
    // False when the microphone cannot be had because no sound server answers: nobody refused it.
    bool soundServer() const { return soundServer_; }
    bool asked() const { return asked_; }
    // Stored under "askedScreenRecording" on every write.
    void setAsked(bool asked);
    bool isWatching() const { return timer_ != nullptr; }

    void refresh();
    void watch();
    void requestScreen();
    void requestMicrophone(std::function<void(bool)> done);
    void requestCamera(std::function<void(bool)> done);
    // "Privacy_ScreenCapture", "Privacy_Microphone" or "Privacy_Camera": the matching page of the desktop's
    // settings, when it has a settings program; else nothing.
    void openSettings(const QString& anchor);
    void relaunch();
    // Starts the program again with its own arguments, without quitting this instance.
    void startAgain();

    static constexpr const char* askedKey = "askedScreenRecording";

signals:
    void screenChanged();
    void microphoneChanged();
    void cameraChanged();
    void askedChanged();

private:
    void request(Microphone Permissions::*field, const char* anchor, std::function<void(bool)> done);

    Environment environment_;
    bool screen_ = false;
    Microphone microphone_ = Microphone::unasked;
    Microphone camera_ = Microphone::unasked;
    bool soundServer_ = true;
    bool asked_ = false;
    QTimer* timer_ = nullptr;
};

} // namespace CaptureKit
