#pragma once

#include <LibraryFeature/Data/LocalDataSource/CarryingLocalDataSourcing.h>

#include <functional>

namespace LibraryFeature {

// Carrying a row to the editor, with a line in the "drag" log for each event.
class CarryingLocalDataSource final : public CarryingLocalDataSourcing {
public:
    using CarryClosure = std::function<void(FoundationKit::Uuid)>;
    using CarriedClosure = std::function<AsyncKit::AsyncStream<std::optional<FoundationKit::Uuid>>()>;

    CarryingLocalDataSource(CarryClosure carry, CarriedClosure carried)
        : carryClosure_(std::move(carry)), carriedClosure_(std::move(carried))
    {
    }

    void carry(FoundationKit::Uuid id) const override;
    AsyncKit::AsyncStream<std::optional<FoundationKit::Uuid>> carried() const override;

private:
    CarryClosure carryClosure_;
    CarriedClosure carriedClosure_;
};

} // namespace LibraryFeature
