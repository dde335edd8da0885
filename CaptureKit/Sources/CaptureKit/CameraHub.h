#pragma once

#include <CaptureKit/CameraSource.h>

#include <AsyncKit/AsyncStream.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CaptureKit {

// Opens each camera once for the whole process and fans its frames out to every reader: a camera usually
// streams to one reader, while previews and recorders each want their own. The camera runs at the highest
// preset and rate any reader asked for (a reader that asks more restarts it; one that leaves never lowers
// it) and closes when its last reader leaves. Every reader shares the same frames, each keeping only its
// newest few unread ones. Safe from any thread.
class CameraHub {
public:
    // The cameras there are now.
    using Lister = std::function<std::vector<std::shared_ptr<CameraSource>>()>;

    explicit CameraHub(Lister lister);
    ~CameraHub();
    CameraHub(const CameraHub&) = delete;
    CameraHub& operator=(const CameraHub&) = delete;

    // The process's hub over liveSources().
    static CameraHub& shared();
    // The synthetic camera while it is listed, then every V4L2 capture node.
    static std::vector<std::shared_ptr<CameraSource>> liveSources();

    // The mode a preset gives on the camera, asked of the device without streaming. Throws CameraError.
    CameraMode mode(const std::string& id, CameraPreset preset, std::optional<double> rate = std::nullopt);

    // A new reader of the camera's frames, opening the camera when nobody reads it yet. The reader leaves by
    // dropping the stream (or cancelling the task that reads it); the stream ends when the camera stops
    // sending (unplugged). Throws CameraError: gone for an id not in the current list.
    AsyncKit::AsyncStream<CameraFrame> open(const std::string& id, CameraPreset preset,
                                            std::optional<double> rate = std::nullopt, std::size_t newest = 1);

    // The mode the camera streams in while it is open.
    std::optional<CameraMode> openMode(const std::string& id) const;
    std::size_t readerCount(const std::string& id) const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

} // namespace CaptureKit
