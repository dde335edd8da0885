#pragma once

#include <exception>

namespace AsyncKit {

// The one error a cancelled task raises: an operation whose task was cancelled before it could give its
// answer throws this, so a caller can tell "stopped on purpose" from a failure.
class CancellationError : public std::exception {
public:
    const char* what() const noexcept override { return "The task was cancelled."; }
};

} // namespace AsyncKit
