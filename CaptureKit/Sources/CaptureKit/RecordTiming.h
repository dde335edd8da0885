#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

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
//
// A monitor's figures are never early, only late: the server stamps them after it took them, and what the
// monitor holds back in case its sink rewinds (half a block or so, now and then) is counted in no latency it
// reports. A line through all of them would come out late by however many of them were; for such figures the
// line goes through the earliest.
class HeardClock {
public:
    enum class Figures { spread, lateOnly };

    HeardClock(int bytesPerFrame, int rate, Figures figures = Figures::spread)
        : bytesPerFrame_(bytesPerFrame), rate_(rate), figures_(figures)
    {
    }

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
        if (figures_ == Figures::spread || points_.size() < 3) return fit(points_).at(frame);
        // The figures close to the earliest few (not to the one earliest, which may be off itself) make the
        // line. Which those are is judged first against the nominal slope, loosely enough that a drifting
        // source clock keeps them all (the slope through all the figures would tilt wherever the late ones
        // bunch at one end), then within a millisecond of the line they made.
        Line line{points_.front().frame, points_.front().heard, 1.0 / rate_};
        for (const double tolerance : {roughTolerance, lateTolerance}) {
            std::vector<double> residuals;
            for (const auto& p : points_) residuals.push_back(p.heard - line.at(p.frame));
            std::vector<double> sorted = residuals;
            std::nth_element(sorted.begin(), sorted.begin() + 2, sorted.end());
            const double limit = sorted[2] + tolerance;
            std::vector<Point> earliest;
            for (std::size_t i = 0; i < points_.size(); ++i)
                if (residuals[i] <= limit) earliest.push_back(points_[i]);
            line = fit(earliest);
        }
        return line.at(frame);
    }

    static constexpr double span = 3;               // seconds of figures the line goes through
    static constexpr double lateTolerance = 0.001;  // seconds; how far late figures still count as on time
    static constexpr double roughTolerance = 0.0025;  // the same against the nominal slope: half what a monitor
                                                       // holds back

private:
    struct Point {
        double frame;  // of the stream
        double heard;  // host-clock seconds
    };
    struct Line {
        double frame;  // a frame the line goes through...
        double heard;  // ...at this host time
        double slope;  // seconds per frame
        double at(double f) const { return heard + slope * (f - frame); }
    };

    // The least-squares line through the points; its slope is the nominal one unless they span long enough
    // to tell.
    template <class Points>
    Line fit(const Points& points) const
    {
        const double nominal = 1.0 / rate_;
        const double origin = points.front().frame;
        double meanFrame = 0, meanHeard = 0;
        for (const auto& p : points) {
            meanFrame += p.frame;
            meanHeard += (p.heard - nominal * (p.frame - origin));
        }
        meanFrame /= double(points.size());
        meanHeard /= double(points.size());
        double slope = nominal;
        double lowest = points.front().frame, highest = points.front().frame;
        for (const auto& p : points) {
            lowest = std::min(lowest, p.frame);
            highest = std::max(highest, p.frame);
        }
        if (highest - lowest >= rate_) {
            double covariance = 0, variance = 0;
            for (const auto& p : points) {
                const double x = p.frame - meanFrame;
                covariance += x * (p.heard - nominal * (p.frame - origin) - meanHeard);
                variance += x * x;
            }
            const double excess = covariance / variance;  // seconds per frame beyond the nominal
            // A source clock is off by a fraction of a percent; more is noise in the figures.
            if (excess > -0.005 * nominal && excess < 0.005 * nominal) slope = nominal + excess;
        }
        return {meanFrame, meanHeard + nominal * (meanFrame - origin), slope};
    }

    int bytesPerFrame_;
    int rate_;
    Figures figures_;
    std::deque<Point> points_;
};

} // namespace CaptureKit
