#pragma once

#include <QObject>

#include <cstdio>
#include <memory>
#include <string>

namespace VantrelApp {

// With VANTREL_FRAME_LOG naming a file, every input event the windows get and every frame a window paints is
// written to it, one line each, so the time from a hand's input to the picture that answers it can be read
// afterwards. It only logs: the events go on as they would without it.
//
//   input <X server time, ms> <delivered, µs> <press|release|move|wheel|key|keyup>
//   frame <began, µs> <painted, µs>
//
// Times in µs are CLOCK_MONOTONIC, the clock the X server stamps its events with (in ms).
class FrameLog : public QObject {
public:
    // Starts logging when the environment asks for it; none otherwise. GUI thread, after the application.
    static std::unique_ptr<FrameLog> startIfAsked();

    explicit FrameLog(std::FILE* file);
    ~FrameLog() override;

    static long long nowMicroseconds();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::FILE* file_;
    bool painting_ = false;
};

} // namespace VantrelApp
