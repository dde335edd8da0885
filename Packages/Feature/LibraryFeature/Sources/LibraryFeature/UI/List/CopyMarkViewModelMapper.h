#pragma once

#include <LibraryFeature/Domain/CloudCopiesSnapshot.h>
#include <LibraryFeature/UI/List/CopyMarkViewModel.h>

namespace LibraryFeature {

// A row's copy mark. A reason is appended as it stands.
struct CopyMarkViewModelMapper {
    using Input = CopyMark;
    using Output = CopyMarkViewModel;

    CopyMarkViewModel map(const CopyMark& mark) const;
};

// The foot's line: a trouble outranks every count, then no room, failures and copies on their way, in that
// order; counts of zero or below never speak.
struct CloudCopiesFootViewModelMapper {
    using Input = CopiesFoot;
    using Output = CloudCopiesFootViewModel;

    CloudCopiesFootViewModel map(const CopiesFoot& foot) const;
};

} // namespace LibraryFeature
