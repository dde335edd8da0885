#pragma once

#include <LibraryFeature/Domain/LibraryGrouping.h>

#include <functional>

namespace LibraryFeature {

// A dependency key with a real live value: keeps "byDate" or "byProject" under "libraryGrouping" in the
// application's defaults suite, where GetLibraryGroupingUseCase reads it.
struct SetLibraryGroupingUseCase {
    std::function<void(LibraryGrouping)> execute;

    static SetLibraryGroupingUseCase liveValue();
    static SetLibraryGroupingUseCase previewValue() { return liveValue(); }
    // Does nothing, without a report.
    static SetLibraryGroupingUseCase testValue()
    {
        return {[](LibraryGrouping) {}};
    }
};

} // namespace LibraryFeature
