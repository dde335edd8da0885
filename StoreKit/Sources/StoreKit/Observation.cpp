/*
 * Ends an observer's registration when its handle is cancelled, destroyed or assigned over. Id 0
 * marks a handle that holds nothing; moving leaves it behind, so a registration has one owner.
 */
#include <StoreKit/Observation.h>

#include <StoreKit/StoreRuntime.h>

#include <utility>

namespace StoreKit {

Observation::Observation(std::weak_ptr<detail::StoreRuntime> runtime, std::uint64_t id)
    : runtime_(std::move(runtime)), id_(id)
{
}

Observation::Observation(Observation&& other) noexcept
    : runtime_(std::move(other.runtime_)), id_(std::exchange(other.id_, 0))
{
}

Observation& Observation::operator=(Observation&& other) noexcept
{
    if (this != &other) {
        // Without this the old observer would stay registered with no handle left to remove it.
        cancel();
        runtime_ = std::move(other.runtime_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

Observation::~Observation()
{
    cancel();
}

void Observation::cancel()
{
    if (id_ == 0) return;
    if (auto runtime = runtime_.lock()) runtime->removeObserver(id_);
    id_ = 0;
}

} // namespace StoreKit
