#pragma once

#include <MediaKit/SoundLanes.h>
#include <MediaKit/VideoReader.h>

#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace MediaKit {

// An engine item's pictures in item time: a file read whole, or stretches of it laid end to end. Near the end
// of a stretch the next one's reader opens (without probing the file again), seeks and decodes its first
// picture on a thread of its own while the current one plays, so a joint costs no more than any other frame;
// where the next stretch starts shortly after with no key frame between, the current reader decodes on to it
// instead, which costs less than decoding from the key frame again. One thread at a time; times are item
// seconds.
class ItemVideo {
public:
    using Segment = SoundLanes::Segment;

    // Throws ReaderError when the file cannot be read.
    ItemVideo(const std::filesystem::path& file, std::vector<Segment> segments, VideoReader::Options options);
    ~ItemVideo();

    const MediaReader::VideoTrack& track() const { return reader_->track(); }
    double duration() const { return duration_; }
    void setPlan(const Upright::Plan& plan);
    // As VideoReader's, in item time.
    void setRange(double from);
    bool decodeOnTo(double seconds);
    std::optional<VideoReader::Sample> next();
    std::optional<VideoReader::Sample> frame(double seconds, double toleranceBefore, double toleranceAfter);
    int seekCount() const { return seeks_ + reader_->seekCount(); }
    // Whether reading has come near a joint the current reader decodes on across: the gap is decoded when
    // the joint is reached, so the pictures queued before it should cover more time.
    bool nearJointDecodedOn() const;

private:
    struct Ahead {
        std::unique_ptr<VideoReader> reader;
        std::optional<VideoReader::Sample> first;
        bool failed = false;
    };
    std::size_t segmentAt(double t) const;
    // Whether the joint into segment k is crossed by the current reader decoding on, with no reader of its own.
    bool decodesOn(std::size_t k) const;
    // Makes the next segment's reader ready once reading has come near enough to the current segment's end.
    void prepare(double sourceTime);
    void openAhead();
    void dropAhead();
    // Reading moves on to the next segment; false when there is none or it cannot be read.
    bool advance();
    std::optional<VideoReader::Sample> placed(VideoReader::Sample sample) const;

    std::vector<Segment> segments_;
    double duration_ = 0;
    std::unique_ptr<VideoReader> reader_;
    std::size_t current_ = 0;
    std::optional<VideoReader::Sample> first_;  // the current segment's first picture, decoded ahead
    bool ended_ = false;
    double lastRead_ = 0;  // file time of the last picture read
    mutable std::vector<signed char> decodesOn_;  // per joint, once known: 1 when decoded on across
    std::future<Ahead> ahead_;
    std::size_t aheadIndex_ = 0;
    bool hasAhead_ = false;
    int seeks_ = 0;
};

} // namespace MediaKit
