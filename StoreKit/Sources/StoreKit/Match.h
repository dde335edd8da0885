#pragma once

#include <variant>

namespace StoreKit {

namespace detail {
template <class First, class... Rest>
struct LastOf {
    using type = typename LastOf<Rest...>::type;
};
template <class Last>
struct LastOf<Last> {
    using type = Last;
};
} // namespace detail

// Follows a path of cases through nested action variants and answers the innermost value, or null when the
// action is not on that path. A parent recognising its grandchild's action:
//
//     if (auto* dropped = match<PiecesReducer::Action, EndsReducer::Action, EndsReducer::View,
//                               EndsReducer::Dropped>(action)) ...
template <class First, class... Rest, class Variant>
const typename detail::LastOf<First, Rest...>::type* match(const Variant& action)
{
    const First* first = std::get_if<First>(&action);
    if constexpr (sizeof...(Rest) == 0) {
        return first;
    } else {
        if (!first) return nullptr;
        return match<Rest...>(*first);
    }
}

} // namespace StoreKit
