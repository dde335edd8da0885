#pragma once

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <MediaKit/TakePlayer.h>
#include <RodeDid/Camera.h>
#include <RodeDid/Take.h>

namespace EditorFeature {

// The player shown in one editor scene. Its one real form plays through MediaKit's take player; the stage
// and the panel's samples draw only that form and count any other player as none. Tests put stand-ins in
// its place to steer when pictures and readiness come. Every call is made on the GUI thread.
class ScenePlayer {
public:
    using Image = MediaKit::TakePlayer::Image;
    using Legacy = MediaKit::TakePlayer::Legacy;
    using Standing = MediaKit::TakePlayer::Standing;
    using Pictures = MediaKit::TakePlayer::Pictures;

    virtual ~ScenePlayer() = default;

    // Brings the running player up to date with a changed take, without making a new one.
    virtual void apply(const RodeDid::Take& take) = 0;
    // Ends the player for good: both streams finish. A second call changes nothing.
    virtual void close() = 0;

    // What it shows at its playhead now; none when no picture can be made.
    virtual AsyncKit::Task<Image> still() = 0;
    // The hand-over to a successor after `putting` seconds were put in at take time `in`; changes nothing.
    virtual Legacy legacy(double putting, double in, Image picture, Image standing) const = 0;
    // Returns once the player can show a picture (or gave up waiting), seeked to its playhead. Never fails.
    virtual AsyncKit::Task<void> ready() = 0;

    virtual double time() const = 0;
    // While playing, the position shown now; otherwise time().
    virtual double now() const = 0;
    virtual void scrub(double to) = 0;
    virtual void previewRange(double fromOutput, double toOutput) = 0;
    virtual void toggle() = 0;
    virtual void play() = 0;
    virtual void rest() = 0;

    // A still of the take at a time; none when it makes none.
    virtual AsyncKit::Task<Image> picture(double at) = 0;
    // The take's zoom camera.
    virtual const RodeDid::Camera& camera() const = 0;

    // The current value first, then every change, until the player is closed.
    virtual AsyncKit::AsyncStream<Standing> standing() const = 0;
    virtual AsyncKit::AsyncStream<Pictures> pictures() const = 0;
};

} // namespace EditorFeature
