#pragma once

#include <exception>

namespace CoordinatorsKit {

// The one error a coordinator's build() throws: the screen it is to show cannot be made.
class CoordinatorError : public std::exception {
public:
    enum class Kind { buildFailed };

    explicit CoordinatorError(Kind kind = Kind::buildFailed) : kind_(kind) {}
    Kind kind() const { return kind_; }
    const char* what() const noexcept override { return "buildFailed"; }
    bool operator==(const CoordinatorError& other) const { return kind_ == other.kind_; }

private:
    Kind kind_;
};

} // namespace CoordinatorsKit
