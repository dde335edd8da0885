#pragma once

#include <AsyncKit/Task.h>

#include <QObject>

#include <string>
#include <vector>

class QTimer;
class QWidget;

namespace VantrelApp::SelfTest {

// The display link of a measure: a precise GUI-thread timer at the screen's rate. Each beat keeps the host
// time at which the GUI thread ran it, so a stall shows as a gap.
class MeasuringPulse : public QObject {
public:
    explicit MeasuringPulse(double hz);
    ~MeasuringPulse() override;
    void start();
    void stop();
    void beat();

    std::vector<double> beats;

private:
    QTimer* timer_;
};

// Processor seconds used so far by the calling thread, 0 when unknown.
double mainThreadCPU();
// Processor seconds used so far by the whole process.
double appCPU();

// What one measure counted, between its two readings.
struct Measured {
    std::vector<double> beats;
    double hz = 60;
    double elapsed = 0;
    double mainThread = 0;
    double app = 0;
    bool visible = true;
};

// The "measure:" line, without its line end.
std::string measureLine(const Measured& measured);

// Watches the window for that many seconds (not finite or negative: none) and prints the "measure:" line.
AsyncKit::Task<void> measure(QWidget* window, double seconds);

// Whether the X server shows the window: mapped and not fully obscured at its last visibility notice.
bool isVisibleOnScreen(QWidget* window);

} // namespace VantrelApp::SelfTest
