#pragma once

#include <LibraryFeature/Domain/UseCase/UseCaseDefaults.h>
#include <LibraryFeature/Domain/TrashedRecording.h>

#include <AsyncKit/AsyncStream.h>

#include <functional>

namespace LibraryFeature {

// A dependency key. Only the library's coordinator sets it; read without it, the program stops.
// Newest receipt only: of several recordings trashed in quick succession a slow reader sees the last.
struct StreamTrashedRecordingsUseCase {
    std::function<AsyncKit::AsyncStream<TrashedRecording>()> execute;

    static StreamTrashedRecordingsUseCase liveValue()
    {
        UseCaseDefaults::stopUninjected("StreamTrashedRecordingsUseCase");
    }
    static StreamTrashedRecordingsUseCase previewValue() { return liveValue(); }
    static StreamTrashedRecordingsUseCase testValue()
    {
        return {[](auto&&...) {
            UseCaseDefaults::report("StreamTrashedRecordingsUseCase");
            return UseCaseDefaults::finished<TrashedRecording>();
        }};
    }
};

} // namespace LibraryFeature
