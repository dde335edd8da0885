#pragma once

#include "RecordingFeature/Domain/Model/CameraDevice.h"
#include "RecordingFeature/Domain/UseCase/UseCaseDefaults.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <StoreKit/Issues.h>

#include <functional>
#include <vector>

namespace RecordingFeature {

// The cameras now and after every change; a slow reader sees only the newest list.
struct StreamCamerasUseCase {
    std::function<AsyncKit::Task<AsyncKit::AsyncStream<std::vector<CameraDevice>>>()> execute;

    static StreamCamerasUseCase liveValue()
    {
        StoreKit::fatalStop("StreamCamerasUseCase must be injected by RecordingModule.");
    }
    // Reports nothing: a screen in a test without cameras simply sees none.
    static StreamCamerasUseCase testValue()
    {
        return {[]() -> AsyncKit::Task<AsyncKit::AsyncStream<std::vector<CameraDevice>>> {
            co_return UseCaseDefaults::finishedStream<std::vector<CameraDevice>>();
        }};
    }
};

} // namespace RecordingFeature
