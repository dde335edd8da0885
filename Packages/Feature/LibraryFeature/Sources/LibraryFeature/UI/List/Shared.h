#pragma once

#include <memory>
#include <utility>

namespace LibraryFeature {

// An immutable value behind a shared pointer. The list's views and the panel's state copy lists of thousands
// of rows on every fold and every state change; with this a copy is one pointer, and comparing two copies of
// the same list stops at the pointer before looking at any value.
template <class T>
class Shared {
public:
    Shared()
        : value_(std::make_shared<const T>())
    {
    }
    // Implicit, so a plain value can be given wherever a shared one is kept.
    Shared(T value)
        : value_(std::make_shared<const T>(std::move(value)))
    {
    }

    const T& operator*() const { return *value_; }
    const T* operator->() const { return value_.get(); }
    const T& get() const { return *value_; }

    // Lets a shared list be walked like the list itself (and described in test failures).
    auto begin() const requires requires(const T& t) { t.begin(); } { return value_->begin(); }
    auto end() const requires requires(const T& t) { t.end(); } { return value_->end(); }

    bool isSameObject(const Shared& other) const { return value_ == other.value_; }

    bool operator==(const Shared& other) const { return value_ == other.value_ || *value_ == *other.value_; }

private:
    std::shared_ptr<const T> value_;
};

} // namespace LibraryFeature
