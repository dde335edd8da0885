#include <MediaKit/ItemVideo.h>

#include <FoundationKit/Log.h>

#include <algorithm>
#include <cmath>

namespace MediaKit {

namespace {

constexpr double itemVideoSlack = 1e-6;
// The next segment's reader is made ready while the current one has this long left to read, so the two
// decoders do not both run flat out from the start.
constexpr double lead = 2.0;
// A gap this short with no key frame in it is decoded on by the current reader at the joint, rather than
// decoded again by the next segment's reader from the key frame before it. Its pictures are not converted and
// those nothing refers to are skipped, so it costs far less than the pictures queued ahead of it take to show.
constexpr double longestGapDecodedOn = 1.0;
// Before such a joint the player queues more pictures, from this long before it, to show while the gap decodes.
constexpr double queueBeforeJoint = 0.5;

const QLoggingCategory& itemVideoLog() { return FoundationKit::logCategory("player"); }

double length(const SoundLanes::Segment& s) { return s.to - s.from; }

} // namespace

ItemVideo::ItemVideo(const std::filesystem::path& file, std::vector<Segment> segments, VideoReader::Options options)
    : segments_(std::move(segments))
{
    reader_ = std::make_unique<VideoReader>(file, options);
    std::erase_if(segments_, [](const Segment& s) { return !(length(s) > 0); });
    if (segments_.empty()) {
        duration_ = reader_->track().duration;
        return;
    }
    // A stretch is cut to the pictures the file has.
    for (auto& s : segments_) s.to = std::min(s.to, std::max(s.from, reader_->track().duration));
    duration_ = segments_.back().at + length(segments_.back());
}

ItemVideo::~ItemVideo() { dropAhead(); }

void ItemVideo::setPlan(const Upright::Plan& plan) { reader_->setPlan(plan); }

std::size_t ItemVideo::segmentAt(double t) const
{
    for (std::size_t k = 0; k < segments_.size(); ++k)
        if (segments_[k].at + length(segments_[k]) > t + itemVideoSlack) return k;
    return segments_.size() - 1;
}

void ItemVideo::dropAhead()
{
    if (!hasAhead_) return;
    hasAhead_ = false;
    ahead_.wait();
    ahead_ = {};
}

bool ItemVideo::decodesOn(std::size_t k) const
{
    if (k == 0 || k >= segments_.size()) return false;
    if (decodesOn_.empty()) decodesOn_.assign(segments_.size(), -1);
    if (decodesOn_[k] < 0) {
        const Segment& from = segments_[k - 1];
        const Segment& to = segments_[k];
        decodesOn_[k] = to.from >= from.to && to.from - from.to <= longestGapDecodedOn
                     && reader_->decodesOnFrom(from.to, to.from);
    }
    return decodesOn_[k] > 0;
}

bool ItemVideo::nearJointDecodedOn() const
{
    return !segments_.empty() && current_ + 1 < segments_.size()
        && lastRead_ >= segments_[current_].to - queueBeforeJoint && decodesOn(current_ + 1);
}

void ItemVideo::prepare(double sourceTime)
{
    if (current_ + 1 >= segments_.size() || sourceTime < segments_[current_].to - lead) return;
    if (!decodesOn(current_ + 1)) openAhead();
}

void ItemVideo::openAhead()
{
    if (hasAhead_ && aheadIndex_ == current_ + 1) return;
    dropAhead();
    if (current_ + 1 >= segments_.size()) return;
    aheadIndex_ = current_ + 1;
    hasAhead_ = true;
    const Segment s = segments_[aheadIndex_];
    ahead_ = std::async(std::launch::async, [probe = reader_->probe(), file = reader_->path(), plan = reader_->plan(), s] {
        Ahead ahead;
        try {
            ahead.reader = std::make_unique<VideoReader>(probe);
            ahead.reader->setPlan(plan);
            ahead.reader->setRange(s.from, s.to);
            ahead.first = ahead.reader->next();
        } catch (const ReaderError& error) {
            ahead.failed = true;
            qCWarning(itemVideoLog(), "The pictures of %s from %f cannot be read; the last one holds: %s",
                      file.filename().c_str(), s.from, error.what());
        }
        return ahead;
    });
}

bool ItemVideo::advance()
{
    if (current_ + 1 >= segments_.size()) return false;
    const Segment& next = segments_[current_ + 1];
    if (!(hasAhead_ && aheadIndex_ == current_ + 1) && decodesOn(current_ + 1)
        && reader_->decodeOnTo(next.from, next.to)) {
        ++current_;
        first_.reset();
        return true;
    }
    openAhead();
    Ahead ahead = ahead_.get();
    hasAhead_ = false;
    if (ahead.failed) return false;
    seeks_ += reader_->seekCount();
    ++current_;
    if (ahead.reader->plan() != reader_->plan()) {
        // The look changed meanwhile: the first picture is decoded again in it.
        ahead.reader->setPlan(reader_->plan());
        ahead.reader->setRange(segments_[current_].from, segments_[current_].to);
        ahead.first.reset();
    }
    reader_ = std::move(ahead.reader);
    first_ = std::move(ahead.first);
    prepare(segments_[current_].from);
    return true;
}

// A picture of the file placed in item time, cut to its segment.
std::optional<VideoReader::Sample> ItemVideo::placed(VideoReader::Sample sample) const
{
    const Segment& s = segments_[current_];
    const double start = std::max(s.at, s.at + (sample.time - s.from));
    const double end = std::min(s.at + length(s), s.at + (sample.time + sample.duration - s.from));
    if (end <= start + itemVideoSlack) return std::nullopt;
    sample.time = start;
    sample.duration = end - start;
    return sample;
}

void ItemVideo::setRange(double from)
{
    if (segments_.empty()) {
        reader_->setRange(from);
        return;
    }
    const std::size_t k = segmentAt(from);
    ended_ = false;
    // Fallen behind across a joint: the next segment's reader is ready (or the current one decodes on to it),
    // and may read on to the time unsought.
    if (k == current_ + 1 && ((hasAhead_ && aheadIndex_ == k) || decodesOn(k)) && advance() && decodeOnTo(from))
        return;
    const Segment& s = segments_[k];
    first_.reset();
    if (k != current_) dropAhead();
    current_ = k;
    const double at = std::clamp(s.from + (from - s.at), s.from, s.to);
    reader_->setRange(at, s.to);
    lastRead_ = at;
    prepare(at);
}

bool ItemVideo::decodeOnTo(double seconds)
{
    if (segments_.empty()) return reader_->decodeOnTo(seconds);
    if (!std::isfinite(seconds) || ended_ || segmentAt(seconds) != current_) return false;
    const Segment& s = segments_[current_];
    if (first_) {
        // The segment's first picture is at hand: read on from it.
        if (first_->time + first_->duration > s.from + (seconds - s.at) + itemVideoSlack) return true;
        first_.reset();
    }
    return reader_->decodeOnTo(s.from + (seconds - s.at), s.to);
}

std::optional<VideoReader::Sample> ItemVideo::next()
{
    if (segments_.empty()) return reader_->next();
    while (!ended_) {
        std::optional<VideoReader::Sample> sample;
        if (first_) {
            sample = std::move(first_);
            first_.reset();
        } else {
            sample = reader_->next();
        }
        const Segment& s = segments_[current_];
        if (!sample || sample->time >= s.to - itemVideoSlack) {
            if (!advance()) ended_ = true;
            continue;
        }
        lastRead_ = sample->time;
        if (!hasAhead_) prepare(sample->time);
        if (auto shown = placed(std::move(*sample))) return shown;
    }
    return std::nullopt;
}

std::optional<VideoReader::Sample> ItemVideo::frame(double seconds, double toleranceBefore, double toleranceAfter)
{
    if (segments_.empty()) return reader_->frame(seconds, toleranceBefore, toleranceAfter);
    const std::size_t k = segmentAt(seconds);
    const Segment& s = segments_[k];
    if (k != current_) dropAhead();
    current_ = k;
    first_.reset();
    ended_ = false;
    // Past the end the last picture stays; tolerances never reach outside the segment.
    const double at = std::clamp(s.from + (seconds - s.at), s.from, std::max(s.from, s.to - 1e-3));
    const double before = std::min(std::max(toleranceBefore, 0.0), at - s.from);
    const double after = std::min(std::max(toleranceAfter, 0.0), std::max(0.0, s.to - at - 1e-3));
    auto sample = reader_->frame(at, before, after);
    lastRead_ = at;
    prepare(at);
    if (!sample) return std::nullopt;
    return placed(std::move(*sample));
}

} // namespace MediaKit
