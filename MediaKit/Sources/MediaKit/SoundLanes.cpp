/*
 * Turns output frame ranges into summed stereo sound, pulling it chunk by chunk from the readers
 * of several tracks. Each track has a lane that keeps its place between calls: the segment being
 * read, a decoded chunk not yet used up, and the reader being opened for the segment after. A
 * block first places the lanes if it does not follow on, then each lane refills its chunk until
 * the block is covered. Reading and placing run through one guard that decides whether a failure
 * is thrown or mutes that lane. Only the handover of gains is locked; the rest of the state
 * belongs to the mixing thread.
 */
#include <MediaKit/SoundLanes.h>

#include <MediaKit/MediaReader.h>
#include <MediaKit/SoundReader.h>

#include <FoundationKit/Log.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <future>
#include <limits>
#include <optional>

namespace MediaKit {

namespace {

// Being the largest value, it fails every `index < segments.size()` test, so a lane not yet placed
// gives no sound.
constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

const QLoggingCategory& soundLanesLog() { return FoundationKit::logCategory("sound"); }

// A segment's reader, placed and with its first chunk read.
struct Opened {
    std::unique_ptr<SoundReader> reader;
    std::optional<SoundReader::Chunk> first;
    std::exception_ptr error;
};

// Runs on the helper thread or the mixing one, so any exception is kept in the result for begin()
// to rethrow on the mixing thread. `first` stays empty when the range holds no sound.
Opened open(const std::filesystem::path& file, int track, double from, double to)
{
    Opened opened;
    try {
        opened.reader = std::make_unique<SoundReader>(
            file, SoundReader::Options{track, SoundLanes::rate, 2, SoundReader::SampleFormat::f32});
        opened.reader->setRange(from, to);
        opened.first = opened.reader->next();
    } catch (...) {
        opened.error = std::current_exception();
    }
    return opened;
}

} // namespace

struct SoundLanes::Lane {
    Track track;
    OnError onError = OnError::raise;
    std::size_t index = none;  // the segment being read
    std::unique_ptr<SoundReader> reader;
    std::vector<float> pending;  // stereo
    int64_t pendingStart = 0;    // output frame of pending's first frame
    std::future<Opened> ahead;
    std::size_t aheadIndex = none;
    bool failed = false;
    // No mark is -1, since marks are multiples of gainStep, so this value forces the next gain()
    // to look the gain up.
    int64_t gainMark = -1;
    float gainValue = 1;

    int64_t pendingEnd() const { return pendingStart + int64_t(pending.size() / 2); }

    // Replaces pending with the chunk, which must be the stereo floats open() asks for. The
    // chunk's file time becomes an output frame: in a segment from 5 s placed at 2 s, a chunk at
    // 5.5 s starts at (2 + 5.5 - 5) * 48000 = frame 120000.
    void take(const SoundReader::Chunk& chunk)
    {
        const Segment& s = track.segments[index];
        pending.resize(std::size_t(chunk.frames) * 2);
        std::memcpy(pending.data(), chunk.bytes.data(), pending.size() * sizeof(float));
        pendingStart = std::llround((s.at + chunk.time - s.from) * rate);
    }

    // The following segment's reader opens while this one plays.
    void openAhead()
    {
        aheadIndex = index + 1;
        if (aheadIndex >= track.segments.size()) {
            aheadIndex = none;
            return;
        }
        const Segment s = track.segments[aheadIndex];
        // The task gets copies and never touches the lane. Assigning over a future still running
        // waits for its task to end, so a jump can pause here.
        ahead = std::async(std::launch::async, [file = track.file, n = track.fileTrack, s] {
            return open(file, n, s.from, s.to);
        });
    }

    // Reading from segment k on, from the file time given.
    void begin(std::size_t k, std::optional<double> fileFrom)
    {
        pending.clear();
        reader.reset();
        index = k;
        if (k >= track.segments.size()) return;
        const Segment& s = track.segments[k];
        Opened opened;
        // The reader opened ahead starts at the segment's beginning, so it serves only when no
        // other file time is asked for.
        if (aheadIndex == k && !fileFrom) {
            opened = ahead.get();
            aheadIndex = none;
        } else {
            opened = open(track.file, track.fileTrack, fileFrom.value_or(s.from), s.to);
        }
        if (opened.error) std::rethrow_exception(opened.error);
        reader = std::move(opened.reader);
        if (opened.first) take(*opened.first);
        if (aheadIndex != k + 1) openAhead();
    }

    // Output frame `at`: the segment playing there or the next to come.
    void place(int64_t at)
    {
        const double t = double(at) / rate;
        std::size_t k = 0;
        while (k < track.segments.size()) {
            const Segment& s = track.segments[k];
            // The first segment ending after t wins, so segments are expected in timeline order.
            // One ending exactly at t is passed over.
            if (s.at + (s.to - s.from) > t) break;
            ++k;
        }
        if (k >= track.segments.size()) {
            pending.clear();
            reader.reset();
            index = k;
            return;
        }
        const Segment& s = track.segments[k];
        // For a segment of 10 to 14 s placed at 3 s, output second 5 gives file time 10 + (5 - 3)
        // = 12. In a gap before the segment t - s.at is negative, and the maximum keeps the start
        // at s.from.
        begin(k, s.from + std::max(0.0, t - s.at));
    }

    // The next chunk into pending; false when the track has nothing more.
    bool fill()
    {
        pending.clear();
        while (index < track.segments.size()) {
            if (reader) {
                if (auto chunk = reader->next()) {
                    take(*chunk);
                    return true;
                }
            }
            // Reached when the reader has run out or there is none. A segment without sound leaves
            // pending empty, and the loop goes on to the one after it.
            begin(index + 1, std::nullopt);
            if (!pending.empty()) return true;
        }
        return false;
    }

    // Under OnError::silence a ReaderError mutes the lane for good: later steps, placing included,
    // are skipped. Other exceptions pass through under either setting.
    template <class Step>
    void guarded(Step step)
    {
        if (failed) return;
        try {
            step();
        } catch (const ReaderError& error) {
            if (onError == OnError::raise) throw;
            failed = true;
            pending.clear();
            reader.reset();
            qCWarning(soundLanesLog(), "A sound track of %s plays silent: %s", track.file.filename().c_str(), error.what());
        }
    }

    // Caches the gain of the current mark, so the callback runs once per 48 frames rather than for
    // each. Frame 100 has mark 96 and takes the gain at 0.002 s.
    float gain(int64_t frame)
    {
        const int64_t mark = frame - frame % gainStep;
        if (mark != gainMark) {
            gainMark = mark;
            gainValue = track.gain ? track.gain(double(mark) / rate) : 1.f;
        }
        return gainValue;
    }

    // Adds to `out`, whose first frame is `from`. Chunks ending at or before `from` are dropped
    // unheard, which is how a short skip forward catches up, and frames no chunk covers are left
    // as they were.
    void mixInto(float* out, int64_t from, int64_t to, bool gained = true)
    {
        while (true) {
            if (pending.empty() || pendingEnd() <= from) {
                bool more = false;
                guarded([&] { more = fill(); });
                if (!more) return;
                continue;
            }
            const int64_t a = std::max(from, pendingStart), b = std::min(to, pendingEnd());
            for (int64_t i = a; i < b; ++i) {
                const float g = gained ? gain(i) : 1.f;
                const std::size_t src = std::size_t(i - pendingStart) * 2, dst = std::size_t(i - from) * 2;
                out[dst] += pending[src] * g;
                out[dst + 1] += pending[src + 1] * g;
            }
            // A chunk of frames 0 to 1023 met by a block ending at 480 stays in pending, and the
            // next block takes it up from frame 480. A chunk that starts after the block waits
            // here too.
            if (pendingEnd() > to) return;  // the rest belongs to the next block
            pending.clear();
        }
    }
};

SoundLanes::SoundLanes(std::vector<Track> tracks, OnError onError) : onError_(onError)
{
    for (auto& track : tracks) {
        auto lane = std::make_unique<Lane>();
        lane->track = std::move(track);
        lane->onError = onError;
        lanes_.push_back(std::move(lane));
    }
}

// Defined here because Lane is incomplete in the header. Destroying a lane waits for a reader
// still being opened ahead.
SoundLanes::~SoundLanes() = default;

// Only stores the gains; the mixing thread moves them into the lanes in mixInto(), so a lane's
// gain never changes in the middle of a block.
void SoundLanes::setGains(std::vector<Gain> gains)
{
    std::lock_guard lock(gainsMutex_);
    newGains_ = std::move(gains);
    gainsChanged_ = true;
}

// Opens each file with a temporary reader, leaving the lanes' own readers and positions alone.
bool SoundLanes::readable() const
{
    try {
        for (const auto& lane : lanes_)
            SoundReader(lane->track.file,
                        SoundReader::Options{lane->track.fileTrack, rate, 2, SoundReader::SampleFormat::f32});
    } catch (const ReaderError&) {
        return false;
    }
    return true;
}

void SoundLanes::addGained(float* out, const float* track, int64_t from, int64_t frames, const Gain& gain)
{
    int64_t i = from;
    while (i < from + frames) {
        // Cuts the range at the marks: 100 frames from frame 100 go as 100 to 143, 144 to 191 and
        // 192 to 199, with the gains at 2, 3 and 4 ms.
        const int64_t mark = i - i % gainStep, end = std::min(from + frames, mark + gainStep);
        const float g = gain ? gain(double(mark) / rate) : 1.f;
        for (; i < end; ++i) {
            const std::size_t k = std::size_t(i - from) * 2;
            out[k] += track[k] * g;
            out[k + 1] += track[k + 1] * g;
        }
    }
}

// Shares position_ and the readers with mixInto(), so frames read by one are used up for the
// other.
void SoundLanes::readEach(std::vector<std::vector<float>>& out, int64_t from, int64_t frames)
{
    out.resize(lanes_.size());
    if (from != position_ && (position_ < 0 || from < position_ || from - position_ > rate))
        for (auto& lane : lanes_) lane->guarded([&] { lane->place(from); });
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
        out[i].assign(std::size_t(frames) * 2, 0.f);
        lanes_[i]->mixInto(out[i].data(), from, from + frames, false);
    }
    position_ = from + frames;
}

void SoundLanes::mixInto(float* out, int64_t from, int64_t frames)
{
    {
        std::lock_guard lock(gainsMutex_);
        if (gainsChanged_) {
            gainsChanged_ = false;
            for (std::size_t i = 0; i < lanes_.size(); ++i) {
                lanes_[i]->track.gain = i < newGains_.size() ? newGains_[i] : Gain{};
                // The cached value came from the old gain and would otherwise last until the next
                // mark.
                lanes_[i]->gainMark = -1;
            }
        }
    }
    // A short step forward (the player's sound catching up after an underrun) reads on and drops what it
    // passes, which is cheaper than opening the readers again; any other jump places them afresh.
    if (from != position_ && (position_ < 0 || from < position_ || from - position_ > rate))
        for (auto& lane : lanes_) lane->guarded([&] { lane->place(from); });
    for (auto& lane : lanes_) lane->mixInto(out, from, from + frames);
    position_ = from + frames;
}

} // namespace MediaKit
