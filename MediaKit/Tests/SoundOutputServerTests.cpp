// The process's sound output on the real sound server: played, paused and played again as a player does.
#include <MediaKit/SoundOutput.h>

#include <AsyncKit/ContinuousClock.h>
#include <TestSupport.h>

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

using namespace MediaKit;

namespace sound_output_server_tests {

// A quiet tone that sounds from the host time it was made at.
class Tone : public SoundOutput::Source {
public:
    explicit Tone(double from) : from_(from) {}
    std::optional<double> itemTime(double hostTime) override
    {
        if (hostTime < from_) return std::nullopt;
        return hostTime - from_;
    }
    void mixInto(float* out, int64_t from, int64_t frames) override
    {
        for (int64_t i = 0; i < frames; ++i) {
            const float value = 0.05f * float(std::sin(2 * M_PI * 440 * double(from + i) / SoundOutput::rate));
            out[2 * i] += value;
            out[2 * i + 1] += value;
        }
    }

private:
    double from_;
};

std::mutex heardLock;
QStringList heard;
QtMessageHandler before = nullptr;

void keep(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        const std::lock_guard<std::mutex> held(heardLock);
        heard.push_back(text);
    }
    if (before) before(type, context, text);
}

// How far off the clock each placing afresh found the sound, in milliseconds, as the log tells it.
std::vector<double> placedOff()
{
    const std::lock_guard<std::mutex> held(heardLock);
    std::vector<double> off;
    static const QRegularExpression line("Sound placed afresh (-?[0-9.]+) ms off the clock");
    for (const QString& text : heard) {
        const auto match = line.match(text);
        if (match.hasMatch()) off.push_back(match.captured(1).toDouble());
    }
    return off;
}

} // namespace sound_output_server_tests

using namespace sound_output_server_tests;

// A pause lets the stream rest; playing again must find the sound on the clock at once, not as far off as the
// pause was long.
TEST(Sound_SoundOutputServer, PlayingAgainAfterAPauseFindsTheSoundOnTheClock)
{
    QLoggingCategory::setFilterRules("app.vantrel.Vantrel.sound.debug=true");
    before = qInstallMessageHandler(keep);
    {
        SoundOutput output(&AsyncKit::ContinuousClock::monotonicNow, &makePulseSoundDevice);
        for (int round = 0; round < 3; ++round) {
            auto tone = std::make_shared<Tone>(AsyncKit::ContinuousClock::monotonicNow());
            output.add(tone);
            QThread::msleep(800);
            output.remove(tone.get());
            QThread::msleep(1500);
        }
    }
    qInstallMessageHandler(before);
    for (const double off : placedOff()) EXPECT_LT(std::abs(off), 100.0) << heard.join('\n').toStdString();
}
