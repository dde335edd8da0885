#pragma once

#include <cstdint>
#include <memory>

namespace StoreKit {

namespace detail {
class StoreRuntime;
}

// Keeps an observer of a store registered while it lives (or until cancel()).
class [[nodiscard]] Observation {
public:
    Observation() = default;
    Observation(std::weak_ptr<detail::StoreRuntime> runtime, std::uint64_t id);
    Observation(Observation&& other) noexcept;
    Observation& operator=(Observation&& other) noexcept;
    Observation(const Observation&) = delete;
    Observation& operator=(const Observation&) = delete;
    ~Observation();

    void cancel();

private:
    std::weak_ptr<detail::StoreRuntime> runtime_;
    std::uint64_t id_ = 0;
};

} // namespace StoreKit
