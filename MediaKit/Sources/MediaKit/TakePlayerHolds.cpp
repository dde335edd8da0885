// The take player's held pictures: the outgoing side of every transition, kept as a still picture.

#include <MediaKit/HeldPictures.h>
#include <MediaKit/TakePlayer.h>
#include <MediaKit/Upright.h>

#include <AsyncKit/MainExecutor.h>
#include <AsyncKit/Task.h>
#include <FoundationKit/Log.h>
#include <FoundationKit/NumberText.h>

#include <limits>

namespace MediaKit {

namespace {

const QLoggingCategory& holdsLog() { return FoundationKit::logCategory("player"); }

// Held pictures are drawn zoomed, so a stage-sized one would blur.
constexpr double heldSide = 1920;
// Several pictures may be made at once, each by a generator of its own.
constexpr int heldDecoders = 2;

// The picture at the time, else the nearest one before it.
std::optional<Frame> heldPicture(const std::filesystem::path& file, double time)
{
    auto generator = Upright::generator(file, FoundationKit::Size{heldSide, heldSide}, heldDecoders);
    if (auto exact = generator->picture(time, 0, 0)) return exact;
    return generator->picture(time, std::numeric_limits<double>::infinity(), 0);
}

} // namespace

void TakePlayer::hold()
{
    const auto wanted = HeldPictures::wanted(reel_);
    for (auto it = holds_.begin(); it != holds_.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        it = holds_.erase(it);
        emit holdsChanged();
    }
    for (const auto& [id, at] : wanted) {
        if (holding_.count(id)) continue;
        const Seen source = seen(at);
        if (const auto held = holds_.find(id);
            held != holds_.end() && HeldPictures::current(held->second.at, held->second.of, at, source.of))
            continue;
        holding_.insert(id);
        AsyncKit::spawn(AsyncKit::mainExecutor(),
                        [weak = weak_from_this(), source, id = id, at = at]() -> AsyncKit::Task<void> {
                            co_await AsyncKit::onPool();
                            auto picture = heldPicture(source.url, source.time);
                            if (!picture)
                                qCWarning(holdsLog(), "No picture of %s at %s to hold", source.url.filename().c_str(),
                                          FoundationKit::shortestText(source.time).c_str());
                            co_await AsyncKit::onMain();
                            auto self = weak.lock();
                            if (!self) co_return;
                            self->holding_.erase(id);
                            if (!picture) co_return;
                            self->holds_[id] = {at, source.of, std::make_shared<const QImage>(picture->image())};
                            emit self->holdsChanged();
                            self->hold();
                        });
    }
}

} // namespace MediaKit
