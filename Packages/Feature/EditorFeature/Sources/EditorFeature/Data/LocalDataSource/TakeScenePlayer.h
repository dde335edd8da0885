#pragma once

#include "EditorFeature/Domain/Model/ScenePlayer.h"

#include <MediaKit/TakePlayer.h>

#include <memory>

namespace EditorFeature {

// The scene's player in the running program: MediaKit's take player, which knows nothing of the editor,
// reached through the calls the editor makes.
class TakeScenePlayer final : public ScenePlayer {
public:
    explicit TakeScenePlayer(std::shared_ptr<MediaKit::TakePlayer> player);

    // The take player a scene player plays through; none for any other player (a stand-in counts as none).
    static std::shared_ptr<MediaKit::TakePlayer> takePlayer(const std::shared_ptr<ScenePlayer>& player);
    const std::shared_ptr<MediaKit::TakePlayer>& player() const { return player_; }

    void apply(const RodeDid::Take& take) override;
    void close() override;
    AsyncKit::Task<Image> still() override;
    Legacy legacy(double putting, double in, Image picture, Image standing) const override;
    AsyncKit::Task<void> ready() override;
    double time() const override;
    double now() const override;
    void scrub(double to) override;
    void previewRange(double fromOutput, double toOutput) override;
    void toggle() override;
    void play() override;
    void rest() override;
    AsyncKit::Task<Image> picture(double at) override;
    const RodeDid::Camera& camera() const override;
    AsyncKit::AsyncStream<Standing> standing() const override;
    AsyncKit::AsyncStream<Pictures> pictures() const override;

private:
    std::shared_ptr<MediaKit::TakePlayer> player_;
};

} // namespace EditorFeature
