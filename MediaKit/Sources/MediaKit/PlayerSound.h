#pragma once

#include <MediaKit/EngineItem.h>
#include <MediaKit/SoundLanes.h>
#include <MediaKit/SoundOutput.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace MediaKit {

// A player's sound as the output mixes it. Each of the item's sound tracks is read ahead of the clock on a
// thread of its own, so the output's thread never opens or decodes a file; it only scales the tracks by their
// gains at item time (a new mix is heard from the next block) and sums them. Late reading is heard as a short
// silence, never as a stall of the stream.
class PlayerSound final : public SoundOutput::Source {
public:
    struct Item {
        std::shared_ptr<EngineItem> item;
        std::uint64_t generation = 0;  // changes with every item put into the player
        std::shared_ptr<const std::vector<SoundLanes::Track>> tracks;  // none until the file is open
    };
    // `heard`: the item time heard at a host time, or none while silent. `current`: the player's item now.
    // Both are called from the output's thread.
    PlayerSound(std::function<std::optional<double>(double)> heard, std::function<Item()> current);
    ~PlayerSound() override;

    std::optional<double> itemTime(double hostTime) override { return heard_(hostTime); }
    void mixInto(float* out, int64_t from, int64_t frames) override;
    // Whether those frames have been read and wait for the output (for tests).
    bool holds(int64_t from, int64_t frames);

private:
    void run();
    int64_t ringEnd() const { return ringStart_ + (ring_.empty() ? 0 : int64_t(ring_.front().size() / 2)); }

    std::function<std::optional<double>(double)> heard_;
    std::function<Item()> current_;

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::uint64_t generation_ = 0;
    std::shared_ptr<EngineItem> item_;
    std::shared_ptr<const std::vector<SoundLanes::Track>> tracks_;
    bool rebuild_ = false;                 // the reader makes its lanes afresh
    std::optional<int64_t> restartAt_;     // the reader starts again there
    int64_t asked_ = 0;                    // item frame the output wants next
    int64_t ringStart_ = 0;
    std::vector<std::deque<float>> ring_;  // per track, interleaved stereo, from ringStart_

    // The output's thread only.
    std::vector<SoundLanes::Gain> gains_;
    std::optional<std::uint64_t> gainsVersion_;
    std::vector<float> scratch_;

    std::thread thread_;
};

} // namespace MediaKit
