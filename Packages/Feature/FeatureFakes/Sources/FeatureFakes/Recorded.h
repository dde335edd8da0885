#pragma once

#include <mutex>
#include <vector>

namespace FeatureFakes {

// What a fake was asked, in order; safe from any thread, since use cases may run on the pool.
template <class T>
class Recorded {
public:
    void add(T item)
    {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
    }
    std::vector<T> all() const
    {
        std::lock_guard lock(mutex_);
        return items_;
    }
    std::size_t size() const
    {
        std::lock_guard lock(mutex_);
        return items_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<T> items_;
};

} // namespace FeatureFakes
