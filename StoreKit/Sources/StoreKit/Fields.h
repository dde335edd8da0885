#pragma once

#include <string_view>
#include <tuple>

namespace StoreKit {

// The fields of a record by name, for readable test failures: `STOREKIT_FIELDS(list, search, isObserving)`
// inside a state (or an action payload) lets a failing TestStore say which field differs and how. Records
// without it still compare; they are only described as a whole.
template <class... Fields>
struct FieldList {
    std::string_view names; // "list, search, isObserving", as written in the macro
    std::tuple<const Fields&...> values;
};

template <class... Fields>
FieldList<Fields...> makeFieldList(std::string_view names, const Fields&... values)
{
    return {names, std::tuple<const Fields&...>(values...)};
}

} // namespace StoreKit

#define STOREKIT_FIELDS(...)                                                                                  \
    auto storeFields() const { return ::StoreKit::makeFieldList(#__VA_ARGS__, __VA_ARGS__); }
