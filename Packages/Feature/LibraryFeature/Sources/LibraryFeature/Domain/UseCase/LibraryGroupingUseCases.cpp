#include "LibraryFeature/Domain/UseCase/GetLibraryGroupingUseCase.h"
#include "LibraryFeature/Domain/UseCase/SetLibraryGroupingUseCase.h"

#include "LibraryFeature/Data/LocalDataSource/LibraryGroupingLocalDataSource.h"

namespace LibraryFeature {

namespace {

// Made afresh for each call; the suite is the application's (the test suite in self-check and library runs).
LibraryGroupingLocalDataSource groupingSource()
{
    return LibraryGroupingLocalDataSource(FoundationKit::DefaultsSuite::tavro(), "libraryGrouping");
}

} // namespace

GetLibraryGroupingUseCase GetLibraryGroupingUseCase::liveValue()
{
    return {[] { return groupingSource().grouping(); }};
}

SetLibraryGroupingUseCase SetLibraryGroupingUseCase::liveValue()
{
    return {[](LibraryGrouping grouping) { groupingSource().setGrouping(grouping); }};
}

} // namespace LibraryFeature
