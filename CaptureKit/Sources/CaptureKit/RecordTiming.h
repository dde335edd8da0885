#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace CaptureKit {

// What the sound server last said of a record stream, moved onto the host clock. A monitor source hands over
// what its sink has rendered before the sink plays it, so its sound is heard `sinkLatency` after it arrives
// (the latency of such a stream is negative); any other source's sound was heard `sourceLatency` before it
// reached the stream's queue.
struct RecordTiming {
    double hostTime = 0;           // host-clock seconds at which the server took these figures
    std::int64_t writeIndex = 0;   // bytes of the stream the server had queued by then
    double sourceLatency = 0;      // seconds
    double sinkLatency = 0;        // seconds; zero unless the source is a monitor

    bool operator==(const RecordTiming&) const = default;
};

// The host-clock time at which the sample frame starting at byte `readIndex` of the stream is (or was) heard,
// by one set of figures alone: the frames between the server's write index and `readIndex` are counted at the
// nominal rate.
inline double heardTime(const RecordTiming& timing, std::int64_t readIndex, int bytesPerFrame, int rate)
{
    const double queued = double(timing.writeIndex - readIndex) / bytesPerFrame / rate;
    return timing.hostTime - timing.sourceLatency + timing.sinkLatency - queued;
}

// The server's figures come in every tenth of a second or so, each off by a few milliseconds (a sink renders
// in blocks, and the figures are taken between them). A straight line through the last few seconds of them
// gives the host time of any byte of the stream within a millisecond, and follows a source clock that runs
// apart from the host's.
class HeardClock {
public:
    HeardClock(int bytesPerFrame, int rate) : bytesPerFrame_(bytesPerFrame), rate_(rate) {}

    void add(const RecordTiming& timing)
    {
        const double frame = double(timing.writeIndex) / bytesPerFrame_;
        const double heard = heardTime(timing, timing.writeIndex, bytesPerFrame_, rate_);
        // A jump back in the stream (a flush) starts the line afresh.
        if (!points_.empty() && frame < points_.back().frame) points_.clear();
        // A stream that does not move (a monitor before its sink plays, a source held up) says nothing of
        // when its next sound is heard: those figures are left out.
        if (!points_.empty() && frame == points_.back().frame) {
            points_.pop_back();
            return;
        }
        points_.push_back({frame, heard});
        while (points_.size() > 2 && points_.back().heard - points_.front().heard > span) points_.pop_front();
    }

    std::optional<double> heard(std::int64_t readIndex) const
    {
        if (points_.empty()) return std::nullopt;
        const double frame = double(readIndex) / bytesPerFrame_;
        const double nominal = 1.0 / rate_;
        double meanFrame = 0, meanHeard = 0;
        for (const auto& p : points_) {
            meanFrame += p.frame;
            meanHeard += (p.heard - nominal * (p.frame - points_.front().frame));
        }
        meanFrame /= double(points_.size());
        meanHeard /= double(points_.size());
        // The slope against the nominal rate, from the points when they span long enough to tell.
        double slope = nominal;
        const double spread = points_.back().frame - points_.front().frame;
        if (spread >= rate_) {
            double covariance = 0, variance = 0;
            for (const auto& p : points_) {
                const double x = p.frame - meanFrame;
                covariance += x * (p.heard - nominal * (p.frame - points_.front().frame) - meanHeard);
                variance += x * x;
            }
            const double excess = covariance / variance;  // seconds per frame beyond the nominal
            // A source clock is off by a fraction of a percent; more is noise in the figures.
            if (excess > -0.005 * nominal && excess < 0.005 * nominal) slope = nominal + excess;
        }
        return meanHeard + nominal * (meanFrame - points_.front().frame) + slope * (frame - meanFrame);
    }

    static constexpr double span = 3;  // seconds of figures the line goes through

private:
    struct Point {
        double frame;  // of the stream
        double heard;  // host-clock seconds
    };
    int bytesPerFrame_;
    int rate_;
    std::deque<Point> points_;
};

} // namespace CaptureKit
