#pragma once

#include <RodeDid/CursorPath.h>
#include <RodeDid/CursorTrack.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace MediaKit {

// The preview's sample path, kept until the smoothing or the chosen pictures change.
class CursorPreviewPathCache {
public:
    using Key = std::pair<double, std::vector<std::string>>;

    // Builds and keeps a path unless the cache already matches.
    void refresh(double smoothing, const std::vector<RodeDid::CursorTrack::Look>& looks);

    // The kept path when it matches; otherwise a fresh one, not kept.
    RodeDid::CursorPath activePath(double smoothing, const std::vector<RodeDid::CursorTrack::Look>& looks) const;

    // The kept path when it was made for this smoothing and these chosen pictures (see lookKey); else null.
    const RodeDid::CursorPath* kept(double smoothing, const std::vector<std::string>& lookKey) const;

    const std::optional<Key>& key() const { return key_; }
    // How many paths were built, kept or not.
    int builds() const { return builds_; }

private:
    bool matches(const Key& key) const;

    std::optional<Key> key_;
    std::optional<RodeDid::CursorPath> path_;
    mutable int builds_ = 0;
};

} // namespace MediaKit
