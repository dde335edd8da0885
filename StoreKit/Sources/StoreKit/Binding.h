#pragma once

#include <functional>

namespace StoreKit {

// A two-way connection for a control: reads a state field, and turns a write into a view action (or into
// nothing, where the screen ignores that write).
template <class T>
struct Binding {
    std::function<T()> get;
    std::function<void(const T&)> set;
};

} // namespace StoreKit
