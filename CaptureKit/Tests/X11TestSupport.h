#pragma once

#include <CaptureKit/CaptureSource.h>
#include <CaptureKit/WindowBoundsTracker.h>

#include <TestSupport.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// Helpers of the tests on the shared test display: other programs, their windows, the screen.
namespace X11TestSupport {

// Runs a program to its end and gives what it wrote, trimmed. Our event loop stands still meanwhile.
inline QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Runs a program while the event loop keeps turning, so our windows see the input it sends; whether it ran to
// its end.
inline bool runAlong(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) return false;
    return TestSupport::waitUntil([&] { return process.state() == QProcess::NotRunning; }, 20000);
}

// Keeps the event loop turning for a while.
inline void pause(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    TestSupport::waitUntil([&] { return deadline.hasExpired(); }, milliseconds + 1000);
}

inline QString activeWindow() { return run("xdotool", {"getactivewindow"}); }

// What the screen shows now: all of it, or one area.
inline QImage rootPicture(const QRect& area = QRect(0, 0, -1, -1))
{
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

// Another program's window, closed when the test ends. xlogo sets no process id on its window: it is found by a
// title of its own. Without a colour it keeps xlogo's own.
class Xlogo {
public:
    explicit Xlogo(const QString& geometry, const QString& colour = {})
    {
        static int made = 0;
        const QString title = QString("x11-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++made);
        QStringList arguments{"-geometry", geometry, "-title", title};
        if (!colour.isEmpty()) arguments << "-bg" << colour << "-fg" << colour;
        process_.start("xlogo", arguments);
        process_.waitForStarted(10000);
        TestSupport::waitUntil([&] {
            id_ = run("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"}).section('\n', 0, 0);
            return !id_.isEmpty();
        }, 20000);
        // The window manager frames and places it meanwhile.
        pause(300);
    }
    ~Xlogo()
    {
        process_.kill();
        process_.waitForFinished(10000);
    }
    Xlogo(const Xlogo&) = delete;
    Xlogo& operator=(const Xlogo&) = delete;

    qint64 pid() const { return process_.processId(); }
    // Its window as xdotool names it; empty when it never showed.
    const QString& id() const { return id_; }
    std::uint32_t windowID() const { return id_.toUInt(); }
    // Its client area in global points, as the tracker reads it.
    std::optional<FoundationKit::Rect> frame() const
    {
        static auto query = CaptureKit::WindowBoundsTracker::x11Query();
        auto snapshot = query(windowID());
        if (!snapshot) return std::nullopt;
        return snapshot->bounds;
    }
    CaptureKit::CaptureSource source() const
    {
        CaptureKit::Window window;
        window.windowID = windowID();
        window.frame = frame().value_or(FoundationKit::Rect());
        window.isOnScreen = true;
        return CaptureKit::CaptureSource::window(window);
    }
    // Other tests on the display may take the focus now and then: asks again until it holds.
    bool activate() const
    {
        return TestSupport::waitUntil([&] {
            run("xdotool", {"windowactivate", "--sync", id_});
            return activeWindow() == id_;
        }, 20000);
    }

private:
    QProcess process_;
    QString id_;
};

} // namespace X11TestSupport
