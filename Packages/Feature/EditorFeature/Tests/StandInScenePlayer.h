/*
 * Stands in for a ScenePlayer whose answers are plain public fields a test sets beforehand, and
 * whose calls it reads afterwards. Control runs two ways: the code under test calls the overrides,
 * while the test pushes values to open streams with send(). Both streams work alike: a new reader
 * first gets the latest value, then each one sent, until close() finishes it. Const overrides also
 * keep notes, which is why several fields are mutable.
 */
#pragma once

#include <EditorFeature/Domain/Model/ScenePlayer.h>

#include <AsyncKit/Executor.h>
#include <AsyncKit/TestClock.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace PlayerTests {

using EditorFeature::ScenePlayer;

// A scene player the test steers: ready() sleeps `readyAfter` on the test clock (a cancelled task wakes at
// once, as the real one stops waiting), still() answers `stillImage`, legacy() notes its arguments, and the two
// streams carry what send() gives. Every call is noted by name.
class StandInScenePlayer final : public ScenePlayer {
public:
    // The clock is held by reference and must outlive the player.
    StandInScenePlayer(AsyncKit::TestClock& clock, std::optional<Legacy> after = std::nullopt)
        : after(std::move(after)), clock_(clock)
    {
    }

    // The arguments of the latest legacy() call; a further call replaces them.
    struct LegacyAsked {
        double putting = 0;
        double in = 0;
        Image picture;
        Image standing;
    };

    std::optional<Legacy> after;
    // At 0, ready() ends without touching the clock; above 0, the test must advance the clock
    // before it ends.
    double readyAfter = 0;
    Image stillImage;
    mutable std::optional<LegacyAsked> legacyAsked;
    std::vector<RodeDid::Take> applied;
    // legacy(), time(), now() and camera() add nothing here. Numbers are written by std::to_string
    // with six decimals, so scrub(1.5) is noted as "scrub 1.500000".
    mutable std::vector<std::string> calls;
    Standing standingNow;
    Pictures picturesNow;
    double timeNow = 0;
    double nowNow = 0;
    // Run by time() before timeNow is read, so it can change the very value that call returns.
    std::function<void()> onTime;
    RodeDid::Camera zoom;
    // Looked up by the exact double: a time that differs in its last bit finds nothing, and
    // picture() then answers null.
    std::map<double, Image> stills;

    bool isClosed() const { return closed_; }

    void send(Standing standing)
    {
        // Stored before it is passed on, so a reader that comes later starts from this value.
        standingNow = standing;
        for (const auto& reader : standingReaders_) reader.yield(standing);
    }
    void send(Pictures pictures)
    {
        picturesNow = pictures;
        for (const auto& reader : picturesReaders_) reader.yield(pictures);
    }
    // Readers of either stream still reading.
    int openReaders() const
    {
        int open = 0;
        for (const auto& reader : standingReaders_) open += reader.isOpen();
        for (const auto& reader : picturesReaders_) open += reader.isOpen();
        return open;
    }

    void apply(const RodeDid::Take& take) override
    {
        calls.push_back("apply");
        applied.push_back(take);
    }
    void close() override
    {
        calls.push_back("close");
        // Remembered so that a stream asked for after closing ends at once, without a first value.
        closed_ = true;
        for (const auto& reader : standingReaders_) reader.finish();
        for (const auto& reader : picturesReaders_) reader.finish();
    }
    AsyncKit::Task<Image> still() override
    {
        calls.push_back("still");
        co_return stillImage;
    }
    Legacy legacy(double putting, double in, Image picture, Image standing) const override
    {
        legacyAsked = LegacyAsked{putting, in, picture, standing};
        Legacy legacy;
        // With timeNow at 3 and `putting` at 0.5 the answer's time is 3.5; `in` and `standing` are
        // only noted.
        legacy.time = timeNow + putting;
        legacy.picture = picture;
        return legacy;
    }
    AsyncKit::Task<void> ready() override
    {
        calls.push_back("ready");
        if (readyAfter > 0) (void)co_await clock_.sleep(readyAfter);
    }
    double time() const override
    {
        if (onTime) onTime();
        return timeNow;
    }
    double now() const override { return nowNow; }
    void scrub(double to) override { calls.push_back("scrub " + std::to_string(to)); }
    void previewRange(double from, double to) override
    {
        calls.push_back("previewRange " + std::to_string(from) + " " + std::to_string(to));
    }
    void toggle() override { calls.push_back("toggle"); }
    void play() override { calls.push_back("play"); }
    void rest() override { calls.push_back("rest"); }
    AsyncKit::Task<Image> picture(double at) override
    {
        calls.push_back("picture");
        auto found = stills.find(at);
        co_return found == stills.end() ? nullptr : found->second;
    }
    const RodeDid::Camera& camera() const override { return zoom; }
    AsyncKit::AsyncStream<Standing> standing() const override
    {
        calls.push_back("standing");
        // Unbounded, so several values sent before the reader runs all reach it in order.
        auto [stream, reader] = AsyncKit::AsyncStream<Standing>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        if (closed_) reader.finish();
        else reader.yield(standingNow);
        standingReaders_.push_back(reader);
        // A structured binding is not moved implicitly on return, so the move is spelled out.
        return std::move(stream);
    }
    AsyncKit::AsyncStream<Pictures> pictures() const override
    {
        calls.push_back("pictures");
        auto [stream, reader] = AsyncKit::AsyncStream<Pictures>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        if (closed_) reader.finish();
        else reader.yield(picturesNow);
        picturesReaders_.push_back(reader);
        return std::move(stream);
    }

private:
    AsyncKit::TestClock& clock_;
    bool closed_ = false;
    mutable std::vector<AsyncKit::AsyncStream<Standing>::Continuation> standingReaders_;
    mutable std::vector<AsyncKit::AsyncStream<Pictures>::Continuation> picturesReaders_;
};

} // namespace PlayerTests
