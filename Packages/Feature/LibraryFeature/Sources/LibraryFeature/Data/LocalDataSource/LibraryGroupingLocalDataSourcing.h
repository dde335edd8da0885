#pragma once

#include <LibraryFeature/Domain/LibraryGrouping.h>

namespace LibraryFeature {

// The list's kept grouping. Any thread.
class LibraryGroupingLocalDataSourcing {
public:
    virtual ~LibraryGroupingLocalDataSourcing() = default;

    virtual LibraryGrouping grouping() const = 0;
    virtual void setGrouping(LibraryGrouping grouping) const = 0;
};

} // namespace LibraryFeature
