#pragma once

#include <LibraryFeature/Domain/UseCase/UseCaseDefaults.h>

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>
#include <vector>

namespace LibraryFeature {

// A dependency key. Only the library's coordinator sets it; read without it, the program stops. The
// recordings whose rows are on screen or about to be, nearest first: their pictures are made, and no others.
struct PicturesInSightUseCase {
    std::function<AsyncKit::Task<void>(std::vector<FoundationKit::Uuid> recordings)> execute;

    static PicturesInSightUseCase liveValue() { UseCaseDefaults::stopUninjected("PicturesInSightUseCase"); }
    static PicturesInSightUseCase previewValue() { return liveValue(); }
    // Quiet: every list on screen asks, and most tests have nothing to say about pictures.
    static PicturesInSightUseCase testValue()
    {
        return {[](std::vector<FoundationKit::Uuid>) -> AsyncKit::Task<void> { co_return; }};
    }
};

} // namespace LibraryFeature
