#pragma once

#include <LibraryFeature/Domain/LibraryGrouping.h>

#include <functional>

namespace LibraryFeature {

// A dependency key with a real live value: the grouping kept under "libraryGrouping" in the application's
// defaults suite, read afresh on each call.
struct GetLibraryGroupingUseCase {
    std::function<LibraryGrouping()> execute;

    static GetLibraryGroupingUseCase liveValue();
    static GetLibraryGroupingUseCase previewValue() { return liveValue(); }
    // byDate, without a report.
    static GetLibraryGroupingUseCase testValue()
    {
        return {[] { return LibraryGrouping::byDate; }};
    }
};

} // namespace LibraryFeature
