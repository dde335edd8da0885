#pragma once

#include <StoreKit/Fields.h>

namespace EditorFeature {

// What the header bar draws. The bar and its mapper come with the header's own screen; until then the state
// holds the empty model it starts from.
struct HeaderViewModel {
    static const HeaderViewModel& empty()
    {
        static const HeaderViewModel model;
        return model;
    }

    bool operator==(const HeaderViewModel&) const = default;
};

} // namespace EditorFeature
