/*
 * Keeps one built path beside the smoothing and pictures it was made from, and compares both
 * exactly. Only refresh() replaces the pair; the const lookups leave it alone.
 */
#include "CursorPreviewPathCache.h"

#include "CursorPreviewSample.h"

namespace MediaKit {

bool CursorPreviewPathCache::matches(const Key& key) const { return key_ && *key_ == key && path_; }

void CursorPreviewPathCache::refresh(double smoothing, const std::vector<RodeDid::CursorTrack::Look>& looks) {
    Key key{smoothing, CursorPreviewSample::lookKey(looks)};
    if (matches(key)) return;
    ++builds_;
    // The key is set after the path, so a build that throws leaves the old pair matching.
    path_ = CursorPreviewSample::makePath(looks, smoothing);
    key_ = std::move(key);
}

const RodeDid::CursorPath* CursorPreviewPathCache::kept(double smoothing, const std::vector<std::string>& lookKey) const {
    return key_ && path_ && key_->first == smoothing && key_->second == lookKey ? &*path_ : nullptr;
}

RodeDid::CursorPath CursorPreviewPathCache::activePath(double smoothing,
                                                       const std::vector<RodeDid::CursorTrack::Look>& looks) const {
    if (matches({smoothing, CursorPreviewSample::lookKey(looks)})) return *path_;
    // Counted here too, though this path goes to the caller and isn't kept.
    ++builds_;
    return CursorPreviewSample::makePath(looks, smoothing);
}

} // namespace MediaKit
