#pragma once

#include <LibraryFeature/Data/LocalDataSource/LibraryGroupingLocalDataSourcing.h>

#include <FoundationKit/DefaultsSuite.h>

#include <string>

namespace LibraryFeature {

// The grouping kept under a key of a defaults suite (the application's own: the test suite in self-check and
// library runs).
class LibraryGroupingLocalDataSource final : public LibraryGroupingLocalDataSourcing {
public:
    LibraryGroupingLocalDataSource(FoundationKit::DefaultsSuite& suite, std::string key)
        : suite_(suite), key_(std::move(key))
    {
    }

    // Only the exact text "byProject" reads as byProject; anything else, or nothing, as byDate.
    LibraryGrouping grouping() const override;
    void setGrouping(LibraryGrouping grouping) const override;

private:
    FoundationKit::DefaultsSuite& suite_;
    std::string key_;
};

} // namespace LibraryFeature
