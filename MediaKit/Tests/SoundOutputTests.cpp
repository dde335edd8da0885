#include <MediaKit/SoundOutput.h>

#include <FoundationKit/Log.h>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <utility>

using namespace MediaKit;

namespace {

constexpr int outputRate = SoundOutput::rate;

// A device whose own clock runs fast against the host's, played in simulated host time. Every frame it plays
// is handed to `heard` with the host time it sounded at.
struct FakeDevice final : SoundDevice {
    double& now;
    double speed;
    bool opens = true;
    std::deque<float> held;  // interleaved
    double playedUpTo = 0;   // host time up to which frames have been played
    double fraction = 0;
    std::size_t underruns = 0;
    bool dry = false;
    std::function<void(float, double)> heard;

    FakeDevice(double& clock, double ppm) : now(clock), speed(1 + ppm * 1e-6) {}

    bool open(std::string& error) override
    {
        error = "no server in this test";
        return opens;
    }
    std::optional<std::size_t> writable() override
    {
        const std::size_t capacity = std::size_t(outputRate * held_);
        const std::size_t frames = held.size() / 2;
        return frames >= capacity ? 0 : capacity - frames;
    }
    void write(const float* samples, std::size_t frames) override { held.insert(held.end(), samples, samples + frames * 2); }
    std::optional<double> delay() override
    {
        if (untold > 0) {
            --untold;
            return std::nullopt;
        }
        return double(held.size() / 2) / (outputRate * speed) + told;
    }
    void setCorked(bool) override {}
    void wait(double) override {}
    void holdMore(double lateBy) override { held_ += std::clamp(lateBy + 0.01, 0.02, 0.2); }
    bool ranDry() override { return std::exchange(dry, false); }
    double held_ = 0.04;  // seconds it takes ahead
    int untold = 0;       // asks left that it cannot answer
    double told = 0;      // what it tells beyond what it holds

    // Plays on to the host time.
    void playTo(double host)
    {
        const double frames = (host - playedUpTo) * outputRate * speed + fraction;
        const auto whole = std::size_t(frames);
        fraction = frames - double(whole);
        for (std::size_t i = 0; i < whole; ++i) {
            const double at = playedUpTo + double(i) / (outputRate * speed);
            if (held.empty()) {
                ++underruns;
                dry = true;
                continue;
            }
            if (heard) heard(held.front(), at);
            held.pop_front();
            held.pop_front();
        }
        playedUpTo = host;
    }
};

// A player started at a host time whose sound tells its own item time: each sample is the item second / 1000.
struct Ramp final : SoundOutput::Source {
    double startHost = 0;
    std::optional<double> itemTime(double host) override
    {
        if (host < startHost) return std::nullopt;
        return host - startHost;
    }
    void mixInto(float* out, int64_t from, int64_t frames) override
    {
        for (int64_t i = 0; i < frames; ++i) out[2 * i] = out[2 * i + 1] = float(double(from + i) / outputRate / 1000);
    }
};

// An output over a fake device playing a ramp, pumped every 5 ms of a clock the test moves.
struct DryRunRig {
    double now = 0;
    FakeDevice* device = nullptr;
    SoundOutput output{[this] { return now; },
                       [this] {
                           auto made = std::make_unique<FakeDevice>(now, 0);
                           device = made.get();
                           return made;
                       },
                       false};

    DryRunRig() { output.add(std::make_shared<Ramp>()); }

    // Plays from one time to another, the device and the output taking turns every 5 ms.
    void run(double from, double to)
    {
        for (int step = 1; from + step * 0.005 <= to + 1e-9; ++step) {
            now = from + step * 0.005;
            device->playTo(now);
            output.pump();
        }
    }
};

} // namespace

TEST(SoundOutput, ADeviceRunningFastStaysWithTheClock)
{
    for (double ppm : {200.0, -200.0}) {
        double now = 0;
        FakeDevice* device = nullptr;
        SoundOutput output([&] { return now; },
                           [&] {
                               auto made = std::make_unique<FakeDevice>(now, ppm);
                               device = made.get();
                               return made;
                           },
                           false);
        auto ramp = std::make_shared<Ramp>();
        ramp->startHost = 1;
        output.add(ramp);
        double worst = 0;
        std::size_t checked = 0;
        const double minutes = 10;
        ASSERT_TRUE(output.pump());
        ASSERT_TRUE(device);
        device->heard = [&](float value, double at) {
            if (at < ramp->startHost + 1) return;  // settling, and the fade in
            worst = std::max(worst, std::abs(double(value) * 1000 - (at - ramp->startHost)));
            ++checked;
        };
        for (int step = 0; now < minutes * 60; ++step) {
            now = step * 0.005;
            device->playTo(now);
            ASSERT_TRUE(output.pump());
        }
        const std::size_t underrunsAtStart = device->underruns;
        EXPECT_LE(worst, 0.02) << ppm;
        EXPECT_GT(checked, std::size_t(minutes * 60 * outputRate * 0.9)) << ppm;
        EXPECT_LE(underrunsAtStart, std::size_t(outputRate / 10)) << ppm;  // only before the first block
    }
}

// The whole machine stalls for 100 ms (feeder and device alike), twice: the first stall runs the device dry and
// the sound is placed afresh on the clock; the device then holds as much more as it fell short, so the same stall
// again is not heard.
TEST(SoundOutput, AfterRunningDryTheDeviceHoldsWhatItFellShortBy)
{
    DryRunRig rig;
    ASSERT_TRUE(rig.output.pump());
    ASSERT_TRUE(rig.device);
    double& now = rig.now;
    FakeDevice*& device = rig.device;
    SoundOutput& output = rig.output;
    const auto run = [&](double from, double to) { rig.run(from, to); };
    run(0, 1);
    const std::size_t underrunsBefore = device->underruns;
    const int placedBefore = output.placements();

    now = 1.1;  // nobody ran for 100 ms
    device->playTo(now);
    output.pump();
    EXPECT_GT(device->underruns, underrunsBefore);
    run(1.1, 3);
    EXPECT_EQ(output.placements(), placedBefore + 1);
    EXPECT_GE(device->held_, 0.04 + 0.06);

    const std::size_t underrunsAfterFirst = device->underruns;
    now = 3.1;
    device->playTo(now);
    output.pump();
    run(3.1, 4);
    EXPECT_EQ(device->underruns, underrunsAfterFirst);
}

// A stall a little longer than the device holds runs it dry for 20 ms: less than the gap the output bends
// away, so only being told of the run dry brings the sound back on the clock, and within 40 ms.
TEST(SoundOutput, AfterOneRunDryTheSoundIsBackOnTheClockWithin40Milliseconds)
{
    DryRunRig rig;
    ASSERT_TRUE(rig.output.pump());
    ASSERT_TRUE(rig.device);
    double& now = rig.now;
    FakeDevice*& device = rig.device;
    SoundOutput& output = rig.output;
    const auto run = [&](double from, double to) { rig.run(from, to); };
    run(0, 1);
    const int placedBefore = output.placements();
    const std::size_t underrunsBefore = device->underruns;

    const double stallEnd = 1.06;  // nobody ran for 60 ms; the device held 40
    double worst = 0;
    device->heard = [&](float value, double at) {
        if (at >= stallEnd + 0.04) worst = std::max(worst, std::abs(double(value) * 1000 - at));
    };
    now = stallEnd;
    device->playTo(now);
    output.pump();
    EXPECT_GT(device->underruns, underrunsBefore);
    run(stallEnd, 3);
    EXPECT_EQ(output.placements(), placedBefore + 1);
    EXPECT_LE(worst, 0.003) << "still off the clock 40 ms after the run dry";
}

// What a device tells of its delay is not always so: it cannot tell at first, it tells of a run dry long past,
// or it tells of seconds it could not hold. None of these moves the sound off the clock or makes it hold more.
TEST(SoundOutput, ADeviceMisreportingItsDelayLeavesTheSoundOnTheClock)
{
    struct Case {
        const char* name;
        std::function<void(FakeDevice&, double)> at;  // told at every 5 ms of the clock
        int mostPlacings;  // a run dry told is placed afresh, though it then finds the sound on time
    };
    const Case cases[] = {
        {"it cannot tell for its first 0.3 s", [](FakeDevice& d, double now) { if (now < 0.006) d.untold = 60; }, 1},
        {"a run dry told that never was",
         [](FakeDevice& d, double now) {
             d.told = 0.0015;
             if (std::abs(now - 1) < 0.001) d.dry = true;
         },
         2},
        {"15 s told for half a second", [](FakeDevice& d, double now) { d.told = now > 1 && now < 1.5 ? 15 : 0; }, 1},
    };
    for (const auto& c : cases) {
        DryRunRig rig;
        ASSERT_TRUE(rig.output.pump());
        ASSERT_TRUE(rig.device);
        double worst = 0;
        rig.device->heard = [&](float value, double at) {
            // Past the start, and past the fade in after the run dry told at 1 s.
            if (at >= 0.5 && (at < 1 || at > 1.1)) worst = std::max(worst, std::abs(double(value) * 1000 - at));
        };
        for (int step = 1; step <= 600; ++step) {
            rig.now = step * 0.005;
            c.at(*rig.device, rig.now);
            rig.device->playTo(rig.now);
            rig.output.pump();
        }
        EXPECT_LE(worst, 0.003) << c.name;
        EXPECT_DOUBLE_EQ(rig.device->held_, 0.04) << c.name;
        EXPECT_LE(rig.output.placements(), c.mostPlacings) << c.name;
    }
}

TEST(SoundOutput, WithoutAServerNothingPlaysAndThatIsLoggedOnce)
{
    double now = 0;
    FoundationKit::LogCapture log;
    int made = 0;
    SoundOutput output([&] { return now; },
                       [&] {
                           ++made;
                           auto device = std::make_unique<FakeDevice>(now, 0);
                           device->opens = false;
                           return device;
                       },
                       false);
    auto ramp = std::make_shared<Ramp>();
    output.add(ramp);
    EXPECT_FALSE(output.pump());
    EXPECT_FALSE(output.pump());
    EXPECT_EQ(made, 1);
    std::size_t lines = 0;
    for (const auto& line : log.lines()) lines += line.message.find("No sound server") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

