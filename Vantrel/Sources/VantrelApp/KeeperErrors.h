#pragma once

#include <RodeDid/TakeLibrary.h>

#include <exception>
#include <string>

namespace VantrelApp {

// The words a user reads for a failure the keeper threw.
inline std::string userText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RodeDid::TakeLibrary::Failure& failure) {
        return failure.message();
    } catch (const std::exception& other) {
        return other.what();
    } catch (...) {
        return "An unknown error occurred.";
    }
}

} // namespace VantrelApp
