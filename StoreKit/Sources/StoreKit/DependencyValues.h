#pragma once

#include <StoreKit/Issues.h>

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace StoreKit {

// The dependencies of one store: use cases and services, each type its own key.
//
// A key type T gives its two fallbacks as static functions, used when nothing was set for it:
//   static T liveValue();  // the running program (a use case's is a fatalStop naming who makes it)
//   static T testValue();  // tests (a use case's reports "… was used without being overridden." when called)
// A coordinator sets the real values with set() before the store's first action. Reducers read them with
// dependency<T>() while they reduce, and capture the copies their effects need.
class DependencyValues {
public:
    enum class Context { live, test };

    DependencyValues() : context_(defaultContext()) {}
    explicit DependencyValues(Context context) : context_(context) {}

    template <class T>
    void set(T value)
    {
        values_[std::type_index(typeid(T))] = std::make_shared<const T>(std::move(value));
    }

    // The value set for T, or its fallback for this context (made once, then kept: a counting test value
    // goes on counting).
    template <class T>
    const T& get() const
    {
        auto it = values_.find(std::type_index(typeid(T)));
        if (it == values_.end()) {
            auto made = std::make_shared<const T>(context_ == Context::test ? T::testValue() : T::liveValue());
            it = values_.emplace(std::type_index(typeid(T)), std::move(made)).first;
        }
        return *static_cast<const T*>(it->second.get());
    }

    template <class T>
    bool contains() const
    {
        return values_.count(std::type_index(typeid(T))) > 0;
    }

    Context context() const { return context_; }

    // The context of new values: live, or test in test processes (the testing support sets it).
    static Context defaultContext();
    static void setDefaultContext(Context context);

private:
    Context context_;
    mutable std::unordered_map<std::type_index, std::shared_ptr<const void>> values_;
};

namespace detail {
// The values of the store reducing on this thread, if any.
const DependencyValues* currentValues();
class CurrentValuesScope {
public:
    explicit CurrentValuesScope(const DependencyValues* values);
    ~CurrentValuesScope();
    CurrentValuesScope(const CurrentValuesScope&) = delete;
    CurrentValuesScope& operator=(const CurrentValuesScope&) = delete;

private:
    const DependencyValues* previous_;
};
[[noreturn]] void readOutsideReduce(const std::type_info& type);
} // namespace detail

// The value of T in the store that is reducing now. Only inside reduce(): an effect captures what it needs.
template <class T>
T dependency()
{
    const auto* values = detail::currentValues();
    if (!values) detail::readOutsideReduce(typeid(T));
    return values->get<T>();
}

} // namespace StoreKit
