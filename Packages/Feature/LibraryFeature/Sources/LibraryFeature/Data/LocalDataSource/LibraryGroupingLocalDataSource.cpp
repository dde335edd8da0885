/*
 * Keeps the grouping as text in a defaults suite.
 */
#include "LibraryFeature/Data/LocalDataSource/LibraryGroupingLocalDataSource.h"

namespace LibraryFeature {

LibraryGrouping LibraryGroupingLocalDataSource::grouping() const
{
    const auto text = suite_.string(key_);
    if (!text) return LibraryGrouping::byDate;
    // Text that names no grouping falls back just as a missing value does, so a reader never has
    // to handle a failure.
    return fromString(FoundationKit::EnumTag<LibraryGrouping>{}, *text).value_or(LibraryGrouping::byDate);
}

void LibraryGroupingLocalDataSource::setGrouping(LibraryGrouping grouping) const
{
    suite_.set(key_, std::string(toString(grouping)));
}

} // namespace LibraryFeature
