#pragma once

#include <stdexcept>
#include <string>

namespace CaptureKit {

// A failure of the window server or sound server below the capture layer; message() is meant for the user.
class CaptureError : public std::runtime_error {
public:
    explicit CaptureError(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
};

} // namespace CaptureKit
